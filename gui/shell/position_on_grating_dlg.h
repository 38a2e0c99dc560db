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
// - the fold button, which folds or unfolds the navigators of every picture: one flag for the
//   program's run, folded at start and not stored.
//
// The panel lies in the lower right corner of its picture and keeps its size. Unfolded, its
// lower right corner lies 4 pixels beyond the picture's client area; folded, only its upper left
// 220 by 30 pixels, the fold button and the grating text, lie inside (GetPositionPanelRect). The
// fold button reads ">>" unfolded and "<<" folded.
//
// The panel works on the active project's input (GetActiveProjectInput). After a move it redraws
// its picture (its parent) and has the picture's view (its grandparent) show its data again.
// The picture lays the panel out: it implements IPositionPanelHost, which the fold button calls,
// on LayoutInPicture.
//
//   auto* panel = new CPositionOnGratingDlg(picture);    // picture: an IPositionPanelHost
//   void CPicture::LayoutPositionPanel() { panel->LayoutInPicture(); }
//   void CPicture::OnSize(wxSizeEvent& e) { panel->MoveToPlace(); e.Skip(); }
//   panel->UpdateData(false);                            // whenever the project changed
#pragma once

#include "common/ui/dialog_template.h"

#include <wx/gdicmn.h>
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

    // Moves the panel to its place in its picture's client area for the program-wide flag
    // (GetPositionPanelRect); its size stays. The picture's size handler calls it.
    void MoveToPlace();
    // What a picture's LayoutPositionPanel does: MoveToPlace, the fold button's text from the
    // flag, and the controls shown again (UpdateData(false)).
    void LayoutInPicture();

    // Whether the navigators of the pictures are expanded: one flag for all of them, folded
    // (false) at the start of every run and never stored.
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

// The navigator's rectangle in a picture of client size `client` (w, h) for a panel of size
// `panel` (pw, ph): expanded, its upper left corner at (w − pw + 4, h − ph + 4); folded, at
// (w − 220, h − 30). The size is the panel's.
wxRect GetPositionPanelRect(const wxSize& client, const wxSize& panel, bool expanded);
// The text of the fold button: ">>" expanded (a click folds the panel away to the right), "<<"
// folded.
const char* GetPositionPanelFoldText(bool expanded);
