// CMainFrame: Indexelle's main window, which holds what all documents share.
//
// Every open document is a tab of the window's document area (CChildFrame: its table left, its
// graph right). Around them: the menu bar (128 without documents; each document's window
// brings 129), the main toolbar (128) and the graph toolbar (131) as panes of the toolkit's
// pane manager in one row at the top, the status bar (the prompts, then the Caps Lock, Num
// Lock and Scroll Lock indicators), the graph's context menu (143), the row dialogs (141 and
// 142) and the delimiter dialog (145), which keep their last entries while the program runs.
//
// The frame handles the Edit, View and Tools commands and enables every command of its table
// by GetIndexelleCommandState (indexelle/indexelle_commands.h), always on the active document.
// Flags pass what the document, its views and the commands must know of each other: the
// open-document count, the pending ".ari" form between a document's open step and its table's
// set-up, and a document whose file could not be shown, whose window closes before the next
// command is routed (also at the next idle turn).
#pragma once

#include "editors/common/ui/editor_frame_bars.h"
#include "editors/common/ui/editor_tool_dialog.h"
#include "indexelle/indexelle_commands.h"

#include <wx/aui/framemanager.h>
#include <wx/docmdi.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

class CCSVDelimiterDialog;
class CChildFrame;
class CDeleteRowDialog;
class CIndexelleDocument;
class CInsertRowDialog;
class wxAuiToolBar;
class wxMenu;

class CMainFrame : public wxDocMDIParentFrame {
public:
    enum EToolBar { kMainBar = 0, kGraphBar = 1 };
    static constexpr int kToolBarCount = 2;
    // The status bar's panes: the prompts, then the key indicators.
    static constexpr int kMessagePane = CKeyIndicators::kMessagePane;
    static constexpr int kStatusPaneCount = CKeyIndicators::kPaneCount;
    static constexpr const char* kTableHasErrors = "The table has errors!";

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // Makes the bars, the context menu and the dialogs; false when a bar cannot be made (the
    // program does not start; destroy the frame).
    bool CreateBars();

    wxAuiManager& GetPaneManager() { return m_panes; }
    wxAuiToolBar* GetToolBar(int bar) const;
    // The graph's right-click menu (the popup of menu 143).
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }
    CInsertRowDialog* GetInsertDialog() const { return m_insertDialog; }
    CDeleteRowDialog* GetDeleteDialog() const { return m_deleteDialog; }
    CCSVDelimiterDialog* GetDelimiterDialog() const { return m_delimiterDialog; }

    // ---- what the documents and the commands share
    int GetOpenDocumentCount() const { return m_openDocuments; }
    // A document object was made (the insert dialog asks with "0" again) or destroyed.
    void DocumentConstructed();
    void DocumentDestroyed();
    bool IsPendingAri() const { return m_pendingAri; }
    void SetPendingAri(bool pending) { m_pendingAri = pending; }
    // The document's file could not be shown: its window closes before the next command.
    void SetLoadFailed(CIndexelleDocument* document);
    bool IsLoadFailed() const { return m_loadFailed.get() != nullptr; }

    // The active document and its window (null: none).
    CChildFrame* GetActiveChildFrame() const;
    CIndexelleDocument* GetActiveDocument() const;
    // What the command rule is told of the active document now.
    SIndexelleCommandContext GetCommandContext() const;
    SIndexelleCommandState GetCommandState(int commandId) const;

    // The table's commit step on the active document: true when its table was valid (or it has
    // none); the table then shows the last valid version again.
    bool CommitTable();

    // Help topics open through the opener (ShowHelpTopic unless set), the row dialogs' too.
    void SetHelpOpener(FHelpOpener opener);
    void ShowHelp(const std::string& topic);

    // The recent files in the File menu of the frame and of every document's window.
    void RefreshRecentFileMenus();
    void RefreshRecentFileMenu(wxMenuBar* menuBar);

    // The title: "Indexelle - <document>" while a document is active.
    void UpdateFrameTitle();

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool CreateToolBar(int bar);
    void BindCommands();
    void CloseFailedDocument();
    void UpdateIndicators();

    void OnIdle(wxIdleEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnCommand(wxCommandEvent& event);
    void RunCommand(int commandId);

    void OnCopy();
    void OnPaste();
    void OnInsertRow();
    void OnDeleteRow();
    void OnRefreshGraph();
    void ToggleSwitch(int commandId);
    void SelectTool(int commandId);
    void OnZoomOut();
    void OnNormalSize();
    // The selected row of the active document's table (-1: none).
    int SelectedRow() const;

    mutable wxAuiManager m_panes; // its panes are looked up by the const state queries
    wxAuiToolBar* m_toolBars[kToolBarCount] = {nullptr, nullptr};
    std::unique_ptr<wxMenu> m_contextMenu;
    CInsertRowDialog* m_insertDialog = nullptr;
    CDeleteRowDialog* m_deleteDialog = nullptr;
    CCSVDelimiterDialog* m_delimiterDialog = nullptr;
    FHelpOpener m_helpOpener;
    int m_openDocuments = 0;
    bool m_pendingAri = false;
    wxWeakRef<CIndexelleDocument> m_loadFailed;
    std::string m_shownTitle;
    CKeyIndicators m_indicators;
};
