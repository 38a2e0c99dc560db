/*
 * Fills a read-only page from a border's spline block and draws the closed curve through its
 * nodes. ReadBorder copies the name and count into members, and ExchangeControls writes them to
 * the fields. ShowPreview rebuilds m_curve from the node arrays and hands its address to the
 * picture, so the curve has to be released before it is changed.
 */
#include "gui/editor/lvx_cubic_spline_property_page.h"

#include "gui/input/data_exchange.h"
#include "model/border_params.h"

#include <algorithm>

namespace {

using P = CLvxCubicSplinePropertyPage;

// Counts k from 0 and adds the array's own first index, so callers needn't know where the
// numbering starts.
double At(CRealBufParam& a, int k) {
    return a.GetAt(a.GetFirstIndex() + k).GetValue();
}

} // namespace

SDialogTemplate CubicSplinePageTemplate() {
    SDialogTemplate t;
    t.caption = "Cubic spline";
    t.width = 282;
    t.height = 61;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        At(DlgText("File name:"), 5, 7, 50, 9),
        At(DlgEdit(P::kFileName, kDlgReadOnly), 58, 5, 219, 12),
        At(DlgText("Number of segments:"), 5, 23, 95, 9),
        At(DlgEdit(P::kSegments, kDlgReadOnly), 110, 21, 60, 12),
        At(DlgText("Height (relative to period):"), 5, 39, 100, 9),
        At(DlgEdit(P::kHeight, kDlgReadOnly), 110, 37, 60, 12),
    };
    return t;
}

CLvxCubicSplinePropertyPage::CLvxCubicSplinePropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxTableProfilePage(sheet, host, kTemplateId, CubicSplinePageTemplate(), BORDER_CUBIC_SPLINE,
                           0) {}

CLvxCubicSplinePropertyPage::~CLvxCubicSplinePropertyPage() {
    // Done here because m_curve still exists; once this destructor has ended, a virtual call from
    // the base no longer reaches this override.
    FreePreview();
}

void CLvxCubicSplinePropertyPage::ReadBorder(CBorderParams& border) {
    CCubicSplineProfile& spline = border.SplineProfile();
    const char* name = spline.FileName().GetString();
    m_fileName = name != nullptr ? name : "";
    m_segments = spline.NodeCount().GetValue() - 1;
}

void CLvxCubicSplinePropertyPage::ExchangeControls(CDataExchange* pDX, CBorderParams&) {
    if (pDX->IsSaving())
        return;
    SetControlText(kFileName, m_fileName);
    SetControlText(kSegments, FormatInt(m_segments));
    SetControlText(kHeight, FormatReal(m_height));
}

void CLvxCubicSplinePropertyPage::FreePreview() {
    // The picture was given the address of m_curve, so it is released before the curve is emptied.
    ReleasePreview(&m_curve);
    m_curve = SCubicSplineCurve();
}

void CLvxCubicSplinePropertyPage::ShowPreview() {
    CBorderParams* border = CurrentBorder();
    if (!m_initialised || border == nullptr || !IsPagesType(*border))
        return;
    FreePreview();
    const bool built = BuildPreview(
        [&] {
            CCubicSplineProfile& spline = border->SplineProfile();
            spline.NodeX().UpdateSize();
            spline.NodeY().UpdateSize();
            // The smallest of the three counts bounds the loop: with a count of 8 but only 6 y
            // values, 6 nodes are read.
            const int n = std::min({spline.NodeCount().GetValue(), spline.NodeX().GetCount(),
                                    spline.NodeY().GetCount()});
            for (int k = 0; k < n; ++k)
                m_curve.nodes.push_back({At(spline.NodeX(), k), At(spline.NodeY(), k)});
            m_curve.Build();
        },
        [&] { FreePreview(); });
    if (!built)
        return;
    HandPreview(&m_curve);
    NotePreviewShown();
}
