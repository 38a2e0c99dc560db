/*
 * Lets the user edit a trapezoid-family groove and draws it, with the border parameters as the
 * stored truth and the page members as a working copy. The stored type and selector are turned
 * into m_dependent and m_dependent2; ExchangeDependents uses these two to choose the solver, and
 * EnableControls uses them to decide which fields can be typed in. ShowPreview computes the groove
 * relative to the period into m_preview, and WriteRecord takes the same numbers back into the
 * border as lengths. The click handlers change the border first, inside RunReported, and then
 * bring the page into line with it.
 */
#include "gui/editor/lvx_tra_property_page.h"

#include "common/constants.h"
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

#include <wx/checkbox.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <iterator>

namespace {

using P = CLvxTraPropertyPage;

// The subtype buttons by profile type 0 … 3.
constexpr int kButtonOfType[] = {P::kGeneralButton, P::kLamellarButton, P::kTriangularButton,
                                 P::kSawtoothButton};

// The selector table: selector i names field kSelectorField[i].
constexpr int kSelectorField[] = {P::kLeftAngle, P::kRightAngle, P::kRidge, P::kLand, P::kDepth};

// Keeps an angle strictly between 0 and 90 degrees, so that ShowPreview can divide by its tangent:
// at 0 the cotangent has no finite value. A NaN fails both comparisons and so counts as no facet
// angle.
bool IsFacetAngle(double degrees) {
    return degrees >= 1e-6 && degrees <= 89.999999;
}

} // namespace

// The selector is the index in kSelectorField, so the land, 1062, gives 3. An id outside the table
// gives 0, which is also the selector of the left angle; a caller must therefore check the id
// first, as OnParamEditLabelClick does.
int ControlToTrapezoidSelector(int controlId) {
    return SelectorOfField(kSelectorField, controlId);
}

// The inverse lookup: selector 4 gives the depth, 1063. A selector outside the table gives 0,
// which the page reads as "no dependent field".
int TrapezoidSelectorToControl(int selector) {
    return FieldOfSelector(kSelectorField, selector);
}

SDialogTemplate TrapezoidPageTemplate() {
    SDialogTemplate t;
    t.caption = "Trapezoidal";
    t.width = 282;
    t.height = 61;
    t.fontFace = "Microsoft Sans Serif";
    // The four buttons are 12 units high at a pitch of 13, so the last ends at 44 + 12 = 56 of the
    // 61 units. The frames span 45 to 148 and 150 to 279 of the 282 units of width, and a wider
    // field has to stay inside its frame.
    t.controls = {
        DlgPushLikeCheck(P::kGeneralButton, "General", 0, 5, 42, 12),
        DlgPushLikeCheck(P::kTriangularButton, "Triangular", 0, 18, 42, 12),
        DlgPushLikeCheck(P::kLamellarButton, "Lamellar", 0, 31, 42, 12),
        DlgPushLikeCheck(P::kSawtoothButton, "Sawtooth", 0, 44, 42, 12),
        DlgEtchedFrame(45, 5, 103, 51),
        DlgParamEdit(P::kRidge, ",28,50,17,0,0,1,0,Ridge,nm", 49, 11, 95, 11),
        DlgParamEdit(P::kLand, ",28,50,17,0,0,1,0,Land,nm", 49, 26, 95, 11),
        DlgParamEdit(P::kDepth, ",28,50,17,0,0,1,0,Depth,nm", 49, 41, 95, 11),
        DlgEtchedFrame(150, 5, 129, 51),
        DlgParamEdit(P::kLeftAngle, ",34,46,18,0,0,2,0,Left angle,deg", 154, 11, 120, 11),
        DlgParamEdit(P::kRightAngle, ",34,46,18,0,0,2,0,Right angle,deg", 154, 26, 120, 11),
        At(DlgCheck(P::kClassicalRuled, "Classical ruled profile changing"), 154, 42, 122, 10),
    };
    return t;
}

CLvxTraPropertyPage::CLvxTraPropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxGrooveProfilePage(sheet, host, kTemplateId, TrapezoidPageTemplate(),
                            {kRidge, kLand, kDepth, kLeftAngle, kRightAngle}, kRidge) {
    // Runs after the base constructor has received the template. The index is the profile type
    // itself, so the order of kButtonOfType must follow the BORDER_ values. The lambda captures
    // the type by value because the loop variable is gone when the click arrives.
    for (int type = 0; type < static_cast<int>(std::size(kButtonOfType)); ++type)
        if (wxWindow* button = FindWindow(kButtonOfType[type]))
            button->Bind(wxEVT_TOGGLEBUTTON, [this, type](wxCommandEvent&) { OnSubtype(type); });
    if (wxWindow* box = FindWindow(kClassicalRuled))
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClassicalRuled(); });
}

