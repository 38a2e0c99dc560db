/*
 * Builds a document's window when its view is created and keeps the titles in step with the file
 * name. OnCreate needs the editor application and its main frame to exist, and refuses the view
 * otherwise.
 */
#include "editors/common/ui/editor_view.h"

#include "editors/common/ui/editor_app.h"
#include "editors/common/ui/editor_child_frame.h"
#include "editors/common/ui/editor_main_frame.h"

#include <wx/splitter.h>

wxIMPLEMENT_ABSTRACT_CLASS(CEditorView, wxView);

CEditorView::CEditorView(long viewWindowStyle) : m_viewWindowStyle(viewWindowStyle) {}

bool CEditorView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    CEditorApp* app = CEditorApp::GetEditorApp();
    if (app == nullptr || app->GetEditorFrame() == nullptr)
        return false;
    m_child = MakeChildFrame(doc, app->GetEditorFrame());
    SetFrame(m_child);
    wxSplitterWindow* splitter = m_child->GetSplitter();
    m_window =
        new wxWindow(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_viewWindowStyle);
    // Called before the picture pane exists and before the splitter has its panes, so an override
    // can rely on neither.
    ViewWindowMade(m_window);
    wxWindow* picture = MakePicturePane(splitter, doc);
    m_child->SetPanes(m_window, picture);
    m_child->Show();
    return true;
}

void CEditorView::OnChangeFilename() {
    // The name may change while there is no child window; the main frame's title is still updated
    // then.
    if (m_child != nullptr && GetDocument() != nullptr)
        m_child->SetTitle(GetDocument()->GetUserReadableName());
    if (CEditorApp* app = CEditorApp::GetEditorApp())
        if (CEditorMainFrame* frame = app->GetEditorFrame())
            frame->UpdateFrameTitle();
}
