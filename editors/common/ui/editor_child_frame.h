// CEditorChildFrame: the window of one editor document, a tab of the main window's document
// area, split into the table (left) and the picture (right). Whenever it is resized the table
// pane gets its share of the window's width (the form's fraction, at least 10 pixels) and the
// picture the rest.
//
// Its help commands (Help Topics, context help, the help key) open the form's topic; Next pane and
// Previous pane move the focus to the other pane; "Split" moves the bar between the panes with the
// mouse or the arrow keys until a click or Enter sets it (Escape or a right click puts it back).
// The prompt of a highlighted entry of its menus goes to the main window's status bar, and closing
// it empties that bar's prompt pane.
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <wx/docmdi.h>

#include <string>

class CToolkitIdTable;
class wxSplitterWindow;

struct SEditorChildForm {
    // The table pane's share of the width: numerator / denominator.
    int tableShareNumerator = 1;
    int tableShareDenominator = 3;
    // The topic of the window's help commands.
    std::string helpTopic;
    // The program's toolkit ids (the standard commands are bound through them).
    const CToolkitIdTable* ids = nullptr;
};

class CEditorChildFrame : public wxDocMDIChildFrame {
public:
    // The narrowest a pane is made by the layout.
    static constexpr int kMinPaneWidth = 10;

    CEditorChildFrame(wxDocument* document, wxView* view, wxDocMDIParentFrame* parent,
                      SEditorChildForm form);
    ~CEditorChildFrame() override;

    // How the window's help topics open (the main window's opener).
    void SetHelpOpener(FHelpOpener opener) { m_helpOpener = std::move(opener); }
    const std::string& GetHelpTopic() const { return m_form.helpTopic; }

    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    // Splits the window into its two panes, made as children of the splitter.
    void SetPanes(wxWindow* table, wxWindow* picture);
    wxWindow* GetTablePane() const;
    wxWindow* GetPicturePane() const;

    // The table pane gets its share of the width, the picture pane the rest.
    void LayOutPanes();
    // The "Split" command: the bar follows the mouse and the arrow keys from now on.
    void StartSplit();
    bool IsSplitting() const { return m_splitting; }
    // The other pane takes the focus (Next pane and Previous pane: there are two). In the
    // picture pane the window it holds takes it.
    void ActivateOtherPane();

    void DoGiveHelp(const wxString& text, bool show) override;

protected:
    // The close of the window, before the framework asks and closes (Skip it to go on).
    virtual void OnClose(wxCloseEvent& event);

private:
    void OnSize(wxSizeEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnSplitMotion(wxMouseEvent& event);
    void OnSplitClick(wxMouseEvent& event);
    void OnSplitKey(wxKeyEvent& event);
    void OnSplitCaptureLost(wxMouseCaptureLostEvent& event);
    void EndSplit(bool keep);

    SEditorChildForm m_form;
    wxDocMDIParentFrame* m_mainFrame;
    FHelpOpener m_helpOpener;
    wxSplitterWindow* m_splitter = nullptr;
    bool m_splitting = false;
    int m_splitStart = 0;
};

// Whether `window` is `ancestor` or lies inside it.
bool IsWindowWithin(const wxWindow* window, const wxWindow* ancestor);