// Relies on the four types being consecutive from 0 to 3. ShowType uses this test as the bounds
// check before it indexes kButtonOfType.
bool CLvxTraPropertyPage::IsPagesType(int type) const {
    return type >= BORDER_TRAPEZOIDAL && type <= BORDER_SAWTOOTH;
}

// A border brought to this page becomes a common trapezoid: the current slot gets default sizes
// first and then its type, the same order as in OnSubtype.
void CLvxTraPropertyPage::ConvertBorder(CLvxInParams& in, CBorderParams& border) {
    SetDefaultCommonTrapezoidProfile(&in, in.GetCurrentBorder());
    border.ShapeType() = BORDER_TRAPEZOIDAL;
}

void CLvxTraPropertyPage::SetDependentControls(int type, int selector) {
    if (type != BORDER_SAWTOOTH) {
        // A single dependent size must also clear m_dependent2. A value left over from a sawtooth
        // would send ExchangeDependents to the pair solver.
        m_dependent = TrapezoidSelectorToControl(selector);
        m_dependent2 = 0;
        return;
    }
    // The first of a pair with the depth is the depth: the shape solver takes depth and left
    // angle, or depth and right angle, in that order.
    switch (selector) {
    // For a tooth the selector names the size that stays free, so the two others are stored:
    // selector 0 keeps the left angle editable and has depth and right angle solved.
    case TRA_DERIVED_LEFT_ANGLE:
        m_dependent = kDepth;
        m_dependent2 = kRightAngle;
        break;
    case TRA_DERIVED_RIGHT_ANGLE:
        m_dependent = kDepth;
        m_dependent2 = kLeftAngle;
        break;
    // With the depth free, neither dependent size is the depth, and the pair is simply left angle,
    // then right angle.
    case TRA_DERIVED_DEPTH:
        m_dependent = kLeftAngle;
        m_dependent2 = kRightAngle;
        break;
    default:
        // A ridge or land selector names no pair of a tooth: the pair stays, and a page that
        // had none yet takes the one of a free left angle.
        if (m_dependent2 == 0) {
            // For example, selector 3 (land) on a page that last showed a common trapezoid finds
            // m_dependent2 at 0 and gets depth and right angle. If the pair was already left and
            // right angle, it is kept.
            m_dependent = kDepth;
            m_dependent2 = kRightAngle;
        }
        break;
    }
}

// Rederives the dependent fields from what the border stores, so the members hold no choice of
// their own that could outlive a change of border.
void CLvxTraPropertyPage::TakeDependents(CBorderParams& border) {
    SetDependentControls(border.ShapeType().GetValue(), border.TraDependent().GetValue());
}

void CLvxTraPropertyPage::ExchangeDependents(CDataExchange* pDX, CProjectDoc* doc) {
    // A non-zero second field is the sign of a sawtooth and is tested first, since m_dependent is
    // set there too. With both at 0 nothing is solved. Each report directly follows the exchange
    // whose error it describes.
    if (m_dependent2 != 0) {
        DDX_TrapezoidParamPair(pDX, m_dependent, m_dependent2, doc);
        ReportTrapezoidExchangeError(pDX, doc);
    } else if (m_dependent != 0) {
        DDX_TrapezoidParam(pDX, m_dependent, doc);
        ReportProfileExchangeError(pDX, m_dependent, doc);
    }
}

void CLvxTraPropertyPage::ShowType(CBorderParams& border) {
    const int type = border.ShapeType().GetValue();
    // For a type of another page the id passed is 0, which none of the four buttons has; indexing
    // the table with such a type would read past its end.
    CheckButton({std::begin(kButtonOfType), std::end(kButtonOfType)},
                IsPagesType(type) ? kButtonOfType[type] : 0);
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kClassicalRuled)))
        box->SetValue(border.ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED);
}

