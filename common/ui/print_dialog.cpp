/*
 * Shows a print dialog built from a control template and runs the print job from the settings it
 * leaves. The constructor copies the caller's data into m_data and fills the controls from it.
 * OnOk checks the page numbers through ReadPage and writes the choices back to m_data only when
 * they are valid, then closes the dialog. PrintChosenPages works on its own copy of such data and
 * sends the printout to the printer or into a PostScript file.
 */
#include "common/ui/print_dialog.h"

#include "common/message_reporter.h"
#include "common/ui/wx_text.h"
#include "platform/whole_file.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/generic/printps.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// The entries of the quality list and the toolkit's qualities they stand for.
struct SQuality {
    const char* text;
    wxPrintQuality quality;
};
// The position in this table is also the position in the drop-down list: PrintDialogTemplate fills
// the list in this order, and the constructor and OnOk convert by index.
constexpr SQuality kQualities[] = {
    {"High", wxPRINT_QUALITY_HIGH},
    {"Medium", wxPRINT_QUALITY_MEDIUM},
    {"Low", wxPRINT_QUALITY_LOW},
    {"Draft", wxPRINT_QUALITY_DRAFT},
};

constexpr uint32_t kAbsent = kDlgHidden | kDlgDisabled;

// Gives null when the dialog has no control of that id or the control is of another class. The
// callers dereference the result at once, so each id they ask for must be in PrintDialogTemplate
// with the matching kind of control.
template <class T> T* Child(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

void Warn(const std::string& text) {
    SMessageBox box;
    box.text = text;
    box.caption = "Print";
    box.icon = EMessageIcon::Warning;
    ReportMessage(box);
}

// A whole number of at most nine digits, blanks around it allowed.
bool ParsePage(const wxString& text, int& page) {
    wxString t = text;
    t.Trim(true).Trim(false);
    // Nine digits keep the value at or below 999999999, which fits a 32-bit int, so the cast below
    // loses nothing.
    if (t.empty() || t.length() > 9)
        return false;
    long value = 0;
    // ToLong would also take a sign, so "-3" and "+3" are turned away here.
    for (wxUniChar c : t)
        if (c < '0' || c > '9')
            return false;
    if (!t.ToLong(&value))
        return false;
    page = static_cast<int>(value);
    return true;
}

} // namespace

SDialogTemplate PrintDialogTemplate() {
    SDialogTemplate t;
    t.caption = "Print";
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    std::vector<std::string> qualities;
    for (const SQuality& q : kQualities)
        qualities.push_back(q.text);
    SDialogControl collateIcon;
    collateIcon.kind = EDialogControlKind::Icon;
    collateIcon.id = kPrintCollateIcon;
    collateIcon.flags = kAbsent;
    t.controls = {
        DlgGroup("Printer", kPrintPrinterGroup,
                 {
                     DlgText("System Default", kPrintPrinterText),
                     DlgText("&Quality:", kPrintQualityLabel),
                     DlgDropDown(kPrintQualityList, qualities, kDlgSameRow),
                     DlgCheck(kPrintToFileCheck, "Print to Fi&le"),
                     DlgText("", kPrintPrinterName, kAbsent),
                     DlgText("&Copies:", kPrintCopiesLabel, kAbsent),
                     DlgEdit(kPrintCopiesEdit, kAbsent | kDlgSameRow),
                     DlgCheck(kPrintCollateCheck, "Collate Cop&ies", kAbsent),
                     collateIcon,
                 }),
        DlgGroup("Print Range", kPrintRangeGroup,
                 {
                     DlgRadio(kPrintAllRadio, "&All", kDlgGroup),
                     DlgRadio(kPrintSelectionRadio, "S&election", kAbsent),
                     DlgRadio(kPrintPagesRadio, "&Pages"),
                     DlgText("&From:", kPrintFromLabel, kDlgSameRow),
                     DlgEdit(kPrintFromEdit, kDlgSameRow),
                     DlgText("&To:", kPrintToLabel, kDlgSameRow),
                     DlgEdit(kPrintToEdit, kDlgSameRow),
                 }),
        DlgButton(kPrintHelpButton, "&Help", kAbsent),
        DlgButton(kPrintSetupButton, "&Setup...", kAbsent),
        DlgDefButton(1, "OK"),
        DlgButton(2, "Cancel"),
    };
    return t;
}

