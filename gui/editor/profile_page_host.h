// What the profile pages of the border view (trapezoidal, sine-trapezoidal, polygonal,
// trigonometric, cubic-spline, section-dependent) have of the page that embeds them, the border
// profile type page, and the rule by which each of them takes the current border when its tab is
// activated.
//
// The host constructs the pages with itself as their host, builds its embedded sheet, and only
// then counts as initialised: the tab that building the sheet activates or selects is no visit
// by the user. It calls each page's activation when the sheet shows that page.
//
//   class CMyProfilePage : public CLvxPropertyPage {
//       bool OnSetActive() {
//           m_host->EnableSaveProfileButton();
//           const SProfileActivation a = DecideProfileActivation(
//               IsFrameBusy(this), m_host->IsProfileHostInitialised(), typeIsMine, previewShown);
//           if (a.discardSectionProfiles) border->FreeSectionProfiles();
//           if (a.busyPreview) ShowPreview();
//           if (a.convert) { doc->SetModifiedFlag(true); /* the page's default, its type */ }
//           if (a.reload) { UpdateData(false); m_host->GetGraphWnd()->UpdatePositionPanel(); }
//           return true;
//       }
//   };
//
// The pages derive from CLvxProfilePage (profile_page.h), whose OnSetActive the host calls.
#pragma once

class CGraphWnd;

// The tabs of the host's embedded sheet, in tab order, and the page that serves each profile
// type (the border parameter "type of grating shape").
enum EProfileTab : int {
    PROFILE_TAB_TRAPEZOIDAL = 0,   // types 0 ... 3, CLvxTraPropertyPage
    PROFILE_TAB_SINE_TRAPEZOIDAL,  // 4 and 5, CLvxSintraPropertyPage
    PROFILE_TAB_POLYGONAL,         // 7, CLvxUserdefPropertyPage
    PROFILE_TAB_TRIGONOMETRIC,     // 6, CLvxTrigPropertyPage
    PROFILE_TAB_CUBIC_SPLINE,      // 8, CLvxCubicSplinePropertyPage
    PROFILE_TAB_SECTION_DEPENDENT, // 9, CLvxSectPropertyPage
    PROFILE_TAB_COUNT
};
// The tab of a profile type; -1 for a type outside 0 ... 9.
int ProfileTabOfType(int type);

class IProfilePageHost {
public:
    virtual ~IProfilePageHost() = default;
    // The host's "Save profile" button becomes usable (a page is shown whose profile can be
    // saved), or not (an absolute plane profile, which is no file's profile).
    virtual void EnableSaveProfileButton() = 0;
    virtual void DisableSaveProfileButton() = 0;
    // Whether the host's "Load profile" button is usable: not while a task runs, when the
    // host's buttons are off.
    virtual bool IsLoadProfileButtonEnabled() const = 0;
    // True once the host's embedded sheet is completely built.
    virtual bool IsProfileHostInitialised() const = 0;
    // The picture the pages draw their previews in (null before the view has made it).
    virtual CGraphWnd* GetGraphWnd() const = 0;
};

// What a page's activation does with the current border.
struct SProfileActivation {
    // The border's section profiles are freed: a section-dependent profile does not survive a
    // visit by the user to another family's page.
    bool discardSectionProfiles = false;
    // The border takes the page's family (its default profile and type), the document modified.
    bool convert = false;
    // The page shows the border again, and the picture's section navigator too.
    bool reload = false;
    // While a task runs the page changes nothing; it only draws the preview that is missing.
    bool busyPreview = false;
};

// The rule: while busy (a task being solved or checked), nothing but the missing preview of a
// border of the page's own family; otherwise the page reloads, and only on a visit by the user
// (the host initialised) are the section profiles freed and a border of another family
// converted. Activations made while the host builds its sheet, and those of a busy frame, leave
// the border as it is.
SProfileActivation DecideProfileActivation(bool busy, bool hostInitialised, bool typeIsPages,
                                           bool previewShown);
