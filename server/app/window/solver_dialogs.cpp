/*
 * Puts the window's questions to the user as modal wxWidgets dialogs and hands the replies back
 * through in-out arguments or a bool. A question that carries values follows one path: the
 * caller's value presets the controls of a dialog built on the stack, ShowModal blocks in a nested
 * event loop, and the value is overwritten only if the dialog ended with wxID_OK. Cancelling
 * therefore leaves the caller's data as it was. The F1 key and the folder warning of the options
 * dialog call back into the same ISolverDialogs object, so it has to outlive the dialog.
 */
#include "server/app/window/solver_dialogs.h"

#include "common/helper_programs.h"
#include "common/ui/about_dialog.h"
#include "common/ui/wx_text.h"
#include "platform/known_folders.h"
#include "server/solver_settings.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

namespace {

// F1 opens the dialog's page of the help.
void BindHelpKey(wxDialog* dialog, ISolverDialogs* dialogs, const char* topic) {
    // The accelerator turns F1 into a menu command with the id wxID_HELP, which the handler below
    // receives. The handler keeps the bare `topic` pointer, so the text must live as long as the
    // dialog; the kHelp constants do.
    wxAcceleratorEntry keys[1];
    keys[0].Set(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    dialog->SetAcceleratorTable(wxAcceleratorTable(1, keys));
    dialog->Bind(
        wxEVT_MENU, [dialogs, topic](wxCommandEvent&) { dialogs->ShowHelp(topic); }, wxID_HELP);
}

// A row of buttons: OK (with its caption) and Cancel (with its caption).
wxSizer* MakeButtons(wxDialog* dialog, const wxString& ok, const wxString& cancel) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The standard ids matter more than the captions: wxDialog itself closes on wxID_OK and
    // wxID_CANCEL, and ShowModal returns the id. Callers test for wxID_OK, whatever the button is
    // called.
    auto* okButton = new wxButton(dialog, wxID_OK, ok);
    okButton->SetDefault();
    row->Add(okButton, 0, wxALL, 5);
    row->Add(new wxButton(dialog, wxID_CANCEL, cancel), 0, wxALL, 5);
    return row;
}

// Shows the three groups and reads them back as indexes. Choosing "Manual save" and "Try to stop"
// gives {1, 0, 0}.
class COnCloseDlg : public wxDialog {
public:
    COnCloseDlg(wxWindow* parent, ISolverDialogs* dialogs, const SCloseDialogAnswer& answer)
        : wxDialog(parent, wxID_ANY, "Lumavex Solver closing") {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxStaticText(this, wxID_ANY,
                                  "There are some tasks in the solver. What do you want to do?"),
                 0, wxALL, 10);
        auto* groups = new wxBoxSizer(wxHORIZONTAL);
        // The order of these captions is the meaning of the indexes in SCloseDialogAnswer; moving
        // one changes what the answer tells the caller.
        const wxString solved[] = {"Automatic save", "Manual save", "Delete all"};
        const wxString running[] = {"Try to stop", "Delete all"};
        const wxString queued[] = {"Delete all"};
        m_solved = new wxRadioBox(this, wxID_ANY, "Solved tasks", wxDefaultPosition, wxDefaultSize,
                                  3, solved, 1, wxRA_SPECIFY_COLS);
        m_running = new wxRadioBox(this, wxID_ANY, "Tasks being solved", wxDefaultPosition,
                                   wxDefaultSize, 2, running, 1, wxRA_SPECIFY_COLS);
        m_queued = new wxRadioBox(this, wxID_ANY, "Tasks to solve", wxDefaultPosition,
                                  wxDefaultSize, 1, queued, 1, wxRA_SPECIFY_COLS);
        // The presets must be valid indexes of their groups: 0 to 2, 0 to 1, and 0.
        m_solved->SetSelection(answer.solved);
        m_running->SetSelection(answer.running);
        m_queued->SetSelection(answer.queued);
        groups->Add(m_solved, 1, wxALL | wxEXPAND, 5);
        groups->Add(m_running, 1, wxALL | wxEXPAND, 5);
        groups->Add(m_queued, 1, wxALL | wxEXPAND, 5);
        top->Add(groups, 0, wxEXPAND);
        auto* warning = new wxStaticText(
            this, wxID_ANY,
            "WARNING! If you select the 'Delete all' item in the 'Tasks being solving' group, it "
            "can cause memory leakage.");
        // Wrapping comes before SetSizerAndFit, so that the dialog is sized for the wrapped lines
        // and not for one long line.
        warning->Wrap(420);
        top->Add(warning, 0, wxALL, 10);
        top->Add(MakeButtons(this, "Close solver", "Cancel"), 0, wxALIGN_RIGHT | wxALL, 5);
        SetSizerAndFit(top);
        BindHelpKey(this, dialogs, kHelpClosing);
    }
    // Reads the live controls, so it must be called while the dialog object still exists; it does
    // after ShowModal, since the dialog is a local of the caller.
    SCloseDialogAnswer Answer() const {
        return {m_solved->GetSelection(), m_running->GetSelection(), m_queued->GetSelection()};
    }

private:
    wxRadioBox* m_solved;
    wxRadioBox* m_running;
    wxRadioBox* m_queued;
};

