/*
 * Gathers the machine's data once, in the constructor, and shows it as rows of two columns. The
 * rows are not refreshed while the dialog is open.
 */
#include "common/ui/system_info_dialog.h"

#include "common/processor_count.h"
#include "common/system_info_text.h"
#include "common/ui/wx_text.h"
#include "platform/system_info.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

CSystemInfoDlg::CSystemInfoDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "System Information", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    platform::SystemInfo info;
    platform::GatherSystemInfo(info);
    uint32_t logical = 0, cores = 0;
    bool shared = false;
    CountLogicalProcessors(&logical, &cores, &shared);
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(520, 330),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn("Item", wxLIST_FORMAT_LEFT, 180);
    m_list->AppendColumn("Value", wxLIST_FORMAT_LEFT, 320);
    long row = 0;
    for (const auto& [label, value] : MakeSystemInfoRows(info, logical, cores)) {
        // InsertItem creates the row with its first column; SetItem can fill the second only once
        // that row exists.
        m_list->InsertItem(row, ToWx(label));
        m_list->SetItem(row, 1, ToWx(value));
        ++row;
    }
    // The item column is as wide as its longest name, the value column takes the rest.
    m_list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    // A longest name of 200 pixels gives 212 here and leaves 288 for the values; one of 150 is
    // raised to 180 and leaves 320.
    const int itemWidth = std::max(180, m_list->GetColumnWidth(0) + 12);
    m_list->SetColumnWidth(0, itemWidth);
    m_list->SetColumnWidth(1, std::max(200, 500 - itemWidth));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxALL | wxEXPAND, 10);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 5);
    // Fitting also sets the minimum size, so the dialog can grow, with the list taking the extra
    // height, but not shrink below its contents.
    SetSizerAndFit(top);
}
