/*
 * Shows the figures of a border's Fourier series and draws the series. ReadBorder copies the
 * figures into members and ExchangeControls puts them into read-only fields, so those values flow
 * one way, from border to page. ShowPreview builds m_terms with HarmonicTerms and hands over its
 * address, which is why the preview is released before that list is cleared, rebuilt or destroyed.
 */
#include "gui/editor/lvx_trig_property_page.h"

#include "gui/input/data_exchange.h"
#include "gui/shell/lvx_controls.h"
#include "model/border_params.h"

#include <algorithm>

namespace {

using P = CLvxTrigPropertyPage;

// The non-zero elements of a coefficient array.
int NonZero(CRealBufParam& array, int count) {
    // The array is brought to its current size before its count is read. The smaller of the
    // declared count and the real one bounds the loop, so a declared count that is too large
    // cannot read past the end.
    array.UpdateSize();
    int n = 0;
    for (int k = 0; k < std::min(count, array.GetCount()); ++k)
        if (array.GetAt(array.GetFirstIndex() + k).GetValue() != 0.0)
            ++n;
    return n;
}

} // namespace

// For cosines {0, 0.5}, sines {0.2} and a scale of 2 the result is cosine harmonic 1 with 1.0,
// then sine harmonic 1 with 0.4. The zero test looks at the stored coefficient, before scaling.
std::vector<SGraphHarmonic> HarmonicTerms(CTrigProfile& series, double scale) {
    std::vector<SGraphHarmonic> terms;
    CRealBufParam& cosines = series.CosineCoefficients();
    CRealBufParam& sines = series.SineCoefficients();
    cosines.UpdateSize();
    sines.UpdateSize();
    const int c = std::min(series.CosineCount().GetValue(), cosines.GetCount());
    for (int k = 0; k < c; ++k) {
        const double value = cosines.GetAt(cosines.GetFirstIndex() + k).GetValue();
        if (value != 0.0)
            terms.push_back({true, k, value * scale});
    }
    const int s = std::min(series.SineCount().GetValue(), sines.GetCount());
    for (int k = 0; k < s; ++k) {
        const double value = sines.GetAt(sines.GetFirstIndex() + k).GetValue();
        // Sine element 0 belongs to harmonic 1, since a sine of harmonic 0 would be zero
        // everywhere; cosine element 0 is the constant term.
        if (value != 0.0)
            terms.push_back({false, k + 1, value * scale});
    }
    return terms;
}

SDialogTemplate TrigonometricPageTemplate() {
    SDialogTemplate t;
    t.caption = "Trigonometric";
    t.width = 282;
    t.height = 78;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        At(DlgText("Number of even harmonics:"), 5, 7, 95, 9),
        At(DlgEdit(P::kEvenHarmonics, kDlgReadOnly), 103, 5, 36, 12),
        At(DlgText("Number of odd harmonics:"), 5, 21, 95, 9),
        At(DlgEdit(P::kOddHarmonics, kDlgReadOnly), 103, 19, 36, 12),
        At(DlgText("Converted from polygonal:"), 5, 35, 95, 9),
        At(DlgEdit(P::kConverted, kDlgReadOnly), 103, 33, 36, 12),
        At(DlgText("Height (relative to period):"), 146, 7, 95, 9),
        At(DlgEdit(P::kHeight, kDlgReadOnly), 241, 5, 36, 12),
        At(DlgText("File name:"), 5, 49, 50, 9),
        At(DlgEdit(P::kFileName, kDlgReadOnly), 58, 47, 219, 12),
        At(DlgText("Profile scaling coefficient (trigonometric)"), 5, 64, 150, 9),
        DlgParamEdit(P::kScale, ",0,100,0,0,0,0,0,,none", 158, 62, 119, 12),
    };
    return t;
}

CLvxTrigPropertyPage::CLvxTrigPropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxTableProfilePage(sheet, host, kTemplateId, TrigonometricPageTemplate(),
                           BORDER_TRIGONOMETRIC, kScale) {}

// The picture may still refer to m_terms, so it is released while the member exists.
CLvxTrigPropertyPage::~CLvxTrigPropertyPage() {
    FreePreview();
}

void CLvxTrigPropertyPage::ReadBorder(CBorderParams& border) {
    CTrigProfile& series = border.TrigProfile();
    const char* name = series.FileName().GetString();
    m_fileName = name != nullptr ? name : "";
    m_even = NonZero(series.CosineCoefficients(), series.CosineCount().GetValue());
    m_odd = NonZero(series.SineCoefficients(), series.SineCount().GetValue());
    m_converted = series.ConvertedFromPoly().GetValue() != 0 ? "Yes" : "No";
}

void CLvxTrigPropertyPage::ExchangeControls(CDataExchange* pDX, CBorderParams&) {
    // Nothing is stored from these fields, as the user cannot edit them.
    if (pDX->IsSaving())
        return;
    SetControlText(kEvenHarmonics, FormatInt(m_even));
    SetControlText(kOddHarmonics, FormatInt(m_odd));
    SetControlText(kConverted, m_converted);
    SetControlText(kHeight, FormatReal(m_height));
    SetControlText(kFileName, m_fileName);
}

void CLvxTrigPropertyPage::FreePreview() {
    // Release comes before clear, so the picture no longer refers to the terms when they go.
    ReleasePreview(&m_terms);
    m_terms.clear();
}

void CLvxTrigPropertyPage::ShowPreview() {
    CBorderParams* border = CurrentBorder();
    if (!m_initialised || border == nullptr || !IsPagesType(*border))
        return;
    FreePreview();
    if (!BuildPreview(
            [&] {
                m_terms = HarmonicTerms(border->TrigProfile(), border->ScaleCoeffTrig().GetValue());
            },
            [&] { FreePreview(); }))
        return;
    // A series whose coefficients are all zero hands over no picture, yet it is still noted as
    // shown.
    if (!m_terms.empty())
        HandPreview(&m_terms);
    NotePreviewShown();
}
