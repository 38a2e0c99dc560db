// CProfileGraphView: the right pane of a Sulcarel document's window, which shows the document's
// picture window (CGraphWnd) over its whole area.
//
// CGraphWnd is the window the picture of one period of the profile is drawn in. Until the
// picture is drawn there it is a white page that takes the keyboard focus: the period bar's
// Enter and the closing of the document's window hand the focus to it, which ends an edit in
// progress elsewhere (an in-place cell edit, a period being typed).
#pragma once

#include <wx/window.h>

class CSulcarelDocument;

class CGraphWnd : public wxWindow {
public:
    CGraphWnd(wxWindow* parent, CSulcarelDocument& document);

    CSulcarelDocument& GetDocument() const { return m_document; }
    // Drawn again at once (invalidate, erase, update now).
    void Redraw();

private:
    void OnPaint(wxPaintEvent& event);

    CSulcarelDocument& m_document;
};

class CProfileGraphView : public wxWindow {
public:
    CProfileGraphView(wxWindow* parent, CSulcarelDocument& document);

    CGraphWnd* GetGraphWnd() const { return m_graph; }
    // Whether the keyboard focus is on this view or its picture.
    bool HasFocusWithin() const;

private:
    void OnSize(wxSizeEvent& event);

    CGraphWnd* m_graph = nullptr;
};
