// The targets of a grid of sections or plane waves: their shape, and the merge of the grid's
// items into them.
#pragma once

#include "solver/sect_params.h"

#include <vector>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;

// Shapes and clears the targets of a grid: the input's order ranges, widened to cover the
// orders −N … N that the merge folds in.
void PrepareGridResults(COutParams& R, COutParamsForTransmittedOrders& X, const CInParams& in,
                        int N);
// Folds the items of a grid into the targets: weighted sums (accumulated in double, stored
// once), the largest condition figures, the central item's angles, phases and near field.
void MergeGridResults(COutParams& R, COutParamsForTransmittedOrders& X, CNearFieldParams* F,
                      SectGrid& items, int rows, int columns,
                      const std::vector<std::vector<double>>& weights, double total, int N,
                      const CInParams& in);
