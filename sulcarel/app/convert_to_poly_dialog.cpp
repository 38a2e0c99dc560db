/*
 * Lays out the dialog from a template and moves the conversion choices between m_choices and the
 * controls. SetChoices only stores; the controls follow at the next TransferDataToWindow, and
 * TransferDataFromWindow brings their state back for GetChoices. Both end in ApplyOffers, which a
 * click on the effect-nodes box also runs, so one rule decides what is enabled.
 */
#include "sulcarel/app/convert_to_poly_dialog.h"

#include "common/number_text.h"
#include "sulcarel/app/dialog_fields.h"

#include <wx/checkbox.h>

namespace {

SDialogTemplate ConvertTemplate() {
    using D = CConvertToPolyDialog;
    SDialogTemplate t;
    t.caption = "Convert to polygonal type";
    t.width = 200;
    t.height = 112;
    t.controls = {
        At(DlgCheck(D::kIncludeNodesId, "Include nodes"), 10, 8, 120, 10),
        At(DlgCheck(D::kHalfStepId, "Half-step shift"), 10, 22, 120, 10),
        At(DlgCheck(D::kEffectNodesId, "Effect nodes only"), 10, 36, 120, 10),
        At(DlgRadio(D::kEqualXId, "Equal X-interval", kDlgGroup), 10, 52, 120, 10),
        At(DlgRadio(D::kEqualSId, "Equal S-interval"), 10, 65, 120, 10),
        At(DlgText("Polygon nodes count"), 10, 86, 90, 9),
        At(DlgEdit(D::kCountId), 104, 84, 40, 13),
        At(DlgDefButton(1, "OK"), 142, 7, 50, 15),
        At(DlgButton(2, "Cancel"), 142, 26, 50, 15),
    };
    return t;
}

} // namespace

CConvertToPolyDialog::CConvertToPolyDialog(wxWindow* parent)
    : CEditorToolDialog(parent, ConvertTemplate(), std::string(), kCountId) {
    SetDigitsOnly(FindWindow(kCountId));
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            // Only this choice is stored at the click; the rest of m_choices waits for
            // TransferDataFromWindow.
            m_choices.effectNodesOnly = IsFieldChecked(this, kEffectNodesId);
            ApplyOffers();
        },
        kEffectNodesId);
}

// The tick is read from the control, not from m_choices, so the box must be set before this is
// called. A ticked box blocks the other fields even while it is hidden.
void CConvertToPolyDialog::ApplyOffers() {
    const bool free = !IsFieldChecked(this, kEffectNodesId);
    ShowField(this, kEffectNodesId, m_choices.showEffectNodesOnly);
    EnableField(this, kIncludeNodesId, free && m_choices.enableIncludeNodes);
    EnableField(this, kEqualXId, free && m_choices.enableEqualXInterval);
    EnableField(this, kEqualSId, free);
    EnableField(this, kHalfStepId, free);
    EnableField(this, kCountId, free);
}

bool CConvertToPolyDialog::TransferDataToWindow() {
    SetFieldChecked(this, kIncludeNodesId, m_choices.includeNodes);
    SetFieldChecked(this, kHalfStepId, m_choices.halfStepShift);
    SetFieldChecked(this, kEffectNodesId, m_choices.effectNodesOnly);
    // One button is ticked and the toolkit clears the other of the group; equalXInterval false
    // therefore means equal S.
    SetFieldChecked(this, m_choices.equalXInterval ? kEqualXId : kEqualSId, true);
    SetFieldText(this, kCountId, FormatC("%d", m_choices.nodeCount));
    ApplyOffers();
    return true;
}

bool CConvertToPolyDialog::TransferDataFromWindow() {
    int count = 0;
    // Read before anything is stored, so a refused count changes no choice. The count is checked
    // even while its edit is disabled.
    if (!ReadIntegerField(this, kCountId, &count))
        return false;
    m_choices.nodeCount = count;
    m_choices.includeNodes = IsFieldChecked(this, kIncludeNodesId);
    m_choices.halfStepShift = IsFieldChecked(this, kHalfStepId);
    m_choices.effectNodesOnly = IsFieldChecked(this, kEffectNodesId);
    m_choices.equalXInterval = IsFieldChecked(this, kEqualXId);
    ApplyOffers();
    return true;
}
