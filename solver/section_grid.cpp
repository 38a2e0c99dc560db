// The grid of plane sections of one computation and the grid of plane waves of one section.
#include "solver/section_grid.h"
#include "solver/grid_merge.h"
#include "solver/grid_totals.h"
#include "solver/plane_wave_solve.h"
#include "solver/solve_run.h"
#include "solver/worker_pools.h"

#include "common/storage.h"
#include "kernel/input_check_rules.h"
#include "kernel/profile.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// The blocks of a fresh item.
void MakeItemBlocks(CSectParams& item) {
    item.result = std::make_unique<COutParams>();
    // Pairs with the Release in ReleaseItemBlocks, which both ways out of a grid solve go through.
    item.result->Init();
    item.transmitted = std::make_unique<COutParamsForTransmittedOrders>();
    item.nearField = std::make_unique<CNearFieldParams>();
}

// Items and results that do not exist yet are skipped, so this also works on a grid whose building
// failed half-way.
void ReleaseItemBlocks(SectGrid& grid) {
    for (auto& row : grid)
        for (auto& item : row)
            if (item && item->result)
                item->result->Release();
}

// Profiles and flat flags of every border for section (row, column) of rows × columns.
void BuildItemProfiles(CSectParams& item, const CInParams& in, int row, int column, int rows,
                       int columns) {
    const int L = in.BorderCount().GetValue();
    item.ownProfiles.clear();
    // L layers have L − 1 borders; the max keeps the size at 0 when there is no layer.
    item.profiles.assign(std::max(0, L - 1), nullptr);
    item.flatStore.assign(std::max(0, L - 1), 0);
    for (int k = 1; k <= L - 1; ++k) {
        // Entry k − 1 belongs to layer k, while the border itself is found through the index
        // stored in that layer.
        const int slot = in.GetLayerList().GetLayer(k)->GetBorderIndex();
        std::unique_ptr<Profile> p(
            in.CreateBorderProfile(slot, row, column, false, false, nullptr, nullptr, nullptr, 1));
        // The raw pointer stays valid after the move below, which hands over ownership without
        // moving the profile object.
        item.profiles[k - 1] = p.get();
        item.ownProfiles.push_back(std::move(p));
        CBorderParams* b = in.GetBorderPool().GetBorder(slot);
        const int type = b->ShapeType().GetValue();
        if (type == BORDER_POLYGONAL || type == BORDER_SECTION_DEPENDENT) {
            CPolyProfile* poly = b->ResolveSectionPolyProfile(row, column, rows, columns, false);
            // Only these two border types can be marked flat; any other type keeps the 0 set by
            // the assign above.
            item.flatStore[k - 1] = poly && poly->AbsolutePlane().GetValue() == 1 ? 1 : 0;
        }
    }
    // Points into the item's own flatStore, so the flags last only while the item lives and that
    // vector is not resized.
    item.flatFlags = reinterpret_cast<const bool*>(item.flatStore.data());
}

// A deep copy of an input through its byte form.
void CopyInput(const CInParams& from, CInParams& to) {
    // The target is initialised here, so its owner has to release it afterwards, as SolveSection
    // does in its cleanup.
    to.Init();
    CStorage s(8192);
    const_cast<CInParams&>(from).Write(&s);
    s.Rewind();
    to.Read(&s);
}

} // namespace

// ---- section set-up ----------------------------------------------------------------------

void GratingSolveContext::Clear() {
    // Drops the bindings without freeing what they point to; the angle, facet and depth arrays
    // keep their contents.
    input = nullptr;
    result = nullptr;
    transmitted = nullptr;
    nearField = nullptr;
    solver = nullptr;
    weights.clear();
}

void GratingSolveContext::Bind(CInParams* in, COutParams* res,
                               COutParamsForTransmittedOrders* trans, CNearFieldParams* nf,
                               CSolveRun* s) {
    // SolveSections dereferences all of these except the near field, which it only hands on to the
    // merge, so binding has to come first.
    input = in;
    result = res;
    transmitted = trans;
    nearField = nf;
    solver = s;
}

