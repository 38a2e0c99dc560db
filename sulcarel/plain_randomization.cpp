#include "sulcarel/plain_randomization.h"

#include "sulcarel/profile_conversion.h"
#include "sulcarel/profile_record.h"
#include "sulcarel/profile_sampling.h"
#include "sulcarel/randgen_norm.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Two abscissas closer than this (in periods) are one place.
constexpr double kSamePlace = 1e-10;
// The type-text number of a new polygon.
constexpr int kNewPolygonTypeText = 20;

bool IsPoint(const SGTNode& node, double x, double y) {
    return node.x == x && node.y == y;
}

// Of the node's abscissa x and its predecessor's p, the one nearer to `target` (x on a tie).
double Nearer(double x, double p, double target) {
    return std::fabs(x - target) <= std::fabs(p - target) ? x : p;
}

} // namespace

std::unique_ptr<CGTPolygon> BuildRandomizedPolygon(const CProfileRecord& record, int subtype,
                                                   int pointsPerPeriod, double rms,
                                                   double shiftFromBegin, double shiftFromEnd,
                                                   int maxDeviationToRms, bool effectNodesOnly,
                                                   RandgenNorm& generator) {
    if (record.IsEmpty())
        return nullptr;
    const int P = pointsPerPeriod;
    const double b = shiftFromBegin, e = shiftFromEnd;
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->typeTextNumber = kNewPolygonTypeText;
    polygon->shiftFromBegin = b;
    polygon->shiftFromEnd = e;
    polygon->randomizedPoints = P;
    polygon->rmsRoughness = rms;
    polygon->maxDeviationToRms = maxDeviationToRms;

    // A normal deviation clipped to ±D: beyond it the height takes D with a random sign.
    const double D = maxDeviationToRms * rms;
    auto deviation = [&] {
        const double d = generator.Normal(0.0, rms);
        return std::fabs(d) >= D ? D * generator.RandomSign() : d;
    };
    // The rough points: all P with "effect nodes only", else P − 2 between the two ends (none
    // for one or two points a period: the profile keeps only what lies outside the window).
    const int rough = std::max(0, effectNodesOnly ? P : P - 2);
    std::vector<SGTNode>& out = polygon->nodes;

    if (const CGTPolygon* source = record.GetPolygon()) {
        std::vector<SGTNode> nodes = source->nodes;
        const int n = static_cast<int>(nodes.size());
        polygon->segmentsBeforeRandomization = n < 2 ? 1 : n + 1;
        if (effectNodesOnly) {
            polygon->randomizationStep = -1.0;
            polygon->randomizedPoints = 2;
            out = nodes;
            for (SGTNode& node : out) {
                if (b > node.x || node.x > 1.0 - e)
                    continue;
                node.y += deviation();
                ++polygon->randomizedPoints;
            }
            polygon->randomizedSections = polygon->segmentsBeforeRandomization;
        } else {
            // End points given as nodes are the fixed ends themselves.
            if (!nodes.empty() && IsPoint(nodes.front(), 0.0, 0.0)) {
                nodes.erase(nodes.begin());
                --polygon->segmentsBeforeRandomization;
            }
            if (!nodes.empty() && IsPoint(nodes.back(), 1.0, 0.0)) {
                nodes.pop_back();
                --polygon->segmentsBeforeRandomization;
            }
            // Nodes of the path kept before (head) and after (tail) the window.
            int head = 1, tail = 1;
            if (!nodes.empty()) {
                head = IsPoint(nodes.front(), 0.0, 0.0) ? 0 : std::fabs(b) > kSamePlace ? 1 : 0;
                tail = IsPoint(nodes.back(), 1.0, 0.0) ? 0 : 1;
            }
            // The window snapped to the nodes nearest to its two ends.
            polygon->randomizedSections = 1;
            double xs = 0.0, xe = 1.0, p = 0.0;
            for (const SGTNode& node : nodes) {
                const double x = node.x;
                if (x < b + kSamePlace) {
                    ++head;
                    xs = Nearer(x, p, b);
                } else if (x > 1.0 - e + kSamePlace) {
                    ++tail;
                    if (std::fabs(xe - 1.0) <= kSamePlace)
                        xe = Nearer(x, p, 1.0 - e);
                } else {
                    ++polygon->randomizedSections;
                }
                p = x;
            }
            // An empty or backwards window has no steps to place the points on.
            if (!(xe - xs > 0.0))
                return nullptr;
            const double steps = (P - 1) / (xe - xs);
            if (!(steps < INT_MAX))
                return nullptr;
            const int nd = std::max(1, static_cast<int>(steps));
            std::vector<SGTNode> path{{0.0, 0.0}};
            path.insert(path.end(), nodes.begin(), nodes.end());
            path.push_back({1.0, 0.0});
            SProfileSampling sampling;
            sampling.pointCount = nd;
            const std::vector<SGTNode> points = SamplePolyline(path, sampling);
            // The step along the polyline, not the kernel's step of x.
            polygon->randomizationStep = PathLength(path) / nd;
            const int s0 = static_cast<int>(nd * xs);
            if (rough > 0 && (s0 + 1 < 0 || s0 + rough >= nd))
                return nullptr;
            out.assign(path.begin(), path.begin() + head);
            for (int r = 1; r <= rough; ++r)
                out.push_back({points[s0 + r].x, points[s0 + r].y + deviation()});
            out.insert(out.end(), path.end() - tail, path.end());
        }
    } else {
        // A curve that doubles back has no height at equal steps of x: it is walked by arc
        // length.
        SProfileSampling sampling;
        sampling.pointCount = rough + 1;
        sampling.byArcLength = !IsRecordFunctionOfX(record);
        std::vector<SGTNode> points;
        if (!SampleRecordProfile(record, subtype, sampling, &points) ||
            static_cast<int>(points.size()) != rough + 1)
            return nullptr;
        for (int r = 1; r <= rough; ++r) {
            SGTNode node = points[r];
            if (b <= node.x && node.x <= 1.0 - e)
                node.y += deviation();
            out.push_back(node);
        }
    }

    // From (0, 0) to (1, 0): a last node at the end of the period is brought down onto it.
    if (!out.empty() && std::fabs(out.back().x - 1.0) <= kSamePlace)
        out.back().y = 0.0;
    else
        out.push_back({1.0, 0.0});
    if (!IsPoint(out.front(), 0.0, 0.0))
        out.insert(out.begin(), SGTNode{0.0, 0.0});
    polygon->randomized = true;
    return polygon;
}
