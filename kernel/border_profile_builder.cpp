#include "kernel/border_profile_builder.h"

#include "common/constants.h"
#include "kernel/layer_media.h"
#include "kernel/profile_cubic_spline.h"
#include "kernel/profile_pwl.h"
#include "kernel/profile_sintra.h"
#include "kernel/profile_trig.h"
#include "kernel/trapezoid.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kMeasurePoints = 500;
constexpr int kFinePoints = 1000;

// Profiles that keep the arrays they were built from for as long as they live.
class OwnedPolygonProfile : public Profile_pwl {
public:
    std::vector<double> x, y;
};

class OwnedTrigProfile : public Profile_trig {
public:
    std::vector<double> c;
};

class OwnedSplineProfile : public Profile_cubicSpline {
public:
    std::vector<double> arrays[10];
};

// Element k of an array parameter (counted from its first index).
double Element(CRealBufParam& array, int k) {
    return array.GetAt(array.GetFirstIndex() + k).GetStoredValue();
}

// The builder's common fields. `table`: a polygon or spline, spaced by the measure mode only
// when it is a function of x.
void SetFields(const CInParams& in, Profile& p, bool measure, int measureMode, bool fine,
               bool table, bool functionOfX) {
    const int P = in.CollocationPoints().GetValue();
    const int A = in.AcceleratingConvergence().GetValue();
    const int S = in.IntegrationStepType().GetValue();
    p.pointCount = fine ? std::max(kFinePoints, P) : measure ? kMeasurePoints : P;
    p.startIndex = 0;
    p.shift = 0.0;
    p.halfStep = measure ? false : A != SWITCH_ON;
    if (measure)
        p.mode = table && !functionOfX ? 1 : measureMode;
    else
        p.mode = S != INTEGRATION_EQUAL_X ? 1 : 0;
}

// Sizes of a trapezoid-family border in period units and degrees.
struct STrapezoidSizes {
    double left, right, ridge, bottom, depth;
    int dependent;
};

STrapezoidSizes ReadTrapezoid(const CBorderParams& b, double period) {
    STrapezoidSizes s;
    s.left = b.LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    s.right = b.RightAngle().GetValueIn(ANGLE_UNIT_DEG);
    s.ridge = b.RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / period;
    s.bottom = b.BottomWidth().GetValueIn(LENGTH_UNIT_NM) / period;
    s.depth = b.Depth().GetValueIn(LENGTH_UNIT_NM) / period;
    s.dependent = b.TraDependent().GetValue();
    return s;
}

// Blaze angle of a sawtooth: its code names the given size. From the depth, a right-angled
// apex over the whole period has depth = sin b·cos b = sin(2b)/2; deeper than half a period
// no such groove exists. False then.
bool SawtoothBlaze(int dependent, double left, double right, double depth, double* blaze) {
    if (dependent == TRA_DERIVED_RIGHT_ANGLE) {
        *blaze = 90.0 - right;
    } else if (dependent == TRA_DERIVED_DEPTH) {
        if (!(2.0 * depth <= 1.0))
            return false;
        *blaze = std::asin(2.0 * depth) / 2.0 * kDegreesPerRadian;
    } else {
        *blaze = left;
    }
    return true;
}

