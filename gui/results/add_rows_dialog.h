// CAddRowsDialog: the dialog "Add rows" (template 202) of the user table view. On the right the
// tree of the open result's computed steps (CLvxScanstepTree, 1238, "Scanning parameters"), on
// the left the rows to be added (1239, "Rows to be added", several selectable): "<" (1240) adds
// the rows of the tree's selected parameter, layer group or border, range or "No scanning"
// (CollectTableRows, table_view_rules.h), ">|" (1231) removes the chosen pending rows. OK is
// enabled once "<" was pressed on a selected item and while rows are pending; after OK the
// caller takes the pending rows pairwise, in order. Nothing changes before the caller takes
// them. F1 opens "The-Tables-Item.html".
//
//   CAddRowsDialog dialog(view);
//   if (dialog.ShowModal() == wxID_OK)
//       for (size_t i = 0; i < dialog.GetRows().Size(); ++i) ... GetRows().First()[i] ...
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/results/table_view_rules.h"

#include <wx/dialog.h>

#include <functional>

class CLvxScanstepTree;
class CLvxTaskParams;
class wxButton;
class wxListBox;

class CAddRowsDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 202;
    static constexpr int kRowsList = 1239;
    static constexpr int kStepTree = 1238;
    static constexpr int kAddButton = 1240;
    static constexpr int kRemoveButton = 1231;
    static constexpr const char* kHelpTopic = "The-Tables-Item.html";
    // The store whose open result the tree shows (null: the active project's).
    using FResultsSource = std::function<CLvxTaskParams*()>;

    explicit CAddRowsDialog(wxWindow* parent, FResultsSource results = {});

    // The pending rows (texts, first and second ids).
    const CPendingTableRows& GetRows() const { return m_rows; }
    CLvxScanstepTree* GetTree() const { return m_tree; }
    wxListBox* GetList() const { return m_list; }

    // "<" and ">|" as their buttons do them.
    void OnAdd();
    void OnRemove();

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnListSelection();

    CPendingTableRows m_rows;
    wxListBox* m_list = nullptr;
    CLvxScanstepTree* m_tree = nullptr;
    wxWindow* m_ok = nullptr;
    wxWindow* m_remove = nullptr;
};

SDialogTemplate AddRowsDialogTemplate();