// Sets rows and columns, fills the section angles and, for border a, the facet angles and depth of
// each row. It only writes entries, so SolveSections must have sized the arrays before. The
// section angles do not depend on a; each call for another border writes them again.
void GratingSolveContext::PrepareSections(int a) {
    const CInParams& in = *input;
    const int Mw = in.WaveFrontMeridionalSections().GetValue();
    const int Sw = in.WaveFrontSagittalSections().GetValue();
    const int M = in.MeridionalSections().GetValue();
    (void)Mw;
    (void)Sw;
    // The one rule of the sections actually needed, taken with the central plane wave (0, 0)
    // of the input's wave grid as the section set-up has always compared.
    GetNeededSections(in, 0, 0, &rows, &columns);
    // Azimuths are taken along row 0, and the polar angles at the end along column 0. Where no
    // incidence is reported, the entry keeps its earlier value, 0 after the assign in
    // SolveSections.
    for (int j = 0; j < columns; ++j) {
        double polar = 0, az = 0;
        if (in.GetSectionIncidence(0, j, 0, 0, &polar, &az, rows, columns))
            sagittalAngles[j] = az;
    }
    CBorderParams* b = in.GetLayerBorder(a);
    if (b->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED) {
        const double l = b->LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const double r = b->RightAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const double W = in.GroovedWidth().GetValueIn(LENGTH_UNIT_NM);
        const double Rm = in.MeridionalRadius().GetValueIn(LENGTH_UNIT_NM);
        const double P = in.Period().GetValueIn(LENGTH_UNIT_NM);
        // With rows = 5, v runs from −2 to 2 and q from 0 to 4; the middle row has v = 0 and keeps
        // the border's own facet angles.
        for (int v = -(rows - 1) / 2; v <= (rows - 1) / 2; ++v) {
            const int q = v + (rows - 1) / 2;
            // The arcsine is half the angle that the grooved width spans on the meridional radius,
            // so 2 / M of it is the tilt from one section to the next. For W / (2 Rm) = 0.5, M = 3
            // and v = 1 this is 30° · 2 / 3 = 20°, taken from the left facet and added to the
            // right one.
            const double D = std::asin(W / (2 * Rm)) * 2 * v / M;
            const double left = l - D, right = r + D;
            leftFacets[a][q] = left;
            rightFacets[a][q] = right;
            const double tl = std::tan(left), tr = std::tan(right);
            // Depth as a fraction of the period: the width not used by bottom and ridge, divided
            // by the sum of the facets' cotangents. With bottom and ridge at 0.1 P each and both
            // facets at 45° it is 0.8 / 2 = 0.4. A facet with tangent 0 would divide by zero and
            // gets depth 0.
            depths[a][q] = (tl == 0.0 || tr == 0.0)
                               ? 0.0
                               : (1 - b->BottomWidth().GetValueIn(LENGTH_UNIT_NM) / P -
                                  b->RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / P) /
                                     (1 / tl + 1 / tr);
        }
    }
    for (int i = 0; i < rows; ++i) {
        double polar = 0, az = 0;
        if (in.GetSectionIncidence(i, 0, 0, 0, &polar, &az, rows, columns))
            meridionalAngles[i] = polar;
    }
}

namespace {

// The stage total is only an estimate here; SolvePlaneWave replaces it with its own count when its
// first pass starts.
void PresetStages(CSolveRun& s, const CInParams& in) {
    s.Progress().SetStages(EstimateStageCount(in));
    s.Progress().SetStage(1);
    s.Progress().SetStepsInStage(100);
    s.Progress().SetStep(1);
}

} // namespace

