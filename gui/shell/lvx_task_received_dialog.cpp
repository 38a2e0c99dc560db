/*
 * Builds the name prompt from a template laid out in code and runs the check behind "Save". The
 * constructor turns the template into controls, looks up the name field by its id and binds the
 * handlers. ShowModal copies m_name into the field, and OnSave copies the field back once the name
 * has passed. Between two calls the name lives in m_name, so the same object can be shown again.
 */
#include "gui/shell/lvx_task_received_dialog.h"

#include "common/message_reporter.h"
#include "common/ui/dialog_template.h"
#include "common/ui/wx_text.h"
#include "gui/core/result_file_names.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/view_help.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr const char* kIconClass = "LvxProgramIcon";
constexpr const char* kHelpTopic = "The-Main-Application.html";

SDialogTemplate Template() {
    SDialogTemplate t;
    t.caption = "Lumavex problem solved";
    t.width = 206;
    t.height = 77;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    SDialogControl icon;
    icon.kind = EDialogControlKind::Custom;
    icon.className = kIconClass;
    // The order matters: the constructor takes the prompt out as controls[2], after the icon (0)
    // and the headline (1).
    t.controls = {
        At(icon, 7, 7, 21, 20),
        At(DlgText("Lumavex Solver has solved your problem."), 36, 7, 163, 8),
        At(DlgText("Please, specify the name, which will be used for identifying the results "
                   "of this calculation:"),
           36, 18, 163, 17),
        At(DlgEdit(CLvxTaskReceivedDialog::kNameEditId), 36, 37, 163, 13),
        At(DlgDefButton(1, "Save"), 94, 56, 50, 14),
        At(DlgButton(2, "Don't save"), 149, 56, 50, 14),
    };
    return t;
}

// The callback BuildDialogTemplate gets for custom controls; a class name other than the icon's
// yields nullptr.
wxWindow* MakeIcon(wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                   const wxSize& size) {
    if (c.className != kIconClass)
        return nullptr;
    return new wxStaticBitmap(parent, wxID_ANY, LoadLvxLargeIcon(kLvxProgramIcon), pos, size);
}

} // namespace

CLvxTaskReceivedDialog::CLvxTaskReceivedDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString()) {
    const std::vector<wxWindow*> controls = BuildDialogTemplate(this, Template(), MakeIcon);
    // The longer text wraps within its rectangle, as the template's static text does.
    if (auto* prompt = dynamic_cast<wxStaticText*>(controls[2]))
        prompt->Wrap(prompt->GetSize().GetWidth());
    m_edit = dynamic_cast<wxTextCtrl*>(FindWindow(kNameEditId));
    if (m_edit != nullptr)
        m_edit->SetMaxLength(kMaxNameLength);
    // The handler does not skip the event, so wxDialog's own OK handling stays out and a rejected
    // name cannot close the dialog.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, wxID_OK);
    // The hook sees a key before the focused control does, so F1 works while the name is being
    // typed.
    Bind(wxEVT_CHAR_HOOK, &CLvxTaskReceivedDialog::OnCharHook, this);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    CentreOnParent();
}

int CLvxTaskReceivedDialog::ShowModal() {
    if (m_edit != nullptr) {
        // A proposal longer than the field takes is cut as typing would cut it.
        m_edit->ChangeValue(ToWx(m_name).Left(kMaxNameLength));
        // With the whole proposal selected, the first key typed replaces it.
        m_edit->SelectAll();
        m_edit->SetFocus();
    }
    return wxDialog::ShowModal();
}

void CLvxTaskReceivedDialog::OnSave() {
    const std::string name = m_edit != nullptr ? FromWx(m_edit->GetValue()) : m_name;
    if (!IsValidResultName(name)) {
        SMessageBox box;
        box.text = kResultNameRule;
        box.caption = "Lumavex";
        box.icon = EMessageIcon::Warning;
        box.keepAbove = true;
        ReportMessage(box);
        if (m_edit != nullptr)
            m_edit->SetFocus();
        return;
    }
    // A rejected text never gets here: it stays in the field for correction while m_name keeps its
    // earlier value.
    m_name = name;
    EndModal(wxID_OK);
}

void CLvxTaskReceivedDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        OpenHelpTopic(kHelpTopic);
        return;
    }
    // Without this the name field would receive no keys.
    event.Skip();
}
