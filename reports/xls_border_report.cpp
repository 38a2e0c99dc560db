/*
 * Writes one border of a grating as a block of spreadsheet rows: a header, the values its shape
 * needs and a closing size-change rule. ExportBorderXls copies the input and passes the copy to
 * ExportBorderXlsOnCopy, which solves the dependent size into the block before it writes any size
 * or height. CBorderRows holds the next free row, and code that writes cells directly moves that
 * same counter through Row(). For a section-dependent border, SectionDependent first draws the
 * grid, marking in SUsedProfiles what it meets, and then lists the marked profiles.
 */
#include "reports/xls_border_report.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/profile_params.h"
#include "model/units.h"
#include "reports/border_dependent.h"
#include "reports/excel_file.h"
#include "reports/in_params_copy.h"
#include "reports/xls_row_writers.h"

namespace {

const char kDefaultProfileName[] = "no path (default profile)";
const char kNotDefined[] = "Not defined";

// Writes the rows of one border block; `r` is the next row.
class CBorderRows {
public:
    // The start row is taken from the sheet once, here, and so is the period in nm. Rows that
    // another writer adds later are not noticed, and the ratios below divide by this stored
    // period, so it must not be zero.
    CBorderRows(CInParams& in, int slot, CExcelFile* xls)
        : m_in(in), m_slot(slot), m_xls(xls), m_r(xls->GetMaxRow() + 1),
          m_periodNm(in.Period().GetValueIn(LENGTH_UNIT_NM)) {}

    // Returns a reference on purpose: callers that write cells straight to the sheet advance the
    // counter the other methods use.
    int& Row() { return m_r; }

    // Does not advance the row, so several cells can be put side by side; the caller moves on with
    // ++r when the row is complete.
    void Text(int column, const std::string& text) { m_xls->SetCellString(m_r, column, text); }
    // A label row: the label in column 1, its value in column 2.
    void Label(const std::string& label, const std::string& value) {
        Text(1, label);
        Text(2, value);
        ++m_r;
    }
    void Label(const std::string& label, double value) {
        Text(1, label);
        m_xls->SetCellDouble(m_r, 2, value);
        ++m_r;
    }
    void LabelLong(const std::string& label, int64_t value) {
        Text(1, label);
        m_xls->SetCellLong(m_r, 2, value);
        ++m_r;
    }
    // A choice whose value is none of the listed ones writes its label only; the next item
    // takes over its row.
    void Choice(const std::string& label, int value, std::initializer_list<const char*> names) {
        Text(1, label);
        if (value >= 0 && value < static_cast<int>(names.size())) {
            Text(2, names.begin()[value]);
            ++m_r;
        }
    }
    // A size the dependent-size solver could not determine: "Not defined", as the text report
    // says, never the stale stored value.
    void Value(const std::string& label, const CRealData& value, bool undefined = false) {
        if (undefined)
            Label(label, kNotDefined);
        else
            ExcelWriteValueRow(m_xls, m_r++, 1, label, value.GetValue(), value.GetUnitName());
    }
    // A length with its ratio to the period.
    void Relative(const std::string& label, const CRealData& value, bool undefined = false) {
        // The value is shown in its own unit, but the ratio is formed in nm on both sides. A depth
        // of 0.25 mkm with a period of 500 nm shows 0.25 and the ratio 250 / 500 = 0.5.
        if (undefined)
            Label(label, kNotDefined);
        else
            ExcelWriteValueRelRow(m_xls, m_r++, 1, label, value.GetValue(), value.GetUnitName(),
                                  value.GetValueIn(LENGTH_UNIT_NM) / m_periodNm);
    }
    // The profile's top minus bottom h (in periods) at plane section (i, j): h x period in nm,
    // and h.
    void Height(int i, int j) {
        // The model is asked about the border in m_slot and answers in periods. With h = 0.3 and a
        // period of 1000 nm the row shows 300 nm and 0.3.
        double h = 0.0;
        if (m_in.GetProfileHeight(m_slot, i, j, &h)) {
            ExcelWriteValueRelRow(m_xls, m_r++, 1, "Profile height", h * m_periodNm, "nm", h);
        } else {
            Label("Profile height", kNotDefined);
        }
    }

