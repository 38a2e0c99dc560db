// The two nested grids of one computation: plane sections of the grating surface and, within
// each section, the plane waves of the incident wave front; their set-up, the solve of a
// section over its plane waves. The work item is in
// solver/sect_params.h, the plane-wave solve in solver/plane_wave_solve.h, the merge in
// solver/grid_merge.h, the worker pools in solver/worker_pools.h and the grid totals in
// solver/grid_totals.h.
#pragma once

#include "solver/sect_params.h"

#include <vector>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class CSolveRun;

class GratingSolveContext {
public:
    GratingSolveContext() = default;
    GratingSolveContext(const GratingSolveContext&) = delete;
    GratingSolveContext& operator=(const GratingSolveContext&) = delete;

    void Clear();
    void Bind(CInParams* in, COutParams* res, COutParamsForTransmittedOrders* trans,
              CNearFieldParams* nf, CSolveRun* s);
    void SolveSections(bool parallel, int threads, bool planeWavesInParallel);
    // Section set-up for layer a: rows, columns, the angles and the facet tables.
    void PrepareSections(int a);

    CInParams* input = nullptr;
    COutParams* result = nullptr;
    COutParamsForTransmittedOrders* transmitted = nullptr;
    CNearFieldParams* nearField = nullptr;
    std::vector<double> meridionalAngles;
    std::vector<double> sagittalAngles;
    std::vector<std::vector<double>> leftFacets, rightFacets, depths;
    CSolveRun* solver = nullptr;
    int columns = 1;
    int rows = 1;
    std::vector<std::vector<double>> weights;
};

// Solves one section: its input copy, its grid of plane waves, their merge into the item.
void SolveSection(CSectParams& item, CSolveRun& solver, int row, int column, bool parallel,
                  int threads);
