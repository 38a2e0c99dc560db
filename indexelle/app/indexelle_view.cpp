/*
 * Builds the left pane and keeps its table in step with the document. The hooks make the child
 * frame, bind the window's events and create the graph pane; the document then calls
 * OnInitialUpdate, which adds the table dialog and reads the file. Later the document calls
 * ShowTable and SetColumnWidths when the table changes. Until the dialog exists, these two and the
 * event handlers leave the table alone.
 */
#include "indexelle/app/indexelle_view.h"

#include "common/ui/clipboard_text.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "indexelle/app/child_frame.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/app/table_dialog.h"
#include "indexelle/ri_table.h"

#include <wx/splitter.h>

wxIMPLEMENT_DYNAMIC_CLASS(CIndexelleView, CEditorView);

namespace {

// The widths the columns are made with; the rule of the table's width follows at once.
constexpr int kInitialWidths[kRIColumnCount] = {30, 90, 90, 90};

} // namespace

CEditorChildFrame* CIndexelleView::MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) {
    // The cast holds because the application's MakeMainFrame makes a CMainFrame.
    return new CChildFrame(doc, this, static_cast<CMainFrame*>(frame));
}

void CIndexelleView::ViewWindowMade(wxWindow* window) {
    // The view's own window takes the focus itself: keys typed while it has it are the view's.
    window->Bind(wxEVT_SIZE, &CIndexelleView::OnViewSize, this);
    window->Bind(wxEVT_KEY_DOWN, &CIndexelleView::OnViewKeyDown, this);
}

wxWindow* CIndexelleView::MakePicturePane(wxWindow* splitter, wxDocument* doc) {
    // The splitter is the parent window and destroys the pane; m_graph only points to it.
    m_graph = new CRIGraphView(splitter, *wxStaticCast(doc, CIndexelleDocument));
    return m_graph;
}

CChildFrame* CIndexelleView::GetChildFrame() const {
    return static_cast<CChildFrame*>(m_child);
}

CIndexelleDocument* CIndexelleView::GetIndexelleDocument() const {
    return wxDynamicCast(GetDocument(), CIndexelleDocument);
}

void CIndexelleView::OnInitialUpdate() {
    CIndexelleDocument* document = GetIndexelleDocument();
    if (document == nullptr || m_window == nullptr)
        return;
    CIndexelleDoc& doc = document->Core();
    // The dialog and its columns are made once; a further call goes straight to the reading.
    if (m_table == nullptr) {
        m_table = new CTableDialog(m_window, *document);
        m_table->SetSize(m_window->GetClientSize());
        // From here on OnViewSize resizes the dialog, which has just been given its first size by
        // hand.
        doc.SetTableReady(true);
        *doc.EditInProgressFlag() = false;
        // The columns must stand before ReadTable, since a TableChanged during it fills this list.
        CListCtrlEx* list = m_table->GetList();
        for (int column = 0; column < kRIColumnCount; ++column)
            list->InsertColumn(column, kRIColumnHeadings[column], wxLIST_FORMAT_LEFT,
                               kInitialWidths[column]);
    }
    // The reader (a document with a file); a file it refuses closes the window after its
    // message.
    doc.ReadTable();
    SetColumnWidths();
    // Lowered only after ReadTable. OpenStep raises the flag but never lowers it, so left up it
    // would carry over to the next document.
    if (CIndexelleApp* app = CIndexelleApp::GetApp())
        if (CMainFrame* frame = app->GetMainFrame())
            frame->SetPendingAri(false);
}

void CIndexelleView::SetColumnWidths() {
    if (m_table != nullptr)
        SetRIColumnWidths(*m_table->GetList(), m_table->GetClientSize().x);
}

void CIndexelleView::ShowTable() {
    if (m_table != nullptr)
        m_table->ShowTable(GetIndexelleDocument()->Core().GetTable());
}

void CIndexelleView::OnViewSize(wxSizeEvent& event) {
    event.Skip();
    CIndexelleDocument* document = GetIndexelleDocument();
    // The dialog does not follow its parent by itself, so it is stretched over the whole view
    // window.
    if (m_table != nullptr && document != nullptr && document->Core().IsTableReady())
        m_table->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
}

void CIndexelleView::OnViewKeyDown(wxKeyEvent& event) {
    // Then the keys go on: the main window's accelerators see them too.
    event.Skip();
    CIndexelleDocument* document = GetIndexelleDocument();
    if (document == nullptr || m_table == nullptr || event.GetKeyCode() != WXK_INSERT)
        return;
    CListCtrlEx* list = m_table->GetList();
    // The result is -1 when no row is selected.
    const int row = static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    // The modifiers must match exactly: Ctrl+Shift+Insert neither copies nor pastes.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        if (const std::optional<std::string> text = document->Core().CopyRow(row))
            SetClipboardText(*text);
    } else if (event.GetModifiers() == wxMOD_SHIFT) {
        if (const std::optional<std::string> text = GetClipboardText())
            document->Core().PasteRow(row, *text, false);
    }
}
