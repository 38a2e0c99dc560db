/*
 * Shows the figures of a border's polygon, draws it, and switches it to and from an absolute
 * plane. ReadBorder fills the members, ExchangeControls writes them to read-only fields, and
 * AfterExchange then picks which randomization fields are visible. The plane flag is the one
 * setting changed by a handler here, OnAbsolutePlane, and the same flag decides whether the
 * profile can be saved. The preview is handed over by the address of m_polygon, so it is released
 * before the nodes are cleared or the page is destroyed.
 */
#include "gui/editor/lvx_userdef_property_page.h"

#include "common/status_pane.h"
#include "gui/core/project_doc.h"
#include "gui/input/border_profile_defaults.h"
#include "gui/input/data_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_controls.h"
#include "model/border_params.h"

#include <wx/checkbox.h>

#include <algorithm>

namespace {

using P = CLvxUserdefPropertyPage;

// The two columns of the record, labels then their values: the counts and shifts of the
// randomization on the left, the figures of the roughness on the right. Widths fit this
// toolkit's wider text; the longest label takes two lines.
constexpr int kLeftLabel = 3, kLeftLabelWidth = 111, kLeftValue = 115;
// The right column ends at 252 + 42 = 294 of the 297 units of page width, so the value width can
// grow by at most 3 units.
constexpr int kRightLabel = 161, kRightLabelWidth = 90, kRightValue = 252;
constexpr int kValueWidth = 42;
constexpr int kRow1 = 17, kRowStep = 12;

// Meant for rows from 2 on: the first row sits at kRow1 itself, and the extra 4 units make room
// for its two-line label. Row(2) is 33 and Row(6) is 81.
constexpr int Row(int n) {
    return kRow1 + 4 + (n - 1) * kRowStep;
}

// The text sits 2 units below the given y, so that a label and a value placed with the same y line
// up.
SDialogControl Label(const char* text, int id, int x, int y, int width) {
    return At(DlgText(text, id), x, y + 2, width, 9);
}

SDialogControl Value(int id, int x, int y) {
    return At(DlgEdit(id, kDlgReadOnly), x, y, kValueWidth, 11);
}

} // namespace

SDialogTemplate PolygonalPageTemplate() {
    SDialogTemplate t;
    t.caption = "Polygonal";
    t.width = 297;
    t.height = 98;
    t.fontFace = "Microsoft Sans Serif";
    // Labels that ShowRandomizationControls shows or hides need ids of their own to be found. The
    // last row starts at Row(6) + 2 = 83 and its 11-unit controls end at 94 of the 98 units. The
    // file name and scaling fields get their widths from the right column, so their right edges
    // follow it.
    t.controls = {
        Label("File name:", -1, kLeftLabel, 2, 40),
        At(DlgEdit(P::kFileName, kDlgReadOnly), 45, 2, kRightValue + kValueWidth - 45, 11),
        At(DlgText("Number of segments before\nrandomization:", -1), kLeftLabel, kRow1 - 3,
           kLeftLabelWidth, 18),
        Value(P::kSegmentsBefore, kLeftValue, kRow1),
        Label("Shift from beginning for rand. (rel.):", P::kShiftBeginLabel, kLeftLabel, Row(2),
              kLeftLabelWidth),
        Value(P::kShiftBegin, kLeftValue, Row(2)),
        Label("Shift from end for rand. (rel.):", P::kShiftEndLabel, kLeftLabel, Row(3),
              kLeftLabelWidth),
        Value(P::kShiftEnd, kLeftValue, Row(3)),
        Label("Number of randomized segments:", P::kRandomizedSegmentsLabel, kLeftLabel, Row(4),
              kLeftLabelWidth),
        Value(P::kRandomizedSegments, kLeftValue, Row(4)),
        Label("Amount of randomized points:", -1, kLeftLabel, Row(5), kLeftLabelWidth),
        Value(P::kRandomizedPoints, kLeftValue, Row(5)),
        Label("Total amount of points:", P::kTotalPointsLabel, kRightLabel, kRow1,
              kRightLabelWidth),
        Value(P::kTotalPoints, kRightValue, kRow1),
        Label("Rms roughness (rel.):", P::kRmsLabel, kRightLabel, Row(2), kRightLabelWidth),
        Value(P::kRms, kRightValue, Row(2)),
        // The correlation length and the step share one place.
        Label("Correlation length (rel.):", P::kCorrelationLengthLabel, kRightLabel, Row(3),
              kRightLabelWidth),
        Value(P::kCorrelationLength, kRightValue, Row(3)),
        Label("Step of randomization (rel.):", P::kStepLabel, kRightLabel, Row(3),
              kRightLabelWidth),
        Value(P::kStep, kRightValue, Row(3)),
        Label("Max deviation / Rms:", P::kMaxDeviationLabel, kRightLabel, Row(4), kRightLabelWidth),
        Value(P::kMaxDeviation, kRightValue, Row(4)),
        Label("Height (relative to period):", -1, kRightLabel, Row(5), kRightLabelWidth),
        Value(P::kHeight, kRightValue, Row(5)),
        At(DlgCheck(P::kAbsolutePlane, "Absolute plane border"), kLeftLabel, Row(6) + 2, 100, 11),
        Label("Profile scaling coefficient (polygonal)", -1, 108, Row(6) + 2, 116),
        DlgParamEdit(P::kScale, ",0,100,0,0,0,0,0,,none", 226, Row(6) + 2,
                     kRightValue + kValueWidth - 226, 11),
    };
    return t;
}

