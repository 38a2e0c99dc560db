#include "sulcarel/profile_sampling.h"

#include "common/constants.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/groove_shape.h"
#include "kernel/profile_cubic_spline.h"
#include "kernel/profile_pwl.h"
#include "kernel/profile_sintra.h"
#include "kernel/profile_trig.h"
#include "kernel/trapezoid.h"
#include "sulcarel/profile_record.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCommon = 0, kLamellar = 1, kSinusoidal = 1;

void SetFields(Profile& profile, const SProfileSampling& sampling) {
    profile.pointCount = std::max(sampling.pointCount, 0);
    profile.mode = sampling.byArcLength ? 1 : 0;
    profile.halfStep = sampling.halfStep;
    profile.startIndex = 0;
    profile.shift = 0.0;
    profile.SetEquidistant(sampling.equidistant);
}

std::vector<SGTNode> PointsOf(const Profile& profile) {
    std::vector<SGTNode> points(profile.pointCount);
    for (int i = 0; i < profile.pointCount; ++i)
        points[i] = {profile.X(i), profile.Y(i)};
    return points;
}

} // namespace

std::vector<SGTNode> TrapezoidOutline(const SGrooveShape& shape, int subtype) {
    const double wl = shape.depth / std::tan(shape.left * kRadiansPerDegree);
    std::vector<SGTNode> outline{{0.0, 0.0}, {wl, shape.depth}};
    if (subtype == kCommon || subtype == kLamellar) {
        outline.push_back({wl + shape.ridge, shape.depth});
        outline.push_back({1.0 - shape.land, 0.0});
    }
    return outline;
}

namespace {

// The periodic polyline through `vertices` as the kernel discretises it, handed to `use`.
template <class FUse>
bool DiscretizePolyline(const std::vector<SGTNode>& vertices, const SProfileSampling& sampling,
                        FUse&& use) {
    // The kernel reads (and may shorten) its own copies of the vertex arrays.
    std::vector<double> x(vertices.size()), y(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        x[i] = vertices[i].x;
        y[i] = vertices[i].y;
    }
    Profile_pwl profile;
    profile.Set(static_cast<int>(vertices.size()), x.data(), y.data());
    SetFields(profile, sampling);
    profile.Discretize();
    use(static_cast<const Profile&>(profile));
    return true;
}

} // namespace

std::vector<SGTNode> SamplePolyline(const std::vector<SGTNode>& vertices,
                                    const SProfileSampling& sampling) {
    std::vector<SGTNode> points;
    DiscretizePolyline(vertices, sampling, [&points](const Profile& p) { points = PointsOf(p); });
    return points;
}

std::vector<SGTNode> PolygonPath(const CGTPolygon& polygon) {
    std::vector<SGTNode> path;
    path.reserve(polygon.nodes.size() + 2);
    path.push_back({0.0, 0.0});
    path.insert(path.end(), polygon.nodes.begin(), polygon.nodes.end());
    path.push_back({1.0, 0.0});
    return path;
}

double PathLength(const std::vector<SGTNode>& path) {
    double length = 0.0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return length;
}

