// The folder view's two commands on the layers of a folder, without the toolkit: "Check for"
// finds the first layer whose borders touch or cross, "Remove" gives every such layer a shift
// that separates its borders.
//
// The sampled separating shift (GetLayerSeparatingShift) is the largest vertical gap between the
// two profiles at whole columns of 1/500 period; with exactly that shift the borders touch at
// best (a touch counts as an intersection) and, where a profile peaks between two columns, they
// still cross. Remove therefore checks each layer again after giving it the separating shift and,
// while its borders still meet, adds a margin that starts at kSeparationMargin periods and
// doubles, at most kSeparationDoublings times. The shift is set in the display unit of
// "period", which becomes the shift's display unit.
//
//   const int layer = FindIntersectingLayer(in, in.GetFolderFirstLayer(),
//                                           in.GetFolderLastLayer());   // −1: none
//   RemoveFolderIntersections(in, in.GetFolderFirstLayer(), in.GetFolderLastLayer());
//
// Errors of the profiles (CLvxException, CMemException, CCheckException) pass to the caller;
// the layers separated before the error keep their new shifts.
#pragma once

#include <vector>

class CLvxInParams;

// The first margin, in periods, and how often it doubles at most: 1e-6 · 2^20 is about a period,
// far beyond what sampling at 500 columns can miss.
inline constexpr double kSeparationMargin = 1e-6;
inline constexpr int kSeparationDoublings = 20;

// The first layer from `first` to `last` (in order) whose two borders touch or cross; −1 when
// none does. The outer media have no pair of borders and never count.
int FindIntersectingLayer(const CLvxInParams& in, int first, int last);

// Remove's early ends: a folder of the medium of incidence alone or with the first layer, and a
// folder that starts at the last medium, have no layer to separate.
bool HasLayersToSeparate(const CLvxInParams& in, int first, int last);

// For every layer from max(first, 1) to `last`, the last medium left out, whose borders touch or
// cross: its shift := (separating shift + margin) · period, the margin 0 or the smallest of the
// doubling margins with which the borders no longer meet (the largest tried when none does).
// The layers changed, in order.
std::vector<int> RemoveFolderIntersections(CLvxInParams& in, int first, int last);
