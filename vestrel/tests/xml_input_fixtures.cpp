/*
 * Fills a grating input and a scan plan with distinctive values, and compares such an original
 * with the copy that came back from a file. The builders take the test case's choices and fill
 * layers, borders and ranges from the index of each, so that mixed-up entries do not compare
 * equal. In the comparisons the original is the first argument and the copy the second, and the
 * order matters: the original's modes decide which values are compared, and some values are
 * expected of the copy alone. Counts are set before the arrays that depend on them, and a fatal
 * check ends just the helper it stands in, not its caller. A temporary folder holds the files for
 * as long as its object lives.
 */
#include "vestrel/tests/xml_input_fixtures.h"

#include "model/base/numerics.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Values pass through decimal text with 20 (ranges: 12) decimals and unit conversions by powers
// of ten: agreement to 12 significant digits is what the file form promises.
void ExpectReal(double expected, double actual, const std::string& what) {
    // The bound is relative above 1 and absolute below it: an expected 500.25 may be off by about
    // 5e-10, an expected 0.07 by 1e-12. The max keeps an expected zero from demanding exact
    // equality.
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// The caller sets the count that governs the array first, since UpdateSize runs before the writes
// and the loop does not compare values.size() with the array's own count. Indices are taken from
// GetFirstIndex, because an array need not start at 0.
void SetArray(CRealBufParam& array, const std::vector<double>& values) {
    array.UpdateSize();
    for (size_t i = 0; i < values.size(); ++i)
        array.GetAt(array.GetFirstIndex() + static_cast<int>(i)).SetValue(values[i]);
}

// Returns the stored values as a vector that starts at 0 whatever the array's first index is, so
// two arrays can be compared by position. An array without elements gives an empty vector.
std::vector<double> GetArray(CRealBufParam& array) {
    array.UpdateSize();
    std::vector<double> v;
    for (int i = 0; i < array.GetCount(); ++i)
        v.push_back(array.GetAt(array.GetFirstIndex() + i).GetStoredValue());
    return v;
}

// The size check must be the fatal one: the loop runs to the size of the first array and would
// read past the end of a shorter second one. A failure leaves this helper, and the caller goes on
// with its next comparison.
void ExpectArray(CRealBufParam& a, CRealBufParam& b, const std::string& what) {
    const std::vector<double> va = GetArray(a), vb = GetArray(b);
    ASSERT_EQ(va.size(), vb.size()) << what;
    for (size_t i = 0; i < va.size(); ++i)
        ExpectReal(va[i], vb[i], what + "[" + std::to_string(i) + "]");
}

// A name that was never set may be a null pointer. It is turned into the empty text here, so null
// and empty count as equal, and no std::string is built from null.
std::string Text(const CStrData& s) {
    return s.GetString() ? s.GetString() : "";
}

// The count is the number of points, not of the pieces between them: five points give 5. It is
// taken from x alone, so y must have as many values. It is set before the arrays, which are sized
// when they are written.
void SetPolygon(CPolyProfile& p, const std::vector<double>& x, const std::vector<double>& y,
                const char* fileName) {
    p.SegmentCount() = static_cast<int>(x.size());
    SetArray(p.X(), x);
    SetArray(p.Y(), y);
    p.FileName().SetString(fileName);
}

// Sines and cosines have separate counts, which need not agree: the series in slot 1089 has two
// sines and three cosines. Both counts are set before either array is written.
void SetSeries(CTrigProfile& t, const std::vector<double>& sines,
               const std::vector<double>& cosines, const char* fileName) {
    t.SineCount() = static_cast<int>(sines.size());
    t.CosineCount() = static_cast<int>(cosines.size());
    SetArray(t.SineCoefficients(), sines);
    SetArray(t.CosineCoefficients(), cosines);
    t.FileName().SetString(fileName);
}

// A spline profile as the border-profile pages make it: periodic cubic splines of x(t) and
// y(t) over the cumulative chord length.
void SetSpline(CCubicSplineProfile& s, const std::vector<double>& x, const std::vector<double>& y,
               const char* fileName) {
    const int n = static_cast<int>(x.size());
    s.NodeCount() = n;
    // The parameter starts at 0 and grows by the distance between neighbouring nodes. For the
    // nodes (0, 0), (0.3, 0.2), (0.7, 0.1), (1, 0) it becomes 0, 0.3606, 0.7729, 1.0891.
    std::vector<double> t(n, 0.0);
    for (int i = 1; i < n; ++i)
        t[i] = t[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    // The first four vectors receive the coefficients of x(t), the last four those of y(t). Their
    // order must match the table of arrays below, since the two are paired by index alone. All are
    // made n long beforehand because the spline routine is handed bare pointers.
    std::vector<double> c[8];
    for (auto& v : c)
        v.assign(n, 0.0);
    PeriodicCubicSplineCoefficients(n, t.data(), x.data(), c[0].data(), c[1].data(), c[2].data(),
                                    c[3].data());
    PeriodicCubicSplineCoefficients(n, t.data(), y.data(), c[4].data(), c[5].data(), c[6].data(),
                                    c[7].data());
    SetArray(s.NodeX(), x);
    SetArray(s.NodeY(), y);
    CRealBufParam* arrays[8] = {&s.XA(), &s.XB(), &s.XC(), &s.XD(),
                                &s.YA(), &s.YB(), &s.YC(), &s.YD()};
    for (int k = 0; k < 8; ++k)
        SetArray(*arrays[k], c[k]);
    s.FileName().SetString(fileName);
}

// The branches rely on the order of the type constants: everything up to BORDER_SAWTOOTH takes the
// trapezoid fields, the rest up to BORDER_SINUSOIDAL the sine fields. A new type placed between
// them would land in one of these families. M and S matter only to the last branch, which assigns
// profiles to sections.
void FillBorder(CBorderParams& b, const STestBorder& t, int M, int S) {
    b.ShapeType() = t.type;
    // The flag follows the parity of the type, so a set of borders of different types carries both
    // of its values.
    b.ResizingForScanning() = t.type % 2;
    if (t.type <= BORDER_SAWTOOTH) {
        // The choice is stored as the test gives it, even where the type cannot use it.
        // ExpectBorderEqual passes it through WrittenTraDependent before comparing.
        b.TraDependent() = t.dependent;
        b.ProfileChanging() = 1;
        b.LeftAngle() = 35.25;
        b.RightAngle() = 55.5;
        b.RidgeWidth() = 210.125;
        b.BottomWidth() = 140.5;
        b.Depth() = 120.75;
    } else if (t.type <= BORDER_SINUSOIDAL) {
        // The trapezoids know choices up to 4, the sine trapezoid just 0 to 3. The remainder lets
        // one list of choices serve both families: 4 becomes 0 here.
        b.SintraDependent() = t.dependent % 4;
        b.LeftSineFrequency() = 2.5;
        b.RightSineFrequency() = 3.5;
        b.SintraRidgeWidth() = 230;
        b.SintraBottomWidth() = 120.25;
        b.SintraDepth() = 90.5;
    } else if (t.type == BORDER_TRIGONOMETRIC) {
        b.ScaleCoeffTrig() = 0.8;
        // The name contains bytes outside ASCII and is expected to come back byte for byte.
        SetSeries(b.TrigProfile(), {0.07, 0.01, -0.02}, {0.0001, -0.0001},
                  "\xD0\xA4\xD1\x83\xD1\x80\xD1\x8C\xD0\xB5.ggt");
    } else if (t.type == BORDER_POLYGONAL) {
        b.ScaleCoeffPoly() = 1.5;
        SetPolygon(b.PolyProfile(), {0, 0.25, 0.5, 0.75, 1}, {0, 0.1, 0.3, 0.05, 0},
                   "/data/profiles/groove.ggp");
    } else if (t.type == BORDER_CUBIC_SPLINE) {
        SetSpline(b.SplineProfile(), {0, 0.3, 0.7, 1}, {0, 0.2, 0.1, 0}, "spline.ggs");
    } else {
        // Section-dependent on at least 3 × 2 sections: the own (common) profiles of all three
        // kinds, section profiles of all three and a trigonometric one in slot 1089. (A cell
        // without profile, kind 3, is none a border holds: the file has no word for it.)
        b.ScaleCoeffPoly() = 1.25;
        b.ScaleCoeffTrig() = 0.75;
        SetPolygon(b.PolyProfile(), {0, 0.5, 1}, {0, 0.2, 0}, "own.ggp");
        SetSeries(b.TrigProfile(), {0.05}, {0.001}, "own.ggt");
        SetSpline(b.SplineProfile(), {0, 0.25, 0.75, 1}, {0, 0.1, 0.2, 0}, "own.ggs");
        SetPolygon(*b.GetSectionPolyProfile(5), {0, 0.4, 0.6, 1}, {0, 0.3, 0.3, 0}, "section5.ggp");
        SetSeries(*b.GetSectionTrigProfile(1089), {0.02, 0.03}, {0.0, 0.004, 0.005},
                  "slot1089.ggt");
        SetSpline(*b.GetSectionSplineProfile(0), {0, 0.2, 0.8, 1}, {0, 0.15, 0.15, 0},
                  "section0.ggs");
        // Each of the three kinds gets two cells, one with the border's own profile (-1) and one
        // with a numbered slot filled above. The row index reaches 2 and the column index 1, hence
        // the need for 3 × 2 sections. Cells of a larger grid are not assigned here, and the
        // comparison passes over those whose kind is SECTION_NONE.
        b.SetSection(0, 0, M, S, SECTION_POLYGONAL, -1);
        b.SetSection(0, 1, M, S, SECTION_POLYGONAL, 5);
        b.SetSection(1, 0, M, S, SECTION_TRIGONOMETRIC, -1);
        b.SetSection(1, 1, M, S, SECTION_TRIGONOMETRIC, 1089);
        b.SetSection(2, 0, M, S, SECTION_CUBIC_SPLINE, 0);
        b.SetSection(2, 1, M, S, SECTION_CUBIC_SPLINE, -1);
    }
}

// Nearly every value depends on the layer's position, so layers read in the wrong order compare
// unequal: layer 2 has a refractive index of 1.52 + 0.002i and a permittivity of 1.25 + 0.02i. The
// two are deliberately independent numbers, because both are compared whichever of them the flags
// select.
void FillLayer(CLayerParams& l, int k, const SInputCase& c) {
    l.Shift() = 100.5 + k;
    l.RefractiveIndexRe() = 1.5 + 0.01 * k;
    l.RefractiveIndexIm() = 0.001 * k;
    l.PermittivityRe() = 2.25 - 0.5 * k;
    l.PermittivityIm() = 0.01 * k;
    l.PermeabilityRe() = 1;
    l.PermeabilityIm() = 0.0001 * k;
    l.ProfileOffset() = 10.25 * k;
    l.OpticalConstantSign() = k % 2;
    switch (k % 3) {
    case 1: // permittivity given
        l.UseCustomPermittivity() = 1;
        l.UseCustomRI() = 1;
        break;
    case 2: // refractive index given
        l.UseCustomPermittivity() = 0;
        l.UseCustomRI() = 1;
        break;
    default: // refractive-index library
        l.UseCustomPermittivity() = 0;
        // Layer 0 comes here too but keeps a given refractive index, although it gets a file name.
        // The library is used from layer 3 on, and its interpolation type runs through the three
        // values: 1 for layer 3, 2 for layer 6, 0 for layer 9.
        l.UseCustomRI() = k == 0 ? 1 : 0;
        l.FileName().SetString(c.libraryName.empty() ? "glass.ri" : c.libraryName.c_str());
        l.InterpolationType() = k % 3 == 0 ? (k / 3) % 3 : 1;
        break;
    }
    // Without this a short stack would have no library layer, as the first one from the switch is
    // layer 3. It has to follow the switch, which has just given layer 1 its permittivity flags.
    if (k == 1 && !c.libraryName.empty()) {
        l.UseCustomPermittivity() = 0;
        l.UseCustomRI() = 0;
        l.FileName().SetString(c.libraryName.c_str());
        l.InterpolationType() = 2;
    }
}

// The dependent choice the writer gives a trapezoid type (what the profile builder takes for a
// choice the type cannot use).
int WrittenTraDependent(int type, int d) {
    // A lamellar border keeps 2 and turns anything else into 3. For a choice of 2 or 3 a triangle
    // is written with 4 and a sawtooth with 0, while their other choices stay. The result also
    // decides which dimensions ExpectBorderEqual compares, so it must follow the writer.
    if (type == BORDER_LAMELLAR)
        return d == 2 ? 2 : 3;
    if (type == BORDER_TRIANGULAR)
        return d == 2 || d == 3 ? 4 : d;
    if (type == BORDER_SAWTOOTH)
        return d == 2 || d == 3 ? 0 : d;
    return d;
}

// AbsolutePlane is compared although SetPolygon leaves it alone: the value a profile starts with
// has to survive the file as well.
void ExpectPolygonEqual(CPolyProfile& a, CPolyProfile& b, const std::string& what) {
    EXPECT_EQ(a.SegmentCount().GetValue(), b.SegmentCount().GetValue()) << what;
    ExpectArray(a.X(), b.X(), what + " x");
    ExpectArray(a.Y(), b.Y(), what + " y");
    EXPECT_EQ(a.AbsolutePlane().GetValue(), b.AbsolutePlane().GetValue()) << what;
    EXPECT_EQ(Text(a.FileName()), Text(b.FileName())) << what;
}

void ExpectSeriesEqual(CTrigProfile& a, CTrigProfile& b, const std::string& what) {
    EXPECT_EQ(a.SineCount().GetValue(), b.SineCount().GetValue()) << what;
    EXPECT_EQ(a.CosineCount().GetValue(), b.CosineCount().GetValue()) << what;
    ExpectArray(a.SineCoefficients(), b.SineCoefficients(), what + " sines");
    ExpectArray(a.CosineCoefficients(), b.CosineCoefficients(), what + " cosines");
    EXPECT_EQ(Text(a.FileName()), Text(b.FileName())) << what;
}

// The eight coefficient arrays are compared along with the nodes, so a reader has to deliver the
// same curve and not just the same points. Both tables list the arrays in the same order, and the
// index in the message tells which one differs.
void ExpectSplineEqual(CCubicSplineProfile& a, CCubicSplineProfile& b, const std::string& what) {
    EXPECT_EQ(a.NodeCount().GetValue(), b.NodeCount().GetValue()) << what;
    ExpectArray(a.NodeX(), b.NodeX(), what + " x");
    ExpectArray(a.NodeY(), b.NodeY(), what + " y");
    CRealBufParam* ca[8] = {&a.XA(), &a.XB(), &a.XC(), &a.XD(), &a.YA(), &a.YB(), &a.YC(), &a.YD()};
    CRealBufParam* cb[8] = {&b.XA(), &b.XB(), &b.XC(), &b.XD(), &b.YA(), &b.YB(), &b.YC(), &b.YD()};
    for (int k = 0; k < 8; ++k)
        ExpectArray(*ca[k], *cb[k], what + " coefficients " + std::to_string(k));
    EXPECT_EQ(Text(a.FileName()), Text(b.FileName())) << what;
}

void ExpectBorderEqual(CBorderParams& a, CBorderParams& b, int M, int S, const std::string& w) {
    const int type = a.ShapeType().GetValue();
    // The type check is fatal because the original's type selects the fields read from both
    // borders. With different types the rest would compare fields the copy has no use for.
    ASSERT_EQ(type, b.ShapeType().GetValue()) << w;
    EXPECT_EQ(a.ResizingForScanning().GetValue(), b.ResizingForScanning().GetValue()) << w;
    auto real = [&](const CRealData& x, const CRealData& y, const char* name) {
        ExpectReal(x.GetStoredValue(), y.GetStoredValue(), w + " " + name);
    };
    if (type <= BORDER_SAWTOOTH) {
        // The copy holds the choice as written, so the original's is translated first. A lamellar
        // border built with 0 is expected back with 3.
        const int d = WrittenTraDependent(type, a.TraDependent().GetValue());
        EXPECT_EQ(d, b.TraDependent().GetValue()) << w;
        EXPECT_EQ(a.ProfileChanging().GetValue(), b.ProfileChanging().GetValue()) << w;
        const bool sawtooth = type == BORDER_SAWTOOTH;
        const bool lamellar = type == BORDER_LAMELLAR;
        const bool triangle = type == BORDER_TRIANGULAR || sawtooth;
        // The dependent dimension follows from the others and is not compared: 0 is the left
        // angle, 1 the right angle, 2 the ridge, 3 the land, 4 the depth. A trapezoid with 1 thus
        // compares ridge, land, depth and left angle, and a triangle with 4 both angles. For a
        // sawtooth the choice works the other way round and names the one dimension that is
        // compared: 4 the depth, 0 the left angle, 1 the right angle. A lamellar border has its
        // depth compared whatever the choice, and its angles not at all.
        if (!triangle && d != 2)
            real(a.RidgeWidth(), b.RidgeWidth(), "ridge");
        if (!triangle && d != 3)
            real(a.BottomWidth(), b.BottomWidth(), "land");
        if ((sawtooth && d == 4) || (!sawtooth && d != 4) || lamellar)
            real(a.Depth(), b.Depth(), "depth");
        if (!lamellar && ((sawtooth && d == 0) || (!sawtooth && d != 0)))
            real(a.LeftAngle(), b.LeftAngle(), "left angle");
        if (!lamellar && ((sawtooth && d == 1) || (!sawtooth && d != 1)))
            real(a.RightAngle(), b.RightAngle(), "right angle");
    } else if (type <= BORDER_SINUSOIDAL) {
        real(a.SintraDepth(), b.SintraDepth(), "depth");
        // A plain sinusoidal border is described by its depth alone. The sine trapezoid adds four
        // more dimensions, of which the dependent one is left out: with 2, for example, the ridge
        // is skipped and the land and both frequencies are compared.
        if (type == BORDER_SINE_TRAPEZOIDAL) {
            const int d = a.SintraDependent().GetValue();
            EXPECT_EQ(d, b.SintraDependent().GetValue()) << w;
            if (d != 2)
                real(a.SintraRidgeWidth(), b.SintraRidgeWidth(), "ridge");
            if (d != 3)
                real(a.SintraBottomWidth(), b.SintraBottomWidth(), "land");
            if (d != 0)
                real(a.LeftSineFrequency(), b.LeftSineFrequency(), "left frequency");
            if (d != 1)
                real(a.RightSineFrequency(), b.RightSineFrequency(), "right frequency");
        }
    } else if (type == BORDER_TRIGONOMETRIC) {
        real(a.ScaleCoeffTrig(), b.ScaleCoeffTrig(), "trig scale");
        ExpectSeriesEqual(a.TrigProfile(), b.TrigProfile(), w + " series");
    } else if (type == BORDER_POLYGONAL) {
        real(a.ScaleCoeffPoly(), b.ScaleCoeffPoly(), "poly scale");
        ExpectPolygonEqual(a.PolyProfile(), b.PolyProfile(), w + " polygon");
    } else if (type == BORDER_CUBIC_SPLINE) {
        ExpectSplineEqual(a.SplineProfile(), b.SplineProfile(), w + " spline");
    } else {
        // Both scales are compared because the cells of one border may mix polygons and series.
        // The own profiles have no comparison of their own here; they are reached through the
        // cells whose index is -1.
        real(a.ScaleCoeffPoly(), b.ScaleCoeffPoly(), "poly scale");
        real(a.ScaleCoeffTrig(), b.ScaleCoeffTrig(), "trig scale");
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < S; ++j) {
                const std::string cell = w + " cell " + std::to_string(i) + "," + std::to_string(j);
                const int kind = a.GetSectionKind(i, j, M, S);
                // The original's kind picks the Resolve call for both borders below, so a
                // different kind in the copy must end the comparison first. Cells without a
                // profile are passed over, as there is nothing to resolve.
                ASSERT_EQ(kind, b.GetSectionKind(i, j, M, S)) << cell;
                if (kind == SECTION_NONE)
                    continue;
                const int ia = a.GetSectionIndex(i, j, M, S);
                const int ib = b.GetSectionIndex(i, j, M, S);
                // Slot 1089 comes back under a free number below it; -1 stays the own profile.
                if (ia == 1089) {
                    EXPECT_TRUE(ib >= 0 && ib < 1089) << cell;
                } else {
                    EXPECT_EQ(ia, ib) << cell;
                }
                // Profiles are fetched by cell and not by slot number, so a slot that was
                // renumbered still has to lead to the same contents.
                if (kind == SECTION_POLYGONAL)
                    ExpectPolygonEqual(*a.ResolveSectionPolyProfile(i, j, M, S, false),
                                       *b.ResolveSectionPolyProfile(i, j, M, S, false), cell);
                else if (kind == SECTION_TRIGONOMETRIC)
                    ExpectSeriesEqual(*a.ResolveSectionTrigProfile(i, j, M, S),
                                      *b.ResolveSectionTrigProfile(i, j, M, S), cell);
                else
                    ExpectSplineEqual(*a.ResolveSectionSplineProfile(i, j, M, S),
                                      *b.ResolveSectionSplineProfile(i, j, M, S), cell);
            }
    }
}

} // namespace

