/*
 * Traces the edge of the incident beam as a polygon and measures how much of each plane section it
 * covers. The outline is built around the beam axis, turned, then stretched by the incidence
 * angles; its bounding box gives the footprint size and is also the area that the section grid
 * divides. Coverage comes from testing sample points of each cell against the polygon, and for a
 * Gaussian wave front it can then be scaled by weights. The geometry helpers keep no state, while
 * the code that reads a parameter block works in millimetres and radians.
 */
#include "kernel/beam_footprint.h"

#include "common/constants.h"
#include "kernel/layer_media.h"
#include "model/in_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Samples per cell and direction of the fine coverage.
constexpr int kFineSamples = 40;
// The coarse coverage takes about 300 samples across the whole box in each direction.
constexpr double kCoarseSamples = 10.0;
// Samples per cell are 10 / (cells / 30), cut to an integer: 30 cells get 10 each, 60 get 5, and
// 400 would get 0, which the caller raises to 1.
constexpr double kCoarseSections = 30.0;

void Turn(double turn, double* x, double* y) {
    // Both inputs are copied first because the second formula still needs the x that the first one
    // overwrites.
    const double hx = *x, hy = *y;
    *x = std::cos(turn) * hx - std::sin(turn) * hy;
    *y = std::sin(turn) * hx + std::cos(turn) * hy;
}

// This count also sizes the buffers, so an unknown shape ends as an empty outline, a 0 by 0 box
// and zero coverage.
int OutlineCount(int shape) {
    return shape == BEAM_RECTANGULAR ? 4 : shape == BEAM_ELLIPTICAL ? kEllipseOutlinePoints : 0;
}

// The block's beam outline on the grating (sizes in millimetres).
void BlockOutline(const CInParams& in, std::vector<double>& x, std::vector<double>& y) {
    const int shape = in.BeamShapeType().GetValue();
    const int count = OutlineCount(shape);
    x.assign(count, 0.0);
    y.assign(count, 0.0);
    BeamOutline(in.BeamWidth().GetValueIn(LENGTH_UNIT_MM),
                in.BeamHeight().GetValueIn(LENGTH_UNIT_MM),
                in.BeamTurn().GetValueIn(ANGLE_UNIT_RADIAN), shape, PolarRad(in), AzimuthRad(in),
                count, x.data(), y.data());
}

} // namespace

void RectangleCorner(double width, double height, double turn, int corner, double* x, double* y) {
    double hx = width / 2.0, hy = height / 2.0;
    // Going round the perimeter makes consecutive corners share an edge, which PointInPolygon
    // relies on.
    if (corner == 1 || corner == 2)
        hx = -hx;
    if (corner == 2 || corner == 3)
        hy = -hy;
    if (turn != 0.0)
        Turn(turn, &hx, &hy);
    *x = hx;
    *y = hy;
}

void EllipsePoint(double width, double height, double turn, int k, int count, double* x,
                  double* y) {
    const double f = kTwoPi * k / count;
    double hx = std::cos(f) * width / 2.0, hy = std::sin(f) * height / 2.0;
    Turn(turn, &hx, &hy);
    *x = hx;
    *y = hy;
}

// At 60° the cosine is 0.5, so a beam 10 wide covers 20; the result grows without bound towards
// 90°.
void ProjectOntoGrating(double x, double y, double polar, double azimuth, double* px, double* py) {
    // The beam's cross-section stretched by the oblique incidence in each plane.
    *px = x / std::cos(polar);
    *py = y / std::cos(azimuth);
}

void BeamOutline(double width, double height, double turn, int shape, double polar, double azimuth,
                 int count, double* x, double* y) {
    int n = 0;
    if (shape == BEAM_RECTANGULAR) {
        n = 4;
        for (int k = 0; k < n; ++k)
            RectangleCorner(width, height, turn, k, &x[k], &y[k]);
    } else if (shape == BEAM_ELLIPTICAL) {
        n = count > 0 ? count : 0;
        for (int k = 0; k < n; ++k)
            EllipsePoint(width, height, turn, k, n, &x[k], &y[k]);
    }
    // The stretch follows the grating's axes, so it must come after the turn. Coordinates are
    // passed by value, which lets the results overwrite them.
    for (int k = 0; k < n; ++k)
        ProjectOntoGrating(x[k], y[k], polar, azimuth, &x[k], &y[k]);
}

void PolygonBounds(int count, const double* x, const double* y, double* minX, double* maxX,
                   double* minY, double* maxY) {
    *minX = *maxX = *minY = *maxY = 0.0;
    for (int k = 0; k < count; ++k) {
        *minX = std::min(*minX, x[k]);
        *maxX = std::max(*maxX, x[k]);
        *minY = std::min(*minY, y[k]);
        *maxY = std::max(*maxY, y[k]);
    }
}

