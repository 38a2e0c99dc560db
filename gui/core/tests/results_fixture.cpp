/*
 * Writes a small, complete scanning result into the results folder, with made-up but
 * energy-conserving numbers that can be recomputed from a formula. A plan over wavelength and
 * layer index is filled in memory and saved as the task file, next to a default orders file. The
 * task file is then loaded into a store, and the graph, the 3D graph and the table are built on
 * that loaded copy and saved beside it. The order matters, since the plots read the loaded plan.
 * The first step that fails ends the work, and files already written stay.
 */
#include "gui/core/tests/results_fixture.h"

#include "common/data_folders.h"
#include "common/task_records.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/plot.h"
#include "gui/core/result_file_names.h"
#include "gui/input/order_selection.h"
#include "gui/input/orders_file.h"
#include "model/column_id.h"
#include "model/output_quantity.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace {

// Both ranges, the stamps of each step and the two plots must carry this same scanning number, or
// the steps would not belong to the ranges that produced them.
constexpr int kScanning = 1;
constexpr int kLayerGroup = 1;
constexpr double kFirstWavelength = 400;
constexpr double kWavelengthStep = 2;
constexpr double kFirstIndex = 1.3;
constexpr double kIndexStep = 0.01;
// Plottable quantity: efficiency of a reflected order.
constexpr int kReflectedEfficiency = 23;

// Returns false so that a caller can report and leave in one statement. A null error pointer is
// allowed and drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr)
        *error = why;
    return false;
}

// The plan: both ranges in two-dimensional scanning 1, every record stamped with its pair of
// steps as the Solver stamps them (wavelength first, the index running fastest) and filled.
bool MakePlan(CScanParams& plan, const SScanResultFixture& r) {
    // The end value is derived from the step count: 5 wavelength steps give 400 + 2 * 4 = 408.
    // With one step the range ends where it starts.
    const double lastWavelength = kFirstWavelength + kWavelengthStep * (r.wavelengthSteps - 1);
    const double lastIndex = kFirstIndex + kIndexStep * (r.indexSteps - 1);
    if (!ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM) ||
        !ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, kFirstWavelength, lastWavelength,
                              kWavelengthStep, 100, 20, false, false, kScan2DBase + kScanning, 1))
        return false;
    if (ScanLB_AddItem(&plan, SCAN_LB_INDEX_RE, kScanning, kLayerGroup) != 1 ||
        !ScanLB_SetItemStart(&plan, SCAN_LB_INDEX_RE, kLayerGroup, kScanning, 1) ||
        !ScanLB_SetItemEnd(&plan, SCAN_LB_INDEX_RE, kLayerGroup, kScanning, 1) ||
        !ScanLB_SetItemStep(&plan, SCAN_LB_INDEX_RE, kLayerGroup, kScanning, 1) ||
        !ScanLB_InsertRange(&plan, SCAN_LB_INDEX_RE, kLayerGroup, kFirstIndex, lastIndex,
                            kIndexStep, 100, 20, false, false, kScan2DBase + kScanning, 1))
        return false;
    // Comes after both ranges are in, because the step count checked next is the product of the
    // two.
    if (!Scan_CreateStepOuts(&plan))
        return false;
    const int column = kScan2DBase + kScanning;
    // The plan works out its own count from start, end and step, where rounding of 0.01 could
    // matter. Equality here keeps the flat index below in bounds: its largest value is the product
    // minus one.
    if (plan.stepCounts[column] != r.wavelengthSteps * r.indexSteps)
        return false;
    for (int s1 = 0; s1 < r.wavelengthSteps; ++s1)
        for (int s2 = 0; s2 < r.indexSteps; ++s2) {
            // With 4 index steps, wavelength step 2 and index step 1 land at 2 * 4 + 1 = 9.
            CStepOutParams& step = plan.stepOuts[column][s1 * r.indexSteps + s2];
            CTaskResult& status = step.status;
            status.ok = 1;
            // Two contexts, so slot 0 describes the wavelength and slot 1 the index. Range and
            // step numbers count from 0 here.
            status.contextCount = 2;
            status.group[0] = SCAN_GROUP_REAL;
            status.parameter[0] = SCAN_REAL_WAVELENGTH;
            status.item[0] = -1;
            status.range[0] = 0;
            status.step[0] = s1;
            status.group[1] = SCAN_GROUP_LB;
            status.parameter[1] = SCAN_LB_INDEX_RE;
            status.item[1] = kLayerGroup;
            status.range[1] = 0;
            status.step[1] = s2;
            status.scan2D[0] = status.scan2D[1] = kScanning;
            // A lossless grating: what the -1st order does not take goes into the zeroth
            // reflected and the three transmitted orders.
            const double minusFirst = FixtureEfficiency(s1, s2, r);
            // The shares add up to the whole: 0.1 + 3 * 0.3 = 1. For a minus first order of 0.2
            // the rest is 0.8, which gives 0.08 to the zeroth reflected order and 0.24 to each
            // transmitted one.
            const double rest = 1 - minusFirst;
            COutParams& out = *step.outParams;
            // Values below are addressed by order number, not by position, so the span from -1 to
            // 0 is set first.
            out.SetReflectedOrders(-1, 0, true);
            out.Efficiency().GetAt(-1).SetValue(minusFirst);
            out.Efficiency().GetAt(0).SetValue(0.1 * rest);
            const double wavelength = kFirstWavelength + kWavelengthStep * s1;
            // Littrow-like geometry at a period of 1000 nm: sin θ−1 = −λ / d.
            out.DiffractionAngle().GetAt(-1).SetValue(-std::asin(wavelength / 1000) * 180 / M_PI);
            out.DiffractionAngle().GetAt(0).SetValue(0);
            out.EnergyBalance().SetValue(1);
            out.EnergyBalanceTE().SetValue(1);
            out.EnergyBalanceTM().SetValue(1);
            out.Absorption().SetValue(0);
            // These totals must match the single orders: 0.1 of the rest here and 0.9 below, the
            // sum of three times 0.3, which agrees with the balance of 1 and no absorption.
            out.ReflectedEnergy().SetValue(minusFirst + 0.1 * rest);
            out.TransmittedEnergy().SetValue(0.9 * rest);
            out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
            COutParamsForTransmittedOrders& t = *step.transmittedOrders;
            if (!t.Allocate(-1, 1, true))
                return false;
            for (int m = -1; m <= 1; ++m)
                t.SetEfficiency(m, 0.3 * rest);
        }
    return true;
}

} // namespace