// Init comes first, so that the assignments below have the last word. Fields that the file does
// not carry are given values too, different from what the reader is expected to put there;
// ExpectCarriedEqual would otherwise not notice if they leaked through.
void BuildInput(CInParams& in, const SInputCase& c) {
    in.Init();
    in.WaveFrontShape() = c.waveFront;
    in.WaveFrontRadius() = 250.5;
    in.Wavelength().SetValueIn(632.8, LENGTH_UNIT_NM);
    in.PolarAngle() = 30.5;
    in.AzimuthAngle() = c.azimuthDegrees;
    in.PolarizationAngle() = 33.25;
    in.PhaseDifference() = -12.5;
    in.PolarizationType() = c.polarization;
    in.GratingShapeType() = c.shape;
    in.ConcaveShape() = c.concave;
    in.GroovedWidth() = 20;
    in.GrooveHeight() = 15;
    in.MeridionalRadius() = 500.25;
    in.SagittalRadius() = 700.5;
    in.MeridionalSections() = c.meridionalSections;
    in.SagittalSections() = c.sagittalSections;
    in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    in.Frequency() = 1000;
    in.PeriodA() = 0.001;
    in.PeriodB() = -0.002;
    in.MountingType() = c.mounting;
    in.DiffractionType() = c.diffraction;
    in.ReflectedMinusOrder() = -5;
    in.ReflectedPlusOrder() = 5;
    in.TransmittedMinusOrder() = -4;
    in.TransmittedPlusOrder() = 4;
    in.DeviationAngle() = 20.5;
    in.OrderNumber() = -1;
    in.LeftFacetAngle() = 40.25;
    in.FixFocusConst() = 1.5;
    in.CalculationMode() = c.calculationMode;
    // The mode in use gets the case's conductivity and the other one its opposite, so mixing up
    // the two shows. With calculation mode 0 and conductivity 1 the normal mode is 1 and the
    // resonance mode 0. The conductivity has to be 0 or 1 for this.
    in.NormalCalculationMode() = c.calculationMode == 0 ? c.conductivity : 1 - c.conductivity;
    in.ResonanceCalculationMode() = c.calculationMode == 1 ? c.conductivity : 1 - c.conductivity;
    in.AcceleratingConvergence() = 1;
    in.IntegrationStepType() = 1;
    in.AlgorithmType() = 1;
    in.CollocationPoints() = 321;
    in.GreenTerms() = 17;
    in.EnableCache() = 1;
    in.ParallelProcessing() = 0;
    in.NearZoneOut() = 1;
    in.PeriodFrequencyChoice() = 1;
    in.BeamShapeType() = 1;
    in.BeamWidth() = 12.5;
    in.BeamHeight() = 8;
    in.BeamTurn() = 3;
    in.AngularDivergence() = 2.5;
    in.WaveFrontMeridionalSections() = 3;
    in.WaveFrontSagittalSections() = 2;

    CLayerList& list = in.GetLayerList();
    FillLayer(*list.GetLayer(0), 0, c);
    // Layer k belongs to borders[k - 1], so n test borders give layers 0 to n. They are inserted
    // in rising order, since a shared border is looked up through the layer just before.
    for (size_t k = 1; k <= c.borders.size(); ++k) {
        const STestBorder& t = c.borders[k - 1];
        const int position = static_cast<int>(k);
        // The k > 1 condition keeps the first test border from sharing: the layer before it is
        // layer 0, for which no border is filled here.
        CLayerParams* layer = t.shareWithPrevious && k > 1
                                  ? list.InsertLayerWithBorder(
                                        position, list.GetLayer(position - 1)->GetBorderIndex())
                                  : list.InsertLayer(position);
        FillLayer(*layer, position, c);
        // A shared border was filled along with the earlier layer. Filling it again would
        // overwrite that one with this entry's values, as both layers refer to the same border.
        if (!(t.shareWithPrevious && k > 1))
            FillBorder(*layer->GetBorder(), t, c.meridionalSections, c.sagittalSections);
    }
}

