// One computation with a curved 3 × 3 wave front on a plane grating: serial, and with the plane
// waves shared among 2 workers and among all cores, so that the parallel speed-up can be read.
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Fills a two-medium input, index 1.0 above 1.5, with a sinusoidal border between them. Init comes
// first and InsertLayer second, because the loop below addresses layers 0 and 1. The caller
// releases the input.
void Prepare(CInParams& in) {
    in.Init();
    in.GetLayerList().InsertLayer(1);
    for (int k = 0; k < 2; ++k) {
        CLayerParams& l = *in.GetLayerList().GetLayer(k);
        l.UseCustomRI() = 1;
        l.RefractiveIndexRe() = k == 0 ? 1.0 : 1.5;
        l.RefractiveIndexIm() = 0.0;
        l.PermeabilityRe() = 1.0;
        l.PermeabilityIm() = 0.0;
        l.OpticalConstantSign() = 0;
        l.ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    }
    CBorderParams& b = *in.GetLayerBorder(1);
    b.ShapeType() = BORDER_SINUSOIDAL;
    b.SintraDepth().SetValueIn(150.0, LENGTH_UNIT_NM);
    // At normal incidence order m leaves at sine m·500/600, so order -1 has |sine| 0.83 and
    // propagates in reflection, while order 2 would need 1.67. The range -3 to 3 set below
    // therefore covers every propagating order.
    in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
    in.Period().SetValueIn(600.0, LENGTH_UNIT_NM);
    in.PolarizationType() = 0;
    in.PolarAngle() = 0.0;
    in.AzimuthAngle() = 0.0;
    in.AcceleratingConvergence() = 0;
    in.AlgorithmType() = 0;
    in.CollocationPoints() = 128;
    in.GreenTerms() = 16;
    in.CalculationMode() = 0;
    in.NormalCalculationMode() = 1;
    in.ReflectedMinusOrder() = -3;
    in.ReflectedPlusOrder() = 3;
    in.TransmittedMinusOrder() = -3;
    in.TransmittedPlusOrder() = 3;
    in.WaveFrontShape() = 2;
    in.WaveFrontRadius().SetValueIn(50.0, LENGTH_UNIT_MM);
    in.WaveFrontMeridionalSections() = 3;
    in.WaveFrontSagittalSections() = 3;
    in.GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
    in.GrooveHeight().SetValueIn(10.0, LENGTH_UNIT_MM);
}

void BM_WaveFront3x3(benchmark::State& state) {
    int workers = static_cast<int>(state.range(0));
    // hardware_concurrency may return 0 when the count is unknown; max then gives 1 worker, which
    // runs serially.
    if (workers == 0)
        workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CInParams in;
    Prepare(in);
    // Kept outside the loop so that the last iteration's value outlives its released outputs.
    double efficiency = 0.0;
    for (auto _ : state) {
        // Outputs and solver are built afresh in each iteration, so their set-up and the input
        // check are timed along with the solve; only the input is reused.
        COutParams out;
        out.Init();
        COutParamsForTransmittedOrders trans;
        CNearFieldParams nf;
        CSolver s;
        s.Setup(&in, &out, &trans, &nf, 1, nullptr);
        uint8_t separating = 1;
        s.Check(&separating);
        // One worker turns both flags off, giving the serial baseline.
        s.Solve(workers > 1, workers, workers > 1);
        // Must be read before Release.
        efficiency = out.Efficiency().GetAt(-1).GetValue();
        out.Release();
    }
    // Reports the resolved count, so the run with argument 0 shows the actual number of workers.
    state.counters["workers"] = workers;
    // Lets the serial and parallel runs be compared for equal results as well as time.
    state.counters["efficiency(-1)"] = efficiency;
    in.Release();
}

} // namespace

// 1 serial, 2 workers, 0 all cores.
BENCHMARK(BM_WaveFront3x3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
