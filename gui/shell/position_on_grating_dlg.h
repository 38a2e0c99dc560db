// CPositionOnGratingDlg: panel 1318, the section navigator that the grating, layer, folder and
// border pictures embed. It tells which plane section of the grating's working area the
// pictures draw and moves that section, the project's current section (meridional index,
// sagittal index; 0 is the central section, each index within ±(n − 1)/2 of its number of
// plane sections):
//
// - five buttons: next and previous meridional section, upper and lower sagittal section, and
//   the central section;
// - the two indices typed into their fields, taken when a field loses the focus: an index
//   outside ±n (n the number of sections) keeps the current one, any other is clamped;
// - the grating ("Spherical 5 x 3"), the current section "(m, s)" and, when every border of the
//   stack is section-dependent, the period or frequency of the current meridional section,
//   absolute and relative to the central one;
// - the fold button "<<", which folds or unfolds the navigators of every picture.
//
// The panel works on the active project's input (GetActiveProjectInput). After a move it redraws
// its picture (its parent) and has the picture's view (its grandparent) show its data again.
// The picture lays the panel out: it implements IPositionPanelHost, which the fold button calls.
//
//   auto* panel = new CPositionOnGratingDlg(picture);    // picture: an IPositionPanelHost
//   picture->LayoutPositionPanel();                      // places it, sets the fold text
//   panel->UpdateData(false);                            // whenever the project changed
#pragma once

#include "common/ui/dialog_template.h"

#include <wx/panel.h>

// The picture that embeds a navigator.
class IPositionPanelHost {
public:
    virtual ~IPositionPanelHost() = default;
    // Places the navigator for the program-wide expanded flag and sets the text of its fold
    // button from it.
    virtual void LayoutPositionPanel() = 0;
};

class CPositionOnGratingDlg : public wxPanel {
public:
    static constexpr int kTemplateId = 1318;
    // The buttons.
    static constexpr int kCentralButton = 1139;
    static constexpr int kUpperButton = 1280;
    static constexpr int kPreviousButton = 1134;
    static constexpr int kNextButton = 1137;
    static constexpr int kLowerButton = 1279;
    static constexpr int kFoldButton = 1274;
    // The texts.
    static constexpr int kGratingText = 1275;
    static constexpr int kSectionText = 1276;
    static constexpr int kSectionLabel = 1283;
    static constexpr int kAbsoluteText = 1281;
    static constexpr int kAbsoluteLabel = 1284;
    static constexpr int kRelativeText = 1282;
    static constexpr int kRelativeLabel = 1285;
    // The typed indices.
    static constexpr int kMeridionalEdit = 1277;
    static constexpr int kSagittalEdit = 1278;

    // Two-step: Create makes the window.
    CPositionOnGratingDlg() = default;
    explicit CPositionOnGratingDlg(wxWindow* picture);
    bool Create(wxWindow* picture);

    // Loading (false) shows the active project's section in the texts and fields; storing (true)
    // takes the typed indices into the project. Always true.
    bool UpdateData(bool save);

    void OnNextSection();
    void OnPrevSection();
    void OnUpperSection();
    void OnLowerSection();
    void OnCentralSection();
    // The fold button: inverts the program-wide expanded flag and has the picture lay the panel
    // out again.
    void OnFold();
    // A typed index leaves its field.
    void OnIndexKillFocus();

    // Whether the navigators of the pictures are expanded (one flag for all of them; true at
    // start).
    static bool IsExpanded();
    static void SetExpanded(bool expanded);

private:
    // Moves the current section by (dm, ds), or to the centre; clamped.
    void MoveSection(int dm, int ds, bool central);
    // The picture and the panel redrawn at once, the picture's view showing its data again.
    void RefreshPictures();
    void SetText(int id, const std::string& text);
    std::string GetText(int id) const;

    static bool s_expanded;
};

// Panel 1318: a child panel of 176 by 126 dialog units.
SDialogTemplate PositionOnGratingTemplate();
