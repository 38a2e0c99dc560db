// CAdjustColumnsDialog: the dialog "Adjust columns" (template 203) of the user table view. On
// the left the table's quantity columns (1241, "Columns", several selectable) with "Up" (1018)
// and "Down" (1020), on the right the quantities the open result's polarization offers (1242,
// "Parameters", item data the quantity index; OfferedTableQuantities) with the order of a
// per-order quantity: "(for order" [1245 with its spin 1247] [1246 "reflected" / "transmitted"]
// ")". "<" (1243) adds the chosen quantity as a column in fixed format with 8 digits, unless the
// list has it already (same quantity, side and order); ">|" (1244) removes the chosen columns;
// "Up" and "Down" move a block of chosen columns by one, round the ends. The order field takes
// -10000 to 6383, the orders a column key keeps: another entry is refused at "<" (nothing is
// added) and at OK (the dialog stays) with "Please enter an integer." or "Please enter an
// integer between -10000 and 6383.". F1 opens "The-Tables-Item.htm".
//
//   CAdjustColumnsDialog dialog(view);
//   dialog.columns = {...};                        // the table's quantity columns
//   if (dialog.ShowModal() == wxID_OK) ... dialog.columns ...
#pragma once

#include "common/ui/dialog_template.h"
#include "model/column_id.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class CLvxTaskParams;
class CLvxUpDown;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class CAdjustColumnsDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 203;
    static constexpr int kParametersList = 1242;
    static constexpr int kAddButton = 1243;
    static constexpr int kRemoveButton = 1244;
    static constexpr int kColumnsList = 1241;
    static constexpr int kUpButton = 1018;
    static constexpr int kDownButton = 1020;
    static constexpr int kOrderLabel = 1248;
    static constexpr int kOrderEdit = 1245;
    static constexpr int kOrderSpin = 1247;
    static constexpr int kSideList = 1246;
    static constexpr int kCloseLabel = 1249;
    static constexpr const char* kHelpTopic = "The-Tables-Item.htm";
    // The store whose open result's polarization chooses the quantities (null: the active
    // project's).
    using FResultsSource = std::function<CLvxTaskParams*()>;

    explicit CAdjustColumnsDialog(wxWindow* parent, FResultsSource results = {});

    // The columns, in the order of the "Columns" entries: the caller's before the dialog
    // opens, the edited ones after OK.
    std::vector<ColumnId> columns;
    // The order field's value, read at "<" and at OK (0 at construction).
    int order = 0;

    // "<", ">|", "Up", "Down" and OK as their buttons do them.
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    // False, the dialog open, when the order field is refused.
    bool Confirm();

    wxListBox* GetColumnsList() const { return m_columnsList; }
    wxListBox* GetParametersList() const { return m_parametersList; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnParameterSelection();
    void OnColumnSelection();
    // Reads the order field; false after the refusal.
    bool ReadOrder();
    void EnableOrderControls(bool enable);
    void ShowColumns();
    void SelectColumns(int first, int last);
    std::vector<long> SelectedColumns() const;

    FResultsSource m_results;
    wxListBox* m_parametersList = nullptr;
    wxListBox* m_columnsList = nullptr;
    wxTextCtrl* m_orderEdit = nullptr;
    CLvxUpDown* m_spin = nullptr;
    wxChoice* m_side = nullptr;
};

SDialogTemplate AdjustColumnsDialogTemplate();
