// CSulcarelView: the table view of a Sulcarel document, the left pane of its window.
//
// Creating the view makes the document's window (CChildFrame) with its two panes: this view's
// window on the left, the picture view (CProfileGraphView) on the right. The set-up
// (OnInitialUpdate, after the document's open or new step) puts the table dialog
// (CTableDialog) over the view's window, lets the document read its file or install the
// initial profile of its type, makes the columns of the type it then has and shares the width
// among them.
#pragma once

#include <wx/docview.h>

class CChildFrame;
class CProfileGraphView;
class CSulcarelDocument;
class CTableDialog;
class wxSizeEvent;

class CSulcarelView : public wxView {
public:
    CSulcarelView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    // The window shows the document's title as it is, without a mark for changes.
    void OnChangeFilename() override;

    void OnInitialUpdate();

    CSulcarelDocument* GetSulcarelDocument() const;
    CChildFrame* GetChildFrame() const { return m_child; }
    // The view's own window (the left pane) and the table dialog on it.
    wxWindow* GetViewWindow() const { return m_window; }
    CTableDialog* GetTableDialog() const { return m_table; }
    CProfileGraphView* GetGraphView() const { return m_graph; }

private:
    void OnViewSize(wxSizeEvent& event);

    CChildFrame* m_child = nullptr;
    wxWindow* m_window = nullptr;
    CTableDialog* m_table = nullptr;
    CProfileGraphView* m_graph = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CSulcarelView);
};