void CLvxTraPropertyPage::EnableControls(bool enable) {
    // Until the page is initialised its fields are left alone and only the general handling runs.
    // Each way out of this method makes that same CLvxPropertyPage call with the caller's flag.
    if (!m_initialised) {
        CLvxPropertyPage::EnableControls(enable);
        return;
    }
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    const int sizes[] = {kRidge, kLand, kDepth, kLeftAngle, kRightAngle};
    const auto enableButtons = [&](bool on) {
        for (int id : kButtonOfType)
            if (wxWindow* button = FindWindow(id))
                button->Enable(on);
    };
    wxWindow* box = FindWindow(kClassicalRuled);
    // Without a document or a border there is no type or section to decide by, so this case is
    // settled before either is read.
    if (!enable || doc == nullptr || border == nullptr) {
        for (int id : sizes)
            EnableField(id, false, false);
        enableButtons(false);
        if (box != nullptr)
            box->Enable(false);
        CLvxPropertyPage::EnableControls(enable);
        return;
    }
    CLvxInParams& in = doc->GetInParams();
    const int type = border->ShapeType().GetValue();
    // The subtype buttons go on before the section test, so the type can be changed at an
    // off-centre section even though the sizes cannot.
    enableButtons(true);
    // Sizes are edited at the central section only; elsewhere the picture shows what the
    // central groove becomes there.
    if (in.GetCurrentMeridionalSection() != 0 || !IsPagesType(type)) {
        for (int id : sizes)
            EnableField(id, false, false);
        if (box != nullptr)
            box->Enable(false);
        CLvxPropertyPage::EnableControls(enable);
        return;
    }
    const bool lamellar = type == BORDER_LAMELLAR;
    const bool toothed = type == BORDER_TRIANGULAR || type == BORDER_SAWTOOTH;
    // An m_dependent2 of 0 matches nothing here, because the field ids start at 1059.
    const auto dependent = [&](int id) { return id == m_dependent || id == m_dependent2; };
    // The second argument tells whether the type has this size at all, the third whether it may be
    // typed in. For a triangular groove with a dependent depth, ridge and land are off, both
    // angles are editable, and the depth is on but read-only.
    for (int id : {kRidge, kLand})
        EnableField(id, !toothed, !dependent(id));
    for (int id : {kLeftAngle, kRightAngle})
        EnableField(id, !lamellar, !dependent(id));
    EnableField(kDepth, true, !dependent(kDepth));
    // A lamellar groove's depth is always free: its label offers no choice.
    if (CLvxParamEdit* depth = Field(kDepth))
        depth->EnableLabel(!lamellar);
    // The ruling tool's direction matters only where the sections tilt: on a curved grating.
    if (box != nullptr)
        box->Enable(!lamellar && in.GratingShapeType().GetValue() == GRATING_CONCAVE);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxTraPropertyPage::OnSubtype(int type) {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy())
        return;
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    if (border->ShapeType().GetValue() == type) {
        // A push on the checked button leaves it checked.
        ShowType(*border);
        return;
    }
    CLvxInParams& in = doc->GetInParams();
    const int slot = in.GetCurrentBorder();
    // Both the defaults and the type are written under RunReported. The bare return in the default
    // case leaves the lambda, so an unknown type changes nothing in the border.
    RunReported([&] {
        switch (type) {
        case BORDER_TRAPEZOIDAL:
            SetDefaultCommonTrapezoidProfile(&in, slot);
            break;
        case BORDER_LAMELLAR:
            SetDefaultLamellarProfile(&in, slot);
            break;
        case BORDER_TRIANGULAR:
            SetDefaultTriangularProfile(&in, slot);
            break;
        case BORDER_SAWTOOTH:
            SetDefaultTrapezoidProfile(&in, slot);
            break;
        default:
            return;
        }
        // Written after the defaults, so an exception thrown while they are being set leaves the
        // old type in place.
        border->ShapeType() = type;
        // Upright walls have no facets to tilt.
        if (type == BORDER_LAMELLAR)
            border->ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
    });
    // Runs whether or not the change succeeded, so the page shows what the border now holds, not
    // what was clicked.
    UpdateData(false);
}

// Flips the stored flag and does not read the box. This matches the click because ShowType sets
// the box from the same flag.
void CLvxTraPropertyPage::OnClassicalRuled() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy())
        return;
    // A stored border parameter changes.
    doc->SetModifiedFlag(true);
    RunReported([&] {
        border->ProfileChanging() = border->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED
                                        ? PROFILE_IDEAL_HOLOGRAPHIC
                                        : PROFILE_CLASSICAL_RULED;
    });
    UpdateData(false);
}

