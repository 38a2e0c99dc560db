/*
 * Draws a row or column of tabs and shows the window of the current one beside it. m_items and
 * m_windows run in parallel, and m_current indexes both. Clicks, keys and SelectTab change the tab
 * in one order: BeginTabChange hides the old window while m_current still names it, m_current is
 * set, and EndTabChange places, shows and focuses the new window. Painting, hit testing and window
 * placement all take their geometry from GetItemRect, so they agree for every style.
 */
#include "gui/shell/tab_view.h"

#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

CTabView::CTabView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize,
               wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    m_tabFont = MakeFont("MS Sans Serif", 8);
    SetFont(m_tabFont);
    // With this style the system erases no background, so OnPaint has to fill the whole client
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTabView::OnPaint, this);
    Bind(wxEVT_SIZE, &CTabView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CTabView::OnLeftDown, this);
    Bind(wxEVT_SET_FOCUS, &CTabView::OnSetFocus, this);
    Bind(wxEVT_CHAR_HOOK, &CTabView::OnCharHook, this);
}

bool CTabView::AddTab(int index, const std::string& text, wxWindow* window, int image) {
    if (index > GetItemCount())
        return false;
    if (index < 0)
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, SItem{text, image});
    m_windows.insert(m_windows.begin() + index, window);
    // Keeps the same tab current when one is inserted at or before it: with tab 1 current, an
    // insertion at 0 makes it tab 2.
    if (m_current >= index && m_current != -1)
        ++m_current;
    // The first tab becomes current without OnTabChanging or OnTabChanged being called. This comes
    // before the placement below, which measures the current tab.
    if (m_current == -1)
        m_current = 0;
    if (window != nullptr) {
        if (window->GetParent() != this)
            window->Reparent(this);
        PlaceTabWindow(window);
        window->Show(index == m_current);
    }
    Refresh();
    return true;
}

wxWindow* CTabView::GetTabWindow(int index) const {
    return index >= 0 && index < GetItemCount() ? m_windows[static_cast<size_t>(index)] : nullptr;
}

void CTabView::SelectTab(int index) {
    if (index < 0 || index >= GetItemCount())
        return;
    // Has to run before m_current changes, because it reads the tab being left from there.
    // Selecting the tab that is already current still runs the whole change, callbacks included.
    BeginTabChange();
    m_current = index;
    EndTabChange(index);
}

void CTabView::SetTabStyle(long style) {
    m_style = style;
    Refresh();
}

void CTabView::SetPadding(const wxSize& padding) {
    m_padding = padding;
    Refresh();
}

void CTabView::SetItemSize(const wxSize& size) {
    // The current window is not moved here; it takes up the new tab size at the next size event or
    // tab change.
    m_itemSize = size;
    Refresh();
}

wxSize CTabView::GetItemSize() const {
    wxClientDC dc(const_cast<CTabView*>(this));
    dc.SetFont(m_tabFont);
    int imageHeight = 0;
    if (m_images != nullptr && m_images->GetImageCount() > 0)
        imageHeight = m_images->GetSize().y;
    // The text or the image, whichever is higher, with the padding above and below and a
    // pixel of edge each side.
    const int height = m_itemSize.y > 0
                           ? m_itemSize.y
                           : std::max(dc.GetCharHeight(), imageHeight) + 2 * m_padding.y + 2;
    // The width is the one that was set, possibly 0, and not a measured tab width; ItemWidth gives
    // that.
    return wxSize(m_itemSize.x, height);
}

int CTabView::ItemWidth(int index) const {
    if ((m_style & kFixedWidth) != 0 && m_itemSize.x > 0)
        return m_itemSize.x;
    wxClientDC dc(const_cast<CTabView*>(this));
    dc.SetFont(m_tabFont);
    const SItem& item = m_items[static_cast<size_t>(index)];
    // Text 40 wide with padding 6 gives 40 + 12 + 2 = 54; a 16 pixel image adds 16 + 6, making 76.
    // The minimum width applies to these measured tabs, not to the fixed width returned above.
    int width = dc.GetTextExtent(ToWx(item.text)).x + 2 * m_padding.x + 2;
    if (item.image >= 0 && m_images != nullptr)
        width += m_images->GetSize().x + m_padding.x;
    return std::max(width, m_minTabWidth);
}

wxRect CTabView::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount())
        return wxRect();
    const wxSize client = GetClientSize();
    const int height = GetItemSize().y;
    if ((m_style & kTabsVertical) != 0) {
        // Vertical tabs: items of the row height stacked, as wide as the widest.
        int width = 0;
        for (int i = 0; i < GetItemCount(); ++i)
            width = std::max(width, ItemWidth(i));
        const int x = (m_style & kTabsRight) != 0 ? client.x - width - 2 : 2;
        return wxRect(x, 2 + index * height, width, height);
    }
    // Tabs follow each other without a gap after a 2 pixel margin: behind tabs 50 and 60 wide, the
    // third starts at 112.
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += ItemWidth(i);
    const int y = (m_style & kTabsBottom) != 0 ? client.y - height - 2 : 2;
    return wxRect(x, y, ItemWidth(index), height);
}

