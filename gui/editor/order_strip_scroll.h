// COrderStripScroll: a horizontal scroll bar kept in step with an order strip. The bar's range
// is the line's order range and its position is an order, the order under the strip's centre:
//
//   request              strip            bar position
//   line left / right    -40 / +40 px     one order less / more, inside the range
//   page left / right    -200 / +200 px   five orders less / more, held inside the range
//   thumb track/release  the thumb order  the thumb
//
// Both order dialogs own one per strip.
#pragma once

class CLvxOrderSelector;
class wxScrollBar;
class wxScrollEvent;

class COrderStripScroll {
public:
    // Pixels a line and a page request scroll the strip.
    static constexpr int kLinePixels = 40;
    static constexpr int kPagePixels = 200;
    static constexpr int kPageOrders = 5;

    void Attach(CLvxOrderSelector* strip, wxScrollBar* bar);
    CLvxOrderSelector* GetStrip() const { return m_strip; }
    wxScrollBar* GetBar() const { return m_bar; }

    // The bar's range of orders; an empty range (low > high) is not set.
    void SetRange(int low, int high);
    // The bar's position, held inside the range.
    void SetPosition(int order);
    int GetPosition() const { return m_position; }
    int GetLow() const { return m_low; }
    int GetHigh() const { return m_high; }

    // The owners' synchronisation: when the strip's centre lies outside its cells, or while it
    // highlights and the current order's cell is out of view, the strip is centred on the
    // current order and the bar moved to it.
    void Sync();
    // A scroll request of the bar, as the table above; the strip is repainted and the event
    // goes on to the toolkit's own handling.
    void OnScroll(wxScrollEvent& event);

private:
    CLvxOrderSelector* m_strip = nullptr;
    wxScrollBar* m_bar = nullptr;
    int m_low = 0;
    int m_high = 0;
    int m_position = 0;
};
