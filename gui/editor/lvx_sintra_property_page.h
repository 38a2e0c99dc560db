// CLvxSintraPropertyPage: page 109 "Sine trapezoidal" of the border view's profile sheet, for
// the grooves with half-cosine flanks: common sine trapezoid (profile type 4) and sinusoidal (5).
// Its fields are the border's sine "ridge width" 1071, "plane bottom width" 1072, "depth" 1073,
// "left sine frequency" 1069 and "right sine frequency" 1070 (a flank of frequency f is P / (2f)
// wide); the groove closes when P / (2 fL) + ridge + P / (2 fR) + land = P. One of the four
// widths and frequencies is dependent, named by "depended parameter in sintra"
// (ControlToSintraSelector); the depth never is, and its label offers no choice.
#pragma once

#include "gui/editor/groove_profile_page.h"

class CLvxSintraPropertyPage : public CLvxGrooveProfilePage {
public:
    static constexpr int kTemplateId = 109;
    static constexpr int kGeneralButton = 1075;
    static constexpr int kSinusoidalButton = 1074;
    static constexpr int kLeftFrequency = 1069;
    static constexpr int kRightFrequency = 1070;
    static constexpr int kRidge = 1071;
    static constexpr int kLand = 1072;
    static constexpr int kDepth = 1073;

    CLvxSintraPropertyPage(wxWindow* sheet, IProfilePageHost* host);

    // The first time also makes the initial dependent field, the land, read-only.
    void OnInitDialog() override;
    // Types 4 and 5: the frequencies and ridge, land and depth over P (kind 1; variant 1 for a
    // sinusoid).
    void ShowPreview() override;
    void EnableControls(bool enable) override;

    void OnSubtype(int type);
    void OnParamEditLabelClick(int x, int y, int flag, CLvxParamEdit* edit) override;

protected:
    bool IsPagesType(int type) const override;
    void ConvertBorder(CLvxInParams& in, CBorderParams& border) override;
    void TakeDependents(CBorderParams& border) override;
    void ExchangeDependents(CDataExchange* pDX, CProjectDoc* doc) override;
    void ShowType(CBorderParams& border) override;
    void WriteRecord(CLvxInParams& in, CBorderParams& border) override;
    bool UpdatesMountingLists() const override { return false; }
};

// The selector of a sine-trapezoid field (1069 left frequency 0, 1070 right frequency 1, 1071
// ridge 2, 1072 land 3; any other id, the depth among them, 0) and the field of a selector (any
// other selector 0).
int ControlToSintraSelector(int controlId);
int SintraSelectorToControl(int selector);

// Page 109: 282 by 61 dialog units.
SDialogTemplate SineTrapezoidPageTemplate();
