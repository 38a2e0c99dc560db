/*
 * Builds a small name dialog in code and checks the typed name before closing. ShowModal drops the
 * table of an earlier run and loads the field from m_text; Enter reaches Confirm through the
 * character hook, and Confirm reads the field back, tests the name and only then makes the table.
 * A refusal returns before that point, so the dialog stays open.
 */
#include "gui/editor/lvx_param_dialog.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/dialog_template.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"

#include <wx/textctrl.h>

namespace {

SDialogTemplate Template() {
    SDialogTemplate t;
    t.caption = "Add table";
    t.width = 186;
    t.height = 84;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        At(DlgText("Param", CLvxParamDialog::kLabelId), 7, 7, 60, 8),
        At(DlgEdit(CLvxParamDialog::kTextId, kDlgMultiline), 7, 18, 172, 40),
        At(DlgButton(2, "Cancel"), 129, 63, 50, 14),
    };
    return t;
}

void Refuse(const std::string& text) {
    SMessageBox box;
    box.text = text;
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Information;
    ReportMessage(box);
}

} // namespace

CLvxParamDialog::CLvxParamDialog(wxWindow* parent, CLvxTaskParams* results)
    : wxDialog(parent, wxID_ANY, wxString()), m_results(results) {
    BuildDialogTemplate(this, Template());
    m_edit = dynamic_cast<wxTextCtrl*>(FindWindow(kTextId));
    // The hook sees a key before the focused field does, so Enter does not become a line break in
    // the multiline edit.
    Bind(wxEVT_CHAR_HOOK, &CLvxParamDialog::OnCharHook, this);
    CentreOnParent();
}

void CLvxParamDialog::SetReadOnly(bool readOnly) {
    if (m_edit != nullptr)
        m_edit->SetEditable(!readOnly);
}

int CLvxParamDialog::ShowModal() {
    m_hasTable = false;
    m_table = CTable();
    if (m_edit != nullptr) {
        m_edit->ChangeValue(wxString::FromUTF8(m_text));
        m_edit->SelectAll();
        m_edit->SetFocus();
    }
    return wxDialog::ShowModal();
}

bool CLvxParamDialog::Confirm() {
    if (m_edit != nullptr)
        m_text = m_edit->GetValue().utf8_string();
    CLvxTaskParams* results = m_results;
    // Without a store of its own the dialog asks for the active project at each confirmation; with
    // no project either, the test for a taken name is skipped.
    if (results == nullptr)
        if (CProjectDoc* document = GetActiveProjectDoc())
            results = &document->GetTaskParams();
    if (m_text.find_first_of("\r\n") != std::string::npos) {
        Refuse("The name of a table must be one line.\nPlease specify another name");
        return false;
    }
    if (results != nullptr && results->HasTable(m_text) != 0) {
        Refuse(
            FormatC("Table \"%s\" already exists.\nPlease specify another name", m_text.c_str()));
        if (m_edit != nullptr)
            m_edit->SetFocus();
        return false;
    }
    m_table = CTable::MakeNew(m_text);
    m_hasTable = true;
    // EndModal may be called only while the modal loop runs; otherwise just the result is
    // recorded.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void CLvxParamDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Enter is the dialog's default command, also inside the field of several lines.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
        Confirm();
        return;
    }
    event.Skip();
}