    // The scale is a separate argument because it belongs to the border and not to the profile:
    // the common polygon and the custom ones are printed with the same coefficient.
    void PolyHead(CPolyProfile& poly, const CRealData& scale) {
        Label("File", FileText(poly.FileName().GetString()));
        Label("Scaling coefficient", scale.GetValue());
        // Counts in this block go through the double overload of Label, unlike the harmonic
        // counts, which LabelLong writes as integers.
        Label("Number of segments before randomization",
              static_cast<double>(poly.SegmentsBeforeRandomization().GetValue()));
        Label("Shift from beginning for randomizing", poly.RandomShiftFromBegin().GetValue());
        Label("Shift from end for randomizing", poly.RandomShiftFromEnd().GetValue());
        Label("Number of randomized segments",
              static_cast<double>(poly.RandomizedSectionCount().GetValue()));
        Label("Amount of randomized points",
              static_cast<double>(poly.RandomizedPointCount().GetValue()));
        // The flag tells which pair of parameters describes the randomization. The same
        // RmsRoughness value is shown either way, under a different label, and both branches take
        // two rows.
        if (poly.WasCorrLengthRandomized().GetValue() != 0) {
            Label("Rms height", poly.RmsRoughness().GetValue());
            Label("Correlation length", poly.CorrelationLength().GetValue());
        } else {
            Label("Rms roughness", poly.RmsRoughness().GetValue());
            Label("Step of randomization", poly.RandomizationStep().GetValue());
        }
        Label("Max Deviation To Rms", static_cast<double>(poly.MaxDeviationToRms().GetValue()));
    }
    // Positions are counted from the first index of each buffer, which need not be 0: with a first
    // index of 1 and count 3, elements 1, 2 and 3 are read. Both buffers must hold at least count
    // elements. A count of 0 leaves just the heading.
    void Points(CRealBufParam& x, CRealBufParam& y, int count) {
        Text(1, "Points from 1 to " + std::to_string(count) + ":");
        ++m_r;
        for (int k = 0; k < count; ++k, ++m_r) {
            m_xls->SetCellDouble(m_r, 1, x.GetAt(x.GetFirstIndex() + k).GetValue());
            m_xls->SetCellDouble(m_r, 2, y.GetAt(y.GetFirstIndex() + k).GetValue());
        }
    }
    void PolyPoints(CPolyProfile& poly) {
        Points(poly.X(), poly.Y(), poly.SegmentCount().GetValue());
    }
    void SplinePoints(CCubicSplineProfile& spline) {
        Points(spline.NodeX(), spline.NodeY(), spline.NodeCount().GetValue());
    }
    // Even harmonics from 0, odd harmonics from 1.
    void Harmonics(CTrigProfile& trig) {
        Text(1, "Even harmonics:");
        ++m_r;
        CRealBufParam& cosines = trig.CosineCoefficients();
        // For cosines the harmonic number equals the offset k in the buffer, so the constant term
        // is row 0.
        for (int k = 0; k < trig.CosineCount().GetValue(); ++k, ++m_r) {
            m_xls->SetCellLong(m_r, 1, k);
            m_xls->SetCellDouble(m_r, 2, cosines.GetAt(cosines.GetFirstIndex() + k).GetValue());
        }
        Text(1, "Odd harmonics:");
        ++m_r;
        CRealBufParam& sines = trig.SineCoefficients();
        for (int k = 0; k < trig.SineCount().GetValue(); ++k, ++m_r) {
            // The first stored sine is harmonic 1, so the label is k + 1 while the buffer is still
            // read at offset k. Three sines are labelled 1, 2 and 3.
            m_xls->SetCellLong(m_r, 1, k + 1);
            m_xls->SetCellDouble(m_r, 2, sines.GetAt(sines.GetFirstIndex() + k).GetValue());
        }
    }

