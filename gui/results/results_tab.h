// CResultsTab: the third tab of the project pane, every result of the results folder. One of
// them at a time is open in the document's results store (CLvxTaskParams): its item holds the
// text reports, the orders with their table report and picture, and the folders of its graphs,
// tables and 3D graphs, and the right pane shows the view of the selected item (the kinds, their
// icons, popups and views: results_tab_rules.h).
//
// Selecting another result opens it (its children built, the previous one's deleted); leaving a
// result whose graphs, tables or order report settings are modified asks whether to save them
// first. Graphs, 3D graphs, tables and the open result are renamed by label editing (a click on
// the selected item's text, or "Re&name" of the context menu); graphs and tables are reordered
// by dragging one before or after another of its folder, the store's list following. The
// reloads rebuild the items of a side file another instance saved.
//
// The context menu (results_menu.h) is the popup of the clicked item's kind; each entry is
// enabled as the main frame enables it (IsCommandEnabled for the selected item, which the click
// selected) and the chosen entry runs through the frame (CMainFrame::RunCommand), which hands
// the commands 32828 to 32914 back here through the project view; the tab runs each with its
// operation below, ignoring what it returns (the frame's own commands call the same operations
// and tell a failure). "&Remove" of a result and "Restore &input" are the frame's own steps
// (CMainFrame::OnDeleteResults, OnRestoreInput).
//
// The tab reaches the document through its source every time (default: the active document).
// While another tab of the project pane is current the selection still opens results, and the
// right pane is left alone. F1 opens "The-Results-Tab.html".
#pragma once

#include "gui/core/results_tab.h"
#include "gui/results/results_tab_rules.h"
#include "gui/shell/project_tab.h"

#include <functional>
#include <memory>
#include <string>

class CLvxTaskParams;
class CMainFrame;
class CProjectDoc;

class CResultsTab : public CProjectTab, public IResultsTab {
public:
    static constexpr const char* kHelpTopic = "The-Results-Tab.html";
    // The command the tab runs itself: the label editor on the selected item.
    static constexpr int kRenameCommand = 32832;

    using FDocumentSource = std::function<CProjectDoc*()>;

    // The tree as the project view makes it, over the document `document` gives (empty: the
    // active document).
    CResultsTab(CProjectView* parent, wxWindowID id, long style, FDocumentSource document = {});
    ~CResultsTab() override;

    // ---- the list
    // Every item made again from the results folder (the store rescans it; "Error: can't
    // refresh the results list" when that fails), then the store's result selected, which
    // opens it. The active document's (null: the tab's source).
    void RefreshResultsList() override;
    void RefreshResultsList(CProjectDoc* document);
    // After every selection change: opens a newly selected result, and while this tab is the
    // current one shows the selected item's view (expanding a group, making a graph or a table
    // the store's current one); the group icons follow the selection.
    void OnSelectionChanged() override;

    // ---- IResultsTab
    void AddResultItem(const std::string& name) override;
    // Each selects its folder (or keeps the selected order item), reads the side file into the
    // store and makes the folder's items again from it; nothing without an open result.
    void ReloadGraphsItems() override;
    void ReloadGraphs3DItems() override;
    void ReloadOrderReportItems() override;
    void ReloadTablesItems() override;
    void RebuildResultItems() override;
    bool HasOpenResult() const override { return m_openResult.IsOk(); }
    // The predicates of results_tab_rules.h for the selected item, true only once the tab runs
    // the operation they guard (HasCommand).
    bool CanAddGraph() const override;
    bool CanAddTable() const override;
    bool CanAddGraph3D() const override;
    bool CanRemoveGraph() const override;
    bool CanRemoveTable() const override;
    bool CanRemoveGraph3D() const override;
    bool CanLoadGraphs() const override;
    bool CanLoadGraphs3D() const override;
    bool CanLoadTables() const override;
    bool CanSaveGraphs() const override;
    bool CanSaveGraphs3D() const override;
    bool CanSaveTables() const override;
    bool IsSelectedResultModified() const override;
    // The rule of the command for the selected item, for a command the tab runs.
    bool IsCommandEnabled(int commandId) const override;