void CLvxTraPropertyPage::OnParamEditLabelClick(int, int, int, CLvxParamEdit* edit) {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (edit == nullptr || doc == nullptr || border == nullptr || !m_initialised || IsBusy())
        return;
    // A label that is off offers no choice (a lamellar depth, a disabled field).
    if (edit->GetLabelPart() != nullptr && !edit->GetLabelPart()->IsEnabled())
        return;
    const int id = edit->GetId();
    // The range test works because the five field ids run without a gap from 1059 to 1063. Without
    // it, a foreign id would get selector 0 and pass for the left angle.
    if (id < kLeftAngle || id > kDepth)
        return;
    const int type = border->ShapeType().GetValue();
    // Reloads the fields from the border before the choice changes. It comes before m_dependent is
    // set below, so a reload that rederives the dependents cannot undo the new choice.
    UpdateData(false);
    const int selector = ControlToTrapezoidSelector(id);
    // The choice is a stored border parameter.
    doc->SetModifiedFlag(true);
    // If the selector cannot be stored, the method stops here and the dependent fields stay as
    // they were.
    if (!RunReported([&] { border->TraDependent() = selector; }))
        return;
    // The same click means opposite things: on the left angle of a sawtooth it frees that angle
    // and makes depth and right angle dependent, while on a common trapezoid it makes the left
    // angle itself dependent.
    if (type == BORDER_SAWTOOTH) {
        // The clicked size becomes the free one of the tooth's three.
        if (id == kLeftAngle || id == kRightAngle || id == kDepth)
            SetDependentControls(type, selector);
    } else {
        m_dependent = id;
        m_dependent2 = 0;
    }
    // Applies the new read-only state to the fields, which the assignments above do not do by
    // themselves.
    EnableControls(!IsBusy());
}

void CLvxTraPropertyPage::ShowPreview() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (!m_initialised || doc == nullptr || border == nullptr)
        return;
    const int type = border->ShapeType().GetValue();
    if (!IsPagesType(type))
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool ruled = border->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED;
    // A lamellar groove has no facets to turn: it shows no new preview.
    if (ruled && type == BORDER_LAMELLAR)
        return;
    bool exists = true;
    RunReported([&] {
        // Lengths are divided by the period, both in nanometres: a ridge of 100 nm on a period of
        // 500 nm becomes 0.2. Angles stay in degrees.
        const double period = PeriodNm(in);
        const double r = border->RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / period;
        const double l = border->BottomWidth().GetValueIn(LENGTH_UNIT_NM) / period;
        const double L = border->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
        const double R = border->RightAngle().GetValueIn(ANGLE_UNIT_DEG);
        m_preview.ridge = r;
        m_preview.land = l;
        if (!ruled) {
            m_preview.left = L;
            m_preview.right = R;
            m_preview.depth = border->Depth().GetValueIn(LENGTH_UNIT_NM) / period;
            // Leaves only the lambda; HandPreview below still gets the groove, with exists still
            // true.
            return;
        }
        // The section's share of the turn of the ruling direction across the grooved width.
        const int k = in.GetCurrentMeridionalSection();
        const int n = in.MeridionalSections().GetValue();
        double t = 0.0;
        // At the central section the turn stays 0 and neither the radius nor the grooved width is
        // read.
        if (k != 0) {
            const double chord = in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM) /
                                 (2.0 * in.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM));
            // With W = 60 mm and Rm = 300 mm the chord is 0.1 and its arcsine 0.1002 rad; for k =
            // 2 of N = 4 the factor 2k / N is 1, so t is about 5.74 degrees. Multiplying from the
            // left keeps the arithmetic in floating point; k / n alone would be an integer
            // division.
            t = std::asin(chord) * 2.0 * k / n;
        }
        const double left = L - t * kDegreesPerRadian, right = R + t * kDegreesPerRadian;
        // Also catches a grooved width greater than twice the radius: the arcsine of a chord above
        // 1 is NaN, and so are both angles.
        if (!IsFacetAngle(left) || !IsFacetAngle(right)) {
            exists = false;
            return;
        }
        // The turned facets span what ridge and land leave of the period.
        m_preview.left = left;
        m_preview.right = right;
        // With no ridge or land, central angles of 30 and 60 degrees give a depth of 0.433 of the
        // period. Turned by 5.74 degrees they become 24.26 and 65.74, and the depth falls to 1 /
        // (0.451 + 2.219), about 0.375.
        m_preview.depth = (1.0 - r - l) / (1.0 / std::tan(right * kRadiansPerDegree) +
                                           1.0 / std::tan(left * kRadiansPerDegree));
    });
    HandPreview(kGrooveKindTrapezoid, type, exists);
}

void CLvxTraPropertyPage::WriteRecord(CLvxInParams& in, CBorderParams& border) {
    // Lengths go back in one unit of the model, the period's millimetres.
    const double periodMm = PeriodNm(in) * 1e-6;
    border.RidgeWidth().SetValueIn(m_preview.ridge * periodMm, LENGTH_UNIT_MM);
    border.BottomWidth().SetValueIn(m_preview.land * periodMm, LENGTH_UNIT_MM);
    border.Depth().SetValueIn(m_preview.depth * periodMm, LENGTH_UNIT_MM);
    border.LeftAngle().SetValueIn(m_preview.left, ANGLE_UNIT_DEG);
    border.RightAngle().SetValueIn(m_preview.right, ANGLE_UNIT_DEG);
}
