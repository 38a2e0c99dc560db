// CLvxTableProfilePage: what the three pages of the border view share whose profile is a table
// read from a file or made by the profile editor: "Polygonal" (CLvxUserdefPropertyPage, type 7),
// "Trigonometric" (CLvxTrigPropertyPage, type 6) and "Cubic spline"
// (CLvxCubicSplinePropertyPage, type 8). They do not edit the profile: each shows its kind's
// profile of the current border in read-only fields, draws it in the border graph, and makes
// the border's profile type its own when the user picks its tab. The polygonal and the
// trigonometric page also edit the border's scaling coefficient of their kind.
//
// Activation (OnSetActive), by DecideProfileActivation: on a visit by the user the border's
// section profiles are freed and a border of another type takes the page's type (its own
// profile of the page's kind, already there, becomes its profile) and loses the classical-ruled
// flag. While the host builds its sheet the border stays as it is; while a task runs the page
// changes nothing and only draws a missing preview.
//
// Exchange (DoDataExchange), one frame for the three: loading copies the border's values into
// the page's members and shows them; the scaling coefficient goes through DDX_ParamEdit both
// ways, with the messages of ReportParamExchangeError ("Illegal format", "Value out of range")
// and the focus back on a bad text. A border of another type is not stored into, nor is any
// border while a task runs.
#pragma once

#include "gui/editor/profile_page.h"

#include <string>

class CDataExchange;
class CLvxInParams;

class CLvxTableProfilePage : public CLvxProfilePage {
public:
    void OnInitDialog() override;
    bool OnSetActive() override;
    // The scaling coefficient's field (and the polygonal page's check box) on or off; the
    // read-only fields stay as they are.
    void EnableControls(bool enable) override;

    // The border profile type the page serves.
    int GetProfileType() const { return m_type; }
    // The height shown: top minus bottom of the border's profile at the current plane section,
    // in periods.
    double GetHeight() const { return m_height; }

protected:
    // `scaleField`: the id of the scaling coefficient's parameter edit field, 0 for none.
    CLvxTableProfilePage(wxWindow* sheet, IProfilePageHost* host, int templateId,
                         const SDialogTemplate& page, int type, int scaleField);

    void DoDataExchange(CDataExchange* pDX) override;

    // Loading: the border's values into the members (the height apart).
    virtual void ReadBorder(CBorderParams& border) = 0;
    // The members into the controls (loading), and the polygonal page's check box both ways.
    virtual void ExchangeControls(CDataExchange* pDX, CBorderParams& border) = 0;
    // After the controls were exchanged (the polygonal page shows the row of its polygon's
    // randomization).
    virtual void AfterExchange(CBorderParams&) {}
    // The host's "Save profile" button as the page's profile allows it: on activation (true)
    // and at every exchange (false). The base enables it on activation only.
    virtual void UpdateSaveProfileButton(bool activation);
    // Whether the activation refreshes the picture's section navigator.
    virtual bool RefreshesPositionPanel() const { return true; }
    // The preview data freed (before it is rebuilt, and when building it failed).
    virtual void FreePreview() = 0;

    bool IsPagesType(const CBorderParams& border) const;
    // The preview-shown flag of the project's input set.
    static void NotePreviewShown();

    static std::string FormatInt(int value);
    static std::string FormatReal(double value);

    int m_type;
    int m_scaleField;
    double m_height = 0.0;
    std::string m_fileName;
};
