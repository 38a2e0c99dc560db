// The worker pools: a grid of items solved on worker threads.
#pragma once

#include "solver/sect_params.h"

#include <functional>

class CInParams;
class CSolveRun;

// Solves one item of a pool's grid (row, column) on a worker, with the worker's own run as
// progress record and stop flag.
using FPoolItemSolve =
    std::function<void(CSectParams& item, CSolveRun& worker, int row, int column)>;

// The item grid run on N worker threads, each with its own CSolveRun as progress record and
// stop flag. bySection: the grating pool (one section an item, its plane waves in sequence);
// otherwise the section pool (one plane wave of a section an item). The coordinator reports
// the items done as sections or as plane waves accordingly.
void RunWorkerPool(SectGrid& items, int rows, int columns, int workers, CSolveRun& run,
                   const CInParams& in, bool bySection, const FPoolItemSolve& solveItem);