    // Building a std::string from a null pointer is undefined, so a profile without a file name
    // becomes an empty cell here.
    static std::string FileText(const char* name) { return name != nullptr ? name : ""; }

private:
    CInParams& m_in;
    // Used by Height, which has to name the border to the model; the other rows get their data
    // from the caller.
    int m_slot;
    CExcelFile* m_xls;
    int m_r;
    double m_periodNm;
};

// The profiles a section-dependent border uses, per kind: the common one and the section
// profiles, each with the last plane section found using it.
struct SUsedProfiles {
    struct SUse {
        bool used = false;
        int i = 0;
        int j = 0;
    };
    SUse common;
    // One unmarked entry per possible section profile, so a profile index can be used directly as
    // the position.
    std::vector<SUse> sections = std::vector<SUse>(CBorderParams::kSectionProfileCount);

    void Mark(int n, int i, int j) {
        // A negative index means the common profile. An index beyond the table is dropped, so such
        // a section still has its text in the grid but brings no listing.
        SUse* use = n < 0                                   ? &common
                    : n < static_cast<int>(sections.size()) ? &sections[n]
                                                            : nullptr;
        // A later section overwrites an earlier one. One section per profile is enough, because
        // the pair (i, j) serves only to ask for the profile's height.
        if (use != nullptr) {
            *use = {true, i, j};
        }
    }
};

// The grid has to come first, because drawing it fills the table from which the listings are
// chosen. Cells are written both through rows and directly through xls, and r refers to the one
// counter behind both.
void SectionDependent(CBorderRows& rows, CInParams& in, CBorderParams& b, CExcelFile* xls) {
    int& r = rows.Row();
    const int M = in.MeridionalSections().GetValue();
    const int S = in.SagittalSections().GetValue();
    if (b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileName) > 1) {
        rows.Label("Scaling coefficient for polygonal profiles", b.ScaleCoeffPoly().GetValue());
    }
    if (b.CountSectionProfiles(SECTION_TRIGONOMETRIC, kDefaultProfileName) > 0) {
        rows.Label("Scaling coefficient for trigonometric profiles", b.ScaleCoeffTrig().GetValue());
    }

    // The grid: sections are shown by their indices centred on the middle section.
    ++r;
    rows.Text(1, "Profiles on grating");
    ++r;
    rows.Text(1, "Mer \\ Sag");
    for (int j = 0; j < S; ++j) {
        // Column 1 holds the row indices, so section j goes to column j + 2. Centring uses integer
        // division: S = 5 gives -2 to 2, and S = 4 gives -2 to 1.
        xls->SetCellLong(r, j + 2, j - S / 2);
    }
    ++r;
    // Indexed by the section kind itself, so the three SECTION_ constants used here must stay
    // within 0 to 2.
    std::array<SUsedProfiles, 3> used;
    for (int i = 0; i < M; ++i, ++r) {
        xls->SetCellLong(r, 1, i - M / 2);
        for (int j = 0; j < S; ++j) {
            const int kind = b.GetSectionKind(i, j, M, S);
            const int n = b.GetSectionIndex(i, j, M, S);
            std::string text;
            switch (kind) {
            case SECTION_POLYGONAL:
                // Polygonal numbers are shown as stored, because index 0 has a meaning of its own,
                // the absolute plane profile. The other two kinds are shown from 1, so their index
                // 0 reads T-1 or S-1. The listing headings below must number the same way, or a
                // reader could not match them with the grid.
                text = n < 0 ? "P-C" : "P-" + std::to_string(n);
                break;
            case SECTION_TRIGONOMETRIC:
                text = n < 0 ? "T-C" : "T-" + std::to_string(n + 1);
                break;
            case SECTION_CUBIC_SPLINE:
                text = n < 0 ? "S-C" : "S-" + std::to_string(n + 1);
                break;
            default:
                break;
            }
            // Keeps an unexpected kind from indexing past the array; its cell is then written with
            // an empty text.
            if (kind >= SECTION_POLYGONAL && kind <= SECTION_CUBIC_SPLINE) {
                used[kind].Mark(n, i, j);
            }
            xls->SetCellString(r, j + 2, text);
        }
    }

