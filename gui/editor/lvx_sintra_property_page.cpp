/*
 * Runs the profile page for grooves built from sine arcs, switching a border between the general
 * sine-trapezoidal shape and the purely sinusoidal one. The border record holds the sizes, the
 * shape type and which size is dependent; the page mirrors that choice in m_dependent, so the two
 * must change together. Button clicks go to OnSubtype, which fills in defaults and reloads the
 * page, while label clicks go to OnParamEditLabelClick, which moves the dependent role.
 * ShowPreview carries the record into m_preview as fractions of the period, and WriteRecord takes
 * the fractions back into lengths.
 */
#include "gui/editor/lvx_sintra_property_page.h"

#include "common/status_pane.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/input/border_profile_defaults.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "kernel/layer_media.h"
#include "model/border_params.h"
#include "model/units.h"

#include <wx/tglbtn.h>

namespace {

using P = CLvxSintraPropertyPage;

// The selector table; the depth has no selector.
constexpr int kSelectorField[] = {P::kLeftFrequency, P::kRightFrequency, P::kRidge, P::kLand};

} // namespace

// Both conversions read kSelectorField, which holds nothing but control ids, so a selector depends
// on an id's place in it. Reordering the table would change the meaning of selectors already held
// by a border.
int ControlToSintraSelector(int controlId) {
    return SelectorOfField(kSelectorField, controlId);
}

int SintraSelectorToControl(int selector) {
    return FieldOfSelector(kSelectorField, selector);
}

SDialogTemplate SineTrapezoidPageTemplate() {
    SDialogTemplate t;
    t.caption = "Sine trapezoidal";
    t.width = 282;
    t.height = 61;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgPushLikeCheck(P::kGeneralButton, "General", 0, 5, 42, 12),
        DlgPushLikeCheck(P::kSinusoidalButton, "Sinusoidal", 0, 18, 42, 12),
        DlgEtchedFrame(45, 5, 103, 51),
        DlgParamEdit(P::kRidge, ",28,50,17,0,0,1,0,Ridge,nm", 49, 11, 95, 11),
        DlgParamEdit(P::kLand, ",28,50,17,0,0,1,0,Land,nm", 49, 26, 95, 11),
        DlgParamEdit(P::kDepth, ",28,50,17,0,0,1,0,Depth,nm", 49, 41, 95, 11),
        DlgEtchedFrame(150, 5, 129, 51),
        DlgParamEdit(P::kLeftFrequency, ",48,42,10,0,0,0,0,Left frequency,none", 154, 11, 120, 11),
        DlgParamEdit(P::kRightFrequency, ",48,42,10,0,0,0,0,Right frequency,none", 154, 26, 120,
                     11),
    };
    return t;
}

CLvxSintraPropertyPage::CLvxSintraPropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxGrooveProfilePage(sheet, host, kTemplateId, SineTrapezoidPageTemplate(),
                            {kRidge, kLand, kDepth, kLeftFrequency, kRightFrequency}, kLand) {
    for (const auto& [id, type] : {std::pair{kGeneralButton, int(BORDER_SINE_TRAPEZOIDAL)},
                                   std::pair{kSinusoidalButton, int(BORDER_SINUSOIDAL)}})
        if (wxWindow* button = FindWindow(id))
            button->Bind(wxEVT_TOGGLEBUTTON, [this, type](wxCommandEvent&) { OnSubtype(type); });
}

void CLvxSintraPropertyPage::OnInitDialog() {
    // The flag is read before the base initialisation runs, so the step below depends on the
    // page's state on entry. A later call leaves the land field's editability alone.
    const bool first = !m_initialised;
    CLvxGrooveProfilePage::OnInitDialog();
    if (first)
        if (CLvxParamEdit* land = Field(m_dependent))
            land->SetEditable(false);
}

bool CLvxSintraPropertyPage::IsPagesType(int type) const {
    return type == BORDER_SINE_TRAPEZOIDAL || type == BORDER_SINUSOIDAL;
}

// The defaults go to the current border of the input parameters, but the type and the profile
// changing go to the border passed in, so the caller must pass the current one.
void CLvxSintraPropertyPage::ConvertBorder(CLvxInParams& in, CBorderParams& border) {
    SetDefaultSineTrapezoidProfile(&in, in.GetCurrentBorder());
    border.ShapeType() = BORDER_SINE_TRAPEZOIDAL;
    // Half cosines have no facets for a ruling tool to keep.
    border.ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
}

// This shape has a single dependent size, so the second slot is cleared to 0, meaning none.
void CLvxSintraPropertyPage::TakeDependents(CBorderParams& border) {
    m_dependent = SintraSelectorToControl(border.SintraDependent().GetValue());
    m_dependent2 = 0;
}

void CLvxSintraPropertyPage::ExchangeDependents(CDataExchange* pDX, CProjectDoc* doc) {
    if (m_dependent == 0)
        return;
    DDX_TrapezoidParam(pDX, m_dependent, doc);
    ReportProfileExchangeError(pDX, m_dependent, doc);
}

// For a type that belongs to another page, the id passed is 0, which matches neither button.
void CLvxSintraPropertyPage::ShowType(CBorderParams& border) {
    const int type = border.ShapeType().GetValue();
    CheckButton({kGeneralButton, kSinusoidalButton}, type == BORDER_SINE_TRAPEZOIDAL
                                                         ? kGeneralButton
                                                     : type == BORDER_SINUSOIDAL ? kSinusoidalButton
                                                                                 : 0);
    if (CLvxParamEdit* depth = Field(kDepth))
        depth->EnableLabel(false);
}

