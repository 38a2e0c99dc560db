// CGTPolygonCLengthRand's generator: the window segments of a polygon replaced by a random
// curve with Gaussian correlation, drawn segment by segment.
#include "sulcarel/correlated_heights.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_sampling.h"
#include "sulcarel/randgen_norm.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates closer than this (in periods) to an end point are that end point.
constexpr double kSameEnd = 1e-10;
// Segments whose lengths differ by less than this are equally long.
constexpr double kSameLength = 1e-10;
// A window segment narrower than this in x stands upright: no slope, no steps of x.
constexpr double kUpright = 1e-12;
// The attempts a segment may take before the generation gives up: 1001.
constexpr int kMaxAttempt = 1000;
// The largest heights allowed at the two ends of a segment's curve, as a part of the rms per
// correlation length and point of the period.
constexpr double kEndHeightFactor = 0.6;

bool IsEnd(const SGTNode& node, double x) {
    return std::fabs(node.x - x) < kSameEnd && std::fabs(node.y) < kSameEnd;
}

} // namespace

std::vector<double> CGTPolygonCLengthRand::MakeCorrelatedHeights(const double* deviates,
                                                                 int n) const {
    return ::MakeCorrelatedHeights(deviates, n, GetRmsRoughness(), GetCorrelationLength());
}

void CGTPolygonCLengthRand::ApplyGaussianSpectrum(std::complex<double>* weights, int n,
                                                  const double* waveNumbers,
                                                  const std::complex<double>* spectrum, double rms,
                                                  double correlationLength, double length) {
    ::ApplyGaussianSpectrum(weights, n, waveNumbers, spectrum, rms, correlationLength, length);
}

std::vector<double> CGTPolygonCLengthRand::DrawNormalDeviates(RandgenNorm& generator, int n) {
    return ::DrawNormalDeviates(generator, n);
}

double CGTPolygonCLengthRand::GetProfileLength(const CGTPolygon& polygon) {
    return PathLength(PolygonPath(polygon));
}

