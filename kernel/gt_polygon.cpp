#include "kernel/gt_polygon.h"

#include "common/number_text.h"
#include "platform/whole_file.h"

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

bool CGTPolygon::SaveToFile(std::string fileName, double scaleCoefficient, double period) const {
    // The text of the file, lines ending with CR LF as the groove-profile files have them.
    std::string text;
    auto line = [&text](const std::string& s) {
        text += s;
        text += "\r\n";
    };
    std::string head = "3 0 - Polygonal type ";
    if (randomized) {
        line(head + "(was randomized)");
        line("Randomize options: " + std::to_string(segmentsBeforeRandomization) + " " +
             FormatGeneralC(shiftFromBegin) + " " + FormatGeneralC(shiftFromEnd) + " " +
             std::to_string(randomizedSections) + " " + std::to_string(randomizedPoints) + " " +
             FormatGeneralC(rmsRoughness) + " " + FormatGeneralC(randomizationStep) + " " +
             std::to_string(maxDeviationToRms));
    } else if (converted) {
        line(head + "(was converted)");
    } else {
        line(head);
    }
    line("Period: " + FormatFixedC(period, 6) + " PSC: " + FormatFixedC(scaleCoefficient, 6));
    // The end points are always written as exact (0, 0) and (1, 0); a first or last node within
    // 1e-6 of them stands for them. Every other node is written once.
    line("0 0");
    const int n = NodeCount();
    for (int i = 0; i < n; ++i) {
        if (i == 0 && std::fabs(nodes[i].x) <= 1e-6)
            continue;
        if (i == n - 1 && std::fabs(nodes[i].x - 1.0) <= 1e-6)
            continue;
        line(FormatGeneralC(nodes[i].x, 12) + " " + FormatGeneralC(nodes[i].y, 12));
    }
    line("1 0");

    // An existing file is never left half written: the text replaces it whole or not at all.
    return platform::WriteWholeFile(fileName, text.data(), text.size(), true);
}
