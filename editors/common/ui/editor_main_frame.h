// CEditorMainFrame: what the main windows of both editors do alike. Every open document is a
// tab of the window's document area (CEditorChildFrame); around them stand the menu bar, the
// program's toolbars as panes of the toolkit's pane manager, the status bar (the prompts, then
// the Caps Lock, Num Lock and Scroll Lock indicators), the picture's context menu and the
// dialogs kept while the program runs (the row dialogs and the CSV delimiter dialog), so
// their last entries stay.
//
// The frame routes every command of the program's table to its rule (GetCommandState) and,
// while the rule allows it, to the program (RunOwnCommand); it serves the framework's and the
// application's commands (Copy and Paste through the program's handlers, New, Open, Print
// Setup, About, Exit, the recent files, the status bar) through CEditorApp.
// It keeps the open-document count and a document whose file could not be shown, whose window
// closes before the next command is routed (also at the next idle turn), takes dropped files,
// shows the recent files in its File menu and in every document window's, and titles itself
// "<program> - <document>" while a document is active.
//
//   class CMainFrame : public CEditorMainFrame {
//       CMainFrame(wxDocManager* manager) : CEditorMainFrame(manager, ProgramFrameForm()) {}
//       bool CreateBars() override;  // the menus, bars and dialogs; then FinishBars(keys)
//       SEditorCommandState GetCommandState(int commandId) const override;
//       bool RunOwnCommand(int commandId) override;
//       ...
//   };
#pragma once

#include "common/ui/menu_resource.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/editor_child_frame.h"
#include "editors/common/ui/editor_frame_bars.h"
#include "editors/common/ui/editor_tool_dialog.h"

#include <wx/accel.h>
#include <wx/aui/framemanager.h>
#include <wx/docmdi.h>
#include <wx/weakref.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCSVDelimiterDialog;
class CDeleteRowDialog;
class CEditorChildFrame;
class CInsertRowDialog;
class CListCtrlEx;
class CRowNumberDialog;
class CToolkitIdTable;
struct SDelimiterDialogForm;
struct SRowDialogForm;
class wxAuiToolBar;
class wxMenu;

struct SEditorFrameForm {
    // The title without a document, the first size and the program's icon.
    const char* title = "";
    wxSize size;
    wxBitmap icon;
    // The program's toolkit ids and the prompts of its commands.
    const CToolkitIdTable* ids = nullptr;
    FCommandPrompt prompt;
    // The toolbars, in the order they are docked; their pictures and which buttons stay
    // pressed while their state is on.
    const std::vector<SEditorToolBar>* toolBars = nullptr;
    FToolPicture toolPicture;
    FIsCheckButton isCheckButton;
    // Every command of the menus, toolbars and accelerators, once each.
    std::vector<int> commands;
    // How many recent files the File menu shows.
    int recentFileCount = 4;
    // The documents' windows: their panes and help, their icon and their menus.
    SEditorChildForm child;
    wxBitmap documentIcon;
    const std::vector<SMenuItem>* documentMenu = nullptr;
};

class CEditorMainFrame : public wxDocMDIParentFrame {
public:
    CEditorMainFrame(wxDocManager* manager, SEditorFrameForm form);
    ~CEditorMainFrame() override;

    // Makes the bars, the context menu and the dialogs; false when a bar cannot be made (the
    // program does not start; destroy the frame).
    virtual bool CreateBars() = 0;

