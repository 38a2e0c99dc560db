// Opening a large result from the Results tab: the computed 2D scanning of 100 x 100 steps of
// the results fixture (gui/core/tests/results_fixture.h), with its graph, table and 3D graph,
// loaded by the results store (its task file and the four side files) and its five groups
// built under the result's item, as selecting the result does. The tree is the tab's tree
// abstraction in memory, so the figure is the program's work without the toolkit's drawing.
//
// Also timed: the folder's rescan that lists the results and loads the current one (the tab's
// refresh), with ten small results beside the large one.
//
// The results folder is a temporary one, stored in settings of the benchmark's own and
// removed at the end.
#include "gui/core/lvx_task_params.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/results/memory_results_tree.h"
#include "gui/results/results_tab_rules.h"

#include "common/registry.h"
#include "platform/tests/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const SScanResultFixture kLarge{"Scan 100 x 100", 100, 100};

void BM_OpenResult100x100(benchmark::State& state) {
    for (auto _ : state) {
        CLvxTaskParams store;
        CMemoryResultsTree tree;
        const TreeHandle result = tree.AddTop(kLarge.name);
        if (store.LoadAll(kLarge.name) != RESULT_OK) {
            state.SkipWithError("the result did not load");
            break;
        }
        BuildResultChildren(tree, result, store);
        benchmark::DoNotOptimize(tree.FirstChild(result));
    }
}
BENCHMARK(BM_OpenResult100x100)->Unit(benchmark::kMillisecond);

void BM_RefreshFolderOfElevenResults(benchmark::State& state) {
    for (auto _ : state) {
        CLvxTaskParams store;
        // The large result sorts first and is the one loaded.
        if (store.LoadTaskResults() != RESULT_OK || store.GetTaskName() != kLarge.name) {
            state.SkipWithError("the folder did not load");
            break;
        }
        CMemoryResultsTree tree;
        TreeHandle open = kNoTreeItem;
        for (const std::string& name : store.GetNames()) {
            const TreeHandle item = tree.AddTop(name);
            if (name == store.GetTaskName())
                open = item;
        }
        BuildResultChildren(tree, open, store);
        benchmark::DoNotOptimize(tree.FirstChild(open));
    }
}
BENCHMARK(BM_RefreshFolderOfElevenResults)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    lvxtest::TempFolder temp;
    lvxtest::ScopedEnv config("XDG_CONFIG_HOME", temp.Path() + "/config");
    const std::string folder = temp.Path() + "/Results/";
    std::filesystem::create_directories(folder);
    CRegistry registry;
    if (!registry.WritePath(CRegistry::PathResults, folder.c_str())) {
        std::fprintf(stderr, "the results folder could not be stored in the settings\n");
        return 1;
    }
    std::string error;
    bool written = WriteScanResult(kLarge, &error);
    for (int i = 0; written && i < 10; ++i)
        written = WriteScanResult({"Small " + std::to_string(i), 10, 10}, &error);
    if (!written) {
        std::fprintf(stderr, "the results could not be written: %s\n", error.c_str());
        return 1;
    }
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        if (file.path().filename().string().starts_with(kLarge.name))
            bytes += file.file_size();
    std::printf("%s: %ju bytes in its five files\n", kLarge.name.c_str(), bytes);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
