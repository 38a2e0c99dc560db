// CIndexelleView: the table view of an Indexelle document, the left pane of its window.
//
// Creating the view makes the document's window (CChildFrame) with its two panes: this view's
// window on the left, the graph view (CRIGraphView) on the right. The set-up (OnInitialUpdate,
// after the document's open or new step) puts the table dialog (CTableDialog) over the view's
// window with its four columns, reads the document's file and sets the column widths.
//
// Keys that reach the view's own window (the window has the focus, not the table): Ctrl+Insert
// copies the selected row to the clipboard, Shift+Insert pastes the clipboard into it without
// the order check of the Paste command; then the keys go on as usual.
#pragma once

#include "editors/common/ui/editor_view.h"

class CChildFrame;
class CIndexelleDocument;
class CRIGraphView;
class CTableDialog;
class wxKeyEvent;
class wxSizeEvent;

class CIndexelleView : public CEditorView {
public:
    // The view's own window takes the keys typed while it has the focus.
    CIndexelleView() : CEditorView(wxWANTS_CHARS) {}

    // The table's set-up and, for a document with a file, its reading.
    void OnInitialUpdate();
    // Widths from the table dialog's client width w (less the vertical scroll bar when it
    // shows, less 4): w/10, 2w/5, w/4 and w/4.
    void SetColumnWidths();
    // The list shows the document's table again.
    void ShowTable();

    CIndexelleDocument* GetIndexelleDocument() const;
    CChildFrame* GetChildFrame() const;
    // The table dialog on the view's own window (the left pane).
    CTableDialog* GetTableDialog() const { return m_table; }
    CRIGraphView* GetGraphView() const { return m_graph; }

protected:
    CEditorChildFrame* MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) override;
    wxWindow* MakePicturePane(wxWindow* splitter, wxDocument* doc) override;
    void ViewWindowMade(wxWindow* window) override;

private:
    void OnViewSize(wxSizeEvent& event);
    void OnViewKeyDown(wxKeyEvent& event);

    CTableDialog* m_table = nullptr;
    CRIGraphView* m_graph = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CIndexelleView);
};
