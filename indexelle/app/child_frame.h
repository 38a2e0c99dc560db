// CChildFrame: the window of one Indexelle document, a tab of the main window's document area,
// split into the table view (left, a third of the width) and the graph view (right, two
// thirds) whenever it is resized: the editors' document window (CEditorChildFrame) with
// Indexelle's icon, menus and help topic, as the main window's form gives them.
//
// Its help commands (Help Topics, context help, F1 inside it) open "Editing-an-Existing-RIL.html"
// through the main window's opener; F6 and Shift+F6 move the focus to the other pane; "Split"
// moves the bar between the panes with the mouse or the arrow keys until a click or Enter sets
// it (Escape puts it back). Closing it empties the prompt pane of the main window's status bar.
#pragma once

#include "editors/common/ui/editor_child_frame.h"

class CMainFrame;

class CChildFrame : public CEditorChildFrame {
public:
    CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent);

    wxWindow* GetGraphPane() const { return GetPicturePane(); }
};
