// CLvxSectPropertyPage: page 153 "Section-dependent" of the border view's profile sheet, for the
// borders whose groove changes from one plane section of the grating to the next (profile type
// 9). It edits the cell of the current plane section (the one the picture's section navigator
// shows): the kind of its profile (1283: polygonal, trigonometric, cubic spline) and which
// profile of that kind it uses (1285, gui/input/section_profiles.h), loads one more profile of
// the kind from a file (the list's last entry), fills every section from a folder of profile
// files at random (1320), and edits the two scaling coefficients (1268 polygonal, 1267
// trigonometric) and the two coefficients of the period's variation across the grating,
//   d = A x² + B x + d0  (period given, mkm)   or   f = A x² + B x + f0  (frequency, 1/mm),
// A "period A" (1335) and B "period B" (1336), d0 or f0 the grating's (1340, shown only). The
// period may vary only when every border of the stack is section-dependent: otherwise the page
// sets A and B to 0 and keeps them read-only. The preview is the current cell's profile.
#pragma once

#include "gui/editor/graph_wnd.h"
#include "gui/editor/profile_page.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"

#include <optional>
#include <string>
#include <vector>

class CDataExchange;

class CLvxSectPropertyPage : public CLvxProfilePage {
public:
    static constexpr int kTemplateId = 153;
    static constexpr int kKindList = 1283;
    static constexpr int kProfileList = 1285;
    static constexpr int kFileName = 1287;
    static constexpr int kLoadFolder = 1320;
    static constexpr int kPeriodA = 1335;
    static constexpr int kPeriodB = 1336;
    static constexpr int kPeriod = 1340;
    static constexpr int kFormulaStart = 1341;  // "d =" or "f ="
    static constexpr int kFormulaX2 = 1343;     // " x" of the square
    static constexpr int kFormulaX = 1344;      // " x"
    static constexpr int kUnit = 1346;          // "mkm" or "1/mm"
    static constexpr int kFormulaSquare = 1348; // "2"
    static constexpr int kScalePoly = 1268;
    static constexpr int kScaleTrig = 1267;

    CLvxSectPropertyPage(wxWindow* sheet, IProfilePageHost* host);
    ~CLvxSectPropertyPage() override;

    void OnInitDialog() override;
    bool OnSetActive() override;
    void EnableControls(bool enable) override;
    // The current cell's profile: polygonal, trigonometric or cubic spline by the cell's kind
    // (for a border of type 7, 6 or 8, its own profile of that kind); a trapezoid-family border
    // leaves the picture as it was.
    void ShowPreview() override;
    // The profile list for the current cell's kind.
    void FillProfileList();

    // The handlers: a kind or a profile chosen, the folder fill.
    void OnKindSelChange();
    void OnProfileSelChange();
    void OnLoadProfileFolder();
    // The file command behind a load entry: one more profile of the kind from a file into the
    // border's list; true when one was loaded.
    bool LoadCustomProfileForSection(int kind);

    // The seed of the next folder fill (tests); without one a fill seeds from the clock.
    void SetFolderFillSeed(std::optional<unsigned> seed) { m_fillSeed = seed; }
    // Whether "period A" and "period B" may be edited (every border section-dependent).
    bool IsVariationEditable() const { return m_variationEditable; }
    const CGTPolygon& GetPreviewPolygon() const { return m_polygon; }
    const std::vector<SGraphHarmonic>& GetPreviewTerms() const { return m_terms; }
    const SCubicSplineCurve& GetPreviewCurve() const { return m_curve; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The current cell: meridional and sagittal index (from 0) and the two section counts.
    struct SCell {
        int i, j, ni, nj;
    };
    static SCell CurrentCell();
    // The cell's kind as the lists count it (3, no profile, for a position outside the table).
    static int CellKind(CBorderParams& border, const SCell& c);
    static int CountOf(CBorderParams& border, int kind);
    int KindSelection() const;
    int ProfileSelection() const;
    // "Save profile" off for the absolute plane, on otherwise.
    void UpdateSaveButton(int kind, int selection);
    // Whether every border of the stack is section-dependent.
    static bool AllBordersSectionDependent();

    void FreePreviewPolygon();
    void FreePreviewList();
    void FreePreviewCurve();

    std::string m_fileName;
    std::string m_unitText;
    bool m_variationEditable = true;
    std::optional<unsigned> m_fillSeed;
    CGTPolygon m_polygon;
    std::vector<SGraphHarmonic> m_terms;
    SCubicSplineCurve m_curve;
};

// Page 153: 282 by 74 dialog units.
SDialogTemplate SectionDependentPageTemplate();