    // The listings, each directly below the previous one.
    ++r;
    const SUsedProfiles& poly = used[SECTION_POLYGONAL];
    if (poly.common.used) {
        rows.Text(1, b.PolyProfile().AbsolutePlane().GetValue() != 0
                         ? "A-P (absolute plane border)"
                         : "P-C (common polygonal profile)");
        ++r;
        rows.PolyHead(b.PolyProfile(), b.ScaleCoeffPoly());
        rows.PolyPoints(b.PolyProfile());
        rows.Label("Absolute plane border",
                   b.PolyProfile().AbsolutePlane().GetValue() == 1 ? "Yes" : "No");
        // Height needs a plane section, and the one stored by Mark is known to use this profile.
        rows.Height(poly.common.i, poly.common.j);
    }
    for (int n = 0; n < static_cast<int>(poly.sections.size()); ++n) {
        if (!poly.sections[n].used) {
            continue;
        }
        // n was accepted by Mark, so it lies below kSectionProfileCount.
        CPolyProfile& profile = *b.GetSectionPolyProfile(n);
        rows.Text(1, n == 0 ? "P-0 (absolute plane profile)"
                            : "P-" + std::to_string(n) + " (custom polygonal profile " +
                                  std::to_string(n) + ")");
        ++r;
        rows.PolyHead(profile, b.ScaleCoeffPoly());
        rows.PolyPoints(profile);
        rows.Height(poly.sections[n].i, poly.sections[n].j);
    }
    // Listings come in the order polygonal, spline, trigonometric, and within a kind the common
    // profile precedes the custom ones.
    const SUsedProfiles& spline = used[SECTION_CUBIC_SPLINE];
    if (spline.common.used) {
        rows.Text(1, "S-C (common cubic spline profile)");
        ++r;
        rows.Label("File", CBorderRows::FileText(b.SplineProfile().FileName().GetString()));
        rows.SplinePoints(b.SplineProfile());
        rows.Height(spline.common.i, spline.common.j);
    }
    for (int n = 0; n < static_cast<int>(spline.sections.size()); ++n) {
        if (!spline.sections[n].used) {
            continue;
        }
        CCubicSplineProfile& profile = *b.GetSectionSplineProfile(n);
        // Shifted by one as in the grid: index 0 is listed as S-1.
        const std::string number = std::to_string(n + 1);
        rows.Text(1, "S-" + number + " (custom cubic spline profile " + number + ")");
        ++r;
        rows.Label("File", CBorderRows::FileText(profile.FileName().GetString()));
        rows.SplinePoints(profile);
        rows.Height(spline.sections[n].i, spline.sections[n].j);
    }
    const SUsedProfiles& trig = used[SECTION_TRIGONOMETRIC];
    // Shared by the common and the custom profiles so that both listings have the same rows. If
    // the conversion flag is neither 0 nor 1, Choice leaves its row open and the "Even harmonics:"
    // heading overwrites the label.
    auto trigListing = [&](CTrigProfile& profile, const SUsedProfiles::SUse& use) {
        rows.Label("File", CBorderRows::FileText(profile.FileName().GetString()));
        rows.Choice("Converted from polygonal", profile.ConvertedFromPoly().GetValue(),
                    {"No", "Yes"});
        rows.Harmonics(profile);
        rows.Height(use.i, use.j);
    };
    if (trig.common.used) {
        rows.Text(1, "T-C (common trigonometric profile)");
        ++r;
        trigListing(b.TrigProfile(), trig.common);
    }
    for (int n = 0; n < static_cast<int>(trig.sections.size()); ++n) {
        if (!trig.sections[n].used) {
            continue;
        }
        const std::string number = std::to_string(n + 1);
        rows.Text(1, "T-" + number + " (custom trigonometric profile " + number + ")");
        ++r;
        trigListing(*b.GetSectionTrigProfile(n), trig.sections[n]);
    }
    // Leaves an empty row after the listings, both in this writer's counter and in the sheet's own
    // last-row mark, from which later writers take their start.
    ++r;
    xls->IncMaxRow(1);
}

} // namespace

