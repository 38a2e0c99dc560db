// The two nested grids of one computation: plane sections of the grating surface and, within
// each section, the plane waves of the incident wave front; the work item of either grid; the
// plane-wave solve; the merge of a grid into its targets; the worker pools.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class CSolver;
class Profile;

// The work item of one section or one plane wave.
class CSectParams {
public:
    CSectParams() = default;
    virtual ~CSectParams();
    CSectParams(const CSectParams&) = delete;
    CSectParams& operator=(const CSectParams&) = delete;

    CInParams* input = nullptr;         // not owned
    std::unique_ptr<COutParams> result; // initialised while in use
    std::unique_ptr<COutParamsForTransmittedOrders> transmitted;
    std::unique_ptr<CNearFieldParams> nearField;
    // The border profiles of the item: owned ones, or borrowed from the section item.
    std::vector<std::unique_ptr<Profile>> ownProfiles;
    std::vector<Profile*> profiles;
    std::vector<uint8_t> flatStore;
    const bool* flatFlags = nullptr;
    double polarAngle = 0.0;   // radians
    double azimuthAngle = 0.0; // radians
    int orderBound = 0;
    uint8_t ok = 1;
    int resultCode =
        0; // 0 none, 1 CSolvException, 2 CMemException, 3 CLvxException, 4 stop, 5 other
    int detailCode = 0;
};

using SectGrid = std::vector<std::vector<std::unique_ptr<CSectParams>>>;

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
// Solves one plane wave of one section.
void SolvePlaneWave(CSectParams& item, CSolver& solver, int sectionM, int sectionS);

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

// The item grid run on N worker threads, each with its own CSolver as progress record and
// stop flag. bySection: the grating pool (one section an item, its plane waves in sequence);
// otherwise the section pool (one plane wave of section (0, 0) an item).
void RunWorkerPool(SectGrid& items, int rows, int columns, int workers, CSolver& solver,
                   const CInParams& in, bool bySection, int sectionM = 0, int sectionS = 0);

// ---- grid totals and stage counts ----
int GetOrderBound(const CInParams& in);
double SumWeights(const std::vector<std::vector<double>>& w, int rows, int columns);
// The total of the weights of the rows × columns plane waves a section solves.
double GetWaveFrontWeightTotal(const CInParams& in, int rows, int columns);
int EstimateStageCount(const CInParams& in);
double VectorAngle(double x, double y);
void WrapAngle(double& a);