// A dialog of one text with a label: the save and rename dialogs.
class CNameDialog : public wxDialog {
public:
    // The entered text is not checked here: an empty name is accepted and returned like any other.
    CNameDialog(wxWindow* parent, const wxString& caption, const wxString& label,
                const std::string& name, const wxString& ok, const wxString& cancel)
        : wxDialog(parent, wxID_ANY, caption) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* text = new wxStaticText(this, wxID_ANY, label);
        text->Wrap(360);
        top->Add(text, 0, wxALL, 10);
        m_name = new wxTextCtrl(this, wxID_ANY, ToWx(name), wxDefaultPosition, wxSize(360, -1));
        top->Add(m_name, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
        top->Add(MakeButtons(this, ok, cancel), 0, wxALIGN_RIGHT | wxALL, 5);
        SetSizerAndFit(top);
        m_name->SetFocus();
        // With the preset name selected, the first key typed replaces it.
        m_name->SelectAll();
    }
    std::string Name() const { return FromWx(m_name->GetValue()); }

private:
    wxTextCtrl* m_name;
};

// Edits its own copy of the options. OnOK fills that copy in, and AskOptions fetches it only after
// the dialog was accepted.
class COptionsDlg : public wxDialog {
public:
    COptionsDlg(wxWindow* parent, ISolverDialogs* dialogs, const SOptionsAnswer& options,
                bool threadsEditable)
        : wxDialog(parent, wxID_ANY, "Lumavex Solver options"), m_options(options) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_reset =
            new wxCheckBox(this, wxID_ANY, "Enable resetting task counter while solving tasks");
        m_reset->SetValue(options.enableReset);
        top->Add(m_reset, 0, wxALL, 10);

        auto* threads = new wxBoxSizer(wxHORIZONTAL);
        threads->Add(new wxStaticText(this, wxID_ANY, "Amount of threads used for solving tasks"),
                     0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
        // The validator keeps a pointer to m_options.threads: it fills the field from there when
        // the dialog opens and writes the number back on transfer. The text control takes a clone
        // of it, so the range has to be set before the control is created.
        wxIntegerValidator<int> range(&m_options.threads);
        range.SetRange(static_cast<int>(kMinSolversAmount), static_cast<int>(kMaxSolversAmount));
        m_threads =
            new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1), 0, range);
        m_threads->Enable(threadsEditable);
        threads->Add(m_threads, 0);
        top->Add(threads, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

        auto* folders = new wxFlexGridSizer(2, 5, 10);
        folders->AddGrowableCol(1);
        folders->Add(new wxStaticText(this, wxID_ANY, "Results path"), 0, wxALIGN_CENTER_VERTICAL);
        m_results = new wxTextCtrl(this, wxID_ANY, ToWx(options.resultsFolder), wxDefaultPosition,
                                   wxSize(380, -1));
        folders->Add(m_results, 1, wxEXPAND);
        folders->Add(new wxStaticText(this, wxID_ANY, "Autosave path"), 0, wxALIGN_CENTER_VERTICAL);
        m_autosave = new wxTextCtrl(this, wxID_ANY, ToWx(options.autosaveFolder), wxDefaultPosition,
                                    wxSize(380, -1));
        folders->Add(m_autosave, 1, wxEXPAND);
        top->Add(folders, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
        top->Add(MakeButtons(this, "OK", "Cancel"), 0, wxALIGN_RIGHT | wxALL, 5);
        SetSizerAndFit(top);
        BindHelpKey(this, dialogs, kHelpOptions);
        // This handler takes the place of wxDialog's own OK handling because it does not skip the
        // event; the dialog is accepted only where OnOK calls EndModal.
        Bind(wxEVT_BUTTON, &COptionsDlg::OnOK, this, wxID_OK);
        m_dialogs = dialogs;
    }
    const SOptionsAnswer& Answer() const { return m_options; }

private:
    void OnOK(wxCommandEvent&) {
        // The folders are checked on a copy, so a refused OK leaves the folders in m_options
        // unchanged. If only the autosave folder is missing, FindMissingOptionsFolder returns 2,
        // the warning names that path and the cursor goes to its field.
        SOptionsAnswer typed = m_options;
        typed.resultsFolder = FromWx(m_results->GetValue());
        typed.autosaveFolder = FromWx(m_autosave->GetValue());
        const int missing = FindMissingOptionsFolder(typed);
        if (missing != 0) {
            wxTextCtrl* field = missing == 1 ? m_results : m_autosave;
            const std::string folder = missing == 1 ? typed.resultsFolder : typed.autosaveFolder;
            m_dialogs->ShowMessage("Path \"" + folder + "\" doesn't exist!", "Lumavex Solver",
                                   EMessageIcon::Warning);
            field->SetFocus();
            field->SelectAll();
            return;
        }
        // The number's validator shows the range message and keeps the dialog open.
        if (!Validate() || !TransferDataFromWindow())
            return;
        // The thread count is already in m_options through the validator. Assigning all of `typed`
        // would undo it, as that copy was taken before the transfer: with 4 preset and 8 entered,
        // typed.threads is still 4.
        m_options.enableReset = m_reset->GetValue();
        m_options.resultsFolder = typed.resultsFolder;
        m_options.autosaveFolder = typed.autosaveFolder;
        EndModal(wxID_OK);
    }

    SOptionsAnswer m_options;
    ISolverDialogs* m_dialogs = nullptr;
    wxCheckBox* m_reset;
    wxTextCtrl* m_threads;
    wxTextCtrl* m_results;
    wxTextCtrl* m_autosave;
};

} // namespace