// Solves the whole grid of sections. It prepares the border data and the section weights, builds
// one item per section, runs the items in one of three ways (one by one, one by one with parallel
// plane waves, or spread over a worker pool) and merges them by weight into the bound result. A
// failure while the items are built, run or merged releases their results and is passed on to the
// caller.
void GratingSolveContext::SolveSections(bool parallel, int threads, bool planeWavesInParallel) {
    CInParams& in = *input;
    const int L = in.BorderCount().GetValue();
    const int M = std::max(1, in.MeridionalSections().GetValue());
    const int S = std::max(1, in.SagittalSections().GetValue());
    // Sized by the section counts of the input, at least 1 each, before PrepareSections writes
    // into them.
    meridionalAngles.assign(M, 0.0);
    sagittalAngles.assign(S, 0.0);
    leftFacets.assign(L, std::vector<double>(M, 0.0));
    rightFacets.assign(L, std::vector<double>(M, 0.0));
    depths.assign(L, std::vector<double>(M, 0.0));
    for (int a = 1; a <= L - 1; ++a)
        PrepareSections(a);
    // With fewer than two layers the loop above makes no call, so rows and columns have to be
    // found here.
    if (L < 2)
        GetNeededSections(in, 0, 0, &rows, &columns);

    weights.assign(rows, std::vector<double>(columns, 0.0));
    // The weight routine takes an array of row pointers; they point into weights, whose rows must
    // not be resized until it returns.
    std::vector<double*> rowPtrs(rows);
    for (int i = 0; i < rows; ++i)
        rowPtrs[i] = weights[i].data();
    in.ComputeSectionWeights(rowPtrs.data(), rows, columns, true);
    const double T = SumWeights(weights, rows, columns);

    SectGrid items(rows);
    for (auto& row : items) {
        row.resize(columns);
        for (auto& item : row)
            item = std::make_unique<CSectParams>();
    }
    CSolverProgress& pr = solver->Progress();
    pr.SetSections(rows * columns);
    pr.SetSection(1);
    pr.SetPlaneWaves(in.WaveFrontSagittalSections().GetValue() *
                     in.WaveFrontMeridionalSections().GetValue());
    pr.SetPlaneWave(1);
    pr.SetStages(1);
    pr.SetStage(1);
    pr.SetStepsInStage(100);
    pr.SetStep(1);

    try {
        // One order bound serves the targets, every item and the merge, so that the same orders
        // line up across sections.
        const int N = GetOrderBound(in);
        PrepareGridResults(*result, *transmitted, in, N);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                CSectParams& item = *items[i][j];
                item.input = &in;
                BuildItemProfiles(item, in, i, j, rows, columns);
                MakeItemBlocks(item);
                item.polarAngle = meridionalAngles[i];
                item.azimuthAngle = sagittalAngles[j];
                item.orderBound = N;
            }
        if (!parallel) {
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < columns; ++j) {
                    // Numbered from 1, row by row: with 3 columns, i = 1 and j = 2 give section 6.
                    pr.SetSection(i * columns + j + 1);
                    PresetStages(*solver, in);
                    SolveSection(*items[i][j], *solver, i, j, false, 1);
                }
        } else if (planeWavesInParallel) {
            // The plane waves of a single section share the workers; a grid of sections is
            // then run section by section, each with its own pool.
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < columns; ++j) {
                    pr.SetSection(i * columns + j + 1);
                    PresetStages(*solver, in);
                    SolveSection(*items[i][j], *solver, i, j, true, threads);
                }
        } else {
            RunWorkerPool(items, rows, columns, threads, *solver, in, true,
                          [](CSectParams& item, CSolveRun& worker, int row, int column) {
                              // Each section is solved serially inside its worker, so no pool
                              // starts within a pool, and it reports to the run it is given
                              // instead of the shared solver.
                              SolveSection(item, worker, row, column, false, 1);
                          });
        }
        // Has to come before the release below, since it reads the items' results.
        MergeGridResults(*result, *transmitted, nearField, items, rows, columns, weights, T, N, in);
    } catch (...) {
        ReleaseItemBlocks(items);
        throw;
    }
    ReleaseItemBlocks(items);
}