bool PointInPolygon(int count, const double* x, const double* y, double px, double py) {
    bool inside = false;
    // Starting prev at the last vertex closes the polygon without a repeated first point.
    for (int k = 0, prev = count - 1; k < count; prev = k++) {
        const double lo = std::min(y[prev], y[k]), hi = std::max(y[prev], y[k]);
        // The half-open range counts a vertex shared by a rising pair of edges once. It also
        // rejects horizontal edges, where lo equals hi, so the division below never has a zero
        // divisor.
        if (!(py >= lo && py < hi))
            continue;
        const double xc = x[k] + (x[prev] - x[k]) * (py - y[k]) / (y[prev] - y[k]);
        if (px > xc)
            inside = !inside;
    }
    return inside;
}

void ComputeBeamFootprint(double width, double height, double turn, int shape, double polar,
                          double azimuth, double* footprintWidth, double* footprintHeight) {
    const int count = OutlineCount(shape);
    std::vector<double> x(count), y(count);
    BeamOutline(width, height, turn, shape, polar, azimuth, count, x.data(), y.data());
    double x0, x1, y0, y1;
    PolygonBounds(count, x.data(), y.data(), &x0, &x1, &y0, &y1);
    *footprintWidth = x1 - x0;
    *footprintHeight = y1 - y0;
}

// The stored width also enters the facet tilt in ComputeTrapezoidGeometry, so calling this changes
// ruled profiles too.
void FitGroovedAreaToBeam(CInParams* block) {
    double w = 0.0, h = 0.0;
    ComputeBeamFootprint(block->BeamWidth().GetValueIn(LENGTH_UNIT_MM),
                         block->BeamHeight().GetValueIn(LENGTH_UNIT_MM),
                         block->BeamTurn().GetValueIn(ANGLE_UNIT_RADIAN),
                         block->BeamShapeType().GetValue(), PolarRad(*block), AzimuthRad(*block),
                         &w, &h);
    block->GroovedWidth().SetValueIn(w, LENGTH_UNIT_MM);
    block->GrooveHeight().SetValueIn(h, LENGTH_UNIT_MM);
}

void CInParams::ComputeBeamFootprint(double** rows, int nM, int nS, bool fine) const {
    std::vector<double> x, y;
    BlockOutline(*this, x, y);
    const int count = static_cast<int>(x.size());
    double x0, x1, y0, y1;
    PolygonBounds(count, x.data(), y.data(), &x0, &x1, &y0, &y1);
    if (rows == nullptr || nM < 1 || nS < 1)
        return;
    // The cells divide the footprint's bounding box, not the grooved area; i runs along x and j
    // along y.
    const double cw = (x1 - x0) / nM, ch = (y1 - y0) / nS;
    // At least one sample per cell, however many cells are asked for.
    const int sx = fine ? kFineSamples : std::max(1, int(kCoarseSamples / (nM / kCoarseSections)));
    const int sy = fine ? kFineSamples : std::max(1, int(kCoarseSamples / (nS / kCoarseSections)));
    for (int i = 0; i < nM; ++i) {
        for (int j = 0; j < nS; ++j) {
            const double cx = x0 + i * cw, cy = y0 + j * ch;
            int hits = 0;
            for (int a = 0; a < sx; ++a)
                for (int b = 0; b < sy; ++b)
                    if (PointInPolygon(count, x.data(), y.data(), cx + (a + 0.5) / sx * cw,
                                       cy + (b + 0.5) / sy * ch))
                        ++hits;
            // The share of hits lies between 0 and 1; a single cell around an unturned ellipse
            // gets about 0.78.
            rows[i][j] = double(hits) / (double(sx) * sy);
        }
    }
}

void CInParams::ComputeSectionWeights(double** rows, int nM, int nS, bool fine) const {
    ComputeBeamFootprint(rows, nM, nS, fine);
    // These cases leave the plain coverage in rows as the final result.
    if (rows == nullptr || fine || WaveFrontShape().GetValue() != WAVE_FRONT_GAUSSIAN)
        return;
    // The weights use the block's own section counts, which may differ from the nM and nS of the
    // caller's table.
    const int bm = MeridionalSections().GetValue(), bs = SagittalSections().GetValue();
    if (bm < 1 || bs < 1)
        return;
    std::vector<double> table(static_cast<size_t>(bm) * bs, 0.0);
    std::vector<double*> weights(bm);
    for (int i = 0; i < bm; ++i)
        weights[i] = table.data() + static_cast<size_t>(i) * bs;
    ComputeWaveFrontWeights(weights.data(), bm, bs, false);
    // The block's sections that the caller's table holds.
    const int mm = std::min(bm, nM), ms = std::min(bs, nS);
    // Factors are matched by index, without resampling. With 10 block sections and 12 caller rows,
    // rows 10 and 11 keep their unscaled coverage.
    for (int i = 0; i < mm; ++i)
        for (int j = 0; j < ms; ++j)
            rows[i][j] *= weights[i][j];
}