// Sets the shape of a trapezoid-family profile; the dependent size is passed as −1 for the
// setter to derive.
bool SetTrapezoidShape(Profile_tra& p, int type, const STrapezoidSizes& s) {
    const int dep = s.dependent;
    switch (type) {
    case BORDER_TRAPEZOIDAL:
        return p.Set(dep == TRA_DERIVED_LEFT_ANGLE ? -1.0 : s.left,
                     dep == TRA_DERIVED_RIGHT_ANGLE ? -1.0 : s.right,
                     dep == TRA_DERIVED_RIDGE ? -1.0 : s.ridge,
                     dep == TRA_DERIVED_BOTTOM ? -1.0 : s.bottom,
                     dep == TRA_DERIVED_DEPTH ? -1.0 : s.depth);
    case BORDER_LAMELLAR:
        return p.SetLamellar(dep == TRA_DERIVED_RIDGE ? 1.0 - s.bottom : s.ridge, s.depth);
    case BORDER_TRIANGULAR:
        return p.SetTriangular(dep == TRA_DERIVED_LEFT_ANGLE ? -1.0 : s.left,
                               dep == TRA_DERIVED_RIGHT_ANGLE ? -1.0 : s.right,
                               dep == TRA_DERIVED_DEPTH ? -1.0 : s.depth);
    case BORDER_SAWTOOTH: {
        double blaze = 0.0;
        if (!SawtoothBlaze(dep, s.left, s.right, s.depth, &blaze))
            return false;
        return p.SetBlazed(blaze);
    }
    default:
        return false;
    }
}

// A trapezoid-family groove with a vertical wall (a lamellar groove's, or any wall at its
// 89.9999°, the steepest angle an input holds) has no extent along x for that wall: spaced by
// abscissa the wall gets one point or none, and the solve returns plainly wrong efficiencies (a
// lamellar grating in glass reflects 0.016 instead of 0.040) with nothing to warn of it. Such a
// groove is refused as a polygon with a vertical wall is.
void RefuseVerticalWallByAbscissa(const CInParams& in, const Trapezoid& t, bool measure) {
    if (!measure && in.IntegrationStepType().GetValue() == INTEGRATION_EQUAL_X &&
        t.HasVerticalWall())
        throw CCheckException(CHECK_EQUAL_X_INTERVALS);
}

Profile* Finish(std::unique_ptr<Profile_tra> p) {
    p->Discretize();
    Profile_pwl* part = p.release();
    return part;
}

} // namespace

bool IsPolygonFunctionOfX(int count, const double* x, const double* y) {
    for (int k = 1; k < count; ++k) {
        if (x[k] > x[k - 1])
            continue;
        if (x[k] == x[k - 1] && y[k] == y[k - 1])
            continue; // a repeated vertex: no segment at all
        return false; // x decreasing (NaN included), or a vertical wall
    }
    if (count < 1)
        return true;
    const double last = x[count - 1];
    if (last < 1.0)
        return true;
    // The closing segment from a last vertex at x = 1 to (1, y[0]) is vertical unless it is
    // empty.
    return last == 1.0 && y[count - 1] == y[0];
}

bool IsSplineFunctionOfX(int count, const double* knotX, const double* knotY, const double* bx,
                         const double* cx, const double* dx) {
    for (int k = 0; k + 1 < count; ++k) {
        if (!(knotX[k + 1] > knotX[k]))
            return false;
        const double o = std::hypot(knotX[k + 1] - knotX[k], knotY[k + 1] - knotY[k]);
        // x'(t) = bx + 2·cx·t + 3·dx·t² must stay positive on [0, o]: at both ends and, for a
        // convex x'(t), at its minimum t = −cx/(3·dx) when that lies inside.
        if (!(bx[k] > 0.0) || !(3.0 * dx[k] * o * o + 2.0 * cx[k] * o + bx[k] > 0.0))
            return false;
        if (dx[k] > 0.0) {
            const double m = -cx[k] / (3.0 * dx[k]);
            if (m > 0.0 && m < o && !(3.0 * dx[k] * m * m + 2.0 * cx[k] * m + bx[k] > 0.0))
                return false;
        }
    }
    return true;
}

Profile* CInParams::CreateBorderProfile(int border, int i, int j, bool measure, bool fine,
                                        const double* leftAngles, const double* rightAngles,
                                        const double* depths, int measureMode) const {
    CBorderParams* b = GetBorderPool().GetBorder(border);
    const int type = b->ShapeType().GetValue();
    if (type >= BORDER_TRIGONOMETRIC && type <= BORDER_SECTION_DEPENDENT)
        return CreateTableProfile(b, i, j, measure, measureMode, fine);
    if (b->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED)
        return CreateRuledProfile(b, i, measure, leftAngles, rightAngles, depths, measureMode,
                                  fine);
    return CreateShapeProfile(b, measure, measureMode, fine);
}

