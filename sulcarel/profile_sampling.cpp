#include "sulcarel/profile_sampling.h"

#include "common/constants.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/groove_shape.h"
#include "kernel/profile_cubic_spline.h"
#include "kernel/profile_pwl.h"
#include "kernel/profile_sintra.h"
#include "kernel/profile_trig.h"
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

std::vector<SGTNode> SamplePolyline(const std::vector<SGTNode>& vertices,
                                    const SProfileSampling& sampling) {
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
    return PointsOf(profile);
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

bool SampleRecordProfile(const CProfileRecord& record, int subtype,
                         const SProfileSampling& sampling, std::vector<SGTNode>* points) {
    points->clear();
    if (const STrapezoidProfile* t = record.GetTrapezoid()) {
        std::vector<SGTNode> outline = TrapezoidOutline(*t, subtype);
        if (outline.back().x != 1.0 || outline.back().y != 0.0)
            outline.push_back({1.0, 0.0});
        *points = SamplePolyline(outline, sampling);
        return true;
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
        *points = PointsOf(profile);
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
        *points = PointsOf(profile);
        return true;
    }
    if (const CGTPolygon* polygon = record.GetPolygon()) {
        *points = SamplePolyline(PolygonPath(*polygon), sampling);
        return true;
    }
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
        *points = PointsOf(profile);
        return true;
    }
    return false;
}
