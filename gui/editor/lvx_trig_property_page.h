// CLvxTrigPropertyPage: page 151 "Trigonometric" of the border view's profile sheet, for the
// borders whose groove is a Fourier series (profile type 6),
//   y(x) = psc · (Σ c_k cos 2πkx + Σ s_k sin 2πkx),   psc the border's "Scale coeff trig",
// with the coefficients of the border's own trigonometric block. It shows how many cosine (even)
// and sine (odd) coefficients are not zero (1141, 1140), whether the series was converted from a
// polygon (1144 "Yes" or "No"), the height of the profile (1143) and the block's "file name"
// (1147), and edits the scaling coefficient (1267). The preview is the series (kind 2).
#pragma once

#include "gui/editor/graph_wnd.h"
#include "gui/editor/table_profile_page.h"

#include <vector>

class CTrigProfile;

class CLvxTrigPropertyPage : public CLvxTableProfilePage {
public:
    static constexpr int kTemplateId = 151;
    static constexpr int kOddHarmonics = 1140;
    static constexpr int kEvenHarmonics = 1141;
    static constexpr int kHeight = 1143;
    static constexpr int kConverted = 1144;
    static constexpr int kFileName = 1147;
    static constexpr int kScale = 1267;

    CLvxTrigPropertyPage(wxWindow* sheet, IProfilePageHost* host);
    ~CLvxTrigPropertyPage() override;

    void ShowPreview() override;
    // The terms the picture shows.
    const std::vector<SGraphHarmonic>& GetPreviewTerms() const { return m_terms; }

protected:
    void ReadBorder(CBorderParams& border) override;
    void ExchangeControls(CDataExchange* pDX, CBorderParams& border) override;
    void FreePreview() override;

private:
    int m_even = 0;
    int m_odd = 0;
    std::string m_converted;
    std::vector<SGraphHarmonic> m_terms;
};

// The terms of a series as the border graph draws it: one per non-zero cosine coefficient c_k
// (harmonic k), then one per non-zero sine coefficient s_k (harmonic k, the sine element
// k − 1), each times `scale`.
std::vector<SGraphHarmonic> HarmonicTerms(CTrigProfile& series, double scale);

// Page 151: 282 by 78 dialog units.
SDialogTemplate TrigonometricPageTemplate();
