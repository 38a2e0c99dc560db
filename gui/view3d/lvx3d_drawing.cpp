/*
 * Issues the GL vertices of the shared 3D shapes. Segments, triangles, arcs and arrows read their
 * points from the three scratch globals, while the stitched strip takes coordinates as arguments
 * and keeps its progress in g_strip between calls. Draw3DSegment and Draw3DTriangle add to a batch
 * the caller has opened; the other shapes open and close their own. A strip spans several calls:
 * begin once, then add vertices until the return value is 0.
 */
#include "gui/view3d/lvx3d_drawing.h"

#include <cmath>

#include "common/constants.h"
#include "gui/view3d/gl_facade.h"

SLvx3DPoint g_Lvx3DP1;
SLvx3DPoint g_Lvx3DP2;
SLvx3DPoint g_Lvx3DP3;

namespace {

void Vertex(const SLvx3DPoint& p) {
    LvxGL().Vertex3d(p.x, p.y, p.z);
}

// The state of the stitched strip.
enum class EStripState { Idle, First, Second, Segment, Fill };
// Long-row vertex i lies at fraction i/m of its row and short-row vertex j at j/n; scaled by n·m
// these become the integers i·n and j·m, which compare exactly and without division.
struct SStitchedStrip {
    EStripState state = EStripState::Idle;
    unsigned n = 0, m = 0;             // segments of the short and of the long row
    unsigned long long sa = 0, sb = 0; // progress along the long and the short row, in n·m units
    unsigned long long total = 0;      // n · m
    SLvx3DPoint q, r, w;               // current short point, segment end, step
};
// One strip at a time: its glBegin stays open between calls, so the next strip must wait until a
// call has returned 0.
SStitchedStrip g_strip;

} // namespace

void Draw3DSegment() {
    ILvxGL& gl = LvxGL();
    gl.Normal3d(0.0, 1.0, 0.0);
    Vertex(g_Lvx3DP1);
    Vertex(g_Lvx3DP2);
}

void Draw3DTriangle() {
    // P1 = (0,0,0), P2 = (1,0,0), P3 = (0,0,1) gives the normal (0,1,0); swapping P2 and P3
    // reverses it.
    const SLvx3DPoint n = Cross(g_Lvx3DP1 - g_Lvx3DP2, g_Lvx3DP3 - g_Lvx3DP1);
    LvxGL().Normal3d(n.x, n.y, n.z);
    Vertex(g_Lvx3DP1);
    Vertex(g_Lvx3DP2);
    Vertex(g_Lvx3DP3);
}

void Draw3DArc(double radius) {
    ILvxGL& gl = LvxGL();
    const SLvx3DPoint a = g_Lvx3DP2 - g_Lvx3DP1;
    const SLvx3DPoint b = g_Lvx3DP3 - g_Lvx3DP1;
    gl.Begin(GL_LINE_STRIP);
    gl.Normal3d(0.0, 1.0, 0.0);
    for (int k = 0; k <= 10; ++k) {
        const double t = k * kPi / 20.0;
        const SLvx3DPoint u = a * std::cos(t) + b * std::sin(t);
        Vertex(g_Lvx3DP1 + WithLength(u, radius));
    }
    gl.End();
}

void Draw3DArrow(double headPercentage, double tipPercentage) {
    ILvxGL& gl = LvxGL();
    const SLvx3DPoint p1 = g_Lvx3DP1;
    gl.Begin(GL_LINES);
    gl.Normal3d(0.0, 1.0, 0.0);
    Vertex(p1);
    Vertex(g_Lvx3DP2);
    gl.End();

    const SLvx3DPoint v = g_Lvx3DP2 - p1;
    const double length = Length(v);
    const double h = headPercentage / 100.0;
    const double p = tipPercentage / 100.0;
    SLvx3DPoint n = Cross(v, {0.0, 1.0, 0.0});
    if (std::fabs(n.x) < 1e-8 && std::fabs(n.y) < 1e-8 && std::fabs(n.z) < 1e-8)
        n = Cross(v, {1.0, 0.0, 0.0}); // v along y
    // A shaft of length 2 with a 4% head gets a spread of 0.3 · 0.04 · 2 = 0.024.
    const double spread = 0.3 * h * length;
    const SLvx3DPoint s1 = WithLength(n, spread);
    const SLvx3DPoint s2 = WithLength(Cross(v, s1), spread);
    const SLvx3DPoint tip = p1 + v * p;
    const SLvx3DPoint base = p1 + v * (p - h);
    // Three barbs 120 degrees apart about the shaft: cos 30° = 0.8660254.
    const SLvx3DPoint ends[3] = {
        base + s1 * 0.8660254,
        base - s1 * 0.5 - s2 * 0.8660254,
        base - s1 * 0.5 + s2 * 0.8660254,
    };
    gl.Begin(GL_LINES);
    gl.Normal3d(0.0, 1.0, 0.0);
    for (const SLvx3DPoint& end : ends) {
        Vertex(tip);
        Vertex(end);
    }
    gl.End();
}

