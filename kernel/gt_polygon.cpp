#include "kernel/gt_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double Cross(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}

} // namespace

bool SegmentsIntersect(const SGTNode& p1, const SGTNode& p2, const SGTNode& q1, const SGTNode& q2) {
    // Bounding boxes first.
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) ||
        std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
        std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
        return false;
    // The end points of each segment must not lie strictly on one side of the other segment:
    // the product of the two orientations (cross products) is then not positive.
    const double px = p2.x - p1.x, py = p2.y - p1.y;
    const double qx = q2.x - q1.x, qy = q2.y - q1.y;
    if (Cross(q2.x - p1.x, q2.y - p1.y, px, py) * Cross(q1.x - p1.x, q1.y - p1.y, px, py) > 1e-6)
        return false;
    if (Cross(p1.x - q1.x, p1.y - q1.y, qx, qy) * Cross(p2.x - q1.x, p2.y - q1.y, qx, qy) > 1e-6)
        return false;
    return true;
}

bool CGTPolygon::IsCorrelationLengthRandomized() const {
    return false;
}

bool CGTPolygon::HasWrapIntersection() const {
    const int n = NodeCount();
    if (n == 0)
        return false;
    const SGTNode origin{0.0, 0.0}, end{1.0, 0.0};
    // Edge ending at node j: from node j − 1, or from (0, 0) for the first node.
    auto edgeStart = [&](int j) { return j == 0 ? origin : nodes[j - 1]; };
    for (int i = 0; i < n; ++i) {
        const SGTNode& node = nodes[i];
        if (node.x < 0.0) {
            // The edge leaving the node, moved one period right.
            const SGTNode next = i + 1 < n ? nodes[i + 1] : end;
            const SGTNode a{node.x + 1.0, node.y}, b{next.x + 1.0, next.y};
            for (int j = 0; j < n; ++j)
                if (nodes[j].x > node.x + 1.0 && SegmentsIntersect(a, b, edgeStart(j), nodes[j]))
                    return true;
            if (n > 1 && std::fabs(next.x) > 1e-10 && SegmentsIntersect(a, b, nodes[n - 1], end))
                return true;
        } else if (node.x > 1.0) {
            // The edge arriving at the node, moved one period left.
            const SGTNode prev = edgeStart(i);
            const SGTNode a{prev.x - 1.0, prev.y}, b{node.x - 1.0, node.y};
            for (int j = 0; j < n; ++j)
                if (node.x - 1.0 > nodes[j].x && SegmentsIntersect(a, b, edgeStart(j), nodes[j]))
                    return true;
            if (n > 1 && std::fabs(prev.x - 1.0) > 1e-10 &&
                SegmentsIntersect(a, b, origin, nodes[0]))
                return true;
        }
    }
    return false;
}

SProfileRandomizeOptions CGTPolygon::GetRandomizeOptions() const {
    SProfileRandomizeOptions o;
    o.segmentsBefore = segmentsBeforeRandomization;
    o.shiftFromBegin = shiftFromBegin;
    o.shiftFromEnd = shiftFromEnd;
    o.sections = randomizedSections;
    o.points = randomizedPoints;
    o.rms = rmsRoughness;
    o.step = randomizationStep;
    o.maxDeviation = maxDeviationToRms;
    return o;
}

void CGTPolygon::SetRandomizeOptions(const SProfileRandomizeOptions& o) {
    segmentsBeforeRandomization = o.segmentsBefore;
    shiftFromBegin = o.shiftFromBegin;
    shiftFromEnd = o.shiftFromEnd;
    randomizedSections = o.sections;
    randomizedPoints = o.points;
    rmsRoughness = o.rms;
    randomizationStep = o.step;
    maxDeviationToRms = o.maxDeviation;
}

namespace {

bool Within(double v, double lo, double hi) {
    // "Lies within": NaN fails both comparisons.
    return lo <= v && v <= hi;
}

bool NodeInRange(double x, double y) {
    return Within(x, -1.0, 2.0) && Within(y, -100.0, 100.0);
}

} // namespace