    // ---- the results commands (each true on success; false also when not available now)
    // "&Add graph" / "&Add table" / "&Add 3D graph": the dialog, and on OK the new object
    // handed to the store and its item put at the end of its folder (Cancel: true, nothing).
    bool AddGraph() override;
    bool AddTable() override;
    bool AddGraph3D() override;
    // The selected graph or table removed; the selection moves to the next item, else the
    // previous one, else the folder.
    bool RemoveGraph() override;
    bool RemoveTable() override;
    bool RemoveGraph3D() override;
    // Every item of the folder and its object removed (false for an empty folder).
    bool RemoveAllGraphs();
    bool RemoveAllTables();
    bool RemoveAllGraphs3D();
    // The folder selected: its side file read (the store replaces the graphs of its kind, or
    // the tables) and its items made again; one item selected: its stored version read into it.
    bool LoadGraphs() override;
    bool LoadGraphs3D() override;
    bool LoadTables() override;
    // The folder selected: the side file written; one item: that item replaced in it.
    bool SaveGraphs() override;
    bool SaveGraphs3D() override;
    bool SaveTables() override;
    bool SaveOrderReportSettings();
    bool LoadOrderReportSettings();
    // The table report view asked to export itself (32841).
    bool ExportTableReport();
    // The full reports of every computed step of the open result: a text file in the results
    // folder, a workbook in the exports folder (Cancel: true).
    bool SaveFarFieldReport() override;
    bool SaveNearFieldReport() override;
    bool SaveInputReport() override;
    bool ExportFarFieldReport() override;
    bool ExportNearFieldReport() override;
    bool ExportInputReport() override;
    bool CopyResultsFilesTo() override;
    bool ObtainResultsFile() override;
    // "&Remove" of the result and "Restore &input": the frame's steps.
    bool RemoveResult();
    bool RestoreInput();

    // ---- the tab's commands
    // Whether the tab runs the command of its menus itself.
    bool HasCommand(int commandId) const;
    // Runs it; false when it is not the tab's.
    bool RunTabCommand(int commandId);
    // "Re&name": the label editor on the selected item.
    bool RenameSelected();

    // ---- the tree
    wxTreeItemId GetOpenResultItem() const { return m_openResult; }
    // The kind an item carries in bits 31..24 of its value (0 for none).
    int GetItemKind(const wxTreeItemId& item) const;
    void SetItemKind(const wxTreeItemId& item, int kind);
    // The first child of the open result of that kind (invalid: none, or no open result).
    wxTreeItemId FindChildOfKind(int kind) const;
    // The items of the open result's graphs, 3D graphs or tables folder (its kind) made again
    // from the store's list as it is now, the folder expanded.
    void RebuildFolder(int folderKind);
    // What the predicates read: the open result, the selected item, the right pane's view and,
    // when asked, the running instances.
    SResultsSelection GetSelectionState(bool countInstances = false) const;
    // The document's store (null: no document).
    CLvxTaskParams* GetStore() const;

    // ---- the control's hooks
    bool CanChangeSelection(const wxTreeItemId& oldItem, const wxTreeItemId& newItem) override;
    bool CanDrop(const wxTreeItemId& target, int position) override;
    wxTreeItemId MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                          const STreePlace& place) override;
    bool CanEditLabel(const wxTreeItemId& item) override;
    wxString GetEditLabel(const wxTreeItemId& item) override;
    void ApplyLabelEdit(const wxTreeEvent& edit) override;
    void OnContextMenu(const wxPoint& screenPoint, const wxTreeItemId& item) override;

private:
    class CTree;

    CProjectDoc* GetDocument() const;
    CMainFrame* GetFrame() const;
    // The rules' view of this control.
    IResultsTree& Tree();
    bool IsCurrentTab() const;
    // The items of the store's names, and its loaded result selected and opened.
    void BuildItemsFromStore(CLvxTaskParams& store);
    // Selects a folder of the open result, reads its side file and makes its items again.
    void ReloadFolder(int folderKind);
    // The results commands over one kind of item (kinds of results_tab_rules.h).
    bool AddToFolder(int folderKind);
    bool RemoveSelected(int itemKind);
    bool RemoveAllOf(int folderKind);
    bool LoadOf(int folderKind);
    bool SaveOf(int folderKind);
    // The selected "Picture" or "Table report" made again under "Orders", so that its view
    // shows the settings read; "Orders" expanded.
    void ShowOrderItemsAgain();
    enum class EReport { FarField, NearField, Input };
    bool SaveTextReport(EReport report);
    bool ExportReport(EReport report);
    void OnTabCommand(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeShow(wxShowEvent& event);

    std::unique_ptr<CTree> m_tree;
    FDocumentSource m_document;
    wxTreeItemId m_openResult;
    // Set while every item is deleted: selection changes are ignored then.
    int m_refreshing = 0;
    // The text an edit of a label started with: the graph or table it renames.
    std::string m_labelAtEditStart;
    // The result the store has just listed and loaded (a rescan or a new project): its item,
    // selected, opens without reading the files again.
    std::string m_freshResult;
};