    wxAuiManager& GetPaneManager() { return m_panes; }
    wxAuiToolBar* GetToolBar(int bar) const;
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }
    CInsertRowDialog* GetInsertDialog() const { return m_insertDialog; }
    CDeleteRowDialog* GetDeleteDialog() const { return m_deleteDialog; }
    CCSVDelimiterDialog* GetDelimiterDialog() const { return m_delimiterDialog; }

    // ---- what the documents and the commands share
    int GetOpenDocumentCount() const { return m_openDocuments; }
    // The document's file could not be shown: its window closes before the next command.
    void SetLoadFailed(wxDocument* document);
    bool IsLoadFailed() const { return m_loadFailed.get() != nullptr; }

    // The active document's window and its document (null: none).
    CEditorChildFrame* GetActiveEditorChild() const;
    wxDocument* GetActiveEditorDocument() const;

    // The rule of a command of the program's table on the active document now (here: the
    // framework's and the application's commands only).
    virtual SEditorCommandState GetCommandState(int commandId) const;
    // A command, as the menus and buttons run it, only while its rule allows it (an
    // accelerator's too): the program's own (RunOwnCommand), else the framework's and the
    // application's.
    void RunCommand(int commandId);
    // The standard commands every editor's frame runs itself: Copy, Paste, the help, the
    // toolbar and status bar switches, New, Open, Print Setup, About, Exit and the recent files.
    static bool IsStandardFrameCommand(int commandId, int recentFileCount);

    // Help topics open through the opener (ShowHelpTopic unless set), the dialogs' too.
    void SetHelpOpener(FHelpOpener opener);
    void ShowHelp(const std::string& topic);

    // The recent files in the File menu of the frame and of every document's window.
    void RefreshRecentFileMenus();
    void RefreshRecentFileMenu(wxMenuBar* menuBar);

    // The title: "<program> - <document>" while a document is active.
    void UpdateFrameTitle();

    // The form of the documents' windows.
    const SEditorChildForm& GetChildForm() const { return m_form.child; }
    // A document's window takes the program's icon for documents, its menus (with the recent
    // files) and the frame's help.
    void SetUpChildFrame(CEditorChildFrame* child);

protected:
    bool TryBefore(wxEvent& event) override;
    void OnInternalIdle() override;

    // The commands of the program's table that the frame runs itself (the others are the
    // document's, the child frame's or the application's); here the standard ones.
    virtual bool IsFrameCommand(int commandId) const;
    // The list of the active document's table (null: none, as here).
    virtual CListCtrlEx* GetActiveTableList() const;
    // Runs a command of the program's own; false for one it leaves to the frame (none here).
    virtual bool RunOwnCommand(int commandId);
    // Copy and Paste on the active document (nothing here).
    virtual void OnCopy();
    virtual void OnPaste();
    // At every idle turn, after a document that could not be shown has gone and before the
    // title and the indicators are brought up to date.
    virtual void OnIdleTurn(wxIdleEvent& event);
    // The help opener has changed: `forward` opens a topic through the frame.
    virtual void OnHelpOpenerChanged(const FHelpOpener& forward);

    // ---- the pieces of CreateBars
    // The menu bar of `menu`, with the recent files.
    void CreateMenuBar(const std::vector<SMenuItem>& menu);
    // The toolbar of that place of the form's list, as a pane.
    bool CreateToolBar(int index);
    // The status bar: the prompts, then the key indicators.
    bool CreateEditorStatusBar();
    // The context menu of `menu`'s one popup, and the row and delimiter dialogs.
    void CreateContextMenu(const std::vector<SMenuItem>& menu);
    void CreateToolDialogs(const SRowDialogForm& insertForm, const SRowDialogForm& deleteForm,
                           const SDelimiterDialogForm& delimiterForm);
    // The accelerators, the commands' handlers, dropped files, the idle turns, the indicators.
    void FinishBars(const std::vector<wxAcceleratorEntry>& keys);

    // The state of a command the program's rule does not know: the framework's and the
    // application's commands (a document's own, Save and Close, answer in its window, so here
    // there is no document to serve them).
    SEditorCommandState GetFrameCommandState(int commandId) const;
    // Runs the framework's and the application's commands: Copy, Paste, the status bar, New,
    // Open, Print Setup, About, Exit and the recent files.
    void RunFrameCommand(int commandId);
    bool IsRecentFileCommand(int commandId) const;

    // The selected row of the active document's table (-1: none).
    int SelectedRow() const;
    // Shows a row dialog: its number text on OK; nothing when cancelled (the dialog forgets
    // the cancel for its next showing).
    static std::optional<std::string> AskRowNumber(CRowNumberDialog& dialog);

    mutable wxAuiManager m_panes; // its panes are looked up by the const state queries
    std::vector<wxAuiToolBar*> m_toolBars;
    std::unique_ptr<wxMenu> m_contextMenu;
    CInsertRowDialog* m_insertDialog = nullptr;
    CDeleteRowDialog* m_deleteDialog = nullptr;
    CCSVDelimiterDialog* m_delimiterDialog = nullptr;
    FHelpOpener m_helpOpener;
    int m_openDocuments = 0;
    wxWeakRef<wxDocument> m_loadFailed;
    // A document's window was made since the last idle time.
    bool m_childMade = false;

private:
    void CloseFailedDocument();
    void OnIdle(wxIdleEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnCommand(wxCommandEvent& event);

    SEditorFrameForm m_form;
    std::string m_shownTitle;
    CKeyIndicators m_indicators;
};