Profile* CInParams::CreateShapeProfile(CBorderParams* border, bool measure, int measureMode,
                                       bool fine) const {
    const double period = PeriodNm(*this);
    const int type = border->ShapeType().GetValue();
    if (type >= BORDER_TRAPEZOIDAL && type <= BORDER_SAWTOOTH) {
        auto p = std::make_unique<Profile_tra>();
        if (!SetTrapezoidShape(*p, type, ReadTrapezoid(*border, period)))
            return nullptr;
        RefuseVerticalWallByAbscissa(*this, *p, measure);
        SetFields(*this, *p, measure, measureMode, fine, false, true);
        if (!measure)
            p->SetEquidistant(AcceleratingConvergence().GetValue() != SWITCH_ON);
        return Finish(std::move(p));
    }
    if (type == BORDER_SINE_TRAPEZOIDAL || type == BORDER_SINUSOIDAL) {
        auto p = std::make_unique<Profile_sintra>();
        const double depth = border->SintraDepth().GetValueIn(LENGTH_UNIT_NM) / period;
        bool ok;
        if (type == BORDER_SINUSOIDAL) {
            ok = p->SetSinusoidal(depth);
        } else {
            const int dep = border->SintraDependent().GetValue();
            const double lf = border->LeftSineFrequency().GetStoredValue();
            const double rf = border->RightSineFrequency().GetStoredValue();
            const double ridge = border->SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM) / period;
            const double bottom = border->SintraBottomWidth().GetValueIn(LENGTH_UNIT_NM) / period;
            ok = p->Set(dep == SINTRA_DERIVED_LEFT_FREQUENCY ? -1.0 : lf,
                        dep == SINTRA_DERIVED_RIGHT_FREQUENCY ? -1.0 : rf,
                        dep == SINTRA_DERIVED_RIDGE ? -1.0 : ridge,
                        dep == SINTRA_DERIVED_BOTTOM ? -1.0 : bottom, depth);
        }
        if (!ok)
            return nullptr;
        SetFields(*this, *p, measure, measureMode, fine, false, true);
        p->Discretize();
        return p.release();
    }
    return nullptr;
}

bool CInParams::ComputeTrapezoidGeometry(CBorderParams* border, int i, double* left, double* right,
                                         double* depth) const {
    const double period = PeriodNm(*this);
    const int type = border->ShapeType().GetValue();
    const STrapezoidSizes s = ReadTrapezoid(*border, period);
    const double H = s.depth;
    const double tanL = std::tan(s.left * kRadiansPerDegree),
                 tanR = std::tan(s.right * kRadiansPerDegree);
    const double run = H * (1.0 / tanL + 1.0 / tanR);
    double T, B;
    if (s.dependent == TRA_DERIVED_RIDGE) {
        B = s.bottom;
        T = 1.0 - B - run;
    } else if (s.dependent == TRA_DERIVED_BOTTOM) {
        T = s.ridge;
        B = 1.0 - T - run;
    } else if (type == BORDER_TRIANGULAR || type == BORDER_SAWTOOTH) {
        T = B = 0.0;
    } else {
        T = s.ridge;
        B = s.bottom;
    }
    double aL = s.left * kRadiansPerDegree, aR = s.right * kRadiansPerDegree;
    if (s.dependent == TRA_DERIVED_LEFT_ANGLE) {
        if (type == BORDER_SAWTOOTH)
            aR = kPi / 2.0 - s.left * kRadiansPerDegree;
        else
            aL = std::atan(H / (1.0 - T - B - H / tanR));
    } else if (s.dependent == TRA_DERIVED_RIGHT_ANGLE) {
        if (type == BORDER_SAWTOOTH)
            aL = kPi / 2.0 - s.right * kRadiansPerDegree;
        else
            aR = std::atan(H / (1.0 - T - B - H / tanL));
    }
    // The ruling direction turns across the grooved width W of a grating of meridional radius
    // RM: section i sees the facets tilted by its share of the angle 2·asin(W/(2·RM)).
    const double chord = GroovedWidth().GetValueIn(LENGTH_UNIT_MM) /
                         (2.0 * MeridionalRadius().GetValueIn(LENGTH_UNIT_MM));
    if (!(std::fabs(chord) <= 1.0))
        return false; // a grooved width beyond the diameter has no tilt
    const int nM = MeridionalSections().GetValue();
    const double gamma = std::asin(chord) * 2.0 * (i - nM / 2) / nM;
    // The tilted flanks span what the flats leave: depth·(cot(αL − γ) + cot(αR + γ)) = 1 − T − B.
    *depth = (1.0 - T - B) / (1.0 / std::tan(aL - gamma) + 1.0 / std::tan(aR + gamma));
    *left -= gamma * kDegreesPerRadian;
    *right += gamma * kDegreesPerRadian;
    return true;
}

