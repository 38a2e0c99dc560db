/*
 * Loads the long names of the scan parameters by class and kind, offers the marked ones in a
 * drop-down and turns the picked text back into a class and kind. The constructor loads the names,
 * while the list is filled only when the init event arrives, so marks set between the two are the
 * ones shown. The choice travels as text, not as a list position, so two kinds with one name can't
 * be told apart.
 */
#include "gui/graphs/draw_eff_dialog.h"

#include "common/ui/wx_text.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

#include <wx/button.h>
#include <wx/choice.h>

#include <cstring>

namespace {

// Each count has to stay within kKinds (20), the width of the name table that the constructor
// fills.
constexpr int kRealKinds = 15;
constexpr int kIntKinds = 7;
constexpr int kItemKinds = 16;

} // namespace

SDrawEffChoices::SDrawEffChoices(CScanParams* plan) {
    for (int k = 0; k < kRealKinds; ++k)
        ScanReal_GetKindName(plan, k, names[1][k], kNameSize);
    for (int k = 0; k < kIntKinds; ++k)
        ScanInt_GetKindName(plan, k, names[2][k], kNameSize);
    for (int k = 0; k < kItemKinds; ++k)
        ScanLB_GetKindName(plan, k, names[3][k], kNameSize);
    // A name that filled its slot is cut, never left without its end.
    for (auto& row : names)
        for (auto& name : row)
            name[kNameSize - 1] = '\0';
}

std::vector<std::string> SDrawEffChoices::Entries() const {
    std::vector<std::string> entries;
    for (int c = 1; c < kClasses; ++c)
        for (int k = 0; k < kKinds; ++k)
            if (candidates[c][k] == 1)
                entries.emplace_back(names[c][k]);
    return entries;
}

bool SDrawEffChoices::Resolve(const std::string& text, int& chosenClass, int& chosenKind) const {
    // Without a match both outputs stay as they were, so the -1 set by OnInitDialog survives as
    // "nothing chosen".
    bool found = false;
    for (int c = 1; c < kClasses; ++c)
        for (int k = 0; k < kKinds; ++k)
            if (names[c][k][0] != '\0' && text == names[c][k]) {
                chosenClass = c;
                chosenKind = k;
                found = true;
            }
    return found;
}

SDialogTemplate DrawEffDialog::Template() {
    SDialogTemplate t;
    t.caption = "Add Eff. of order -1 to graph";
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        DlgText("Plot against:"),
        Sized(DlgDropDown(kList, {}), 160, 0),
        DlgDefButton(1, "OK"),
        DlgButton(2, "Cancel"),
    };
    return t;
}

DrawEffDialog::DrawEffDialog(CScanParams* scanPlan, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      SDrawEffChoices(scanPlan), plan(scanPlan) {
    BuildDialogTemplate(this, Template());
    m_list = dynamic_cast<wxChoice*>(FindWindow(kList));
    Bind(wxEVT_INIT_DIALOG, &DrawEffDialog::OnInitDialog, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            chosenClass = -1;
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
}

void DrawEffDialog::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // Reset here as well, so a second showing of the same dialog doesn't start with the earlier
    // choice.
    chosenClass = -1;
    if (m_list == nullptr)
        return;
    m_list->Clear();
    for (const std::string& name : Entries())
        m_list->Append(ToWx(name));
    // With the first entry selected, OK alone already gives a choice.
    if (m_list->GetCount() > 0)
        m_list->SetSelection(0);
}

void DrawEffDialog::OnOK() {
    if (m_list != nullptr && m_list->GetSelection() != wxNOT_FOUND)
        Resolve(FromWx(m_list->GetStringSelection()), chosenClass, chosenKind);
    // OK closes the dialog even with an empty list; chosenClass is then still -1.
    EndModal(wxID_OK);
}
