/*
 * Asks for the name of a new table and prepares that table, leaving it to the caller to add it to
 * a store. ShowModal takes a default name before the window appears. Confirm reads the field back,
 * has the name checked and only then builds the table, while OnCancel returns the name's number.
 */
#include "gui/results/lvx_table_dialog.h"

#include "common/ui/dialog_template.h"
#include "common/ui/wx_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/results/table_view_rules.h"
#include "gui/shell/view_help.h"

#include <wx/button.h>
#include <wx/textctrl.h>

SDialogTemplate TableDialogTemplate() {
    SDialogTemplate t;
    t.caption = "Add table";
    t.width = 186;
    t.height = 58;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        At(DlgText("Table name"), 7, 7, 80, 8),
        At(DlgEdit(CLvxTableDialog::kNameId), 7, 18, 172, 14),
        At(DlgDefButton(1, "OK"), 73, 38, 50, 14),
        At(DlgButton(2, "Cancel"), 129, 38, 50, 14),
    };
    return t;
}

CLvxTableDialog::CLvxTableDialog(wxWindow* parent, CLvxTaskParams* results)
    : wxDialog(parent, wxID_ANY, wxString()), m_results(results) {
    BuildDialogTemplate(this, TableDialogTemplate());
    m_edit = dynamic_cast<wxTextCtrl*>(FindWindow(kNameId));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    CentreOnParent();
}

int CLvxTableDialog::ShowModal() {
    // A dialog that is shown again starts from an empty table, so a cancel can't leave the table
    // of an earlier OK behind.
    m_table = CTable();
    m_name = TakeNextTableName();
    if (m_edit != nullptr) {
        m_edit->ChangeValue(ToWx(m_name));
        m_edit->SelectAll();
        m_edit->SetFocus();
    }
    return wxDialog::ShowModal();
}

bool CLvxTableDialog::Confirm() {
    if (m_edit != nullptr)
        m_name = FromWx(m_edit->GetValue());
    // The store given to the constructor wins; without one the active document is looked up at
    // each OK.
    CLvxTaskParams* results = m_results;
    if (results == nullptr)
        if (CProjectDoc* document = GetActiveProjectDoc())
            results = &document->GetTaskParams();
    if (!AcceptNewTableName(results, m_name)) {
        if (m_edit != nullptr)
            m_edit->SetFocus();
        return false;
    }
    m_table = CTable::MakeNew(m_name);
    // EndModal is valid only while the modal loop runs, so a direct call of Confirm leaves just
    // the return code.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

void CLvxTableDialog::OnCancel() {
    // The number goes back: the next dialog proposes it again.
    GiveBackTableName();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}
