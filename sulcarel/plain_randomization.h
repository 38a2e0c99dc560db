// Plain randomisation of a profile: the profile resampled into a polygon whose heights inside
// a window of the period get independent normal deviations.
#pragma once

#include "kernel/gt_polygon.h"

#include <memory>

class CProfileRecord;
class RandgenNorm;

// The rough polygon made from the document's record (`subtype` for the trapezoid and
// sine-trapezoid families): P = pointsPerPeriod points, deviations d = Normal(0, rms) of
// `generator`, a deviation of D = maxDeviationToRms·rms or more replaced by D with a random
// sign, and a window from x = shiftFromBegin to x = 1 − shiftFromEnd outside which heights
// stay as they are.
//   Polygon source, "effect nodes only": its own nodes, those inside the window moved.
//   Polygon source, resampled: the path (0, 0), nodes, (1, 0) sampled at Nd = int((P − 1) /
//     (xe − xs)) equal steps of x, the window [xs, xe] snapped to the source's nodes; the P − 2
//     points after the window's start become the rough nodes, with the source's nodes before
//     and after the window kept.
//   Other sources: P − 2 (or, for "effect nodes only", P) points of the profile's P − 1 (P + 1)
//     equal steps of x, moved inside the window.
// The polygon then runs from (0, 0) to (1, 0), is marked randomised and keeps the settings
// (segments before, both shifts, randomised segments and points, rms, step, largest deviation).
// One or two points a period leave no rough points: only the nodes outside the window stay.
// Null when the record has no profile, and when the snapped window is empty or runs backwards
// (the two shifts together reach past the nodes: the command shows "X randomization shift is
// incorrect!").
std::unique_ptr<CGTPolygon> BuildRandomizedPolygon(const CProfileRecord& record, int subtype,
                                                   int pointsPerPeriod, double rms,
                                                   double shiftFromBegin, double shiftFromEnd,
                                                   int maxDeviationToRms, bool effectNodesOnly,
                                                   RandgenNorm& generator);
