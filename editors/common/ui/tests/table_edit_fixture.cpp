/*
 * Shows a window with a filled CListCtrlEx and lets a test drive its in-place editing with
 * synthetic wx events. The free functions work on any list, and the fixture's methods pass its own
 * list to them. A click sent to the rows window opens an editor, keys then go to that editor, and
 * the end-of-edit event comes back through the panel's handler into the record the test reads.
 */
#include "editors/common/ui/tests/table_edit_fixture.h"

#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"

#include <wx/sizer.h>

namespace lvxtest {

using namespace std::chrono_literals;

CTableEditFixture::CTableEditFixture(const std::vector<int>& widths, int rows, wxSize listSize) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "Table");
    auto* panel = new wxPanel(m_frame);
    m_list = new CListCtrlEx(panel, kListId, wxPoint(0, 0), listSize);
    for (size_t c = 0; c < widths.size(); ++c)
        m_list->InsertColumn(static_cast<long>(c),
                             c == 0 ? wxString("No.") : wxString::Format("Col %zu", c),
                             wxLIST_FORMAT_LEFT, widths[c]);
    for (int r = 0; r < rows; ++r) {
        m_list->InsertItem(r, wxString::Format("%d", r + 1));
        for (size_t c = 1; c < widths.size(); ++c)
            m_list->SetItem(r, static_cast<long>(c), wxString::Format("r%dc%zu", r, c));
    }
    // The list's event propagates to its parent, so the panel can record it. The lambda holds
    // this, so the fixture must outlive the panel.
    panel->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& event) {
        SEndEdit e;
        e.row = static_cast<int>(event.GetIndex());
        e.column = event.GetColumn();
        e.cancelled = event.IsEditCancelled();
        e.text = FromWx(event.GetLabel());
        e.editorId = event.GetInt();
        ended.push_back(e);
        // The host's part of the protocol: the edit is over.
        m_list->SetEditInProgress(false);
    });
    m_frame->SetClientSize(listSize.x + 20, listSize.y + 20);
    m_frame->Show();
    PumpUntil([this] { return m_list->IsShownOnScreen(); });
    Pump(50ms);
}

CTableEditFixture::~CTableEditFixture() {
    // Destroy only queues a top-level window for deletion. The loop has to run for the frame, and
    // with it the handler that points at this fixture, to go away.
    m_frame->Destroy();
    Pump(20ms);
}

wxRect CellRectOf(const CListCtrlEx& list, int row, int column) {
    wxRect rect;
    list.GetRowRect(row, rect);
    // Sums the widths of the columns before this one: with widths 40, 110 and 110, column 2 starts
    // 150 right of the row's left edge.
    int left = rect.x;
    for (int c = 0; c < column; ++c)
        left += list.GetColumnWidth(c);
    return wxRect(left, rect.y, list.GetColumnWidth(column), rect.height);
}

bool ClickListAt(CListCtrlEx& list, const wxPoint& point) {
    wxWindow* rows = list.GetRowsWindow();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(point);
    down.m_leftDown = true;
    down.SetEventObject(rows);
    rows->HandleWindowEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(point);
    up.SetEventObject(rows);
    rows->HandleWindowEvent(up);
    // Any open editor satisfies this, so one left from an earlier click also gives true.
    return PumpUntil([&list] { return list.GetInPlaceEdit() != nullptr; }, 300ms);
}

bool ClickListCell(CListCtrlEx& list, int row, int column) {
    const wxRect cell = CellRectOf(list, row, column);
    return ClickListAt(list, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
}

void PressEditorKey(CListCtrlEx& list, int keyCode) {
    wxWindow* target = list.GetInPlaceEdit();
    if (target == nullptr)
        return;
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = keyCode;
    key.SetEventObject(target);
    target->HandleWindowEvent(key);
}

wxRect CTableEditFixture::CellRect(int row, int column) const {
    return CellRectOf(*m_list, row, column);
}

bool CTableEditFixture::ClickAt(const wxPoint& point) {
    return ClickListAt(*m_list, point);
}

bool CTableEditFixture::ClickCell(int row, int column) {
    return ClickListCell(*m_list, row, column);
}

void CTableEditFixture::PressKey(int keyCode) {
    PressEditorKey(*m_list, keyCode);
}

void CTableEditFixture::TurnWheel(wxWindow* window) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch toward the user: -120 over a delta of 120 is -1.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(window);
    window->HandleWindowEvent(wheel);
}

} // namespace lvxtest