Profile* CInParams::CreateRuledProfile(CBorderParams* border, int i, bool measure,
                                       const double* leftAngles, const double* rightAngles,
                                       const double* depths, int measureMode, bool fine) const {
    const double period = PeriodNm(*this);
    const int type = border->ShapeType().GetValue();
    if (type < BORDER_TRAPEZOIDAL || type > BORDER_SAWTOOTH || i < 0)
        return nullptr;
    STrapezoidSizes s = ReadTrapezoid(*border, period);
    auto p = std::make_unique<Profile_tra>();
    if (type == BORDER_LAMELLAR) {
        // A lamellar groove has no facets to tilt; only its depth may follow the section.
        if (depths != nullptr)
            s.depth = depths[i];
    } else {
        if (leftAngles != nullptr && rightAngles != nullptr && depths != nullptr) {
            s.left = leftAngles[i] * kDegreesPerRadian;
            s.right = rightAngles[i] * kDegreesPerRadian;
            s.depth = depths[i];
        } else if (!ComputeTrapezoidGeometry(border, i, &s.left, &s.right, &s.depth)) {
            return nullptr;
        }
    }
    if (!SetTrapezoidShape(*p, type, s))
        return nullptr;
    RefuseVerticalWallByAbscissa(*this, *p, measure);
    SetFields(*this, *p, measure, measureMode, fine, false, true);
    return Finish(std::move(p));
}

