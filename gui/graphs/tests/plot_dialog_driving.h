// The add-function dialogs driven as a person drives them while they are shown: an entry of a
// drop-down list chosen, an item of the scanning-plan tree clicked by its path of labels, a row
// of the step list clicked, a text typed into a field.
//
//   lvxtest::OnNextModal([](wxDialog* d) {
//       auto* dialog = dynamic_cast<CLvxPlotDialog*>(d);
//       plotdialogtest::Choose(dialog->GetFunctionList(), "Efficiency");
//       plotdialogtest::Type(d, kPlotOrder, "-1");
//       plotdialogtest::Click(dialog->GetTree(), "2d scanning 1/Wavelength/Scan range 1");
//       plotdialogtest::ClickRow(dialog->GetStepList(), 2);
//       lvxtest::ClickButton(d, wxID_OK);
//   });
#pragma once

#include "common/ui/tests/gui_test_support.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/editor/tests/scan_plan_test_support.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace plotdialogtest {

// The entry chosen as a person chooses it: the selection and its notification.
inline void Choose(wxChoice* list, const std::string& entry) {
    const int at = list->FindString(wxString::FromUTF8(entry));
    ASSERT_NE(at, wxNOT_FOUND) << entry;
    list->SetSelection(at);
    wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(at);
    list->ProcessWindowEvent(chosen);
}

// The tree item at the path ("a/b/c", labels beginning so) clicked.
inline void Click(CLvxScanningParameters* tree, const std::string& path) {
    ScanNode at = CScanPlanTree::kTop;
    const CScanPlanTree& model = tree->GetModel();
    size_t from = 0;
    while (from <= path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, end - from);
        ScanNode next = kNoScanNode;
        for (ScanNode child : model.GetChildren(at))
            if (model.GetLabel(child).rfind(part, 0) == 0) {
                next = child;
                break;
            }
        ASSERT_NE(next, kNoScanNode) << path << " in\n" << scantest::Dump(model);
        at = next;
        from = end + 1;
    }
    tree->SelectItem(tree->ItemOf(at));
    lvxtest::Pump(std::chrono::milliseconds(20));
}

inline void ClickRow(wxListCtrl* list, int row) {
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    lvxtest::Pump(std::chrono::milliseconds(20));
}

inline void Type(wxWindow* dialog, int id, const std::string& text) {
    auto* edit = lvxtest::FindChild<wxTextCtrl>(dialog, id);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(wxString::FromUTF8(text));
}

} // namespace plotdialogtest
