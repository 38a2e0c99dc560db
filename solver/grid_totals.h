// The totals of the grids of one computation: how many orders its results keep, the weights
// of its sections and plane waves, and how many stages its progress counts.
#pragma once

#include <vector>

class CInParams;

// The largest |order| the results of the input keep: every reflected order of the grating
// equation that propagates (and the transmitted ones of a finite substrate without loss), plus
// 100, at most 10000.
int GetOrderBound(const CInParams& in);
double SumWeights(const std::vector<std::vector<double>>& w, int rows, int columns);
// The total of the weights of the rows × columns plane waves a section solves.
double GetWaveFrontWeightTotal(const CInParams& in, int rows, int columns);
// The stages a plane wave's solve reports: 10L − 13 (one more over a finite conductor) for the
// penetrating solver, 4L − 2 (one fewer over a perfect one) for the separating solver.
int EstimateStageCount(const CInParams& in);
