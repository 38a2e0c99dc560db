// CLvxTraPropertyPage: page 110 "Trapezoidal" of the border view's profile sheet, for the
// trapezoid family: common trapezoid (profile type 0), lamellar (1), triangular (2) and sawtooth
// (3). Its fields are the border's "ridge width" 1061, "plane bottom width" (the land) 1062,
// "depth" 1063, "left angle" 1059 and "right angle" 1060; the groove closes when
//   depth · (cot left + cot right) + ridge + land = P.
// One size is dependent (its field read-only, solved at every store), named by the border's
// "depended parameter in tra" (the selector, ControlToTrapezoidSelector); a sawtooth keeps
// ridge and land 0 and has two dependent sizes of left angle, right angle and depth, the
// selector naming the free one. A right click on a field's label makes that size the dependent
// (for a sawtooth: the free) one.
//
// The check box 1064 "Classical ruled profile changing" sets the border's "type of groove
// profile changing along aperture": on a curved grating the facets of a ruled groove keep the
// ruling tool's direction, so the profile of a plane section off the centre is the central one
// with its facets turned by the section's tilt, which the preview shows.
#pragma once

#include "gui/editor/groove_profile_page.h"

class CLvxTraPropertyPage : public CLvxGrooveProfilePage {
public:
    static constexpr int kTemplateId = 110;
    static constexpr int kGeneralButton = 1065;
    static constexpr int kTriangularButton = 1066;
    static constexpr int kLamellarButton = 1067;
    static constexpr int kSawtoothButton = 1068;
    static constexpr int kLeftAngle = 1059;
    static constexpr int kRightAngle = 1060;
    static constexpr int kRidge = 1061;
    static constexpr int kLand = 1062;
    static constexpr int kDepth = 1063;
    static constexpr int kClassicalRuled = 1064;

    CLvxTraPropertyPage(wxWindow* sheet, IProfilePageHost* host);

    // Trapezoid family: the record gets the angles (degrees) and ridge, land and depth over P
    // (kind 0, variant = the type). With the classical-ruled flag (not for a lamellar groove)
    // the profile of the current meridional section: the facets turned by
    //   t = asin(W / (2 Rm)) · 2k / N   (W grooved width, Rm meridional radius, N sections, k
    //   the current section),
    // left = L − t, right = R + t and the depth that keeps ridge and land:
    //   h = (1 − r − l) / (cot(R + t) + cot(L − t));
    // an angle leaving 1e-6 … 89.999999° shows "Profile doesn't exist".
    void ShowPreview() override;
    void EnableControls(bool enable) override;
    // The dependent size(s) from the profile type and the selector: one field, or for the
    // sawtooth the pair of its table (selector 0: depth and right angle, 1: depth and left
    // angle, 4: both angles; 2 and 3 keep the pair).
    void SetDependentControls(int type, int selector);

    // The subtype buttons and the classical-ruled box.
    void OnSubtype(int type);
    void OnClassicalRuled();
    // The dependent size chosen by a right click on a field's label.
    void OnParamEditLabelClick(int x, int y, int flag, CLvxParamEdit* edit) override;

protected:
    bool IsPagesType(int type) const override;
    void ConvertBorder(CLvxInParams& in, CBorderParams& border) override;
    void TakeDependents(CBorderParams& border) override;
    void ExchangeDependents(CDataExchange* pDX, CProjectDoc* doc) override;
    void ShowType(CBorderParams& border) override;
    void WriteRecord(CLvxInParams& in, CBorderParams& border) override;
    bool UpdatesMountingLists() const override { return true; }
};

// The selector of a trapezoid field (1059 left angle 0, 1060 right angle 1, 1061 ridge 2,
// 1062 land 3, 1063 depth 4; any other id 0) and the field of a selector (any other selector 0).
int ControlToTrapezoidSelector(int controlId);
int TrapezoidSelectorToControl(int selector);

// Page 110: 282 by 61 dialog units.
SDialogTemplate TrapezoidPageTemplate();
