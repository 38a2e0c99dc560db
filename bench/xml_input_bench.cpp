// Reading and writing a large XML input file: a stack of 1000 layers, each under a border of
// its own, ten of them polygons of 10000 points (some 10 MB of XML). Vestrel reads such a
// file once per run, and the read should stay well under a second.
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/scan_params.h"
#include "model/units.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/xml_load_exception.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Both counts shape the generated input: polygon borders fall every kLayers / kPolygons layers,
// here every 100th, so changing one moves the spacing of the other.
constexpr int kLayers = 1000;
constexpr int kPolygons = 10;
constexpr int kPolygonPoints = 10000;

// Expects a fresh object. Init runs first, then the global values, then the layers in ascending
// index order.
void BuildLargeInput(CInParams& in) {
    in.Init();
    in.Wavelength() = 632.8;
    in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    in.Frequency() = 1000;
    in.AzimuthAngle() = 0;
    in.PolarAngle() = 20;
    CLayerList& list = in.GetLayerList();
    // Starts at 1, so 999 layers are inserted here, at indices 1 to 999.
    for (int k = 1; k < kLayers; ++k) {
        CLayerParams* layer = list.InsertLayer(k);
        // The remainders vary neighbouring layers: shifts run from 50 to 56 and indices from 1.4
        // to 1.8. Layer 7, for example, gets 50 and 1.6.
        layer->Shift() = 50 + k % 7;
        layer->UseCustomRI() = 1;
        layer->RefractiveIndexRe() = 1.4 + 0.1 * (k % 5);
        CBorderParams* border = layer->GetBorder();
        // With a spacing of 100 this picks k = 1, 101, 201 and so on to 901, exactly ten layers.
        if (k % (kLayers / kPolygons) == 1) {
            // A rough polygon: a sine with a small ripple, from (0, 0) to (1, 0).
            border->ShapeType() = BORDER_POLYGONAL;
            border->ScaleCoeffPoly() = 1;
            CPolyProfile& p = border->PolyProfile();
            // The count is set and both arrays are resized before the loop, which indexes them up
            // to 9999.
            p.SegmentCount() = kPolygonPoints;
            p.X().UpdateSize();
            p.Y().UpdateSize();
            for (int i = 0; i < kPolygonPoints; ++i) {
                // Dividing by one less than the count makes the last x exactly 9999 / 9999 = 1.
                const double x = static_cast<double>(i) / (kPolygonPoints - 1);
                // The ends are set to zero outright because the formula does not give it at x = 1:
                // the ripple term sin(977) is not zero.
                const double y = i == 0 || i == kPolygonPoints - 1
                                     ? 0.0
                                     : 0.1 * std::sin(2 * M_PI * x) + 0.001 * std::sin(977.0 * x);
                p.X().GetAt(i).SetValue(x);
                p.Y().GetAt(i).SetValue(y);
            }
        } else {
            border->ShapeType() = BORDER_TRAPEZOIDAL;
            border->TraDependent() = 4;
            border->LeftAngle() = 30;
            border->RightAngle() = 60;
            border->RidgeWidth() = 200;
            border->BottomWidth() = 300;
        }
    }
}

// Builds the file on the first call and returns the cached path afterwards. An empty result means
// saving failed, and the next call then tries again.
std::string LargeFile() {
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/lvx-xml-bench-XXXXXX.xml";
        // The 4 is the length of the ".xml" suffix, which mkstemps leaves in place while it fills
        // in the X's. The descriptor is closed at once because the saver opens the file by its
        // path.
        const int fd = mkstemps(name, 4);
        if (fd >= 0)
            close(fd);
        path = name;
        CInParams in;
        BuildLargeInput(in);
        CScanParams plan;
        if (!CInParamsXMLSaver::SaveToFile(path.c_str(), &in, &plan))
            path.clear();
    }
    return path;
}

void BM_ReadLargeInput(benchmark::State& state) {
    // Fetched before the loop, so building and saving the input is not timed.
    const std::string path = LargeFile();
    if (path.empty()) {
        state.SkipWithError("the large input file could not be written");
        return;
    }
    for (auto _ : state) {
        // Fresh objects for each iteration, so every load starts from the same state; their
        // construction and destruction count in the time.
        CInParams in;
        CScanParams plan;
        try {
            CInParamsXMLLoader::LoadFromFile(path.c_str(), &in, &plan);
        } catch (const CXMLLoadException& e) {
            state.SkipWithError(e.GetErrorText());
            return;
        }
        benchmark::DoNotOptimize(in.BorderCount().GetValue());
    }
}
BENCHMARK(BM_ReadLargeInput)->Unit(benchmark::kMillisecond);

void BM_WriteLargeInput(benchmark::State& state) {
    CInParams in;
    BuildLargeInput(in);
    CScanParams plan;
    // The suffix keeps the written copy apart from the file the read benchmark loads.
    const std::string path = LargeFile() + ".out";
    for (auto _ : state)
        benchmark::DoNotOptimize(CInParamsXMLSaver::SaveToFile(path.c_str(), &in, &plan));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteLargeInput)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks, since they share this one cached path.
    if (!LargeFile().empty())
        std::remove(LargeFile().c_str());
    return 0;
}