bool CGTPolygon::SetNodeCoordinate(int index, int which, double value) {
    if (index < 0 || index >= NodeCount() || (which != 0 && which != 1))
        return false;
    const SGTNode& node = nodes[static_cast<size_t>(index)];
    return which == 0 ? SetNode(index, value, node.y) : SetNode(index, node.x, value);
}

bool CGTPolygon::SetNode(int index, double x, double y) {
    if (index < 0 || index >= NodeCount() || !NodeInRange(x, y))
        return false;
    const SGTNode moved{x, y};
    if (WouldSelfIntersect(index, moved))
        return false;
    nodes[static_cast<size_t>(index)] = moved;
    return true;
}

bool CGTPolygon::WouldSelfIntersect(int index, const SGTNode& point) const {
    const int n = NodeCount();
    if (index < 0 || index >= n)
        return false;
    // The path's vertices: 0 is (0, 0), 1 … n the nodes, n + 1 is (1, 0); edge e runs from
    // vertex e to vertex e + 1. Node `index` is vertex k, between edges k − 1 and k, which the
    // move replaces by prev–point and point–next.
    const int k = index + 1;
    auto vertex = [&](int v) -> SGTNode {
        if (v == 0)
            return SGTNode{0.0, 0.0};
        if (v == n + 1)
            return SGTNode{1.0, 0.0};
        return v == k ? point : nodes[static_cast<size_t>(v - 1)];
    };
    const SGTNode prev = vertex(k - 1), next = vertex(k + 1);
    for (int e = 0; e <= n; ++e) {
        if (e == k - 1 || e == k)
            continue;
        const SGTNode a = vertex(e), b = vertex(e + 1);
        // prev–point shares vertex k − 1 with edge k − 2; point–next shares vertex k + 1 with
        // edge k + 1. Edges that meet only at a shared vertex do not cross.
        if (e != k - 2 && SegmentsIntersect(prev, point, a, b))
            return true;
        if (e != k + 1 && SegmentsIntersect(point, next, a, b))
            return true;
    }
    return false;
}

bool CGTPolygon::IsFunction() const {
    const int n = NodeCount();
    if (n == 0)
        return true;
    if (!(nodes.front().x >= 0.0) || !(nodes.back().x <= 1.0))
        return false;
    for (int i = 1; i < n; ++i)
        if (!(nodes[static_cast<size_t>(i)].x > nodes[static_cast<size_t>(i - 1)].x))
            return false;
    return true;
}

bool CGTPolygon::SaveToFile(std::string fileName, double scaleCoefficient, double period) const {
    // The text of the file, in text mode: every '\n' is stored as CR LF.
    std::string text;
    if (randomized) {
        text += ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0, kProfileRandomizedSuffix);
        text +=
            kRandomizeOptionsKeyword + FormatProfileRandomizeValues(GetRandomizeOptions()) + "\n";
    } else {
        // The plain header keeps the blank after the type text that this writer always wrote.
        text +=
            ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0, converted ? kProfileConvertedSuffix : " ");
    }
    // "%f" keeps six decimals: a PSC of 1.4e-6 would become 0.000001 and scale every height
    // read back by 0.71. Each number keeps its "%f" text only when that reads back exactly.
    text += ProfilePeriodPscLine(period, scaleCoefficient, EProfileNumberForm::Fixed);
    // The end points are always written as exact (0, 0) and (1, 0); a first or last node within
    // 1e-6 of them stands for them. Every other node is written once.
    text += "0 0\n";
    const int n = NodeCount();
    for (int i = 0; i < n; ++i) {
        if (i == 0 && std::fabs(nodes[i].x) <= 1e-6)
            continue;
        if (i == n - 1 && std::fabs(nodes[i].x - 1.0) <= 1e-6)
            continue;
        text += FormatProfileNumber(nodes[i].x, EProfileNumberForm::General12) + " " +
                FormatProfileNumber(nodes[i].y, EProfileNumberForm::General12) + "\n";
    }
    text += "1 0\n";

    // An existing file is never left half written: the text replaces it whole or not at all.
    return WriteProfileFileText(fileName, text);
}
