// The worker pools: a grid of items solved on worker threads.
#pragma once

#include "solver/sect_params.h"

class CInParams;
class CSolver;

// The item grid run on N worker threads, each with its own CSolver as progress record and
// stop flag. bySection: the grating pool (one section an item, its plane waves in sequence);
// otherwise the section pool (one plane wave of section (0, 0) an item).
void RunWorkerPool(SectGrid& items, int rows, int columns, int workers, CSolver& solver,
                   const CInParams& in, bool bySection, int sectionM = 0, int sectionS = 0);
