#include "sulcarel/app/child_frame.h"

#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/sulcarel_commands.h"

namespace {

SEditorChildForm ChildForm() {
    SEditorChildForm form;
    form.tableShareNumerator = 1;
    form.tableShareDenominator = 4;
    form.helpTopic = kEditingProfileHelpTopic;
    form.ids = &SulcarelIds();
    return form;
}

} // namespace

CChildFrame::CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent)
    : CEditorChildFrame(document, view, parent, ChildForm()) {
    parent->SetUpChildFrame(this, SulcarelIcon(ESulcarelIcon::Document, 32),
                            SulcarelDocumentMenu());
}

void CChildFrame::OnClose(wxCloseEvent& event) {
    // The picture takes the focus: an in-place edit still open ends with its text.
    if (auto* document = wxDynamicCast(GetDocument(), CSulcarelDocument)) {
        if (CListCtrlEx* list = document->GetTableList())
            list->EndEdit(false);
        if (CGraphWnd* graph = document->GetGraphWnd())
            graph->SetFocus();
    }
    CEditorChildFrame::OnClose(event);
}
