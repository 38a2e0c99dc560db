// CChildFrame: the window of one Sulcarel document (CEditorChildFrame): the table view on the
// left, a quarter of the width, and the picture on the right, three quarters. Its help
// commands open "Editing-an-Existing-Border-Profile-Document.html".
//
// Closing it hands the keyboard focus to the document's picture first, which ends a cell edit
// still open, so the text typed is taken before the document is asked to close.
#pragma once

#include "editors/common/ui/editor_child_frame.h"

class CMainFrame;

class CChildFrame : public CEditorChildFrame {
public:
    CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent);

protected:
    void OnClose(wxCloseEvent& event) override;
};