CPrintDlgGood::CPrintDlgGood(wxWindow* parent, const wxPrintDialogData& data) : m_data(data) {
    Create(parent, wxID_ANY, "Print");
    BuildDialogTemplate(this, PrintDialogTemplate());
    // The edits of the range are as wide as a six-digit number and their frame.
    for (int id : {kPrintFromEdit, kPrintToEdit}) {
        auto* edit = Child<wxTextCtrl>(this, id);
        // The minimum width has to be set before SetSizeHints below, which derives the dialog's
        // size from it.
        edit->SetMinSize(wxSize(edit->GetTextExtent("000000").x + FromDIP(24), -1));
    }

    auto* quality = Child<wxChoice>(this, kPrintQualityList);
    // This entry stays selected when the settings' quality matches none in the table, such as a
    // resolution in dots per inch.
    quality->SetSelection(0);
    const int wanted = m_data.GetPrintData().GetQuality();
    for (size_t i = 0; i < std::size(kQualities); ++i)
        if (kQualities[i].quality == wanted)
            quality->SetSelection(static_cast<int>(i));
    Child<wxCheckBox>(this, kPrintToFileCheck)->SetValue(m_data.GetPrintToFile());

    // With a maximum of 0, or a minimum above the maximum, there is no range to offer: All is
    // chosen, the edits stay empty and the page controls are disabled.
    const bool pages = m_data.GetMaxPage() > 0 && m_data.GetMinPage() <= m_data.GetMaxPage();
    const bool all = m_data.GetAllPages() || !pages;
    Child<wxRadioButton>(this, all ? kPrintAllRadio : kPrintPagesRadio)->SetValue(true);
    const int from = all ? m_data.GetMinPage() : m_data.GetFromPage();
    const int to = all ? m_data.GetMaxPage() : m_data.GetToPage();
    // ChangeValue sends no text event, so filling an edit is not taken for typing, which would
    // select Pages.
    Child<wxTextCtrl>(this, kPrintFromEdit)->ChangeValue(pages ? wxString::Format("%d", from) : "");
    Child<wxTextCtrl>(this, kPrintToEdit)->ChangeValue(pages ? wxString::Format("%d", to) : "");
    for (int id : {kPrintPagesRadio, kPrintFromLabel, kPrintFromEdit, kPrintToLabel, kPrintToEdit})
        FindWindow(id)->Enable(pages);

    // Typing a page number chooses the range of pages, as it would anywhere.
    for (int id : {kPrintFromEdit, kPrintToEdit})
        Bind(
            wxEVT_TEXT,
            [this](wxCommandEvent&) {
                Child<wxRadioButton>(this, kPrintPagesRadio)->SetValue(true);
            },
            id);
    // "&Setup..." opens no printer set-up of its own.
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, kPrintSetupButton);
    Bind(wxEVT_BUTTON, &CPrintDlgGood::OnOk, this, wxID_OK);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

// ParsePage may already have stored a number in `page` when the range check fails, so `page` means
// nothing after false. Both limits are allowed: with pages 1 to 12, "12" passes, while "0" and
// "13" bring the warning.
bool CPrintDlgGood::ReadPage(int editId, int& page) {
    auto* edit = Child<wxTextCtrl>(this, editId);
    const int low = m_data.GetMinPage();
    const int high = m_data.GetMaxPage();
    if (!ParsePage(edit->GetValue(), page) || page < low || page > high) {
        Warn(FromWx(wxString::Format(
            "This value does not lie within the page range.\nEnter a number between %d and %d.",
            low, high)));
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    return true;
}

void CPrintDlgGood::OnOk(wxCommandEvent&) {
    const bool all = Child<wxRadioButton>(this, kPrintAllRadio)->GetValue();
    // The full range is what All stores. The numbers are gathered in locals, so an early return
    // leaves m_data as it was and the dialog open for correction.
    int from = m_data.GetMinPage();
    int to = m_data.GetMaxPage();
    if (!all) {
        // The test stops at the first bad edit, so one warning appears and the focus stays on that
        // edit.
        if (!ReadPage(kPrintFromEdit, from) || !ReadPage(kPrintToEdit, to))
            return;
        // Equal numbers pass and choose a single page; 5 to 3 is turned away.
        if (from > to) {
            Warn("The 'From' page cannot come after the 'To' page.");
            auto* edit = Child<wxTextCtrl>(this, kPrintFromEdit);
            edit->SetFocus();
            edit->SelectAll();
            return;
        }
    }
    m_data.SetAllPages(all);
    m_data.SetSelection(false);
    m_data.SetFromPage(from);
    m_data.SetToPage(to);
    m_data.SetPrintToFile(Child<wxCheckBox>(this, kPrintToFileCheck)->GetValue());
    const int quality = Child<wxChoice>(this, kPrintQualityList)->GetSelection();
    // GetSelection gives wxNOT_FOUND (-1) when nothing is selected; the quality then stays as it
    // came in.
    if (quality >= 0 && quality < static_cast<int>(std::size(kQualities)))
        m_data.GetPrintData().SetQuality(kQualities[quality].quality);
    EndModal(wxID_OK);
}

bool PrintChosenPages(wxWindow* parent, wxPrintout& printout, const wxPrintDialogData& chosen,
                      std::string* file) {
    // A copy, because the file branch changes the print mode and file name, and the caller's
    // settings must not end up with the temporary path.
    wxPrintDialogData data(chosen);
    if (!data.GetPrintToFile()) {
        wxPrinter printer(&data);
        return printer.Print(parent, &printout, false);
    }
    std::string name = FromWx(data.GetPrintData().GetFilename());
    if (name.empty()) {
        wxFileDialog ask(parent, "Print to File", wxString(), "output.ps",
                         "PostScript files (*.ps)|*.ps|All files (*)|*",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        // Cancelling the file dialog counts as a cancelled job: nothing has been printed or
        // written yet.
        if (ask.ShowModal() != wxID_OK)
            return false;
        name = FromWx(ask.GetPath());
        if (name.empty())
            return false;
    }
    // The job is written beside the file and takes its name only when complete, so that a
    // failed job leaves an earlier file of that name as it was. The printer opens the file by
    // name and writes it in place.
    data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
    const bool ok = platform::WriteWholeFile(
        name,
        [&](int, const std::string& temporaryPath) {
            // The printer gets the temporary path, while `name` stays the final one and is what
            // `file` receives.
            data.GetPrintData().SetFilename(ToWx(temporaryPath));
            wxPostScriptPrinter printer(&data);
            return printer.Print(parent, &printout, false) ? 0 : ECANCELED;
        },
        true);
    if (!ok)
        return false;
    if (file != nullptr)
        *file = name;
    return true;
}
