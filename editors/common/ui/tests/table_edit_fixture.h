// A frame holding one CListCtrlEx of a few columns and rows, driven as a person drives it: clicks
// on cells sent to the rows window, keys and the wheel sent to the editor; every end-of-edit
// event the list's parent receives is recorded.
#pragma once

#include "editors/common/ui/list_ctrl_ex.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace lvxtest {

// The rectangle of a cell in the list's rows window (its left shifted by the scroll).
wxRect CellRectOf(const CListCtrlEx& list, int row, int column);
// A left click at a point of the list's rows window, as the mouse gives it; then the loop
// runs until an editor is open (true) or for a short while (false: none opened).
bool ClickListAt(CListCtrlEx& list, const wxPoint& point);
bool ClickListCell(CListCtrlEx& list, int row, int column);
// A key as the open editor receives it first.
void PressEditorKey(CListCtrlEx& list, int keyCode);

struct SEndEdit {
    int row = -1;
    int column = -1;
    bool cancelled = false;
    std::string text;
    int editorId = 0;
};

class CTableEditFixture {
public:
    static constexpr int kListId = 1055;

    // `widths` are the column widths, column 0 the label column; `rows` rows of texts
    // "r<row>c<column>" with the row number in column 0.
    CTableEditFixture(const std::vector<int>& widths, int rows, wxSize listSize = {320, 220});
    ~CTableEditFixture();
    CTableEditFixture(const CTableEditFixture&) = delete;
    CTableEditFixture& operator=(const CTableEditFixture&) = delete;

    CListCtrlEx* List() const { return m_list; }
    wxWindow* Rows() const { return m_list->GetRowsWindow(); }
    wxFrame* Frame() const { return m_frame; }

    // The cell's rectangle in rows window coordinates (its left shifted by the scroll).
    wxRect CellRect(int row, int column) const;
    // A left click at a point of the rows window; then the loop runs until the editor is open
    // (true) or for a short while (false: none opened).
    bool ClickAt(const wxPoint& point);
    bool ClickCell(int row, int column);
    // The editor, once open.
    CInPlaceEdit* Editor() const { return m_list->GetInPlaceEdit(); }

    // Keys as the editor receives them first.
    void PressKey(int keyCode);
    void TurnWheel(wxWindow* window);

    std::vector<SEndEdit> ended;

private:
    wxFrame* m_frame = nullptr;
    CListCtrlEx* m_list = nullptr;
};

} // namespace lvxtest
