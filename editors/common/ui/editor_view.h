// CEditorView: what the table views of both editors do alike. Creating the view makes the
// document's window (the program's CEditorChildFrame) with its two panes: the view's own window
// on the left, which the table dialog covers once the document is set up, and the program's
// picture on the right. The window shows the document's title as it is, without a mark for
// changes, and the main window's title follows it.
//
//   class CSulcarelView : public CEditorView {
//       CSulcarelView() : CEditorView(0) {}
//       CEditorChildFrame* MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) override;
//       wxWindow* MakePicturePane(wxWindow* splitter, wxDocument* doc) override;
//       void ViewWindowMade(wxWindow* window) override;  // its handlers
//   };
#pragma once

#include <wx/docview.h>

class CEditorChildFrame;
class CEditorMainFrame;

class CEditorView : public wxView {
public:
    // `viewWindowStyle`: the style of the view's own window.
    explicit CEditorView(long viewWindowStyle);

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnChangeFilename() override;

    // The view's own window (the left pane).
    wxWindow* GetViewWindow() const { return m_window; }

protected:
    // The document's window, in the main window's document area.
    virtual CEditorChildFrame* MakeChildFrame(wxDocument* doc, CEditorMainFrame* frame) = 0;
    // The right pane, a child of the window's splitter.
    virtual wxWindow* MakePicturePane(wxWindow* splitter, wxDocument* doc) = 0;
    // The view's own window is there (its handlers are bound here).
    virtual void ViewWindowMade(wxWindow* window) = 0;

    CEditorChildFrame* m_child = nullptr;
    wxWindow* m_window = nullptr;

private:
    long m_viewWindowStyle;

    wxDECLARE_ABSTRACT_CLASS(CEditorView);
};
