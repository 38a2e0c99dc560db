/*
 * Makes the document window from the main window's form, then lets that window finish it.
 */
#include "indexelle/app/child_frame.h"

#include "indexelle/app/main_frame.h"

CChildFrame::CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent)
    : CEditorChildFrame(document, view, parent, parent->GetChildForm()) {
    parent->SetUpChildFrame(this);
}
