// What the graph windows show of a graph, kept apart from the toolkit: the display switches and
// the bounds boxes of a picture (the 2D graph window owns them, the 3D graph view holds them
// without a window), the axis captions, the legend and list caption of a function and the scan
// step behind a point.
//
// A point counts for the bounds, the mappings and the drawing when its invalid flag is clear and
// both its coordinates are finite: points come from side files, which may hold "inf" or "nan".
#pragma once

#include "gui/core/function.h"

#include <string>

class CFunctionSet;
class CStepOutParams;

// X minimum, Y minimum, Z minimum, X maximum, Y maximum, Z maximum.
struct SBoundsBox {
    double xMin = 0.0;
    double yMin = 0.0;
    double zMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    double zMax = 0.0;

    bool operator==(const SBoundsBox&) const = default;
};

// The display switches and the three bounds boxes of a graph picture.
struct SGraphDisplayOptions {
    SGraphDisplayOptions() { ResetBounds(); }

    bool showNodes = true;
    bool showRanges = false;
    bool showYRanges = false; // the 3D graph view's
    bool showZRanges = false; // the 3D graph view's
    bool showLegend = false;
    bool reverseX = false;
    bool reverseZ = false; // the 3D graph view's
    bool showGrid = true;

    SBoundsBox extents;    // what zoom extents shows in linear Y
    SBoundsBox dataBounds; // the valid points of the graph
    SBoundsBox view;       // the part of the plane shown

    // X and Y minimum the largest finite double, maximum its negative, in all three boxes.
    void ResetBounds();
    // Widens the data bounds by every drawable point of the graph's functions and copies them
    // into the extents; into the view too when they changed. True when they changed.
    bool RecomputeBounds(CFunctionSet& graph);
};

bool IsDrawablePoint(const SFunctionPoint& point);

// The axis captions: the graph's caption text; X (and Z) with ", " and the unit's name when the
// graph has functions and either the axis type is neither 3 nor 4 and the text has no "@", or
// the type is 5; every "@" then removed. Y with ", " and the unit unless the Y type is 3.
std::string GetXAxisCaption(const CFunctionSet& graph);
// The rule of the X and Z captions for a stored caption text, the axis type the rule tests, the
// unit it names and whether the graph has functions.
std::string FormatArgumentCaption(const std::string& stored, int axisType, int unit,
                                  bool hasFunctions);
std::string GetYAxisCaption(const CFunctionSet& graph);
std::string GetZAxisCaption(const CFunctionSet& graph);

// The legend name of a function of the graph (its first key's quantity, variant and order or
// step, the graph's axis types).
std::string GetFunctionLegendName(const CFunction& fn, const CFunctionSet& graph);
// The caption of a function in the graph view's X list and the legend: from its first key,
// prefixed by the second key's step text for a function along the other parameter of a 2D
// scanning.
std::string GetFunctionListCaption(const CFunction& fn);

// The computed scan step behind point `index` of the function, from the open result's plan;
// null for a key class without a lookup or a step that is not there.
CStepOutParams* GetPointStepOut(const CFunction& fn, int index);
// Whether the point's marker shows the balance warning: a function of variant 0 whose step has
// one.
bool PointHasBalanceWarning(const CFunction& fn, int index);