void ExpectCarriedEqual(CInParams& a, CInParams& b) {
    auto real = [](const CRealData& x, const CRealData& y, const char* name) {
        ExpectReal(x.GetStoredValue(), y.GetStoredValue(), name);
    };
    auto same = [](int x, int y, const char* name) { EXPECT_EQ(x, y) << name; };
    same(a.WaveFrontShape(), b.WaveFrontShape(), "wave front");
    // The radius is compared for any wave front but 0, the divergence for 3 alone. BuildInput sets
    // both in every case, so comparing them without these conditions would ask for values the
    // chosen wave front does not use.
    if (a.WaveFrontShape() != 0)
        real(a.WaveFrontRadius(), b.WaveFrontRadius(), "wave front radius");
    if (a.WaveFrontShape() == 3)
        real(a.AngularDivergence(), b.AngularDivergence(), "angular divergence");
    real(a.Wavelength(), b.Wavelength(), "wavelength");
    same(a.MountingType(), b.MountingType(), "mounting");
    if (a.MountingType() == 0)
        real(a.PolarAngle(), b.PolarAngle(), "polar angle");
    same(a.DiffractionType(), b.DiffractionType(), "diffraction");
    if (a.DiffractionType() != 0)
        real(a.AzimuthAngle(), b.AzimuthAngle(), "azimuth");
    else {
        // With diffraction type 0 the azimuth is expected to be exactly 0 after reading, whatever
        // angle the case put into the original.
        EXPECT_EQ(b.AzimuthAngle().GetStoredValue(), 0.0) << "classical azimuth";
    }
    same(a.PolarizationType(), b.PolarizationType(), "polarization");
    if (a.PolarizationType() == 3) {
        real(a.PolarizationAngle(), b.PolarizationAngle(), "polarization angle");
        real(a.PhaseDifference(), b.PhaseDifference(), "phase difference");
    } else {
        // Types 0, 1 and 2 stand for fixed angles of 0, 90 and 45 degrees, and the table is
        // indexed by the type. The original's 33.25 degrees and its phase difference of -12.5 are
        // therefore not expected back: the copy has the fixed angle and a phase of 0.
        static const double angles[] = {0, 90, 45};
        ExpectReal(angles[a.PolarizationType()], b.PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG),
                   "fixed polarization angle");
        EXPECT_EQ(b.PhaseDifference().GetValueIn(ANGLE_UNIT_DEG), 0.0);
    }
    same(a.GratingShapeType(), b.GratingShapeType(), "shape");
    if (a.GratingShapeType() == 1)
        same(a.ConcaveShape(), b.ConcaveShape(), "concave");
    real(a.MeridionalRadius(), b.MeridionalRadius(), "meridional radius");
    // Only a concave grating of kind 2 keeps a sagittal radius of its own. In the other cases the
    // copy must repeat the meridional one: 500.25 is expected, not the 700.5 that BuildInput set.
    if (a.GratingShapeType() == 1 && a.ConcaveShape() == 2)
        real(a.SagittalRadius(), b.SagittalRadius(), "sagittal radius");
    else
        real(a.MeridionalRadius(), b.SagittalRadius(), "sagittal radius = meridional");
    same(a.MeridionalSections(), b.MeridionalSections(), "meridional sections");
    same(a.SagittalSections(), b.SagittalSections(), "sagittal sections");
    real(a.Period(), b.Period(), "period");
    // The expected frequency is worked out from the period and not taken from the original's
    // field. A period of 1000 nm is 0.001 mm, which gives 1000 lines per millimetre.
    ExpectReal(1.0 / a.Period().GetValueIn(LENGTH_UNIT_MM), b.Frequency().GetStoredValue(),
               "frequency");
    same(a.BorderCount(), b.BorderCount(), "number of borders");
    real(a.PeriodA(), b.PeriodA(), "period A");
    real(a.PeriodB(), b.PeriodB(), "period B");
    // The order limits are not carried: BuildInput sets -5 to 5 and -4 to 4, and the copy must
    // have the full range from -10000 to 10000.
    EXPECT_EQ(b.ReflectedMinusOrder().GetValue(), -10000);
    EXPECT_EQ(b.ReflectedPlusOrder().GetValue(), 10000);
    EXPECT_EQ(b.TransmittedMinusOrder().GetValue(), -10000);
    EXPECT_EQ(b.TransmittedPlusOrder().GetValue(), 10000);
    const int mounting = a.MountingType();
    if (mounting == 1 || mounting == 2)
        real(a.DeviationAngle(), b.DeviationAngle(), "deviation angle");
    if (mounting != 0 && mounting != 3)
        same(a.OrderNumber(), b.OrderNumber(), "order number");
    if (mounting == 3 || mounting == 4)
        real(a.LeftFacetAngle(), b.LeftFacetAngle(), "left facet angle");
    if (mounting == 5)
        real(a.FixFocusConst(), b.FixFocusConst(), "fix focus const");
    same(a.CalculationMode(), b.CalculationMode(), "calculation mode");
    // Only the conductivity of the mode in use is compared. The other field holds the opposite
    // value in the original and is not expected back.
    if (a.CalculationMode() == 0)
        same(a.NormalCalculationMode(), b.NormalCalculationMode(), "normal mode");
    else
        same(a.ResonanceCalculationMode(), b.ResonanceCalculationMode(), "resonance mode");
    same(a.AcceleratingConvergence(), b.AcceleratingConvergence(), "accelerating");
    same(a.IntegrationStepType(), b.IntegrationStepType(), "integration step");
    same(a.AlgorithmType(), b.AlgorithmType(), "algorithm");
    same(a.CollocationPoints(), b.CollocationPoints(), "collocation points");
    same(a.GreenTerms(), b.GreenTerms(), "terms");
    same(a.EnableCache(), b.EnableCache(), "cache");
    same(a.ParallelProcessing(), b.ParallelProcessing(), "parallel");
    same(a.NearZoneOut(), b.NearZoneOut(), "near zone");
    same(a.PeriodFrequencyChoice(), b.PeriodFrequencyChoice(), "period frequency choice");
    same(a.BeamShapeType(), b.BeamShapeType(), "beam shape");
    real(a.BeamWidth(), b.BeamWidth(), "beam width");
    real(a.BeamHeight(), b.BeamHeight(), "beam height");
    real(a.BeamTurn(), b.BeamTurn(), "beam turn");
    same(a.WaveFrontMeridionalSections(), b.WaveFrontMeridionalSections(), "plane waves M");
    same(a.WaveFrontSagittalSections(), b.WaveFrontSagittalSections(), "plane waves S");

    // The stack: layers 0 ... n-1 and the borders between them.
    const int n = a.BorderCount();
    // Fatal, because the loop takes layers of the same number from both lists and must not run
    // beyond the shorter one.
    ASSERT_EQ(n, b.BorderCount().GetValue());
    const bool noBottom = a.CalculationMode() == 1 && a.ResonanceCalculationMode() == 0;
    const int M = a.MeridionalSections(), S = a.SagittalSections();
    for (int k = 0; k < n; ++k) {
        if (noBottom && k == n - 1)
            break; // a perfect conductor has no medium below it
        const std::string w = "layer " + std::to_string(k) + " ";
        CLayerParams& la = *a.GetLayerList().GetLayer(k);
        CLayerParams& lb = *b.GetLayerList().GetLayer(k);
        const int ucp = la.UseCustomPermittivity();
        // The joined name is a temporary that lives to the end of the full expression, long enough
        // for the call. Storing the result of c_str() in a variable first would leave it dangling.
        same(ucp, lb.UseCustomPermittivity(), (w + "permittivity flag").c_str());
        // The flags form a chain: a given permittivity makes the refractive-index flag irrelevant,
        // and a given refractive index does the same for the library name and its interpolation.
        // Each is compared only where the flag before it leaves it in use.
        if (ucp == 0) {
            same(la.UseCustomRI(), lb.UseCustomRI(), (w + "RI flag").c_str());
            if (la.UseCustomRI() == 0) {
                EXPECT_EQ(Text(la.FileName()), Text(lb.FileName())) << w;
                same(la.InterpolationType(), lb.InterpolationType(), (w + "interp").c_str());
            }
        }
        real(la.RefractiveIndexRe(), lb.RefractiveIndexRe(), (w + "n").c_str());
        real(la.RefractiveIndexIm(), lb.RefractiveIndexIm(), (w + "k").c_str());
        real(la.PermittivityRe(), lb.PermittivityRe(), (w + "eps re").c_str());
        real(la.PermittivityIm(), lb.PermittivityIm(), (w + "eps im").c_str());
        real(la.PermeabilityRe(), lb.PermeabilityRe(), (w + "mu re").c_str());
        real(la.PermeabilityIm(), lb.PermeabilityIm(), (w + "mu im").c_str());
        same(la.OpticalConstantSign(), lb.OpticalConstantSign(), (w + "sign").c_str());
        if (k > 0)
            real(la.ProfileOffset(), lb.ProfileOffset(), (w + "offset").c_str());
        else {
            EXPECT_EQ(lb.ProfileOffset().GetStoredValue(), 0.0);
        }
        // The shift is compared for inner layers alone, although BuildInput gives the outermost
        // ones a shift as well. With n = 4 these are layers 1 and 2.
        if (k > 0 && k < n - 1)
            real(la.Shift(), lb.Shift(), (w + "shift").c_str());
        if (k > 0) {
            // Layers that share a border share it after reading too.
            if (k > 1) {
                // Border numbers may change on the way through the file, so the numbers themselves
                // are not compared. What must agree is whether this layer has the same border as
                // the layer before it.
                EXPECT_EQ(la.GetBorderIndex() == a.GetLayerList().GetLayer(k - 1)->GetBorderIndex(),
                          lb.GetBorderIndex() == b.GetLayerList().GetLayer(k - 1)->GetBorderIndex())
                    << w << "border sharing";
            }
            ExpectBorderEqual(*la.GetBorder(), *lb.GetBorder(), M, S, w + "border");
        }
    }
}

