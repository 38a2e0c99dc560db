/*
 * Turns scroll bar requests into strip movements and writes the resulting order back to the bar.
 * Attach comes first, then SetRange; the class works in orders, while the bar counts from 0, so
 * m_low is subtracted on the way out and added on the way in.
 */
#include "gui/editor/order_strip_scroll.h"

#include "gui/editor/lvx_order_selector.h"

#include <wx/scrolbar.h>

#include <algorithm>

void COrderStripScroll::Attach(CLvxOrderSelector* strip, wxScrollBar* bar) {
    m_strip = strip;
    m_bar = bar;
    if (!m_bar)
        return;
    // The bar keeps a plain pointer to this object, which must outlive it; a second Attach to the
    // same bar would handle each request twice.
    m_bar->Bind(wxEVT_SCROLL_LINEUP, &COrderStripScroll::OnScroll, this);
    m_bar->Bind(wxEVT_SCROLL_LINEDOWN, &COrderStripScroll::OnScroll, this);
    m_bar->Bind(wxEVT_SCROLL_PAGEUP, &COrderStripScroll::OnScroll, this);
    m_bar->Bind(wxEVT_SCROLL_PAGEDOWN, &COrderStripScroll::OnScroll, this);
    m_bar->Bind(wxEVT_SCROLL_THUMBTRACK, &COrderStripScroll::OnScroll, this);
    m_bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &COrderStripScroll::OnScroll, this);
}

void COrderStripScroll::SetRange(int low, int high) {
    if (low > high)
        return;
    m_low = low;
    m_high = high;
    m_position = std::clamp(m_position, low, high);
    // With range -5..5 and position 0 the bar gets position 5, thumb 1 and range 11, so its last
    // position, 10, is order 5.
    if (m_bar)
        m_bar->SetScrollbar(m_position - m_low, 1, m_high - m_low + 1, kPageOrders);
}

void COrderStripScroll::SetPosition(int order) {
    m_position = m_low <= m_high ? std::clamp(order, m_low, m_high) : order;
    if (m_bar && m_low <= m_high)
        m_bar->SetThumbPosition(m_position - m_low);
}

void COrderStripScroll::Sync() {
    if (!m_strip)
        return;
    // Without the highlight, a current order scrolled out of view is left there.
    if (m_strip->IsCentreOutOfRange() ||
        (m_strip->IsHighlighted() && !m_strip->IsCurrentOrderVisible())) {
        m_strip->CentreOnCurrentOrder();
        SetPosition(m_strip->GetScrollPosition());
    }
}

void COrderStripScroll::OnScroll(wxScrollEvent& event) {
    event.Skip();
    if (!m_strip)
        return;
    const wxEventType type = event.GetEventType();
    // Starts from the stored order; the strip moves in pixels, 40 to a cell, so both advance by
    // the same number of cells.
    int position = m_position;
    if (type == wxEVT_SCROLL_LINEUP) {
        m_strip->ScrollBy(-kLinePixels);
        if (position > m_low)
            --position;
    } else if (type == wxEVT_SCROLL_LINEDOWN) {
        m_strip->ScrollBy(kLinePixels);
        if (position < m_high)
            ++position;
    } else if (type == wxEVT_SCROLL_PAGEUP) {
        m_strip->ScrollBy(-kPagePixels);
        position = std::max(m_low, position - kPageOrders);
    } else if (type == wxEVT_SCROLL_PAGEDOWN) {
        m_strip->ScrollBy(kPagePixels);
        position = std::min(m_high, position + kPageOrders);
    } else if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE) {
        // The thumb position is an offset from m_low: 7 in -5..5 is order 2.
        position = m_low + event.GetPosition();
        m_strip->ScrollToOrder(position);
    } else {
        return;
    }
    SetPosition(position);
    m_strip->Refresh();
}
