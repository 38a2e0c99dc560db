#include "indexelle/app/child_frame.h"

#include "common/ui/toolkit_id_table.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/indexelle_commands.h"

#include <wx/icon.h>
#include <wx/splitter.h>

#include <algorithm>

namespace {

// The narrowest a pane is made by the layout.
constexpr int kMinPaneWidth = 10;
// How far an arrow key moves the bar while it is being split.
constexpr int kSplitStep = 8;

bool IsWithin(const wxWindow* window, const wxWindow* ancestor) {
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

CChildFrame::CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName()),
      m_mainFrame(parent) {
    wxIcon icon;
    icon.CopyFromBitmap(IndexelleIcon(EIndexelleIcon::Document, 32));
    SetIcon(icon);
    SetMenuBar(MakeMenuBar(IndexelleDocumentMenu(), IndexelleIds(), IndexellePrompt));
    parent->RefreshRecentFileMenu(GetMenuBar());
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(kMinPaneWidth);
    Bind(wxEVT_SIZE, &CChildFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
    const CToolkitIdTable& ids = IndexelleIds();
    for (int command :
         {kCmdHelpTopics, kCmdContextHelp, kCmdWindowSplit, kCmdNextPane, kCmdPreviousPane}) {
        Bind(wxEVT_MENU, &CChildFrame::OnCommand, this, ids.ToToolkit(command));
        Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateCommand, this, ids.ToToolkit(command));
    }
}

CChildFrame::~CChildFrame() {
    if (m_splitting && m_splitter->HasCapture())
        m_splitter->ReleaseMouse();
}

void CChildFrame::SetPanes(wxWindow* table, wxWindow* graph) {
    m_splitter->SplitVertically(table, graph, 0);
    LayOutPanes();
}

wxWindow* CChildFrame::GetTablePane() const {
    return m_splitter->GetWindow1();
}

wxWindow* CChildFrame::GetGraphPane() const {
    return m_splitter->GetWindow2();
}

void CChildFrame::LayOutPanes() {
    if (!m_splitter->IsSplit())
        return;
    const int width = GetSize().x;
    m_splitter->SetSize(GetClientSize());
    // A third for the table, two thirds for the graph.
    const int table = std::max(kMinPaneWidth, width / 3);
    m_splitter->SetSashPosition(table, true);
}

void CChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (!m_splitting)
        LayOutPanes();
}

void CChildFrame::OnClose(wxCloseEvent& event) {
    m_mainFrame->SetStatusText("", CMainFrame::kMessagePane);
    event.Skip(); // the document framework asks and closes
}

void CChildFrame::OnCommand(wxCommandEvent& event) {
    switch (IndexelleIds().ToCommand(event.GetId())) {
    case kCmdHelpTopics:
    case kCmdContextHelp:
        m_mainFrame->ShowHelp(kEditingHelpTopic);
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

void CChildFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    event.Enable(!m_splitting || IndexelleIds().ToCommand(event.GetId()) != kCmdWindowSplit);
}

void CChildFrame::DoGiveHelp(const wxString& text, bool show) {
    m_mainFrame->DoGiveHelp(text, show);
}

void CChildFrame::ActivateOtherPane() {
    wxWindow* table = GetTablePane();
    wxWindow* graph = GetGraphPane();
    if (table == nullptr || graph == nullptr)
        return;
    wxWindow* to = IsWithin(wxWindow::FindFocus(), graph) ? table : graph;
    // The graph window covers the graph view while there is a table: it takes the focus.
    if (to == graph && !graph->GetChildren().empty())
        to = graph->GetChildren().front();
    to->SetFocus();
}

// ---- Split: the bar between the panes is moved by hand

void CChildFrame::StartSplit() {
    if (m_splitting || !m_splitter->IsSplit())
        return;
    m_splitting = true;
    m_splitStart = m_splitter->GetSashPosition();
    m_splitter->SetFocus();
    m_splitter->Bind(wxEVT_MOTION, &CChildFrame::OnSplitMotion, this);
    m_splitter->Bind(wxEVT_LEFT_DOWN, &CChildFrame::OnSplitClick, this);
    m_splitter->Bind(wxEVT_RIGHT_DOWN, &CChildFrame::OnSplitClick, this);
    m_splitter->Bind(wxEVT_KEY_DOWN, &CChildFrame::OnSplitKey, this);
    m_splitter->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CChildFrame::OnSplitCaptureLost, this);
    // The pointer goes to the bar, as a hand would put it there.
    const int y = m_splitter->GetClientSize().y / 2;
    m_splitter->WarpPointer(m_splitStart + m_splitter->GetSashSize() / 2, y);
    m_splitter->CaptureMouse();
}

void CChildFrame::EndSplit(bool keep) {
    if (!m_splitting)
        return;
    m_splitting = false;
    m_splitter->Unbind(wxEVT_MOTION, &CChildFrame::OnSplitMotion, this);
    m_splitter->Unbind(wxEVT_LEFT_DOWN, &CChildFrame::OnSplitClick, this);
    m_splitter->Unbind(wxEVT_RIGHT_DOWN, &CChildFrame::OnSplitClick, this);
    m_splitter->Unbind(wxEVT_KEY_DOWN, &CChildFrame::OnSplitKey, this);
    m_splitter->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CChildFrame::OnSplitCaptureLost, this);
    if (m_splitter->HasCapture())
        m_splitter->ReleaseMouse();
    if (!keep)
        m_splitter->SetSashPosition(m_splitStart, true);
    if (wxWindow* table = GetTablePane())
        table->SetFocus();
}

void CChildFrame::OnSplitMotion(wxMouseEvent& event) {
    m_splitter->SetSashPosition(event.GetX(), true);
}

void CChildFrame::OnSplitClick(wxMouseEvent& event) {
    // A left click sets the bar where it is, a right click puts it back.
    EndSplit(event.GetEventType() == wxEVT_LEFT_DOWN);
}

void CChildFrame::OnSplitKey(wxKeyEvent& event) {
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

void CChildFrame::OnSplitCaptureLost(wxMouseCaptureLostEvent&) {
    EndSplit(true);
}
