#include "gui/editor/table_profile_page.h"

#include "common/status_pane.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/graph_wnd.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_param_edit.h"
#include "model/border_params.h"

#include <cstdio>

CLvxTableProfilePage::CLvxTableProfilePage(wxWindow* sheet, IProfilePageHost* host, int templateId,
                                           const SDialogTemplate& page, int type, int scaleField)
    : CLvxProfilePage(sheet, host, templateId, page, EditorControlFactory()), m_type(type),
      m_scaleField(scaleField) {}

std::string CLvxTableProfilePage::FormatInt(int value) {
    return std::to_string(value);
}

std::string CLvxTableProfilePage::FormatReal(double value) {
    // Six digits: the fields show a profile's record, which its file holds in full.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

bool CLvxTableProfilePage::IsPagesType(const CBorderParams& border) const {
    return border.ShapeType().GetValue() == m_type;
}

void CLvxTableProfilePage::NotePreviewShown() {
    if (CProjectDoc* doc = Document())
        doc->GetInParams().SetPreviewShown(1);
}

void CLvxTableProfilePage::OnInitDialog() {
    if (!m_initialised) {
        if (m_scaleField != 0)
            CheckFieldOnLeave(m_scaleField);
        m_initialised = true;
    }
    UpdateData(false);
}

void CLvxTableProfilePage::UpdateSaveProfileButton(bool activation) {
    if (activation && m_host != nullptr)
        m_host->EnableSaveProfileButton();
}

void CLvxTableProfilePage::EnableControls(bool enable) {
    if (m_initialised && m_scaleField != 0)
        EnableField(m_scaleField, enable, true);
    CLvxProfilePage::EnableControls(enable);
}

bool CLvxTableProfilePage::OnSetActive() {
    // A page is made when it is first shown: its initialisation comes first.
    if (!m_initialised)
        OnInitDialog();
    CBorderParams* border = CurrentBorder();
    if (border != nullptr)
        AfterExchange(*border);
    UpdateSaveProfileButton(true);
    CProjectDoc* doc = Document();
    if (doc == nullptr || border == nullptr)
        return true;
    CLvxInParams& in = doc->GetInParams();
    const bool busy = IsBusy();
    const SProfileActivation a =
        DecideProfileActivation(busy, m_host != nullptr && m_host->IsProfileHostInitialised(),
                                IsPagesType(*border), in.GetPreviewShown() != 0);
    // A section-dependent profile does not survive a visit to another family's page; a page
    // shown while the sheet is built or while a task runs is no visit.
    if (a.discardSectionProfiles)
        border->FreeSectionProfiles();
    if (a.busyPreview)
        ShowPreview();
    if (busy)
        return true;
    CStatusPaneBlock block;
    if (a.convert) {
        doc->SetModifiedFlag(true);
        RunReported([&] {
            border->ShapeType() = m_type;
            // A table profile keeps its shape in every plane section.
            if (border->ProfileChanging().GetValue() != PROFILE_IDEAL_HOLOGRAPHIC)
                border->ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
        });
    }
    if (a.reload) {
        UpdateData(false);
        if (RefreshesPositionPanel())
            if (CGraphWnd* graph = Graph())
                graph->UpdatePositionPanel();
    }
    return true;
}

void CLvxTableProfilePage::DoDataExchange(CDataExchange* pDX) {
    if (!m_initialised)
        return;
    CProjectDoc* doc = Document();
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return;
    CBorderParams* border = CurrentBorder();
    if (border == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool busy = IsBusy();
    // Another type's border keeps its values; and while a task runs no border changes.
    if (pDX->IsSaving() && (!IsPagesType(*border) || busy))
        return;
    UpdateSaveProfileButton(false);
    if (!pDX->IsSaving()) {
        RunReported([&] { ReadBorder(*border); });
        double bottom = 0.0, top = 0.0;
        RunReported([&] {
            if (in.GetCurrentSectionProfile(in.GetCurrentBorder(), &bottom, &top))
                m_height = top - bottom;
        });
    }
    ExchangeControls(pDX, *border);
    if (m_scaleField != 0) {
        DDX_ParamEdit(pDX, m_scaleField, doc);
        ReportParamExchangeError(pDX);
    }
    AfterExchange(*border);
    if (!pDX->IsSaving()) {
        EnableControls(!busy);
        if (!busy || (in.GetPreviewShown() == 0 && IsPagesType(*border)))
            ShowPreview();
    }
    // The profiles decide which borders can serve the Echelle and Blazed mountings.
    if (!busy) {
        CStatusPaneBlock block;
        RunReported([&] { in.UpdateEchelleBlazeLists(); });
    }
}
