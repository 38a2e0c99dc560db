// CLvxAdjustTRDialog: dialog 208, "Adjust table report columns": which of the twelve columns
// of the order report are shown. The shown columns stand in the left list, the hidden ones in
// the right list, each in column order; "<" shows the columns selected in the hidden list, ">"
// hides those selected in the shown list, and OK writes the choice into the column settings of
// the result's order selection. Cancel leaves the settings as they were.
//
//   CLvxAdjustTRDialog dialog(view);
//   dialog.SetColumnSettings(&selection.columns);
//   if (dialog.ShowModal() == wxID_OK && dialog.IsChanged()) rebuild the report's columns;
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/input/order_selection.h"

#include <wx/dialog.h>

#include <array>

class wxListBox;

class CLvxAdjustTRDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 208;
    static constexpr int kShownList = 1241;
    static constexpr int kHiddenList = 1242;
    static constexpr int kShowButton = 1243; // "<"
    static constexpr int kHideButton = 1244; // ">"
    static constexpr const char* kHelpTopic = "The-Orders-Item.html";

    using ColumnSettings = std::array<OrderColumnSetting, kOrderColumnCount>;

    explicit CLvxAdjustTRDialog(wxWindow* parent);

    // The settings the dialog edits, set before it is shown; not owned.
    void SetColumnSettings(ColumnSettings* settings) { m_settings = settings; }
    // True when the columns chosen differ from those shown when the dialog started.
    bool IsChanged() const;

    // Shows the columns in the two lists (false) or nothing to store (true): the choice lives
    // in the working flags until OK.
    bool UpdateData(bool save);

    void OnShowColumns();
    void OnHideColumns();
    void OnOK();
    void OnHelpRequest();

private:
    void OnInitDialog(wxInitDialogEvent& event);
    // Sets (show) or clears the working flag of every column selected in the list.
    void MoveSelected(wxListBox* from, bool show);

    ColumnSettings* m_settings = nullptr;
    std::array<uint8_t, kOrderColumnCount> m_shown{};
    std::array<uint8_t, kOrderColumnCount> m_saved{};
    wxListBox* m_shownList = nullptr;
    wxListBox* m_hiddenList = nullptr;
};

// Dialog 208: 190 by 137 dialog units, 8-point "Microsoft Sans Serif".
SDialogTemplate AdjustTableReportTemplate();
