// CLvxParamDialog: the dialog "Add table" (template 1543) that asks for the name of a new table
// of the open result and, when the result has no table of that name, hands the caller a new
// table (CTable::MakeNew: the name and the scan-step column). There is no OK button: Enter in
// the field confirms. A taken name is refused with "Table "<name>" already exists.\nPlease
// specify another name", and the dialog stays open with the name as typed, for correction.
// Cancel (or Escape) ends it without a table.
//
// A table's name is one line of its side file, so a name with a line break (pasted into the
// field) is refused the same way, with its own message.
//
//   CLvxParamDialog dialog(frame);
//   if (dialog.ShowModal() == wxID_OK) store.AddTable(dialog.GetTable());
//
// Callers may preset the field (m_text) with several lines of text and show it for reading
// only (SetReadOnly).
#pragma once

#include "gui/core/table.h"

#include <wx/dialog.h>

#include <string>

class CLvxTaskParams;
class wxKeyEvent;
class wxTextCtrl;

class CLvxParamDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 1543;
    static constexpr int kLabelId = 1348;
    static constexpr int kTextId = 1124;

    // `results`: the store whose loaded result gets the table (null: the active project's).
    explicit CLvxParamDialog(wxWindow* parent, CLvxTaskParams* results = nullptr);

    // Puts m_text into the field first; ends with m_text taken from it.
    int ShowModal() override;
    // The field's text: empty at construction, the caller's preset before ShowModal, the
    // accepted name after a confirmed close.
    std::string m_text;
    // The field can be read and not typed into.
    void SetReadOnly(bool readOnly);

    // The new table after a confirmed close; the empty table ("Noname", no columns) otherwise.
    const CTable& GetTable() const { return m_table; }
    CTable& GetTable() { return m_table; }
    bool HasTable() const { return m_hasTable; }

    // Confirms as Enter does: true when the table was made and the dialog ends.
    bool Confirm();

private:
    void OnCharHook(wxKeyEvent& event);

    CLvxTaskParams* m_results;
    wxTextCtrl* m_edit = nullptr;
    CTable m_table;
    bool m_hasTable = false;
};