void CLvxSintraPropertyPage::EnableControls(bool enable) {
    if (!m_initialised) {
        CLvxPropertyPage::EnableControls(enable);
        return;
    }
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    // The depth is left out of this list because it follows a different rule: it stays enabled for
    // a sinusoidal border, where these four do not.
    const int widths[] = {kRidge, kLand, kLeftFrequency, kRightFrequency};
    const bool usable = enable && doc != nullptr && border != nullptr;
    for (int id : {kGeneralButton, kSinusoidalButton})
        if (wxWindow* button = FindWindow(id))
            button->Enable(usable);
    if (!usable) {
        for (int id : widths)
            EnableField(id, false, false);
        EnableField(kDepth, false, false);
        CLvxPropertyPage::EnableControls(enable);
        return;
    }
    const int type = border->ShapeType().GetValue();
    // Sizes are edited at the central section only.
    const bool central = doc->GetInParams().GetCurrentMeridionalSection() == 0;
    // With a sine-trapezoidal border at section 0 and the land dependent, all five fields are
    // enabled but the land is read-only. With a sinusoidal border there, only the depth is
    // enabled. At section 1 all five are disabled.
    const bool common = central && type == BORDER_SINE_TRAPEZOIDAL;
    for (int id : widths)
        EnableField(id, common, id != m_dependent);
    EnableField(kDepth, central && IsPagesType(type), true);
    if (CLvxParamEdit* depth = Field(kDepth))
        depth->EnableLabel(false);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxSintraPropertyPage::OnSubtype(int type) {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy())
        return;
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    if (border->ShapeType().GetValue() != type) {
        CLvxInParams& in = doc->GetInParams();
        // The type is written after the defaults, so an exception while setting them leaves the
        // old type in place.
        RunReported([&] {
            if (type == BORDER_SINUSOIDAL)
                SetDefaultSinusoidalProfile(&in, in.GetCurrentBorder());
            else
                SetDefaultSineTrapezoidProfile(&in, in.GetCurrentBorder());
            border->ShapeType() = type;
        });
    }
    // The reload also runs when the type is unchanged, because a toggle button flips its own state
    // on a click and must be set again from the record.
    UpdateData(false);
}

void CLvxSintraPropertyPage::OnParamEditLabelClick(int, int, int, CLvxParamEdit* edit) {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (edit == nullptr || doc == nullptr || border == nullptr || !m_initialised || IsBusy())
        return;
    const int id = edit->GetId();
    // The depth is never dependent; nor is a size whose label is off.
    if (id == kDepth || (edit->GetLabelPart() != nullptr && !edit->GetLabelPart()->IsEnabled()))
        return;
    // This range test relies on the numeric order of the ids: the left frequency must stay the
    // lowest of the four selectable fields and the land the highest.
    if (id < kLeftFrequency || id > kLand)
        return;
    doc->SetModifiedFlag(true);
    // The record is written first, and m_dependent follows only on success, so a failed write
    // leaves the page and the border agreeing on the old choice.
    if (!RunReported([&] { border->SintraDependent() = ControlToSintraSelector(id); }))
        return;
    m_dependent = id;
    // Makes the newly dependent field read-only and the former one editable again.
    EnableControls(!IsBusy());
}

void CLvxSintraPropertyPage::ShowPreview() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (!m_initialised || doc == nullptr || border == nullptr)
        return;
    const int type = border->ShapeType().GetValue();
    if (!IsPagesType(type))
        return;
    CLvxInParams& in = doc->GetInParams();
    RunReported([&] {
        // Lengths are divided by the period, so a 250 nm ridge in a 1000 nm period becomes 0.25.
        // The two frequencies are copied unscaled.
        const double period = PeriodNm(in);
        m_preview.left = border->LeftSineFrequency().GetStoredValue();
        m_preview.right = border->RightSineFrequency().GetStoredValue();
        m_preview.ridge = border->SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM) / period;
        m_preview.land = border->SintraBottomWidth().GetValueIn(LENGTH_UNIT_NM) / period;
        m_preview.depth = border->SintraDepth().GetValueIn(LENGTH_UNIT_NM) / period;
    });
    HandPreview(kGrooveKindSineTrapezoid, type == BORDER_SINUSOIDAL ? 1 : 0, true);
    Refresh();
}

void CLvxSintraPropertyPage::WriteRecord(CLvxInParams& in, CBorderParams& border) {
    // The factor turns nanometres into millimetres: a period of 1000 nm gives 0.001 mm, and a
    // ridge fraction of 0.25 is then stored as 0.00025 mm, the 250 nm that ShowPreview would have
    // read.
    const double periodMm = PeriodNm(in) * 1e-6;
    border.SintraRidgeWidth().SetValueIn(m_preview.ridge * periodMm, LENGTH_UNIT_MM);
    border.SintraBottomWidth().SetValueIn(m_preview.land * periodMm, LENGTH_UNIT_MM);
    border.SintraDepth().SetValueIn(m_preview.depth * periodMm, LENGTH_UNIT_MM);
    border.LeftSineFrequency() = m_preview.left;
    border.RightSineFrequency() = m_preview.right;
}