// Scales both step numbers to 0..1 and rises from 0.2 to 0.7. With 5 by 3 steps, the middle pair
// (2, 1) gives 0.2 + 0.5 * 0.5 * 0.7 = 0.375. At the first wavelength the index has no influence,
// so each index step gives 0.2. A parameter with a single step counts as 0, which avoids dividing
// by zero.
double FixtureEfficiency(int wavelengthStep, int indexStep, const SScanResultFixture& r) {
    const double x = r.wavelengthSteps > 1 ? double(wavelengthStep) / (r.wavelengthSteps - 1) : 0;
    const double y = r.indexSteps > 1 ? double(indexStep) / (r.indexSteps - 1) : 0;
    return 0.2 + 0.5 * x * (0.4 + 0.6 * y);
}

bool WriteScanResult(const SScanResultFixture& r, std::string* error) {
    if (r.wavelengthSteps < 1 || r.indexSteps < 1)
        return Fail(error, "a scanning needs a step of each parameter");
    // File names are appended without a separator, so the folder has to end with one.
    std::string folder;
    GetResultsFolder(folder);
    CLvxInParams input;
    input.Init();
    input.Wavelength().SetValueIn(kFirstWavelength, LENGTH_UNIT_NM);
    input.PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
    CScanParams plan;
    if (!MakePlan(plan, r))
        return Fail(error, "the plan of the scanning could not be made");
    std::error_code written;
    if (!CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(r.name), input, plan, {}, 3725,
                                       &written))
        return Fail(error, "the task file: " + written.message());
    if (!WriteDefaultOrdersFile(folder + MakeOrdersFileName(r.name), ORDER_POLARIZATION_NP))
        return Fail(error, "the orders file");

    // The graphs and the table, made as the views make them over the loaded result.
    CLvxTaskParams store;
    // The plots are built from what the file gives back, so a plan that does not survive writing
    // and reading fails here instead of in a test.
    if (store.LoadAll(r.name) != RESULT_OK)
        return Fail(error, "the task file written cannot be read back");
    // A named local, so it lasts until the function returns and spans the plots, the table and the
    // saving.
    CScopedOpenResult open(&store);
    CScanParams* loaded = store.GetScanParams();
    const int indexNode =
        static_cast<int>(PackItemId(kItemTypeLayer, 0, static_cast<uint32_t>(SCAN_LB_INDEX_RE), 0));

    CPlot curve;
    // The last argument fixes one step at half the wavelength count: 2 of 5, or 0 when there is
    // only one. The grid below passes -1 instead and covers both parameters.
    curve.BuildForRealScan(loaded, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, kLayerGroup,
                           indexNode, -1, 0, kScanning, r.wavelengthSteps / 2);
    CFunctionSet graph;
    graph.SetName(kFixtureGraphName);
    graph.SetAxisTypes(curve.xType, curve.yType);
    // The conditions run in order, so a curve without points is never added to the graph.
    if (!curve.HasPoints() || !graph.AddCurveFunction(curve) || store.AddGraph(graph) != 1)
        return Fail(error, "the graph");

    CPlot grid;
    grid.BuildForRealScan(loaded, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, kLayerGroup,
                          indexNode, -1, 0, kScanning, -1);
    CFunctionSet graph3D;
    graph3D.SetName(kFixtureGraph3DName);
    graph3D.SetAxisTypes3(grid.xType, grid.yType, grid.zType);
    if (!grid.HasGrid() || !graph3D.AddGridFunction(grid) || store.AddGraph3D(graph3D) != 1)
        return Fail(error, "the 3D graph");

    CTable table = CTable::MakeNew(kFixtureTableName);
    table.Columns().push_back(ColumnId_Make(false, OUTPUT_ENERGY_BALANCE, false, 0,
                                            OutputQuantity_IsUnitless(OUTPUT_ENERGY_BALANCE) != 0,
                                            0, false, 4));
    table.Columns().push_back(ColumnId_Make(false, OUTPUT_EFFICIENCY, false, -1,
                                            OutputQuantity_IsUnitless(OUTPUT_EFFICIENCY) != 0, 0,
                                            false, 4));
    // At most ten rows, even for a longer index range. All stay at wavelength step 0 and differ
    // only in the index step, so the minus first efficiency is 0.2 in each.
    for (int s2 = 0; s2 < std::min(r.indexSteps, 10); ++s2)
        table.Rows().push_back(
            {PackTableItemId(true, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, 0, 0, 0),
             PackTableItemId(true, SCAN_GROUP_LB, SCAN_LB_INDEX_RE, kLayerGroup, 0, s2)});
    if (store.AddTable(table) != 1)
        return Fail(error, "the table");

    if (store.SaveGraphs(r.name) != 1 || store.SaveGraphs3D(r.name) != 1 ||
        store.SaveTables(r.name) != 1)
        return Fail(error, "a side file of the graphs or the table");
    return true;
}
