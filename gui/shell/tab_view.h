// CTabView: a tab control whose tabs each hold one window (the project pane's trees).
//
// The tabs are drawn by the view itself, so that their size follows the owner's wishes on every
// desktop (fixed-width tabs at the bottom of the project pane). The window of the current tab
// fills the view beside the tab row and has the focus whenever the view gets it; the others
// are hidden. Tab and Shift+Tab (and Ctrl+Page Down, Ctrl+Page Up) pressed anywhere in the view
// move to the next and previous tab, round the end.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include <string>
#include <vector>

class wxImageList;

class CTabView : public wxWindow {
public:
    enum ETabStyle : long {
        kTabsBottom = 1,   // horizontal tabs below the windows (else above)
        kTabsVertical = 2, // tabs in a column left of the windows
        kTabsRight = 4,    // with kTabsVertical: right of the windows
        kFixedWidth = 8,   // every tab as wide as the item size asks
    };

    CTabView(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Inserts a tab at `index` (-1: at the end) with its text, its window (may be null; it is
    // re-parented to the view and placed) and its image in the image list (-1: none). The
    // window is shown when its tab is the current one, else hidden. False for an index beyond
    // the end.
    bool AddTab(int index, const std::string& text, wxWindow* window, int image);
    // The current tab, -1 when none.
    int GetCurSel() const { return m_current; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The window of a tab; null for an index outside the tabs.
    wxWindow* GetTabWindow(int index) const;
    // Goes to a tab as a click on it does (the change begins, then ends).
    void SelectTab(int index);

    void SetTabStyle(long style);
    long GetTabStyle() const { return m_style; }
    // Not owned.
    void SetImageList(wxImageList* images) { m_images = images; }
    wxImageList* GetImageList() const { return m_images; }
    // Space round each tab's image and text.
    void SetPadding(const wxSize& padding);
    void SetMinTabWidth(int width) { m_minTabWidth = width; }
    // The tabs' size: the width of every tab when kFixedWidth; a height of 0 takes the height
    // the font and image need.
    void SetItemSize(const wxSize& size);
    wxSize GetItemSize() const;
    // A tab's rectangle in the client area.
    wxRect GetItemRect(int index) const;
    // The rows of tabs: 1 while there are tabs.
    int GetRowCount() const { return m_items.empty() ? 0 : 1; }

    // A change of tab begins with the tab about to be left, and ends with the new one.
    virtual void OnTabChanging(int index);
    virtual void OnTabChanged(int index);

    // The keys of tab switching; true when the key was taken.
    bool HandleTabKey(const wxKeyEvent& event);

protected:
    // At every size change, before the current window is placed again: owners that size their
    // tabs by the view's width set the item size here.
    virtual void OnResizeTabs();
    // Places a tab's window beside the tab row.
    void PlaceTabWindow(wxWindow* window) const;
    void BeginTabChange();
    void EndTabChange(int index);

private:
    struct SItem {
        std::string text;
        int image = -1;
    };

    int ItemWidth(int index) const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnCharHook(wxKeyEvent& event);

    std::vector<SItem> m_items;
    std::vector<wxWindow*> m_windows;
    int m_current = -1;
    // Set from the start of a tab change until its end.
    bool m_changing = false;
    long m_style = 0;
    wxImageList* m_images = nullptr;
    wxSize m_padding{6, 3};
    int m_minTabWidth = 0;
    wxSize m_itemSize{0, 0};
    wxFont m_tabFont;
};
