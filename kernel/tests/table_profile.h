#pragma once

#include "kernel/profile.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// A profile given point by point, for fixtures whose geometry must be exact: abscissas,
// heights and (optionally) normals as written, the parameter step 1/N and, in mode 1, a
// Jacobian of 1. Normals default to (0, 1); given ones are normalised.
class TableProfile : public Profile {
public:
    TableProfile(std::initializer_list<double> x, std::initializer_list<double> y) {
        pointX.assign(x);
        pointY.assign(y);
        pointCount = static_cast<int>(pointX.size());
        normalX.assign(pointCount, 0.0);
        normalY.assign(pointCount, 1.0);
        curvature.assign(pointCount, 0.0);
        slope.assign(pointCount, 0.0);
        step = pointCount > 0 ? 1.0 / pointCount : 0.0;
        mode = 1;
    }
    TableProfile& Normals(std::initializer_list<double> nx, std::initializer_list<double> ny) {
        normalX.assign(nx);
        normalY.assign(ny);
        for (int i = 0; i < pointCount; ++i) {
            const double r = std::hypot(normalX[i], normalY[i]);
            normalX[i] /= r;
            normalY[i] /= r;
        }
        return *this;
    }
    // Normals as given, not normalised (a polygon vertex carries the plain average of the
    // normals of its two segments).
    TableProfile& RawNormals(std::initializer_list<double> nx, std::initializer_list<double> ny) {
        normalX.assign(nx);
        normalY.assign(ny);
        return *this;
    }
    void Discretize() override {}
};
