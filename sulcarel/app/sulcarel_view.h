// CSulcarelView: the table view of a Sulcarel document, the left pane of its window.
//
// Creating the view makes the document's window (CChildFrame) with its two panes: this view's
// window on the left, the picture view (CProfileGraphView) on the right. The set-up
// (OnInitialUpdate, after the document's open or new step) puts the table dialog
// (CTableDialog) over the view's window, lets the document read its file or install the
// initial profile of its type, makes the columns of the type it then has and shares the width
// among them.
#pragma once

#include "editors/common/ui/editor_view.h"

class CChildFrame;
class CProfileGraphView;
class CSulcarelDocument;
class CTableDialog;
class wxSizeEvent;

class CSulcarelView : public CEditorView {
public:
    CSulcarelView() : CEditorView(0) {}

    void OnInitialUpdate();

    CSulcarelDocument* GetSulcarelDocument() const;
    CChildFrame* GetChildFrame() const;
    // The table dialog on the view's own window (the left pane).
    CTableDialog* GetTableDialog() const { return m_table; }
    CProfileGraphView* GetGraphView() const { return m_graph; }

protected:
    CEditorChildFrame* MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) override;
    wxWindow* MakePicturePane(wxWindow* splitter, wxDocument* doc) override;
    void ViewWindowMade(wxWindow* window) override;

private:
    void OnViewSize(wxSizeEvent& event);

    CTableDialog* m_table = nullptr;
    CProfileGraphView* m_graph = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CSulcarelView);
};