void BuildPlan(CScanParams& plan, bool twoD) {
    // The period and the wavelength are in metres and match the 1000 nm and 632.8 nm that
    // BuildInput gives the input.
    plan.period = 1e-6;
    plan.wavelength = 632.8e-9;
    // 38 kinds in the order real 0..14, integer 0..6, border/layer 0..15; in two dimensions
    // each pair of neighbours forms one scanning.
    int index = 0;
    // Both lambdas read the running index by reference, so their result follows the loops, which
    // keep counting across the three families. In two dimensions indices 0 and 1 give scanning 1
    // and the last two, 36 and 37, scanning 19. In one dimension a kind keeps its own column and
    // the scanning is 0.
    auto column = [&](int own) { return twoD ? kScan2DBase + index / 2 + 1 : own; };
    auto scanning = [&]() { return twoD ? index / 2 + 1 : 0; };
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_MKM));
    for (int k = 0; k < kScanRealKinds; ++k, ++index) {
        double start = 1 + k, end = 2 + k, step = 0.5;
        if (k == 1) { // micrometres
            start = 0.5;
            end = 0.7;
            step = 0.1;
        } else if (k == 9) { // lines per millimetre
            start = 500;
            end = 700;
            step = 100;
        } else if ((k >= 2 && k <= 5) || k == 10 || k == 13 || k == 14) { // degrees
            start = 10 + k;
            end = 20 + k;
            step = 5;
        }
        // The flags for own points and own terms depend on k in such a way that all four
        // combinations occur: kind 0 has both, kind 1 neither, kind 2 just the points, kind 3 just
        // the terms. The bounds are in the kind's unit, and for the wavelength that is the
        // micrometre set above.
        ASSERT_TRUE(ScanReal_InsertRange(&plan, k, start, end, step, 150 + k, 20, k % 2 == 0,
                                         k % 3 == 0, column(k), 1))
            << k;
    }
    // A falling second range of the wavelength.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 0.9, 0.8, 0.05, 200, 30, true, true, column(1), 2));
    // The third range runs from -2 to 2, so negative values and zero pass through the file too.
    // With the flags below, each integer range has exactly one own number: the points for odd
    // kinds, the terms for even ones.
    const int intStart[kScanIntKinds] = {1, 1, -2, 100, 5, 1, 1};
    const int intEnd[kScanIntKinds] = {3, 3, 2, 300, 15, 3, 3};
    const int intStep[kScanIntKinds] = {1, 1, 1, 100, 5, 1, 1};
    for (int k = 0; k < kScanIntKinds; ++k, ++index)
        ASSERT_TRUE(ScanInt_InsertRange(&plan, k, intStart[k], intEnd[k], intStep[k], 120, 7 + k,
                                        k % 2 == 1, k % 2 == 0, column(kScanIntColumnBase + k)))
            << k;
    for (int k = 0; k < kScanLBKinds; ++k, ++index) {
        // The scanning and the column come from the same index and must stay together: the item is
        // created under s, and its range is inserted with the column that belongs to s.
        const int s = scanning();
        const int col = column(kScanLBColumnBase + k);
        double start = 100, end = 300, step = 50;
        if (k >= 1 && k <= 4) {
            start = 1.5;
            end = 2.5;
            step = 0.25;
        } else if (k == 6 || k == 7 || k >= 13) {
            start = 1;
            end = 3;
            step = 1;
        } else if (k == 11 || k == 12) {
            start = 30;
            end = 60;
            step = 15;
        }
        if (k < 8) { // a layer group from layer 1 to layer 3
            // AddItem returns the new item's number, and the calls after it rely on that number
            // being 1. The interval is set before the range, and the three layers make start, end
            // and step distinguishable from a single layer.
            ASSERT_EQ(ScanLB_AddItem(&plan, k, s, 1), 1);
            ASSERT_TRUE(ScanLB_SetItemStart(&plan, k, 1, s, 1));
            ASSERT_TRUE(ScanLB_SetItemEnd(&plan, k, 1, s, 3));
            ASSERT_TRUE(ScanLB_SetItemStep(&plan, k, 1, s, 1));
            ASSERT_TRUE(ScanLB_InsertRange(&plan, k, 1, start, end, step, 140, 9, true, k % 2 == 0,
                                           col, 0));
        } else { // border 2, after border 1 was removed from the plan
            // With item 1 removed, the remaining one has number 2 although it is the only one
            // left. A reader that numbered items by their position would give it 1, which
            // ExpectPlansEqual would report.
            ASSERT_EQ(ScanLB_AddItem(&plan, k, s, 1), 1);
            ASSERT_EQ(ScanLB_AddItem(&plan, k, s, 2), 2);
            ASSERT_TRUE(ScanLB_RemoveItem(&plan, k, 1, s));
            ASSERT_TRUE(ScanLB_InsertRange(&plan, k, 2, start, end, step, 160, 11, k % 2 == 1, true,
                                           col, 1));
        }
    }
    // The vertical shift of a second layer group, in micrometres.
    const int s0 = twoD ? (kScanRealKinds + kScanIntKinds) / 2 + 1 : 0;
    // The second group joins the first in the same scanning: in two dimensions (15 + 7) / 2 + 1 =
    // 12, the scanning that index 22 gave kind 0 in the loop. The expected number 2 depends on
    // that. The unit is set before the range because 0.2 to 0.4 are meant in micrometres.
    ASSERT_EQ(ScanLB_AddItem(&plan, 0, s0, 2), 2);
    ASSERT_TRUE(ScanLB_SetUnit(&plan, 0, 2, s0, SCAN_UNIT_MKM));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 0, 2, 0.2, 0.4, 0.1, 100, 5, false, false,
                                   twoD ? kScan2DBase + s0 : kScanLBColumnBase, 0));
}

