#include "kernel/trapezoid.h"

#include "common/constants.h"

#include <cmath>

namespace {

// Two abscissas closer than this (in periods) are the same: a foot that lands on x = 1 up to
// rounding is the closing vertex, a ridge this narrow is none.
constexpr double kSamePlace = 1e-12;
// Wall angle of a lamellar groove: not 90°, so the walls keep a finite slope.
constexpr double kLamellarWall = Trapezoid::kVerticalWallAngle;

double Cot(double degrees) {
    return 1.0 / std::tan(degrees * kRadiansPerDegree);
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

void Trapezoid::CommitShape(int count, const double* x, const double* y) {
    for (int i = 0; i < count; ++i) {
        shapeX[i] = x[i];
        shapeY[i] = y[i];
    }
    SetVertices(count, shapeX, shapeY);
}

bool Trapezoid::Set(double left, double right, double ridge_, double land_, double depth_) {
    if (!AllFinite({left, right, ridge_, land_, depth_}))
        return false;
    if (left < 0.0) {
        // cot left = (1 − ridge − land)/depth − cot right: the walls fill what the flats leave.
        const double l = (1.0 - ridge_ - land_) / depth_;
        left = std::atan(1.0 / (l - Cot(right))) / kRadiansPerDegree;
    } else if (right < 0.0) {
        const double l = (1.0 - ridge_ - land_) / depth_;
        right = std::atan(1.0 / (l - Cot(left))) / kRadiansPerDegree;
    } else if (ridge_ < 0.0) {
        ridge_ = 1.0 - depth_ * (Cot(left) + Cot(right)) - land_;
    } else if (land_ < 0.0) {
        land_ = 1.0 - depth_ * (Cot(left) + Cot(right)) - ridge_;
    } else {
        depth_ = (1.0 - ridge_ - land_) / (Cot(left) + Cot(right));
    }
    const double gL = Cot(left), gR = Cot(right);
    // A wall above 90° (cotangent not positive), a negative width or depth: impossible.
    if (!AllFinite({left, right, ridge_, land_, depth_, gL, gR}) || !(depth_ > 0.0) ||
        ridge_ < 0.0 || land_ < 0.0 || !(gL > 0.0) || !(gR > 0.0))
        return false;

    // Vertices: origin, top of the rising wall, end of the ridge, foot of the falling wall;
    // the land is the closing segment to (1, 0).
    double x[4], y[4];
    int count = 0;
    x[count] = 0.0;
    y[count++] = 0.0;
    double top = gL * depth_;
    x[count] = top;
    y[count++] = depth_;
    if (ridge_ > kSamePlace) {
        top += ridge_;
        x[count] = top;
        y[count++] = depth_;
    } else {
        top += ridge_;
    }
    const double foot = top + gR * depth_;
    if (foot < 1.0 - kSamePlace) {
        x[count] = foot;
        y[count++] = 0.0;
    }
    if (!AllFinite({x[1], x[count - 1]}) || x[1] > 1.0 + kSamePlace)
        return false;

    leftAngle = left;
    rightAngle = right;
    ridge = ridge_;
    land = land_;
    depth = depth_;
    CommitShape(count, x, y);
    return true;
}

bool Trapezoid::SetLamellar(double width, double depth_) {
    if (!AllFinite({width, depth_}) || !(depth_ > 0.0) || width < 0.0)
        return false;
    // Horizontal run of each wall: depth·cot 89.9999°.
    const double c = depth_ / std::tan(kLamellarWall * kRadiansPerDegree);
    const double foot = 2.0 * c + width;
    // The whole groove has to fit into the period; the segments must run forwards.
    if (foot > 1.0 + kSamePlace)
        return false;
    double x[4], y[4];
    int count = 0;
    x[count] = 0.0;
    y[count++] = 0.0;
    x[count] = c;
    y[count++] = depth_;
    if (width > kSamePlace) {
        x[count] = c + width;
        y[count++] = depth_;
    }
    if (foot < 1.0 - kSamePlace) {
        x[count] = foot;
        y[count++] = 0.0;
    }
    leftAngle = rightAngle = kLamellarWall;
    depth = depth_;
    CommitShape(count, x, y);
    return true;
}

bool Trapezoid::SetTriangular(double left, double right, double depth_) {
    if (!AllFinite({left, right, depth_}))
        return false;
    if (left < 0.0 || right < 0.0) {
        // cot derived = 1/depth − cot other: the two walls span the period.
        if (!(depth_ > 0.0))
            return false;
        if (left < 0.0)
            left = std::atan(1.0 / (1.0 / depth_ - Cot(right))) / kRadiansPerDegree;
        else
            right = std::atan(1.0 / (1.0 / depth_ - Cot(left))) / kRadiansPerDegree;
    } else {
        depth_ = 1.0 / (Cot(left) + Cot(right));
    }
    const double gL = Cot(left), gR = Cot(right);
    if (!AllFinite({left, right, depth_, gL, gR}) || !(depth_ > 0.0) || !(gL > 0.0) || !(gR > 0.0))
        return false;
    const double apex = gL * depth_;
    if (!(apex < 1.0 + kSamePlace))
        return false;
    const double x[2] = {0.0, apex};
    const double y[2] = {0.0, depth_};
    leftAngle = left;
    rightAngle = right;
    ridge = land = 0.0;
    depth = depth_;
    CommitShape(2, x, y);
    return true;
}

bool Trapezoid::SetBlazed(double blazeAngle) {
    // Apex angle 90°: depth = 1/(cot b + tan b) = sin b·cos b.
    return SetTriangular(blazeAngle, 90.0 - blazeAngle, -1.0);
}

bool Trapezoid::HasVerticalWall() const {
    return leftAngle >= kVerticalWallAngle || rightAngle >= kVerticalWallAngle;
}

void Profile_tra::SetVertices(int count, double* x, double* y) {
    Profile_pwl::Set(count, x, y);
}