Profile* CInParams::CreateTableProfile(CBorderParams* border, int i, int j, bool measure,
                                       int measureMode, bool fine) const {
    const int nM = MeridionalSections().GetValue(), nS = SagittalSections().GetValue();
    int kind;
    switch (border->ShapeType().GetValue()) {
    case BORDER_POLYGONAL:
        kind = SECTION_POLYGONAL;
        break;
    case BORDER_TRIGONOMETRIC:
        kind = SECTION_TRIGONOMETRIC;
        break;
    case BORDER_CUBIC_SPLINE:
        kind = SECTION_CUBIC_SPLINE;
        break;
    case BORDER_SECTION_DEPENDENT:
        kind = border->GetSectionKind(i, j, nM, nS);
        break;
    default:
        return nullptr;
    }
    const bool byAbscissa = !measure && IntegrationStepType().GetValue() == INTEGRATION_EQUAL_X;
    const bool equidistant = AcceleratingConvergence().GetValue() != SWITCH_ON;

    if (kind == SECTION_POLYGONAL) {
        CPolyProfile& block = *border->ResolveSectionPolyProfile(i, j, nM, nS, false);
        // "number of segments" counts the closing point at x = 1, which the profile implies.
        int n = block.SegmentCount().GetValue() - 1;
        n = std::min({n, block.X().GetCount(), block.Y().GetCount()});
        n = std::max(n, 0);
        const double scale = border->ScaleCoeffPoly().GetStoredValue();
        auto p = std::make_unique<OwnedPolygonProfile>();
        p->x.resize(n);
        p->y.resize(n);
        for (int k = 0; k < n; ++k) {
            p->x[k] = Element(block.X(), k);
            p->y[k] = Element(block.Y(), k) * scale;
        }
        const bool function = IsPolygonFunctionOfX(n, p->x.data(), p->y.data());
        if (byAbscissa && !function)
            throw CCheckException(CHECK_EQUAL_X_INTERVALS);
        p->Set(n, p->x.data(), p->y.data());
        SetFields(*this, *p, measure, measureMode, fine, true, function);
        if (!measure)
            p->SetEquidistant(equidistant);
        p->Discretize();
        return p.release();
    }
    if (kind == SECTION_CUBIC_SPLINE) {
        CCubicSplineProfile& block = *border->ResolveSectionSplineProfile(i, j, nM, nS);
        CRealBufParam* source[10] = {&block.NodeX(), &block.NodeY(), &block.XA(), &block.XB(),
                                     &block.XC(),    &block.XD(),    &block.YA(), &block.YB(),
                                     &block.YC(),    &block.YD()};
        int n = block.NodeCount().GetValue();
        for (CRealBufParam* a : source)
            n = std::min(n, a->GetCount());
        n = std::max(n, 0);
        auto p = std::make_unique<OwnedSplineProfile>();
        for (int a = 0; a < 10; ++a) {
            p->arrays[a].resize(n);
            for (int k = 0; k < n; ++k)
                p->arrays[a][k] = Element(*source[a], k);
        }
        p->knotCount = n;
        p->knotX = p->arrays[0].data();
        p->knotY = p->arrays[1].data();
        p->ax = p->arrays[2].data();
        p->bx = p->arrays[3].data();
        p->cx = p->arrays[4].data();
        p->dx = p->arrays[5].data();
        p->ay = p->arrays[6].data();
        p->by = p->arrays[7].data();
        p->cy = p->arrays[8].data();
        p->dy = p->arrays[9].data();
        const bool function = IsSplineFunctionOfX(n, p->knotX, p->knotY, p->bx, p->cx, p->dx);
        if (byAbscissa && !function)
            throw CCheckException(CHECK_EQUAL_X_INTERVALS);
        SetFields(*this, *p, measure, measureMode, fine, true, function);
        if (!measure)
            p->SetEquidistant(equidistant);
        p->Discretize();
        return p.release();
    }
    if (kind == SECTION_TRIGONOMETRIC) {
        CTrigProfile& block = *border->ResolveSectionTrigProfile(i, j, nM, nS);
        const int ks = std::max(
            0, std::min(block.SineCount().GetValue(), block.SineCoefficients().GetCount()));
        const int kc = std::max(
            0, std::min(block.CosineCount().GetValue(), block.CosineCoefficients().GetCount()));
        // y = c0 + Σ (c_k cos 2πkx + c_{n+k} sin 2πkx), k = 1 … n: the constant and the
        // cosines first, then the sines.
        const int n = std::max(ks, kc - 1);
        const double scale = border->ScaleCoeffTrig().GetStoredValue();
        auto p = std::make_unique<OwnedTrigProfile>();
        p->c.assign(2 * static_cast<size_t>(n) + 1, 0.0);
        for (int k = 0; k < kc; ++k)
            p->c[k] = Element(block.CosineCoefficients(), k) * scale;
        for (int k = 0; k < ks; ++k)
            p->c[n + 1 + k] = Element(block.SineCoefficients(), k) * scale;
        p->harmonicCount = n;
        p->coefficients = p->c.data();
        SetFields(*this, *p, measure, measureMode, fine, false, true);
        p->Discretize();
        return p.release();
    }
    return nullptr; // no profile set for this section
}

bool CInParams::GetBorderExtent(int border, int i, int j, bool measure, double* bottom,
                                double* top) const {
    std::unique_ptr<Profile> p(
        CreateBorderProfile(border, i, j, measure, false, nullptr, nullptr, nullptr, 1));
    if (!p)
        return false;
    *bottom = p->bottomY;
    *top = p->topY;
    return true;
}
