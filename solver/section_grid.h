// The two nested grids of one computation: plane sections of the grating surface and, within
// each section, the plane waves of the incident wave front; their set-up, the solve of a
// section over its plane waves, and the grid totals and stage counts. The work item is in
// solver/sect_params.h, the plane-wave solve in solver/plane_wave_solve.h, the merge in
// solver/grid_merge.h and the worker pools in solver/worker_pools.h.
#pragma once

#include "solver/sect_params.h"

#include <vector>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class CSolver;

class GratingSolveContext {
public:
    GratingSolveContext() = default;
    GratingSolveContext(const GratingSolveContext&) = delete;
    GratingSolveContext& operator=(const GratingSolveContext&) = delete;

    void Clear();
    void Bind(CInParams* in, COutParams* res, COutParamsForTransmittedOrders* trans,
              CNearFieldParams* nf, CSolver* s);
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
    CSolver* solver = nullptr;
    int columns = 1;
    int rows = 1;
    std::vector<std::vector<double>> weights;
};

// Solves one section: its input copy, its grid of plane waves, their merge into the item.
void SolveSection(CSectParams& item, CSolver& solver, int row, int column, bool parallel,
                  int threads);

// ---- grid totals and stage counts ----
int GetOrderBound(const CInParams& in);
double SumWeights(const std::vector<std::vector<double>>& w, int rows, int columns);
// The total of the weights of the rows × columns plane waves a section solves.
double GetWaveFrontWeightTotal(const CInParams& in, int rows, int columns);
int EstimateStageCount(const CInParams& in);