void CTabView::PlaceTabWindow(wxWindow* window) const {
    if (window == nullptr)
        return;
    const wxSize client = GetClientSize();
    // Any tab would do for the thickness of the row; index 0 stands in while no tab is current.
    const wxRect item = GetItemRect(std::max(m_current, 0));
    const int rows = std::max(GetRowCount(), 1);
    if ((m_style & kTabsVertical) == 0) {
        // In a client area 300 high with tabs 24 high, the window gets 300 - 24 - 6 = 270. Tabs on
        // top end at 26 and the window runs from 28 to 298; tabs at the bottom start at 274 and
        // the window runs from 2 to 272.
        const int a = rows * item.height;
        const int top = (m_style & kTabsBottom) != 0 ? 2 : a + 4;
        window->SetSize(2, top, std::max(client.x - 4, 0), std::max(client.y - a - 6, 0));
    } else {
        const int a = rows * item.width;
        const int left = (m_style & kTabsRight) != 0 ? 2 : a + 2;
        window->SetSize(left, 2, std::max(client.x - a - 4, 0), std::max(client.y - 4, 0));
    }
}

void CTabView::OnTabChanging(int) {}

void CTabView::OnTabChanged(int) {}

void CTabView::BeginTabChange() {
    // While this is set, OnSetFocus does not pass the focus back to the window that is being
    // hidden.
    m_changing = true;
    OnTabChanging(m_current);
    if (wxWindow* window = GetTabWindow(m_current))
        window->Hide();
}

void CTabView::EndTabChange(int index) {
    // Cleared before the index check, so that a change ending on no valid tab still restores the
    // focus forwarding.
    m_changing = false;
    Refresh();
    if (index < 0 || index >= GetItemCount())
        return;
    OnTabChanged(index);
    if (wxWindow* window = GetTabWindow(index)) {
        // OnSize places only the current window, so one that was hidden during a resize gets its
        // proper size here.
        PlaceTabWindow(window);
        // Shown before it takes the focus: a hidden window cannot have it.
        window->Show();
        window->SetFocus();
    }
}

bool CTabView::HandleTabKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    int delta = 0;
    // Ctrl+Tab is not taken and goes on to the other handlers.
    if (key == WXK_TAB && !event.ControlDown())
        delta = event.ShiftDown() ? -1 : 1;
    else if (event.ControlDown() && (key == WXK_PAGEUP || key == WXK_PAGEDOWN))
        delta = key == WXK_PAGEUP ? -1 : 1;
    if (delta == 0)
        return false;
    const int count = GetItemCount();
    if (count == 0)
        return true;
    BeginTabChange();
    // Adding count keeps the dividend from going negative: with 3 tabs, going back from 0 gives (3
    // - 1 + 0) % 3 = 2.
    m_current = (count + delta + m_current) % count;
    EndTabChange(m_current);
    return true;
}

void CTabView::OnCharHook(wxKeyEvent& event) {
    // The hook event climbs from the focused child to this view before the normal key events are
    // made; skipping it lets the child receive the keys that do not switch tabs.
    if (!HandleTabKey(event))
        event.Skip();
}

void CTabView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetFont(m_tabFont);
    const bool bottom = (m_style & kTabsBottom) != 0 && (m_style & kTabsVertical) == 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        wxRect r = GetItemRect(i);
        const bool current = i == m_current;
        // The current tab stands out from the row and joins its window.
        if (!current)
            r.Deflate(0, 1);
        dc.SetBrush(wxBrush(current ? window : face));
        dc.SetPen(wxPen(dark));
        dc.DrawRectangle(r);
        dc.SetPen(wxPen(light));
        if (bottom)
            dc.DrawLine(r.GetLeft() + 1, r.GetTop(), r.GetLeft() + 1, r.GetBottom());
        else
            dc.DrawLine(r.GetLeft() + 1, r.GetTop() + 1, r.GetRight(), r.GetTop() + 1);
        const SItem& item = m_items[static_cast<size_t>(i)];
        int x = r.GetLeft() + 1 + m_padding.x;
        const wxString text = ToWx(item.text);
        const wxSize extent = dc.GetTextExtent(text);
        int content = extent.x;
        // The image list may be shorter than the index asks or set later, so the upper bound is
        // checked before each drawing.
        const bool image =
            item.image >= 0 && m_images != nullptr && item.image < m_images->GetImageCount();
        if (image)
            content += m_images->GetSize().x + m_padding.x;
        // Centres the content in a fixed-width tab: 62 in 100 starts 19 from the left edge.
        // Content too wide for the tab starts at the left padding instead, and is not centred past
        // the edge.
        if ((m_style & kFixedWidth) != 0)
            x = r.GetLeft() + std::max(1 + m_padding.x, (r.width - content) / 2);
        if (image) {
            const wxSize isize = m_images->GetSize();
            m_images->Draw(item.image, dc, x, r.GetTop() + (r.height - isize.y) / 2,
                           wxIMAGELIST_DRAW_TRANSPARENT);
            x += isize.x + m_padding.x;
        }
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.DrawText(text, x, r.GetTop() + (r.height - extent.y) / 2);
    }
}

void CTabView::OnResizeTabs() {}

void CTabView::OnSize(wxSizeEvent& event) {
    // Comes first, because the hook may change the item size from which the placement below is
    // computed.
    OnResizeTabs();
    PlaceTabWindow(GetTabWindow(m_current));
    Refresh();
    event.Skip();
}

void CTabView::OnLeftDown(wxMouseEvent& event) {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).Contains(event.GetPosition())) {
            if (i != m_current)
                SelectTab(i);
            // A click on a tab ends here, also on the current one; clicks beside the tabs are
            // skipped on.
            return;
        }
    }
    event.Skip();
}

void CTabView::OnSetFocus(wxFocusEvent& event) {
    if (!m_changing) {
        if (wxWindow* window = GetTabWindow(m_current)) {
            window->SetFocus();
            return;
        }
    }
    event.Skip();
}