CLvxUserdefPropertyPage::CLvxUserdefPropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxTableProfilePage(sheet, host, kTemplateId, PolygonalPageTemplate(), BORDER_POLYGONAL,
                           kScale) {
    // The click is handled apart from the data exchange, because it changes the polygon itself and
    // not just one stored number.
    if (wxWindow* box = FindWindow(kAbsolutePlane))
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAbsolutePlane(); });
}

CLvxUserdefPropertyPage::~CLvxUserdefPropertyPage() {
    FreePreview();
}

// Takes a snapshot of the polygon's figures; later changes to the polygon reach the fields only
// after this has run again.
void CLvxUserdefPropertyPage::ReadBorder(CBorderParams& border) {
    CPolyProfile& p = border.PolyProfile();
    const char* name = p.FileName().GetString();
    // A missing name becomes an empty text, since a std::string must not be built from a null
    // pointer.
    m_fileName = name != nullptr ? name : "";
    m_randomizedPoints = p.RandomizedPointCount().GetValue();
    // A line of points has one segment fewer than points: 5 points that were never randomized give
    // 4 segments below.
    m_totalPoints = p.TotalPointCount().GetValue();
    // A polygon never randomized has as many segments before as it has now.
    m_segmentsBefore =
        m_randomizedPoints == 0 ? m_totalPoints - 1 : p.SegmentsBeforeRandomization().GetValue();
    m_rms = p.RmsRoughness().GetValue();
    m_shiftBegin = p.RandomShiftFromBegin().GetValue();
    m_shiftEnd = p.RandomShiftFromEnd().GetValue();
    // A negative stored count is shown as 0.
    m_randomizedSegments = std::max(0, p.RandomizedSectionCount().GetValue());
    m_step = p.RandomizationStep().GetValue();
    m_maxDeviation = p.MaxDeviationToRms().GetValue();
    m_correlationLength = p.CorrelationLength().GetValue();
}

void CLvxUserdefPropertyPage::ExchangeControls(CDataExchange* pDX, CBorderParams& border) {
    // The values below are only displayed, so a saving exchange has nothing to take from them.
    if (pDX->IsSaving())
        return;
    SetControlText(kFileName, m_fileName);
    SetControlText(kSegmentsBefore, FormatInt(m_segmentsBefore));
    SetControlText(kHeight, FormatReal(m_height));
    SetControlText(kShiftBegin, FormatReal(m_shiftBegin));
    SetControlText(kShiftEnd, FormatReal(m_shiftEnd));
    SetControlText(kRandomizedSegments, FormatInt(m_randomizedSegments));
    SetControlText(kRandomizedPoints, FormatInt(m_randomizedPoints));
    SetControlText(kRms, FormatReal(m_rms));
    SetControlText(kCorrelationLength, FormatReal(m_correlationLength));
    // A negative step: the points were moved by steps of their own.
    SetControlText(kStep, m_step < 0 ? std::string("Varied") : FormatReal(m_step));
    SetControlText(kMaxDeviation, FormatInt(m_maxDeviation));
    SetControlText(kTotalPoints, FormatInt(m_totalPoints));
    // The box shows the flag; its click, not the exchange, changes the polygon.
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kAbsolutePlane)))
        box->SetValue(border.PolyProfile().AbsolutePlane().GetValue() != 0);
}

void CLvxUserdefPropertyPage::AfterExchange(CBorderParams&) {
    ShowRandomizationControls();
}

// Chooses between the correlation length and the step, which lie on the same spot of the page:
// both must follow one flag in opposite senses, or they would overlap or both vanish. Without a
// border the step is shown.
void CLvxUserdefPropertyPage::ShowRandomizationControls() {
    CBorderParams* border = CurrentBorder();
    const bool correlation =
        border != nullptr && border->PolyProfile().WasCorrLengthRandomized().GetValue() != 0;
    bool changed = false;
    const auto show = [&](int id, bool on) {
        // Only a real change of visibility is recorded, so a repeated exchange with the same flag
        // does not repaint the page.
        if (wxWindow* w = FindWindow(id))
            if (w->IsShown() != on) {
                w->Show(on);
                changed = true;
            }
    };
    show(kCorrelationLength, correlation);
    show(kCorrelationLengthLabel, correlation);
    show(kStep, !correlation);
    show(kStepLabel, !correlation);
    // These fields are wanted for both kinds of randomization, so they are shown whatever the flag
    // says.
    for (int id : {kRandomizedSegments, kRandomizedSegmentsLabel, kShiftBeginLabel, kShiftBegin,
                   kShiftEndLabel, kShiftEnd, kRms, kRmsLabel})
        show(id, true);
    if (changed)
        Refresh();
}

