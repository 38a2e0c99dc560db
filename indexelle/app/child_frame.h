// CChildFrame: the window of one Indexelle document, a tab of the main window's document area,
// split into the table view (left, a third of the width) and the graph view (right, two
// thirds) whenever it is resized.
//
// Its help commands (Help Topics, context help, F1 inside it) open "Editing-an-Existing-RIL.html";
// F6 and Shift+F6 move the focus to the other pane; "Split" moves the bar between the panes
// with the mouse or the arrow keys until a click or Enter sets it (Escape puts it back).
// Closing it empties the prompt pane of the main window's status bar.
#pragma once

#include <wx/docmdi.h>

class CMainFrame;
class wxSplitterWindow;

class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent);
    ~CChildFrame() override;

    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    // Splits the window into its two panes, made by the view as children of the splitter.
    void SetPanes(wxWindow* table, wxWindow* graph);
    wxWindow* GetTablePane() const;
    wxWindow* GetGraphPane() const;

    // The table pane gets a third of the window's width, the graph pane the rest.
    void LayOutPanes();
    // The "Split" command: the bar follows the mouse and the arrow keys from now on.
    void StartSplit();
    bool IsSplitting() const { return m_splitting; }
    // The other pane takes the focus (Next pane and Previous pane: there are two).
    void ActivateOtherPane();

    // The prompt of a highlighted entry of the window's menus goes to the main window's
    // status bar (the window has none).
    void DoGiveHelp(const wxString& text, bool show) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnSplitMotion(wxMouseEvent& event);
    void OnSplitClick(wxMouseEvent& event);
    void OnSplitKey(wxKeyEvent& event);
    void OnSplitCaptureLost(wxMouseCaptureLostEvent& event);
    void EndSplit(bool keep);

    CMainFrame* m_mainFrame;
    wxSplitterWindow* m_splitter = nullptr;
    bool m_splitting = false;
    int m_splitStart = 0;
};