int ExportBorderXlsOnCopy(CInParams* in, int slot, CExcelFile* xls, int number) {
    // A reference into the pool, not a copy: what the solver stores below is what the size rows
    // and Height read afterwards.
    CBorderParams& b = *in->GetBorderPool().GetAt(slot);
    CBorderRows rows(*in, slot, xls);
    int& r = rows.Row();
    const double periodNm = in->Period().GetValueIn(LENGTH_UNIT_NM);

    // Block title, label and number share one row, hence Text without a row step and a single ++r
    // at the end.
    rows.Text(0, "BORDER");
    rows.Text(1, "Number");
    xls->SetCellLong(r, 2, number);
    ++r;
    const int function = b.ShapeType().GetValue();
    // The names are picked by position, so their order must follow the BORDER_ codes.
    rows.Choice("Function of profile", function,
                {"Trapezoidal", "Lammelar", "Triangular", "Sawtooth", "Sine trapezoidal",
                 "Sinusoidal", "Trigonometric", "Polygonal", "Cubic spline", "Section-dependent"});
    if (function == BORDER_SECTION_DEPENDENT) {
        rows.Label("Type of profile changing along aperture", "User defined");
    } else {
        rows.Choice("Type of profile changing along aperture", b.ProfileChanging().GetValue(),
                    {"Ideal holographic", "Classical ruled"});
    }

    // One bit per size that could not be solved. It stays 0 for shapes outside the trapezoid
    // family, which have no dependent size.
    unsigned undefined = 0;
    // The range test relies on the trapezoid-family codes being consecutive.
    if (function >= BORDER_TRAPEZOIDAL && function <= BORDER_SINE_TRAPEZOIDAL) {
        const SBorderDependent dependent = GetBorderDependent(b);
        const char* label =
            function == BORDER_SAWTOOTH ? "Dependent parameters" : "Dependent parameter";
        if (dependent.name != nullptr) {
            rows.Label(label, dependent.name);
            // Must run before the switch below: it stores the solved size into the border, and the
            // rows there read it back.
            undefined = SolveBorderDependent(b, dependent, periodNm);
        } else {
            // Nothing is solved here and the row is not advanced, so the first size row of the
            // shape writes its label over this one.
            rows.Text(1, label);
        }
    }
    // The bits are independent. If just the ridge bit is set, the Ridge row reads "Not defined"
    // while the remaining sizes show their values.
    const bool noDepth = (undefined & BORDER_Q_DEPTH) != 0;
    const bool noLeft = (undefined & BORDER_Q_LEFT) != 0;
    const bool noRight = (undefined & BORDER_Q_RIGHT) != 0;
    const bool noRidge = (undefined & BORDER_Q_RIDGE) != 0;
    const bool noLand = (undefined & BORDER_Q_LAND) != 0;

    // Each shape lists the sizes it has, in its own order: lamellar puts Land before Ridge and has
    // no angles, and sawtooth puts the angles before Depth.
    switch (function) {
    case BORDER_TRAPEZOIDAL:
        rows.Relative("Depth", b.Depth(), noDepth);
        rows.Value("Left angle", b.LeftAngle(), noLeft);
        rows.Value("Right angle", b.RightAngle(), noRight);
        rows.Relative("Ridge", b.RidgeWidth(), noRidge);
        rows.Relative("Land", b.BottomWidth(), noLand);
        break;
    case BORDER_LAMELLAR:
        rows.Relative("Depth", b.Depth(), noDepth);
        rows.Relative("Land", b.BottomWidth(), noLand);
        rows.Relative("Ridge", b.RidgeWidth(), noRidge);
        break;
    case BORDER_TRIANGULAR:
        rows.Relative("Depth", b.Depth(), noDepth);
        rows.Value("Left angle", b.LeftAngle(), noLeft);
        rows.Value("Right angle", b.RightAngle(), noRight);
        break;
    case BORDER_SAWTOOTH:
        rows.Value("Left angle", b.LeftAngle(), noLeft);
        rows.Value("Right angle", b.RightAngle(), noRight);
        rows.Relative("Depth", b.Depth(), noDepth);
        break;
    case BORDER_SINE_TRAPEZOIDAL:
        // The sine trapezoid has its own depth, ridge and bottom fields; the ones used by the
        // straight shapes are not read here. The sinusoidal shape shares this depth.
        rows.Relative("Depth", b.SintraDepth());
        // The sine frequencies are counts per flank: no unit cell.
        if ((undefined & BORDER_Q_LEFT_FREQUENCY) != 0)
            rows.Label("Left frequency", kNotDefined);
        else
            rows.Label("Left frequency", b.LeftSineFrequency().GetValue());
        if ((undefined & BORDER_Q_RIGHT_FREQUENCY) != 0)
            rows.Label("Right frequency", kNotDefined);
        else
            rows.Label("Right frequency", b.RightSineFrequency().GetValue());
        rows.Relative("Ridge", b.SintraRidgeWidth(), noRidge);
        rows.Relative("Land", b.SintraBottomWidth(), noLand);
        break;
    case BORDER_SINUSOIDAL:
        rows.Relative("Depth", b.SintraDepth());
        break;
    case BORDER_TRIGONOMETRIC: {
        CTrigProfile& trig = b.TrigProfile();
        rows.Label("File", CBorderRows::FileText(trig.FileName().GetString()));
        rows.Label("Scaling coefficient", b.ScaleCoeffTrig().GetValue());
        rows.Choice("Converted from polygonal", trig.ConvertedFromPoly().GetValue(), {"No", "Yes"});
        rows.LabelLong("Number of even harmonics:", trig.CosineCount().GetValue());
        rows.LabelLong("Number of odd harmonics:", trig.SineCount().GetValue());
        rows.Harmonics(trig);
        // The border has a single profile listed here, so its height is asked at section (0, 0)
        // instead of at a section found through the grid.
        rows.Height(0, 0);
        break;
    }
    case BORDER_POLYGONAL: {
        CPolyProfile& poly = b.PolyProfile();
        rows.PolyHead(poly, b.ScaleCoeffPoly());
        rows.PolyPoints(poly);
        rows.Label("Absolute plane border", poly.AbsolutePlane().GetValue() == 1 ? "Yes" : "No");
        rows.Height(0, 0);
        break;
    }
    case BORDER_CUBIC_SPLINE:
        rows.Label("File", CBorderRows::FileText(b.SplineProfile().FileName().GetString()));
        rows.SplinePoints(b.SplineProfile());
        rows.Height(0, 0);
        break;
    case BORDER_SECTION_DEPENDENT:
        SectionDependent(rows, *in, b, xls);
        break;
    // An unknown function code gets no value rows, just the header and the closing rule.
    default:
        break;
    }

    rows.Label("Type of profile size change (for scanning in period)",
               b.ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE
                   ? "Resize the whole profile"
                   : "Affect dependent parameter only");
    return 1;
}

int ExportBorderXls(const CInParams* in, int slot, CExcelFile* xls, int number) {
    // The dependent size is solved and stored into a private copy: the caller's input stays
    // as it is.
    std::unique_ptr<CInParams> copy = CopyInParams(*in);
    // The copy belongs to this call and is freed on return, also when an exception passes through.
    return ExportBorderXlsOnCopy(copy.get(), slot, xls, number);
}