// The results folder is tested first, so when both are missing the result is 1, and the autosave
// folder is reported only once the first is corrected.
int FindMissingOptionsFolder(const SOptionsAnswer& options) {
    if (!platform::IsDirectory(options.resultsFolder))
        return 1;
    if (!platform::IsDirectory(options.autosaveFolder))
        return 2;
    return 0;
}

bool CSolverDialogs::AskCloseChoices(SCloseDialogAnswer& answer) {
    wxBell(); // the question beep
    COnCloseDlg dialog(m_parent, this, answer);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Reached only after "Close solver"; on Cancel the caller's preset stays untouched.
    answer = dialog.Answer();
    return true;
}

bool CSolverDialogs::AskYesNo(const std::string& text, const std::string& caption) {
    wxMessageDialog dialog(m_parent, ToWx(text), ToWx(caption),
                           wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Any result other than Yes counts as No.
    return dialog.ShowModal() == wxID_YES;
}

// "Don't save" carries the cancel id, so dismissing the dialog with Escape also means not saving,
// and `name` keeps its value.
bool CSolverDialogs::AskSaveTaskName(std::string& name) {
    CNameDialog dialog(m_parent, "Lumavex problem saving",
                       "Please specify a name which will be used for identifying the results of "
                       "this calculation:",
                       name, "Save", "Don't save");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.Name();
    return true;
}

bool CSolverDialogs::AskRenameTask(std::string& name) {
    CNameDialog dialog(m_parent, "Rename task", "Enter the new name of the task:", name, "OK",
                       "Cancel");
    // Bound here because CNameDialog also serves the save question, which has no help page; it
    // must happen before ShowModal blocks.
    BindHelpKey(&dialog, this, kHelpRename);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.Name();
    return true;
}

bool CSolverDialogs::AskOptions(SOptionsAnswer& options, bool threadsEditable) {
    COptionsDlg dialog(m_parent, this, options, threadsEditable);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    options = dialog.Answer();
    return true;
}

void CSolverDialogs::ShowMessage(const std::string& text, const std::string& caption,
                                 EMessageIcon icon) {
    // Exactly one icon flag is added to the OK button's style, depending on `icon`.
    long style = wxOK;
    switch (icon) {
    case EMessageIcon::Error:
        style |= wxICON_ERROR;
        break;
    case EMessageIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case EMessageIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case EMessageIcon::Question:
        style |= wxICON_QUESTION;
        break;
    case EMessageIcon::None:
        style |= wxICON_NONE;
        break;
    }
    wxMessageDialog dialog(m_parent, ToWx(text), ToWx(caption), style);
    dialog.ShowModal();
}

void CSolverDialogs::ShowAbout() {
    SAboutBox box;
    box.caption = "About Lumavex Solver";
    box.versionLine = "Lumavex Solver Version 6.7.1";
    // The compiler fills in the date and time when it compiles this source file, so the text stays
    // the same in a build that does not recompile it.
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    CAboutDlg dialog(m_parent, box);
    dialog.ShowModal();
}

void CSolverDialogs::ShowHelp(const char* topic) {
    ShowHelpTopic(topic);
}