// Ranges are matched by their order among the used ones and not by slot, so a plan with gaps
// equals one without: used slots 0 and 2 are compared with slots 0 and 1. Values are asked for in
// the kind's default unit, which lets plans that hold different units agree.
void ExpectPlansEqual(CScanParams& a, CScanParams& b) {
    for (int k = 0; k < kScanRealKinds; ++k) {
        const int unit = kScanRealKindInfo[k].defaultUnit;
        std::vector<int> sa, sb;
        for (int r = 0; r < kScanRanges; ++r) {
            if (a.realTables[k].ranges[r].used)
                sa.push_back(r);
            if (b.realTables[k].ranges[r].used)
                sb.push_back(r);
        }
        ASSERT_EQ(sa.size(), sb.size()) << "real kind " << k;
        for (size_t i = 0; i < sa.size(); ++i) {
            double s1, e1, d1, s2, e2, d2;
            int n1, l1, c1, m1, n2, l2, c2, m2;
            bool no1, lo1, no2, lo2;
            ASSERT_TRUE(ScanReal_GetRangeInUnit(&a, k, sa[i], unit, &s1, &e1, &d1, &n1, &l1, &no1,
                                                &lo1, &c1, &m1));
            ASSERT_TRUE(ScanReal_GetRangeInUnit(&b, k, sb[i], unit, &s2, &e2, &d2, &n2, &l2, &no2,
                                                &lo2, &c2, &m2));
            const std::string w = "real kind " + std::to_string(k);
            ExpectReal(s1, s2, w + " start");
            ExpectReal(e1, e2, w + " end");
            ExpectReal(d1, d2, w + " step");
            EXPECT_EQ(no1, no2) << w;
            EXPECT_EQ(lo1, lo2) << w;
            // A range without its own number shows the plan's default, and that does not travel
            // with the plan. The flags must agree in any case, the numbers just where the original
            // has its own. The same rule holds for the integer and the border/layer ranges below.
            if (no1) {
                EXPECT_EQ(n1, n2) << w;
            }
            if (lo1) {
                EXPECT_EQ(l1, l2) << w;
            }
            EXPECT_EQ(c1, c2) << w;
        }
    }
    for (int k = 0; k < kScanIntKinds; ++k) {
        // Integer ranges have no unit to convert, so the used ones are copied and their fields
        // compared directly, with no tolerance.
        std::vector<ScanIntRange> ra, rb;
        for (const ScanIntRange& r : a.intTables[k].ranges)
            if (r.used)
                ra.push_back(r);
        for (const ScanIntRange& r : b.intTables[k].ranges)
            if (r.used)
                rb.push_back(r);
        ASSERT_EQ(ra.size(), rb.size()) << "int kind " << k;
        for (size_t i = 0; i < ra.size(); ++i) {
            EXPECT_EQ(ra[i].start, rb[i].start) << k;
            EXPECT_EQ(ra[i].end, rb[i].end) << k;
            EXPECT_EQ(ra[i].step, rb[i].step) << k;
            EXPECT_EQ(ra[i].nOwn, rb[i].nOwn) << k;
            EXPECT_EQ(ra[i].lOwn, rb[i].lOwn) << k;
            if (ra[i].nOwn) {
                EXPECT_EQ(ra[i].N, rb[i].N) << k;
            }
            if (ra[i].lOwn) {
                EXPECT_EQ(ra[i].L, rb[i].L) << k;
            }
            EXPECT_EQ(ra[i].SquareScanIndex, rb[i].SquareScanIndex) << k;
        }
    }
    for (int k = 0; k < kScanLBKinds; ++k) {
        // Items without a range are left out, so an empty item in one plan makes no difference.
        // The pointers stay owned by the plans and are good here because neither plan's list is
        // changed during the comparison.
        std::vector<ScanLBItem*> ia, ib;
        for (auto& item : a.lbItems[k])
            if (item->table.count > 0)
                ia.push_back(item.get());
        for (auto& item : b.lbItems[k])
            if (item->table.count > 0)
                ib.push_back(item.get());
        ASSERT_EQ(ia.size(), ib.size()) << "border/layer kind " << k;
        const int unit = kScanLBKindInfo[k].defaultUnit;
        for (size_t i = 0; i < ia.size(); ++i) {
            const std::string w =
                "border/layer kind " + std::to_string(k) + " item " + std::to_string(i);
            EXPECT_EQ(ia[i]->scanning, ib[i]->scanning) << w;
            // A border is identified by its number, which must be the same. A layer group is
            // identified by its interval of layers, and its number may differ between the plans.
            if (k >= 8) {
                EXPECT_EQ(ia[i]->number, ib[i]->number) << w;
            } else {
                EXPECT_EQ(ia[i]->intervalStart, ib[i]->intervalStart) << w;
                EXPECT_EQ(ia[i]->intervalEnd, ib[i]->intervalEnd) << w;
                EXPECT_EQ(ia[i]->intervalStep, ib[i]->intervalStep) << w;
            }
            std::vector<int> sa, sb;
            for (int r = 0; r < kScanRanges; ++r) {
                if (ia[i]->table.ranges[r].used)
                    sa.push_back(r);
                if (ib[i]->table.ranges[r].used)
                    sb.push_back(r);
            }
            ASSERT_EQ(sa.size(), sb.size()) << w;
            for (size_t r = 0; r < sa.size(); ++r) {
                double s1, e1, d1, s2, e2, d2;
                int n1, l1, m1, n2, l2, m2;
                bool no1, lo1, no2, lo2;
                // Each plan is asked with its own item's number and scanning and its own slot,
                // since the group number and the slot need not agree between the two.
                ASSERT_TRUE(ScanLB_GetRangeInUnit(&a, k, ia[i]->number, sa[r], unit, &s1, &e1, &d1,
                                                  &n1, &l1, &no1, &lo1, ia[i]->scanning, &m1));
                ASSERT_TRUE(ScanLB_GetRangeInUnit(&b, k, ib[i]->number, sb[r], unit, &s2, &e2, &d2,
                                                  &n2, &l2, &no2, &lo2, ib[i]->scanning, &m2));
                ExpectReal(s1, s2, w + " start");
                ExpectReal(e1, e2, w + " end");
                ExpectReal(d1, d2, w + " step");
                EXPECT_EQ(no1, no2) << w;
                EXPECT_EQ(lo1, lo2) << w;
                if (no1) {
                    EXPECT_EQ(n1, n2) << w;
                }
                if (lo1) {
                    EXPECT_EQ(l1, l2) << w;
                }
                // The column is read from the table itself, as the call above does not return it
                // for border and layer ranges.
                EXPECT_EQ(ia[i]->table.ranges[sa[r]].SquareScanIndex,
                          ib[i]->table.ranges[sb[r]].SquareScanIndex)
                    << w;
            }
        }
    }
}

// mkdtemp writes the final name into the pattern, which is why this is a local array and not a
// pointer to a literal. If it fails, the path stays empty and the destructor removes nothing.
CTempFolder::CTempFolder() {
    char pattern[] = "/tmp/lvx-xml-input-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        m_path = pattern;
}

CTempFolder::~CTempFolder() {
    // The check for an empty path keeps the command from running without a folder of its own. The
    // quotes hold because the path comes from the fixed pattern, which has no quote in it. The
    // result is dropped, so a folder that cannot be removed does not fail a test.
    if (!m_path.empty()) {
        const std::string cmd = "rm -rf '" + m_path + "'";
        (void)std::system(cmd.c_str());
    }
}

// Binary mode writes the bytes as given, with no change of line ends. The stream closes when the
// function returns, so a program started afterwards finds the whole file.
void CTempFolder::Write(const char* name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
}

// A file that is missing or cannot be opened yields an empty string, the same as an empty file, so
// a test that needs to tell them apart has to check for the file itself.
std::string CTempFolder::Read(const char* name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
