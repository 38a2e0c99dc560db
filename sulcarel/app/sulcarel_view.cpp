#include "sulcarel/app/sulcarel_view.h"

#include "editors/common/ui/list_ctrl_ex.h"
#include "sulcarel/app/child_frame.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/app/table_dialog.h"

#include <wx/splitter.h>

wxIMPLEMENT_DYNAMIC_CLASS(CSulcarelView, wxView);

bool CSulcarelView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    CSulcarelApp* app = CSulcarelApp::GetApp();
    if (app == nullptr || app->GetMainFrame() == nullptr)
        return false;
    auto* document = wxStaticCast(doc, CSulcarelDocument);
    m_child = new CChildFrame(doc, this, app->GetMainFrame());
    SetFrame(m_child);
    wxSplitterWindow* splitter = m_child->GetSplitter();
    m_window = new wxWindow(splitter, wxID_ANY);
    m_window->Bind(wxEVT_SIZE, &CSulcarelView::OnViewSize, this);
    m_graph = new CProfileGraphView(splitter, *document);
    m_child->SetPanes(m_window, m_graph);
    m_child->Show();
    return true;
}

CSulcarelDocument* CSulcarelView::GetSulcarelDocument() const {
    return wxDynamicCast(GetDocument(), CSulcarelDocument);
}

void CSulcarelView::OnChangeFilename() {
    if (m_child != nullptr && GetDocument() != nullptr)
        m_child->SetTitle(GetDocument()->GetUserReadableName());
    if (CSulcarelApp* app = CSulcarelApp::GetApp())
        if (CMainFrame* frame = app->GetMainFrame())
            frame->UpdateFrameTitle();
}

void CSulcarelView::OnInitialUpdate() {
    CSulcarelDocument* document = GetSulcarelDocument();
    if (document == nullptr || m_window == nullptr || m_table != nullptr)
        return;
    CSulcarelDoc& doc = document->Core();
    m_table = new CTableDialog(m_window, *document);
    m_table->SetSize(m_window->GetClientSize());
    // The reader (a document with a file), or the initial profile of the type; a file it
    // refuses closes the window after its message.
    CMainFrame* frame = CSulcarelApp::GetApp()->GetMainFrame();
    doc.SetUpTable(frame != nullptr && frame->IsImportOpening());
    m_table->SetUpColumns(doc.GetType());
    m_table->ShowTable(doc.GetTable());
    m_table->SetColumnWidths();
}

void CSulcarelView::OnViewSize(wxSizeEvent& event) {
    event.Skip();
    CSulcarelDocument* document = GetSulcarelDocument();
    if (m_table != nullptr && document != nullptr && document->Core().GetGraph().IsProfileReady())
        m_table->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
}