int BeginStitchedStrip(unsigned a, unsigned b) {
    // A row of one point has no segments, and n = 0 would divide by zero in the ceil step. In
    // state Idle, AddStitchedStripVertex returns 0 without drawing.
    if (a < 2 || b < 2) {
        g_strip.state = EStripState::Idle;
        return 0;
    }
    g_strip = SStitchedStrip{};
    g_strip.n = a - 1;
    g_strip.m = b - 1;
    g_strip.total = (unsigned long long)g_strip.n * g_strip.m;
    ILvxGL& gl = LvxGL();
    gl.Begin(GL_TRIANGLE_STRIP);
    gl.Normal3d(0.0, 1.0, 0.0);
    g_strip.state = EStripState::First;
    return 2;
}

int AddStitchedStripVertex(double x, double y, double z) {
    ILvxGL& gl = LvxGL();
    const SLvx3DPoint v{x, y, z};
    SStitchedStrip& s = g_strip;
    switch (s.state) {
    case EStripState::First:
        Vertex(v);
        s.state = EStripState::Second;
        return 1;
    case EStripState::Second:
        Vertex(v);
        s.q = v;
        s.state = EStripState::Segment;
        return 1;
    case EStripState::Segment: {
        s.r = v;
        s.sb += s.m;
        // Rounding up keeps the interpolated point from passing the segment's end. For 3 and 4
        // points, n = 2, m = 3 and f = 2: the first segment takes two long-row vertices (sa = 2, 4
        // against sb = 3), the second only one (sa = 6 against sb = 6).
        const unsigned f = (s.m + s.n - 1) / s.n; // ceil(m / n)
        s.w = (s.r - s.q) * (1.0 / f);
        if (s.sb == s.total && s.sa == s.total) {
            gl.End();
            s.state = EStripState::Idle;
            return 0;
        }
        s.state = EStripState::Fill;
        return 2;
    }
    case EStripState::Fill:
        s.sa += s.n;
        Vertex(v);
        if (s.sa < s.sb) {
            s.q = s.q + s.w;
            Vertex(s.q);
            return 2;
        }
        // Takes the end point itself, not the sum of steps, so neither rounding nor a segment with
        // fewer than f steps leaves a gap.
        s.q = s.r;
        Vertex(s.r);
        if (s.sb == s.total) {
            gl.End();
            s.state = EStripState::Idle;
            return 0;
        }
        s.state = EStripState::Segment;
        return 1;
    case EStripState::Idle:
        break;
    }
    return 0;
}

void DrawAxisPlaneGrids() {
    ILvxGL& gl = LvxGL();
    // Has to precede Begin, as GL accepts no glDisable inside a batch. Stipple stays off and the
    // colour white afterwards.
    gl.Disable(GL_LINE_STIPPLE);
    gl.Begin(GL_LINES);
    gl.Normal3d(0.0, 1.0, 0.0);
    gl.Color3ub(255, 255, 255);
    for (int i = -5; i <= 5; ++i) {
        const double t = 0.4 * i;
        const double lines[6][6] = {
            {-2, 0, t, 2, 0, t}, {t, -2, 0, t, 2, 0}, {-2, t, 0, 2, t, 0},
            {t, 0, -2, t, 0, 2}, {0, t, -2, 0, t, 2}, {0, -2, t, 0, 2, t},
        };
        for (const auto& l : lines) {
            gl.Vertex3d(l[0], l[1], l[2]);
            gl.Vertex3d(l[3], l[4], l[5]);
        }
    }
    gl.End();
}
