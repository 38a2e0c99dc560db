// CPropertySheetGood: a group of alternative settings (one page per mounting, per profile
// type) embedded in a view like any other control. The keyboard flows between the sheet and
// the view around it, the tabs of locked pages are refused, and the sheet has its own help
// topic.
//
//   auto* sheet = new CPropertySheetGood(view);
//   sheet->AddPage(new CMountingPage(sheet), "General");
//   sheet->EmbedInParent(true, true, placeholder);   // Tab leaves the sheet to the view
//   sheet->SetSize(placeholder->GetRect());
//   view->GetResizer().AddWindow(sheet, kAnchorStretchRight);
#pragma once

#include <wx/notebook.h>

#include <set>
#include <string>

class CLvxPropertyPage;

class CPropertySheetGood : public wxNotebook {
public:
    static constexpr const char* kDefaultHelpTopic = "The Main Application.htm";

    explicit CPropertySheetGood(wxWindow* parent, int id = wxID_ANY);

    void SetHelpTopic(const std::string& topic) { m_helpTopic = topic; }
    const std::string& GetHelpTopic() const { return m_helpTopic; }

    // Enabling removes the page from the locked ones, disabling adds it.
    void EnablePage(int page, bool enable);
    bool IsPageLocked(int page) const { return m_locked.count(page) != 0; }
    // Makes the sheet one tab stop of its parent; with tabOut, Tab and Shift+Tab leave the sheet
    // to the parent's controls, and the sheet takes its place in the tab order right after
    // `after` (when given). The second flag is kept for the owners' calls and does nothing.
    void EmbedInParent(bool tabOut, bool secondFlag, wxWindow* after);
    bool GetTabOut() const { return m_tabOut; }
    // The owner's choice of look for the tabs: buttons, one width for all, and an item size.
    // The desktop's tabs have one look of their own; the item size pads the tabs, and
    // button-like tabs stand close together (a compact padding of their labels).
    void SetTabLook(bool buttons, bool fixedWidth, const wxSize& itemSize);

    // The index of the page active when the last tab change began.
    int GetPreviousPage() const { return m_previous; }
    void OnHelp();

    // Keys while the focus is inside the sheet (a char-hook event): true when consumed.
    bool HandleKey(wxKeyEvent& event);

private:
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void Refuse(wxBookCtrlEvent& event);

public:
    // Keyboard arrivals: Tab gives the tab control the focus, Shift+Tab the page's last control.
    void SetFocusFromKbd() override;

private:
    // The tab item of the parent next to the sheet (forward or backward); null when none.
    wxWindow* ParentItemBeside(bool forward) const;
    // The page's last tab item (null: none).
    wxWindow* LastItemOfPage() const;

    std::string m_helpTopic = kDefaultHelpTopic;
    std::set<int> m_locked;
    int m_previous = -1;
    bool m_tabOut = false;
    bool m_watchingParent = false;
    bool m_lastNavigationBackward = false;
    int m_refused = -1; // the page of a refused change, until the change is reported
    int m_stay = -1;
    bool m_secondFlag = false;
    bool m_buttons = false;
    bool m_fixedWidth = false;
};
