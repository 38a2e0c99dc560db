// CTaskListCtrl: one of the view's three task lists, a virtual report list whose rows are a
// copy of the model's, taken whenever the model changes. The list keeps nothing of its own
// but which task is selected, and that by task id: after each new copy the selection follows
// the task to its new row, or is dropped when the task is gone.
#pragma once

#include <wx/listctrl.h>

#include <cstdint>
#include <string>
#include <vector>

struct STaskRow {
    int32_t taskId = -1;
    std::vector<std::string> columns; // the texts, the task name first
};

class CTaskListCtrl : public wxListCtrl {
public:
    struct SColumn {
        const char* caption;
        int percent; // of the list's client width when the view is set up
    };

    CTaskListCtrl(wxWindow* parent, wxWindowID id, const std::vector<SColumn>& columns,
                  const wxSize& size);

    // A new copy of the rows.
    void SetRows(std::vector<STaskRow> rows);
    const std::vector<STaskRow>& Rows() const { return m_rows; }
    // Changes one text of the row of a task in place (until the next copy); false when the
    // task has no row.
    bool SetRowText(int32_t taskId, size_t column, const std::string& text);

    // The selected row, -1 for none.
    int GetSelectedRow() const;
    // The task of the selected row, -1 for none.
    int32_t GetSelectedTaskId() const;
    // Selects a row (and makes it the focused one); -1 clears the selection.
    void SelectRow(int row);
    int FindRow(int32_t taskId) const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    std::vector<STaskRow> m_rows;
};