bool CGTPolygonCLengthRand::Randomize(const CGTPolygon& source, RandgenNorm& generator,
                                      double shiftFromBegin, double shiftFromEnd) {
    const double b = shiftFromBegin, windowEnd = 1.0 - shiftFromEnd;
    const bool isFunction = source.IsFunction();
    // A copy of the source (nodes, settings and flags), taken before this polygon lets go of
    // its nodes (the source may be this polygon itself), completed to its path with the end
    // points as nodes.
    CGTPolygon copy(source);
    nodes.clear();
    std::vector<SGTNode>& path = copy.nodes;
    if (path.empty() || !IsEnd(path.front(), 0.0))
        path.insert(path.begin(), SGTNode{0.0, 0.0});
    if (!IsEnd(path.back(), 1.0))
        path.push_back({1.0, 0.0});
    const int n = static_cast<int>(path.size());

    // The window snapped to the nodes nearest to its ends: node f to node g.
    int f = 0, g = 0;
    for (int j = 0; j < n; ++j) {
        const double a = j == 0 ? 0.0 : path[j - 1].x, c = path[j].x;
        if (a <= b && b < c)
            f = b - a > c - b ? j : j - 1;
        if (a <= windowEnd && windowEnd <= c)
            g = windowEnd - a > c - windowEnd ? j : j - 1;
    }
    const int S = g - f;
    // A window without segments, or one that runs backwards, has nothing to replace.
    if (S < 1)
        return false;
    auto node = [&](int k) {
        return k < 0 ? SGTNode{0.0, 0.0} : k >= n ? SGTNode{1.0, 0.0} : path[k];
    };
    std::vector<SGTNode> w(S + 1);
    for (int t = 0; t <= S; ++t)
        w[t] = node(f + t);

    const int P = GetPointsPerPeriod();
    const double sigma = GetRmsRoughness(), xi = GetCorrelationLength();
    const double D = GetMaxDeviationToRms() * sigma;

    // Segment lengths and the longest segments, which take the points the rounding leaves.
    std::vector<double> length(S);
    double total = 0.0, longest = 0.0;
    std::vector<int> longestSegments;
    for (int t = 0; t < S; ++t) {
        const double dx = w[t + 1].x - w[t].x, dy = w[t + 1].y - w[t].y;
        // An upright segment (a zero-length one among them) has no slope to follow and no
        // steps of x to place points on.
        if (std::fabs(dx) < kUpright)
            return false;
        length[t] = std::hypot(dx, dy);
        total += length[t];
        if (std::fabs(length[t] - longest) <= kSameLength) {
            longestSegments.push_back(t);
        } else if (length[t] > longest) {
            longest = length[t];
            longestSegments.assign(1, t);
        }
    }

    // Points per segment in proportion to its length, at least 3 (its two ends and one
    // between); together they must fill the P nodes of the output, the shared ends counted
    // once: Σ (count − 1) = P − 1.
    const int R = P - S - 1, T = P - 1 + S;
    std::vector<int> count(S);
    int sum = 0;
    for (int t = 0; t < S; ++t) {
        count[t] = std::max(3, static_cast<int>(std::floor(R * length[t] / total)) + 2);
        sum += count[t];
    }
    const int nl = static_cast<int>(longestSegments.size());
    const int share = (T - sum) / nl;
    for (int t : longestSegments)
        count[t] += share;
    sum += share * nl;
    for (int i = 0; i < T - sum && i < nl; ++i)
        ++count[longestSegments[i]];
    sum = 0;
    for (int& c : count) {
        c = std::max(c, 3);
        sum += c;
    }
    if (sum != T)
        return false; // the segments' points do not fit the P output nodes

    std::vector<SGTNode> out(T, SGTNode{0.0, 0.0});
    // The largest height allowed at the ends of a segment's curve.
    const double endHeight = kEndHeightFactor * sigma / (xi * (P - 1));
    int G = 0;
    for (int t = 0; t < S; ++t) {
        out[G] = w[t];
        const double dx = w[t + 1].x - w[t].x, dy = w[t + 1].y - w[t].y;
        const int H = count[t];
        const double step = dx / (H - 1);
        const double s = dy / dx;
        // A sloped segment must be longer than the correlation length; a falling one is
        // tested with the value 1.
        const double testLength = s > 0.0 ? std::fabs(dx) * std::sqrt(1.0 + s * s) : 1.0;
        if (s != 0.0 && testLength <= xi)
            return false;
        const int nr = H + H % 2;
        // The final segment of a window of several leaves its last point to W[S].
        const int last = t == S - 1 && S > 1 ? H - 1 : H;
        auto crosses = [&](const SGTNode& p, const SGTNode& q, int qIndex) {
            for (int k = 0; k <= G - 2; ++k)
                if (SegmentsIntersect(p, q, out[k], out[k + 1]))
                    return true;
            for (int k = t + 1; k <= S - 2; ++k)
                if (SegmentsIntersect(p, q, w[k], w[k + 1]))
                    return true;
            if (qIndex == 1) {
                // The step from the segment up (or down) to the first point.
                const SGTNode onLine{q.x, w[t].y + (q.x - w[t].x) * s};
                for (int k = 0; k <= G - 1; ++k)
                    if (SegmentsIntersect(onLine, q, out[k], out[k + 1]))
                        return true;
            }
            return false;
        };
        for (int attempt = 0;; ++attempt) {
            if (attempt > kMaxAttempt)
                return false;
            const std::vector<double> e = DrawNormalDeviates(generator, nr);
            const std::vector<double> z = MakeCorrelatedHeights(e.data(), nr);
            // The curve starts and ends near the segment and leaves it and returns to it
            // moving away from the base line.
            const bool startsNear = std::fabs(z[0]) <= endHeight;
            const bool endsNear = std::fabs(z[H - 1]) <= endHeight;
            const bool startLeaves = (z[1] <= z[0] && z[0] <= 0.0) || (z[1] > z[0] && z[0] > 0.0);
            const bool endReturns = (z[nr - 2] >= z[nr - 1] && z[nr - 1] <= 0.0) ||
                                    (z[nr - 2] < z[nr - 1] && z[nr - 1] > 0.0);
            if (!(startsNear && endsNear && startLeaves && endReturns))
                continue;
            int placed = 0;
            for (int q = 1; q < last; ++q) {
                const double x = w[t].x + q * step;
                if (std::fabs(z[q - 1]) >= D)
                    break;
                const SGTNode onLine{x, w[t].y + (x - w[t].x) * s};
                out[G + q] = {x, onLine.y + z[q - 1]};
                if (!isFunction && crosses(out[G + q - 1], out[G + q], q)) {
                    // A point that would cross an edge lies on the window segment instead;
                    // when even that edge crosses, the attempt ends here.
                    out[G + q] = onLine;
                    if (crosses(out[G + q - 1], out[G + q], 0))
                        break;
                }
                placed = q;
            }
            if (placed >= H - 2)
                break;
        }
        G += H - 1;
    }

    out[P - 1] = w[S];
    // The source's nodes before the window, the new ones, the source's nodes after it.
    nodes.assign(path.begin(), path.begin() + std::max(f, 0));
    nodes.insert(nodes.end(), out.begin(), out.begin() + P);
    if (g + 1 < n)
        nodes.insert(nodes.end(), path.begin() + (g + 1), path.end());
    segmentsBeforeRandomization = n - 1;
    this->shiftFromBegin = shiftFromBegin;
    this->shiftFromEnd = shiftFromEnd;
    randomizedSections = S;
    randomizedPoints = P;
    randomized = true;
    return true;
}
