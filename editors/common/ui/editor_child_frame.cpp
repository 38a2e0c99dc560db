/*
 * Keeps a document's table and picture panes in one splitter and answers the frame's menu
 * commands. The constructor makes the splitter and binds the handlers; SetPanes then fills it, and
 * each resize goes through LayOutPanes. StartSplit changes the mode: m_splitting stops the
 * automatic layout, and temporary handlers on the splitter move the bar until EndSplit removes
 * them. A split therefore has to finish through EndSplit, which also gives back the mouse and the
 * focus.
 */
#include "editors/common/ui/editor_child_frame.h"

#include "common/helper_programs.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/framework_commands.h"

#include <wx/splitter.h>

#include <algorithm>

namespace {

// How far an arrow key moves the bar while it is being split.
constexpr int kSplitStep = 8;

} // namespace

// Walks up the parent chain, the window itself included. A null window gives false, so the result
// of FindFocus can be passed in unchecked.
bool IsWindowWithin(const wxWindow* window, const wxWindow* ancestor) {
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

// `document` must not be null: its name is read for the title. After the initialisers `form` has
// been moved from, so the body reads m_form.
CEditorChildFrame::CEditorChildFrame(wxDocument* document, wxView* view,
                                     wxDocMDIParentFrame* parent, SEditorChildForm form)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName()),
      m_form(std::move(form)), m_mainFrame(parent) {
    m_helpOpener = [](const std::string& topic) { ShowHelpTopic(topic.c_str()); };
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(kMinPaneWidth);
    // Bound only after m_splitter exists, because OnSize reaches LayOutPanes, which uses it.
    Bind(wxEVT_SIZE, &CEditorChildFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CEditorChildFrame::OnClose, this);
    // Without an id table no command is bound, which is why OnCommand and OnUpdateCommand can use
    // m_form.ids without a check.
    if (m_form.ids == nullptr)
        return;
    for (int command : {kCmdHelpTopics, kCmdContextHelp, kCmdHelp, kCmdWindowSplit, kCmdNextPane,
                        kCmdPreviousPane}) {
        Bind(wxEVT_MENU, &CEditorChildFrame::OnCommand, this, m_form.ids->ToToolkit(command));
        Bind(wxEVT_UPDATE_UI, &CEditorChildFrame::OnUpdateCommand, this,
             m_form.ids->ToToolkit(command));
    }
}

CEditorChildFrame::~CEditorChildFrame() {
    // The splitter is a child window and still exists here; the base destructor destroys it later,
    // and it must not hold the mouse capture by then.
    if (m_splitting && m_splitter->HasCapture())
        m_splitter->ReleaseMouse();
}

void CEditorChildFrame::SetPanes(wxWindow* table, wxWindow* picture) {
    // Position 0 only asks for a split in the middle. LayOutPanes sets the real share and has to
    // come second, as it does nothing on an unsplit splitter.
    m_splitter->SplitVertically(table, picture, 0);
    LayOutPanes();
}

wxWindow* CEditorChildFrame::GetTablePane() const {
    return m_splitter->GetWindow1();
}

wxWindow* CEditorChildFrame::GetPicturePane() const {
    return m_splitter->GetWindow2();
}

void CEditorChildFrame::LayOutPanes() {
    if (!m_splitter->IsSplit())
        return;
    const int width = GetSize().x;
    m_splitter->SetSize(GetClientSize());
    // Multiplies before dividing to keep the integer fraction: 900 pixels at 1/3 give 300, while
    // 24 give 8, raised to 10. A denominator below 1 counts as 1, so nothing divides by zero.
    const int table = std::max(kMinPaneWidth, width * m_form.tableShareNumerator /
                                                  std::max(1, m_form.tableShareDenominator));
    m_splitter->SetSashPosition(table, true);
}

void CEditorChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    // During a split the layout would pull the bar back to its share, away from where the user is
    // moving it.
    if (!m_splitting)
        LayOutPanes();
}

void CEditorChildFrame::OnClose(wxCloseEvent& event) {
    // Runs before the question about unsaved changes, so the prompt is emptied even if the user
    // then cancels the close.
    m_mainFrame->SetStatusText("", 0);
    event.Skip(); // the document framework asks and closes
}

void CEditorChildFrame::OnCommand(wxCommandEvent& event) {
    // The event carries a toolkit id; it is mapped back so that one handler serves every bound
    // command. Others are skipped on to the next handler.
    switch (m_form.ids->ToCommand(event.GetId())) {
    case kCmdHelpTopics:
    case kCmdContextHelp:
    case kCmdHelp:
        if (m_helpOpener)
            m_helpOpener(m_form.helpTopic);
        break;
    case kCmdWindowSplit:
        StartSplit();
        break;
    case kCmdNextPane:
    case kCmdPreviousPane:
        ActivateOtherPane();
        break;
    default:
        event.Skip();
        break;
    }
}

void CEditorChildFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    // Only the Split command is ever disabled, and only while a split is under way.
    event.Enable(!m_splitting || m_form.ids->ToCommand(event.GetId()) != kCmdWindowSplit);
}

void CEditorChildFrame::DoGiveHelp(const wxString& text, bool show) {
    m_mainFrame->DoGiveHelp(text, show);
}

void CEditorChildFrame::ActivateOtherPane() {
    wxWindow* table = GetTablePane();
    wxWindow* picture = GetPicturePane();
    if (table == nullptr || picture == nullptr)
        return;
    // The focus may be on a child inside the picture pane, so the whole parent chain is tested.
    // Focus in the table, elsewhere or nowhere leads to the picture.
    wxWindow* to = IsWindowWithin(wxWindow::FindFocus(), picture) ? table : picture;
    if (to == picture && !picture->GetChildren().empty())
        to = picture->GetChildren().front();
    to->SetFocus();
}

// ---- Split: the bar between the panes is moved by hand

void CEditorChildFrame::StartSplit() {
    // A second start would bind the handlers twice and overwrite the position that Escape returns
    // to.
    if (m_splitting || !m_splitter->IsSplit())
        return;
    m_splitting = true;
    m_splitStart = m_splitter->GetSashPosition();
    // Key events go to the focused window, and OnSplitKey is bound on the splitter.
    m_splitter->SetFocus();
    m_splitter->Bind(wxEVT_MOTION, &CEditorChildFrame::OnSplitMotion, this);
    m_splitter->Bind(wxEVT_LEFT_DOWN, &CEditorChildFrame::OnSplitClick, this);
    m_splitter->Bind(wxEVT_RIGHT_DOWN, &CEditorChildFrame::OnSplitClick, this);
    m_splitter->Bind(wxEVT_KEY_DOWN, &CEditorChildFrame::OnSplitKey, this);
    m_splitter->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEditorChildFrame::OnSplitCaptureLost, this);
    // The pointer goes to the bar, as a hand would put it there.
    const int y = m_splitter->GetClientSize().y / 2;
    // Aims at the middle of the bar's thickness: a bar at 300 that is 5 wide puts the pointer at x
    // 302.
    m_splitter->WarpPointer(m_splitStart + m_splitter->GetSashSize() / 2, y);
    // The panes cover the splitter, so without the capture they would receive the moves and
    // clicks.
    m_splitter->CaptureMouse();
}

void CEditorChildFrame::EndSplit(bool keep) {
    if (!m_splitting)
        return;
    // Cleared first, so that a nested call caused by the steps below returns at once.
    m_splitting = false;
    // Each Unbind must match a Bind in StartSplit, or that handler would outlive the split.
    m_splitter->Unbind(wxEVT_MOTION, &CEditorChildFrame::OnSplitMotion, this);
    m_splitter->Unbind(wxEVT_LEFT_DOWN, &CEditorChildFrame::OnSplitClick, this);
    m_splitter->Unbind(wxEVT_RIGHT_DOWN, &CEditorChildFrame::OnSplitClick, this);
    m_splitter->Unbind(wxEVT_KEY_DOWN, &CEditorChildFrame::OnSplitKey, this);
    m_splitter->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CEditorChildFrame::OnSplitCaptureLost, this);
    // When the capture was lost there is nothing left to release, and releasing it anyway would be
    // an error.
    if (m_splitter->HasCapture())
        m_splitter->ReleaseMouse();
    if (!keep)
        m_splitter->SetSashPosition(m_splitStart, true);
    if (wxWindow* table = GetTablePane())
        table->SetFocus();
}

void CEditorChildFrame::OnSplitMotion(wxMouseEvent& event) {
    // The event's x is relative to the splitter, as the sash position is, so it needs no
    // conversion.
    m_splitter->SetSashPosition(event.GetX(), true);
}

void CEditorChildFrame::OnSplitClick(wxMouseEvent& event) {
    // A left click sets the bar where it is, a right click puts it back.
    EndSplit(event.GetEventType() == wxEVT_LEFT_DOWN);
}

void CEditorChildFrame::OnSplitKey(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        m_splitter->SetSashPosition(m_splitter->GetSashPosition() - kSplitStep, true);
        break;
    case WXK_RIGHT:
        m_splitter->SetSashPosition(m_splitter->GetSashPosition() + kSplitStep, true);
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        EndSplit(true);
        break;
    case WXK_ESCAPE:
        EndSplit(false);
        break;
    default:
        event.Skip();
        break;
    }
}

void CEditorChildFrame::OnSplitCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone and the bar can no longer follow the mouse, so the split ends
    // where the bar stands.
    EndSplit(true);
}
