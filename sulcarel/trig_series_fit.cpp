#include "sulcarel/trig_series_fit.h"

#include "common/constants.h"

#include <cmath>
#include <vector>

namespace {

// Points closer than this (in periods) are one point, and a segment narrower than this in x
// is an upright step: its slope would be rounding noise over rounding noise.
constexpr double kSamePoint = 1e-12;

struct SOutlinePoint {
    double x, y;
};

// A place where the outline's derivative jumps: its abscissa, the drop of the slope there and
// the rise of an upright step there.
struct SKink {
    double x;
    double slopeDrop;
    double rise;
};

} // namespace

double FitTrigSeries(int harmonics, double* coefficients, int count, const double* x,
                     const double* y) {
    const int h = harmonics > 0 ? harmonics : 0;
    for (int i = 0; i <= 2 * h; ++i)
        coefficients[i] = 0.0;
    if (count <= 0)
        return 0.0;

    // The closed outline without repeated points: p[0] .. p[n − 1], then p[0] one period on.
    std::vector<SOutlinePoint> p;
    p.reserve(count + 1);
    for (int j = 0; j < count; ++j) {
        if (!p.empty() && std::hypot(x[j] - p.back().x, y[j] - p.back().y) < kSamePoint)
            continue;
        p.push_back({x[j], y[j]});
    }
    const SOutlinePoint closing{p[0].x + 1.0, p[0].y};
    while (p.size() > 1 && std::hypot(closing.x - p.back().x, closing.y - p.back().y) < kSamePoint)
        p.pop_back();
    const int n = static_cast<int>(p.size());
    p.push_back(closing);

    // Segment i runs from p[i] to p[i + 1].
    std::vector<double> slope(n, 0.0);
    std::vector<bool> upright(n, false);
    double mean = 0.0;
    int sloped = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        // ∫ over the segment of the linear outline: its width times the mean of its ends.
        mean += 0.5 * dx * (p[i].y + p[i + 1].y);
        upright[i] = std::fabs(dx) < kSamePoint;
        if (!upright[i]) {
            slope[i] = dy / dx;
            ++sloped;
        }
    }
    coefficients[0] = mean;
    // Without a segment of some width the points are no outline over one period.
    if (h == 0 || sloped == 0)
        return mean;

    std::vector<SKink> kinks;
    for (int i = 0; i < n; ++i) {
        if (upright[i]) {
            kinks.push_back({p[i].x, 0.0, p[i + 1].y - p[i].y});
            continue;
        }
        // The slope changes where this segment ends, from its own to that of the next sloped
        // segment: upright steps between them change the height, not the slope.
        int next = (i + 1) % n;
        while (upright[next])
            next = (next + 1) % n;
        kinks.push_back({p[i + 1].x, slope[i] - slope[next], 0.0});
    }

    double* a = coefficients + 1;
    double* b = coefficients + 1 + h;
    for (const SKink& kink : kinks) {
        // cos kt and sin kt by the angle-addition recurrence, one cosine and sine per kink.
        const double t = kTwoPi * kink.x;
        const double ct = std::cos(t), st = std::sin(t);
        double ck = 1.0, sk = 0.0;
        for (int k = 1; k <= h; ++k) {
            const double c = ck * ct - sk * st;
            sk = sk * ct + ck * st;
            ck = c;
            // Both sums in units of 2/(2πk)²: a step's 1/(πk) is 2πk of them.
            const double stepWeight = kTwoPi * k * kink.rise;
            a[k - 1] += kink.slopeDrop * ck - stepWeight * sk;
            b[k - 1] += kink.slopeDrop * sk + stepWeight * ck;
        }
    }
    for (int k = 1; k <= h; ++k) {
        const double w = 2.0 / ((kTwoPi * k) * (kTwoPi * k));
        a[k - 1] *= w;
        b[k - 1] *= w;
    }
    return mean;
}
