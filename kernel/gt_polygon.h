#pragma once

#include "kernel/border_profile_format.h"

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

    // The editing operations of Sulcarel, which keeps in `nodes` only the nodes between the
    // fixed end points: every test runs along the path (0, 0), node 0 … node n−1, (1, 0), and
    // the base line from (0, 0) to (1, 0) is no part of it.
    //
    // Sets x (which 0, accepted within −1 … 2) or y (which 1, within −100 … 100) of a node. A
    // move that would make the path cross itself, an index outside the nodes, another `which`
    // or a value outside its range ("nan" included) is refused: false, and nothing changes.
    bool SetNodeCoordinate(int index, int which, double value);
    // Both coordinates at once, with the same ranges and the same crossing test.
    bool SetNode(int index, double x, double y);
    // Whether moving node `index` to `point` would make the path cross itself: each of the two
    // new edges, prev–point and point–next, against every edge of the path that shares no end
    // point with it and is not one of the two edges it replaces (SegmentsIntersect, so touching
    // counts). False for an index outside the nodes.
    bool WouldSelfIntersect(int index, const SGTNode& point) const;
    // True when the profile is a function of x over the period: the first x is at least 0, x
    // grows strictly from node to node and the last x is at most 1. No nodes: true.
    bool IsFunction() const;

    // The eight randomisation values in the order of a file's "Randomize options: " line.
    SProfileRandomizeOptions GetRandomizeOptions() const;
    void SetRandomizeOptions(const SProfileRandomizeOptions& options);

    std::vector<SGTNode> nodes;
    // The harmonic count that Sulcarel proposes when it converts the profile to a series (the
    // "type-text number" its reader takes from a file's header). No writer writes it.
    int typeTextNumber = 20;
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
