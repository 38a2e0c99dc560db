/*
 * Builds the two panes of a document window and fills the left one. The table dialog is made only
 * in OnInitialUpdate, once the document has its path or type, and size events of the view's window
 * stretch it from then on. Until that step the table getter gives null.
 */
#include "sulcarel/app/sulcarel_view.h"

#include "editors/common/ui/list_ctrl_ex.h"
#include "sulcarel/app/child_frame.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/app/table_dialog.h"

#include <wx/splitter.h>

wxIMPLEMENT_DYNAMIC_CLASS(CSulcarelView, CEditorView);

CEditorChildFrame* CSulcarelView::MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) {
    return new CChildFrame(doc, this, static_cast<CMainFrame*>(frame));
}

void CSulcarelView::ViewWindowMade(wxWindow* window) {
    window->Bind(wxEVT_SIZE, &CSulcarelView::OnViewSize, this);
}

wxWindow* CSulcarelView::MakePicturePane(wxWindow* splitter, wxDocument* doc) {
    m_graph = new CProfileGraphView(splitter, *wxStaticCast(doc, CSulcarelDocument));
    return m_graph;
}

CChildFrame* CSulcarelView::GetChildFrame() const {
    return static_cast<CChildFrame*>(m_child);
}

CSulcarelDocument* CSulcarelView::GetSulcarelDocument() const {
    return wxDynamicCast(GetDocument(), CSulcarelDocument);
}

void CSulcarelView::OnInitialUpdate() {
    CSulcarelDocument* document = GetSulcarelDocument();
    // The m_table test makes a second call do nothing, so the file is not read twice.
    if (document == nullptr || m_window == nullptr || m_table != nullptr)
        return;
    CSulcarelDoc& doc = document->Core();
    m_table = new CTableDialog(m_window, *document);
    m_table->SetSize(m_window->GetClientSize());
    // The reader (a document with a file), or the initial profile of the type; a file it
    // refuses closes the window after its message.
    CMainFrame* frame = CSulcarelApp::GetApp()->GetMainFrame();
    // Reading can settle the type, so this comes before SetUpColumns. m_table is already set, so
    // listener calls made during the read can reach the new dialog.
    doc.SetUpTable(frame != nullptr && frame->IsImportOpening());
    m_table->SetUpColumns(doc.GetType());
    m_table->ShowTable(doc.GetTable());
    m_table->SetColumnWidths();
}

void CSulcarelView::OnViewSize(wxSizeEvent& event) {
    // Skipping lets the toolkit's own size handling run too.
    event.Skip();
    CSulcarelDocument* document = GetSulcarelDocument();
    // Until the profile is ready, the dialog keeps the size OnInitialUpdate gave it.
    if (m_table != nullptr && document != nullptr && document->Core().GetGraph().IsProfileReady())
        m_table->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
}