namespace {

// How the trapezoid family and the polygon become kernel profiles.
enum class EOutlineForm {
    // The polyline of TrapezoidOutline, and the path (0, 0), nodes, (1, 0): every vertex of
    // the outline among the points the conversions and randomisations use.
    Path,
    // The kernel's trapezoid of the subtype, and the polyline through the nodes alone: what
    // the depth of the profile is measured on.
    Shape,
};

// The kernel's trapezoid of the subtype. The record keeps its sizes consistent, so the size
// each setter derives is the record's own.
bool SetTrapezoid(Profile_tra& profile, const SGrooveShape& s, int subtype) {
    switch (subtype) {
    case kCommon:
        return profile.Set(s.left, s.right, -1.0, s.land, s.depth);
    case kLamellar:
        return profile.SetLamellar(s.ridge, s.depth);
    default: // triangular and sawtooth: the depth follows from the two angles
        return profile.SetTriangular(s.left, s.right, s.depth);
    }
}

// Discretises the record's profile and hands it to `use` while the arrays it reads live. False
// for a record without a profile or a shape the kernel refuses (`use` is not called).
template <class FUse>
bool DiscretizeRecordProfile(const CProfileRecord& record, int subtype,
                             const SProfileSampling& sampling, EOutlineForm form, FUse&& use) {
    if (const STrapezoidProfile* t = record.GetTrapezoid()) {
        if (form == EOutlineForm::Shape) {
            Profile_tra profile;
            if (!SetTrapezoid(profile, *t, subtype))
                return false;
            SetFields(profile, sampling);
            profile.Discretize();
            use(static_cast<const Profile&>(profile));
            return true;
        }
        std::vector<SGTNode> outline = TrapezoidOutline(*t, subtype);
        if (outline.back().x != 1.0 || outline.back().y != 0.0)
            outline.push_back({1.0, 0.0});
        return DiscretizePolyline(outline, sampling, use);
    }
    if (const SSineTrapezoidProfile* s = record.GetSineTrapezoid()) {
        Profile_sintra profile;
        const bool set = subtype == kSinusoidal
                             ? profile.SetSinusoidal(s->depth)
                             : profile.Set(s->left, s->right, s->ridge, s->land, s->depth);
        if (!set)
            return false;
        SetFields(profile, sampling);
        profile.Discretize();
        use(static_cast<const Profile&>(profile));
        return true;
    }
    if (const STrigProfile* series = record.GetTrig()) {
        // y = c0 + Σ_{k=1..H} (c_k cos 2πkx + c_{H+k} sin 2πkx), H the largest harmonic.
        int h = 0;
        for (const STrigTerm& term : series->terms)
            h = std::max(h, term.harmonic);
        std::vector<double> c(2 * static_cast<size_t>(h) + 1, 0.0);
        for (const STrigTerm& term : series->terms) {
            if (term.harmonic < 0)
                continue; // no such term
            if (term.cosine)
                c[term.harmonic] += term.coefficient;
            else if (term.harmonic > 0) // sin 0 = 0
                c[h + term.harmonic] += term.coefficient;
        }
        Profile_trig profile;
        profile.harmonicCount = h;
        profile.coefficients = c.data();
        SetFields(profile, sampling);
        profile.Discretize();
        use(static_cast<const Profile&>(profile));
        return true;
    }
    if (const CGTPolygon* polygon = record.GetPolygon())
        return DiscretizePolyline(
            form == EOutlineForm::Path ? PolygonPath(*polygon) : polygon->nodes, sampling, use);
    if (const SCubicSplineCurve* curve = record.GetSpline()) {
        const int n = curve->NodeCount();
        // A curve needs two nodes and the coefficients of its last Build.
        if (n < 2 || static_cast<int>(curve->ax.size()) != n)
            return false;
        std::vector<double> x(n), y(n);
        for (int k = 0; k < n; ++k) {
            x[k] = curve->nodes[k].x;
            y[k] = curve->nodes[k].y;
        }
        Profile_cubicSpline profile;
        profile.knotCount = n;
        profile.knotX = x.data();
        profile.knotY = y.data();
        profile.ax = curve->ax.data();
        profile.bx = curve->bx.data();
        profile.cx = curve->cx.data();
        profile.dx = curve->dx.data();
        profile.ay = curve->ay.data();
        profile.by = curve->by.data();
        profile.cy = curve->cy.data();
        profile.dy = curve->dy.data();
        SetFields(profile, sampling);
        profile.Discretize();
        use(static_cast<const Profile&>(profile));
        return true;
    }
    return false;
}

} // namespace

bool SampleRecordProfile(const CProfileRecord& record, int subtype,
                         const SProfileSampling& sampling, std::vector<SGTNode>* points) {
    points->clear();
    return DiscretizeRecordProfile(record, subtype, sampling, EOutlineForm::Path,
                                   [points](const Profile& p) { *points = PointsOf(p); });
}

bool RecordProfileExtremes(const CProfileRecord& record, int subtype, int pointCount,
                           double* lowest, double* highest) {
    *lowest = *highest = 0.0;
    if (record.IsEmpty())
        return false;
    SProfileSampling sampling;
    sampling.pointCount = pointCount;
    // Equal steps of x, except along a curve, which may run back over itself.
    sampling.byArcLength = record.GetSpline() != nullptr;
    DiscretizeRecordProfile(record, subtype, sampling, EOutlineForm::Shape,
                            [lowest, highest](const Profile& p) {
                                *lowest = p.bottomY;
                                *highest = p.topY;
                            });
    return true;
}