// Solves one section as the weighted sum over the plane waves of its incident front. The item must
// arrive with input, profiles, angles, order bound and result blocks set, as SolveSections leaves
// it. The order range and any change of period go into a private copy of the input, so they do not
// reach the input that other sections read.
void SolveSection(CSectParams& item, CSolveRun& solver, int row, int column, bool parallel,
                  int threads) {
    const CInParams& in = *item.input;
    const int N = item.orderBound;
    const int L = in.BorderCount().GetValue();
    CInParams copy;
    CopyInput(in, copy);
    SectGrid waves;
    std::vector<std::vector<double>> weights;
    auto cleanup = [&] {
        ReleaseItemBlocks(waves);
        copy.Release();
    };
    try {
        copy.ReflectedMinusOrder() = -N;
        copy.ReflectedPlusOrder() = N;

        // 2. The period along the aperture of borders that are all section-dependent (the
        // borders of layers 1 … L − 1, as every other border test of the grids).
        bool allDependent = L > 1;
        // One border of another type is enough to leave the period alone. With L ≤ 1 there is
        // nothing to test, so the flag already starts false.
        for (int k = 1; k <= L - 1; ++k)
            if (copy.GetLayerBorder(k)->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT)
                allDependent = false;
        if (allDependent) {
            // Must be counted before the period changes: it is the base of the ratio that rescales
            // the Green terms below.
            const int h = copy.CountPropagatingOrders() + 1;
            const bool byPeriod = copy.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
            const int g = byPeriod ? LENGTH_UNIT_MKM : LENGTH_UNIT_MM;
            const int t = copy.MeridionalSections().GetValue();
            const double W = copy.GroovedWidth().GetValueIn(g);
            // Distance of the section from the middle one, in unit g. For t = 5 and W = 50, row 0
            // gives (0 − 2) · 50 / 5 = −20 and row 2 gives 0, so the middle section keeps its
            // period.
            const double v = (row - (t - 1) / 2) * W / t;
            // With A = 0.001, B = 0.01 and v = −20 the change is 0.4 − 0.2 = 0.2, added to the
            // period or to the frequency.
            const double x = copy.PeriodA().GetValue() * v * v + copy.PeriodB().GetValue() * v;
            if (byPeriod) {
                copy.Period().SetValueIn(copy.Period().GetValueIn(g) + x, g);
            } else {
                // The period is derived again from the new frequency so that the two agree: 500
                // per mm gives 0.002 mm.
                copy.Frequency() = copy.Frequency().GetValue() + x;
                copy.Period().SetValueIn(1.0 / copy.Frequency().GetValue(), g);
            }
            // Keeps the number of Green terms in proportion to the propagating orders. If the
            // count plus one goes from 8 to 10, 50 terms become 1.25 · 50 = 62.5, and the cast
            // cuts this to 62.
            if (copy.CalculationMode().GetValue() == CALCULATION_SEPARATING)
                copy.GreenTerms() =
                    static_cast<int>(static_cast<double>(copy.CountPropagatingOrders() + 1) / h *
                                     in.GreenTerms().GetValue());
        }

        // 3. The plane waves actually needed.
        int e = in.WaveFrontMeridionalSections().GetValue();
        // A direction of the wave front collapses to a single wave when its second wave has no
        // incidence or exactly the angle of the first: the azimuth decides for the sagittal count
        // f, the polar angle for the meridional count e.
        int f = in.WaveFrontSagittalSections().GetValue();
        double p0 = 0, a0 = 0, p1 = 0, a1 = 0;
        in.GetSectionIncidence(0, 0, 0, 0, &p0, &a0);
        if (!in.GetSectionIncidence(0, 0, 0, 1, &p1, &a1) || a1 == a0)
            f = 1;
        if (!in.GetSectionIncidence(0, 0, 1, 0, &p1, &a1) || p1 == p0)
            e = 1;
        // 4. Weights.
        weights.assign(e, std::vector<double>(f, 0.0));
        std::vector<double*> rowPtrs(e);
        for (int i = 0; i < e; ++i)
            rowPtrs[i] = weights[i].data();
        in.ComputeWaveFrontWeights(rowPtrs.data(), e, f, true);
        const double T = GetWaveFrontWeightTotal(in, e, f);
        // 5. The section item's targets.
        PrepareGridResults(*item.result, *item.transmitted, in, N);
        // 7. Section counts for the plane-wave incidences: the same rule as the sections.
        int M = 1, S = 1;
        // Asked of the copy, so a changed period is taken into account.
        GetNeededSections(copy, 0, 0, &M, &S);
        // 8. Snapshot of the prepared result.
        CStorage snapshot(8192);
        item.result->Write(&snapshot);
        // 9. The plane-wave items.
        waves.resize(e);
        for (int i = 0; i < e; ++i) {
            waves[i].resize(f);
            for (int j = 0; j < f; ++j) {
                auto w = std::make_unique<CSectParams>();
                w->input = &copy;
                w->result = std::make_unique<COutParams>();
                w->result->Init();
                // Every wave starts from the same prepared result; the snapshot is written once
                // and has to be rewound before each read.
                snapshot.Rewind();
                w->result->Read(&snapshot);
                w->transmitted = std::make_unique<COutParamsForTransmittedOrders>();
                w->nearField = std::make_unique<CNearFieldParams>();
                w->orderBound = N;
                // The section's own angles are the starting values, which the incidence call below
                // may overwrite with those of wave (i, j).
                w->polarAngle = item.polarAngle;
                w->azimuthAngle = item.azimuthAngle;
                in.GetSectionIncidence(row, column, i, j, &w->polarAngle, &w->azimuthAngle, M, S);
                w->flatFlags = item.flatFlags;
                // Waves that run at the same time get profiles of their own, while serial ones
                // borrow the section's, so the item has to outlive them. Building profiles also
                // points the flat flags at the wave's own store, hence the second assignment.
                if (parallel) {
                    BuildItemProfiles(*w, copy, row, column, M, S);
                    w->flatFlags = item.flatFlags;
                } else {
                    w->profiles = item.profiles;
                }
                waves[i][j] = std::move(w);
            }
        }
        // 10. Run.
        if (!parallel) {
            // Starts at 0 because the loop adds one before each solve, so the first wave shows as
            // 1.
            solver.Progress().SetPlaneWave(0);
            for (int i = 0; i < e; ++i)
                for (int j = 0; j < f; ++j) {
                    solver.Progress().SetPlaneWave(solver.Progress().GetPlaneWave() + 1);
                    // Takes the section's indices, which SolvePlaneWave needs for the source
                    // distance; i and j already went into the wave's angles.
                    SolvePlaneWave(*waves[i][j], solver, row, column);
                }
        } else {
            // Every plane wave of the pool belongs to this section.
            RunWorkerPool(waves, e, f, threads, solver, copy, false,
                          [row, column](CSectParams& wave, CSolveRun& worker, int, int) {
                              SolvePlaneWave(wave, worker, row, column);
                          });
        }
        // 11. Merge.
        MergeGridResults(*item.result, *item.transmitted, item.nearField.get(), waves, e, f,
                         weights, T, N, in);
    } catch (...) {
        // Releases the waves' results and the input copy before the failure travels on; waves is
        // still empty if the failure came early.
        cleanup();
        throw;
    }
    cleanup();
}