// The argument is ignored: the button state follows from the polygon and the host alone. Saving is
// offered when the polygon is not an absolute plane and the host's load button is enabled. With no
// border the plane test is false and the load button decides.
void CLvxUserdefPropertyPage::UpdateSaveProfileButton(bool) {
    if (m_host == nullptr)
        return;
    CBorderParams* border = CurrentBorder();
    const bool plane = border != nullptr && border->PolyProfile().AbsolutePlane().GetValue() != 0;
    if (!plane && m_host->IsLoadProfileButtonEnabled())
        m_host->EnableSaveProfileButton();
    else
        m_host->DisableSaveProfileButton();
}

void CLvxUserdefPropertyPage::EnableControls(bool enable) {
    // Before initialisation the box is left as it is, but the base class is called in either case.
    if (m_initialised)
        if (wxWindow* box = FindWindow(kAbsolutePlane))
            box->Enable(enable);
    CLvxTableProfilePage::EnableControls(enable);
}

void CLvxUserdefPropertyPage::OnAbsolutePlane() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kAbsolutePlane));
    // By the time of this call the box has already changed its look. When the click cannot be
    // carried out, the reload lets ExchangeControls set the box back from the stored flag.
    if (doc == nullptr || border == nullptr || box == nullptr || IsBusy() ||
        !IsPagesType(*border)) {
        UpdateData(false);
        return;
    }
    CStatusPaneBlock block;
    CPolyProfile& polygon = border->PolyProfile();
    // Read before anything changes, because both branches compare the box with the state the
    // polygon had before the click.
    const bool plane = polygon.AbsolutePlane().GetValue() != 0;
    // The box and the flag agree but for a click: a tick over a flat polygon would keep the
    // flat one in place of the polygon kept before.
    if (box->GetValue() && !plane) {
        doc->SetModifiedFlag(true);
        if (m_host != nullptr)
            m_host->DisableSaveProfileButton();
        RunReported([&] { MakeAbsolutePlanePolygon(polygon); });
    } else if (!box->GetValue() && plane) {
        // The reverse step: the flag is set but the box is now empty, so the plane is ended and
        // saving is offered again.
        doc->SetModifiedFlag(true);
        if (m_host != nullptr)
            m_host->EnableSaveProfileButton();
        RunReported([&] { EndAbsolutePlanePolygon(polygon); });
    }
    // Reached after a failed change too, so the box returns to whatever flag the polygon really
    // has.
    UpdateData(false);
    OnSetActive();
}

void CLvxUserdefPropertyPage::FreePreview() {
    // Uses the same address that ShowPreview hands over, and comes before the nodes are cleared so
    // the picture does not outlive them.
    ReleasePreview(&m_polygon);
    m_polygon.nodes.clear();
}

void CLvxUserdefPropertyPage::ShowPreview() {
    CBorderParams* border = CurrentBorder();
    if (!m_initialised || border == nullptr || !IsPagesType(*border))
        return;
    // The old picture goes first, since the nodes are appended to m_polygon and would otherwise
    // add to the previous ones.
    FreePreview();
    if (!BuildPreview(
            [&] {
                CPolyProfile& p = border->PolyProfile();
                const double scale = border->ScaleCoeffPoly().GetValue();
                p.X().UpdateSize();
                p.Y().UpdateSize();
                // The shortest of the three counts wins: a stored count of 10 with 10 x values and
                // 8 y values gives 8 nodes, so neither array is read past its end.
                const int n =
                    std::min({p.SegmentCount().GetValue(), p.X().GetCount(), p.Y().GetCount()});
                // Only the heights are scaled: with a coefficient of 2 the point (0.5, 0.1) is
                // drawn at (0.5, 0.2). Each array is read from its own first index, as the two
                // need not start at the same one.
                for (int k = 0; k < n; ++k)
                    m_polygon.nodes.push_back(
                        {p.X().GetAt(p.X().GetFirstIndex() + k).GetValue(),
                         scale * p.Y().GetAt(p.Y().GetFirstIndex() + k).GetValue()});
            },
            [&] { FreePreview(); }))
        return;
    // A polygon without points has nothing to draw.
    if (m_polygon.nodes.empty())
        return;
    // The address of a member is passed, so the page must keep m_polygon unchanged until
    // FreePreview has released it.
    HandPreview(&m_polygon);
    NotePreviewShown();
}
