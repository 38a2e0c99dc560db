/*
 * Sets up a document's window through the main frame and, when it closes, settles any open cell
 * edit before the base class handles the event.
 */
#include "sulcarel/app/child_frame.h"

#include "editors/common/ui/list_ctrl_ex.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_document.h"

CChildFrame::CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent)
    : CEditorChildFrame(document, view, parent, parent->GetChildForm()) {
    parent->SetUpChildFrame(this);
}

void CChildFrame::OnClose(wxCloseEvent& event) {
    // The picture takes the focus: an in-place edit still open ends with its text.
    if (auto* document = wxDynamicCast(GetDocument(), CSulcarelDocument)) {
        // The list and the picture are each checked for null; a document of another class goes
        // straight to the base handler.
        if (CListCtrlEx* list = document->GetTableList())
            list->EndEdit(false);
        if (CGraphWnd* graph = document->GetGraphWnd())
            graph->SetFocus();
    }
    CEditorChildFrame::OnClose(event);
}
