// CLvxCubicSplinePropertyPage: page 252 "Cubic spline" of the border view's profile sheet, for
// the borders whose groove is a closed cubic spline (profile type 8) through the nodes of the
// border's own cubic-spline block. It shows the block's "file name" (1147), its number of
// segments ("spline nodes count" − 1, 1338) and the height of the profile (1339), and draws the
// curve (kind 4) built through the nodes with SCubicSplineCurve::Build.
#pragma once

#include "gui/editor/table_profile_page.h"
#include "kernel/cubic_spline_curve.h"

class CLvxCubicSplinePropertyPage : public CLvxTableProfilePage {
public:
    static constexpr int kTemplateId = 252;
    static constexpr int kFileName = 1147;
    static constexpr int kSegments = 1338;
    static constexpr int kHeight = 1339;

    CLvxCubicSplinePropertyPage(wxWindow* sheet, IProfilePageHost* host);
    ~CLvxCubicSplinePropertyPage() override;

    void ShowPreview() override;
    // The curve the picture shows.
    const SCubicSplineCurve& GetPreviewCurve() const { return m_curve; }

protected:
    void ReadBorder(CBorderParams& border) override;
    void ExchangeControls(CDataExchange* pDX, CBorderParams& border) override;
    void FreePreview() override;
    bool RefreshesPositionPanel() const override { return false; }

private:
    int m_segments = 0;
    SCubicSplineCurve m_curve;
};

// Page 252: 282 by 61 dialog units.
SDialogTemplate CubicSplinePageTemplate();
