// CLvxTableDialog: the dialog "Add table" (template 1544) that names a new table of the open
// result: the label "Table name", the name's field 1227, OK and Cancel. It proposes "Table %i"
// with the program's table counter (TakeNextTableName, table_view_rules.h), which a cancelled
// dialog gives back. OK refuses a name the results store already has ("Table "<name>" already
// exists.\nPlease specify another name") and stays open with the name for correction;
// otherwise it prepares the new table (CTable::MakeNew: the name and the scan-step column with
// 8 digits in fixed format) and closes. F1 opens "The-Tables-Item.html".
//
//   CLvxTableDialog dialog(frame);
//   if (dialog.ShowModal() == wxID_OK) store.AddTable(dialog.GetTable());
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/core/table.h"

#include <wx/dialog.h>

#include <string>

class CLvxTaskParams;
class wxTextCtrl;

class CLvxTableDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 1544;
    static constexpr int kNameId = 1227;
    static constexpr const char* kHelpTopic = "The-Tables-Item.html";

    // `results`: the store whose names the new one must differ from (null: the active
    // project's).
    explicit CLvxTableDialog(wxWindow* parent, CLvxTaskParams* results = nullptr);

    // Proposes the next default name first.
    int ShowModal() override;

    // The name: the proposal, then the accepted name after OK.
    const std::string& GetTableName() const { return m_name; }
    // The table prepared by OK; the empty table ("Noname", no columns) before.
    const CTable& GetTable() const { return m_table; }
    CTable& GetTable() { return m_table; }

    // OK as its button does it: true when the name was accepted and the dialog ends.
    bool Confirm();

private:
    void OnCancel();

    CLvxTaskParams* m_results;
    wxTextCtrl* m_edit = nullptr;
    std::string m_name;
    CTable m_table;
};

// The dialog's template, for the tests.
SDialogTemplate TableDialogTemplate();
