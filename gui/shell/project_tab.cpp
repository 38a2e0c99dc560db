/*
 * Turns selections, keys and help requests in a project tree into changes of the frame's right
 * pane. Selecting an item or showing the tree again only starts a one-shot timer, whose tick calls
 * the virtual OnSelectionChanged, so a derived tree decides which view appears. The frame is
 * looked up at each use, and outside a CMainFrame those steps do nothing.
 */
#include "gui/shell/project_tab.h"

#include "gui/shell/main_frame.h"
#include "gui/shell/project_view.h"
#include "gui/shell/view_help.h"

CProjectTab::CProjectTab(CProjectView* parent, wxWindowID id, long style)
    : CProjectTabBase(parent, id, style) {
    SetImageList(&parent->GetImages());
    m_selectionTimer.SetOwner(this, kSelectionTimerId);
    // Bound to this one timer id, so ticks of other timers owned by the same control do not switch
    // the view.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnSelectionChanged(); }, kSelectionTimerId);
    Bind(wxEVT_TREE_SEL_CHANGED, &CProjectTab::OnSelChanged, this);
    Bind(wxEVT_SHOW, &CProjectTab::OnShow, this);
    Bind(wxEVT_KEY_DOWN, &CProjectTab::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CProjectTab::OnChar, this);
    Bind(wxEVT_CHAR_HOOK, &CProjectTab::OnCharHook, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        if (m_helpTopic.empty())
            event.Skip();
        else
            OpenHelpTopic(m_helpTopic);
    });
}

CProjectTab::~CProjectTab() {
    // A tick must not reach a tree that is being destroyed.
    m_selectionTimer.Stop();
}

void CProjectTab::OnSelectionChanged() {
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        if (AW_CMultiViewSplitter* splitter = frame->GetMainSplitter())
            splitter->ShowView(CMainFrame::kEmptyViewId);
}

void CProjectTab::SetTreeContext(int, int, int, AW_CMultiViewSplitter*) {}

void CProjectTab::RefreshResultsList() {}

void CProjectTab::UpdateCommandStates() {}

// Each StartOnce restarts the running delay: selections at 0, 40 and 80 ms give one
// OnSelectionChanged, at 180 ms.
void CProjectTab::OnSelChanged(wxTreeEvent& event) {
    // Only a tree the user sees shows its views; a hidden one is being filled.
    if (IsShown())
        m_selectionTimer.StartOnce(kSelectionDelayMs);
    event.Skip();
}

void CProjectTab::OnShow(wxShowEvent& event) {
    // The tab was chosen again: its selected item's view comes back to the right pane.
    if (event.IsShown() && GetSelection().IsOk())
        m_selectionTimer.StartOnce(kSelectionDelayMs);
    event.Skip();
}

void CProjectTab::ActivateRightPane() {
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        frame->SetActiveView(frame->GetRightPane());
}

void CProjectTab::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        ActivateRightPane();
        return;
    }
    event.Skip();
}

// The hook runs before normal key handling. Without a topic, or with a modifier held, F1 is
// skipped and travels on.
void CProjectTab::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers() && !m_helpTopic.empty()) {
        OpenHelpTopic(m_helpTopic);
        return;
    }
    event.Skip();
}

void CProjectTab::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        ActivateRightPane();
        return;
    }
    event.Skip();
}
