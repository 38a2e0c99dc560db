#pragma once

#include <string>
#include <vector>

// A node of a groove polygon, in period units.
struct SGTNode {
    double x = 0.0;
    double y = 0.0;
};

// Whether segment p1–p2 meets segment q1–q2 (touching counts). The orientation products are
// compared with a tolerance of 1e-6, so nearly touching segments of an editor's polygon meet.
bool SegmentsIntersect(const SGTNode& p1, const SGTNode& p2, const SGTNode& q1, const SGTNode& q2);

// A groove profile as a polygon of nodes over one period, with its randomisation record; by
// convention the first node is (0, 0) and the last (1, 0). The polygon owns its nodes; a copy
// copies them.
class CGTPolygon {
public:
    CGTPolygon() = default;
    CGTPolygon(const CGTPolygon&) = default;
    CGTPolygon& operator=(const CGTPolygon&) = default;
    virtual ~CGTPolygon() = default;

    virtual bool IsCorrelationLengthRandomized() const;
    // Writes the polygon in the text form of the groove-profile files ("w" text form: every
    // line ends with CR LF). The file is replaced only when it is complete. false when it cannot
    // be written.
    virtual bool SaveToFile(std::string fileName, double scaleCoefficient, double period) const;

    // True when an edge of the polygon, moved by one period, crosses the polygon: nodes outside
    // [0, 1] reach into the neighbouring period.
    bool HasWrapIntersection() const;

    int NodeCount() const { return static_cast<int>(nodes.size()); }

    std::vector<SGTNode> nodes;
    bool randomized = false;
    // Randomisation record, in the order of the polygonal profile block's parameters.
    int segmentsBeforeRandomization = 0; // "amount of segments before randomization"
    double shiftFromBegin = 0.0;         // "X randomization shift fr. begin"
    double shiftFromEnd = 0.0;           // "X randomization shift fr. end"
    int randomizedSections = 0;          // "randomized sections count"
    int randomizedPoints = 0;            // "amount of randomized points"
    double rmsRoughness = 0.0;           // "Rms roughness"
    double randomizationStep = 0.0;      // "step of randomization"
    int maxDeviationToRms = 0;           // "Max Deviation To Rms"
    bool converted = false;
};
