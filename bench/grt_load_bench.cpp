// Opening a project of many borders: the .grt files of 2,000 and 20,000 borders (one layer each,
// 850 bytes a border in the file) read into Lumavex's project document, its layer and border
// tree filled into a tree control (a plain list here; the Layers tab's control is frozen for
// the fill). Goal: under 1 s and under 10 s on one core, and memory linear in the borders.
//
//   taskset -c 0 build/bench/bench_grt_load [folder of the .grt.gz files]
//
// The files are grt_2000_borders.grt.gz and grt_20000_borders.grt.gz, by default in
// ../shared/fuzz-inputs beside the source tree. Each case runs in a child process of its own,
// so that its peak memory (the child's maximum resident set) is its own; the counters are the
// seconds of one open, the peak in MB and the bytes a border costs at the peak beyond an empty
// project's.
#include "gui/core/project_doc.h"
#include "gui/input/lb_tree_context.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder = LVX_SOURCE_DIR "/../shared/fuzz-inputs";
std::string g_scratch;

// A tree control that only keeps its items, each appended in constant time.
class CListTree : public ILBTreeControl {
public:
    LBTreeItem InsertItem(const std::string& text, int, LBTreeItem, LBTreeItem, bool) override {
        m_texts.push_back(text);
        m_data.push_back(nullptr);
        return m_texts.size();
    }
    void DeleteItem(LBTreeItem) override {}
    void SetItemText(LBTreeItem item, const std::string& text) override {
        m_texts[item - 1] = text;
    }
    void SetItemData(LBTreeItem item, CLBTreeElem* element) override { m_data[item - 1] = element; }
    CLBTreeElem* GetItemData(LBTreeItem item) const override { return m_data[item - 1]; }
    LBTreeItem GetSelectedItem() const override { return kLBTreeNoItem; }
    size_t Count() const { return m_texts.size(); }

private:
    std::vector<std::string> m_texts;
    std::vector<CLBTreeElem*> m_data;
};

// The .grt of `borders` borders, unpacked into the scratch folder; empty when it is missing.
std::string Unpacked(int borders) {
    const std::string name = "grt_" + std::to_string(borders) + "_borders.grt";
    const std::string path = g_scratch + "/" + name;
    gzFile in = gzopen((g_folder + "/" + name + ".gz").c_str(), "rb");
    if (in == nullptr)
        return std::string();
    FILE* out = std::fopen(path.c_str(), "wb");
    char buffer[1 << 16];
    int n = 0;
    while (out != nullptr && (n = gzread(in, buffer, sizeof buffer)) > 0)
        std::fwrite(buffer, 1, static_cast<size_t>(n), out);
    gzclose(in);
    if (out == nullptr || std::fclose(out) != 0 || n < 0)
        return std::string();
    return path;
}

// Opens the project once in a child (an empty path: only makes the document); the seconds it
// took and the child's peak resident set.
bool OpenInChild(const std::string& path, double& seconds, long& peakKilobytes, size_t& items) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        CListTree tree;
        CProjectDoc document;
        document.GetTreeContext().tree = &tree;
        const auto start = std::chrono::steady_clock::now();
        const bool opened = path.empty() || document.OnOpenDocument(path);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const struct {
            double seconds;
            size_t items;
            int opened;
        } result{took, tree.Count(), opened ? 1 : 0};
        const bool written = write(fds[1], &result, sizeof result) == sizeof result;
        _exit(written && opened ? 0 : 1);
    }
    close(fds[1]);
    struct {
        double seconds;
        size_t items;
        int opened;
    } result{};
    const bool read = child > 0 && ::read(fds[0], &result, sizeof result) == sizeof result;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (child <= 0 || wait4(child, &status, 0, &usage) != child || !read || !result.opened)
        return false;
    seconds = result.seconds;
    peakKilobytes = usage.ru_maxrss;
    items = result.items;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_OpenProject(benchmark::State& state) {
    const int borders = static_cast<int>(state.range(0));
    const std::string path = Unpacked(borders);
    if (path.empty()) {
        state.SkipWithError(
            ("no grt_" + std::to_string(borders) + "_borders.grt.gz in " + g_folder).c_str());
        return;
    }
    // An empty project's peak in a child, the base line of the bytes a border costs.
    double seconds = 0.0;
    long base = 0;
    long peak = 0;
    size_t items = 0;
    if (!OpenInChild(std::string(), seconds, base, items)) {
        state.SkipWithError("no document could be made");
        return;
    }
    for (auto _ : state) {
        if (!OpenInChild(path, seconds, peak, items)) {
            state.SkipWithError("the project was not opened");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["seconds"] = seconds;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["bytes_per_border"] =
        static_cast<double>(peak > base ? peak - base : 0) * 1024.0 / borders;
    state.counters["tree_items"] = static_cast<double>(items);
    std::remove(path.c_str());
}

BENCHMARK(BM_OpenProject)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        g_folder = argv[1];
    // The documents keep their settings and results folder in a home of their own.
    char home[] = "/tmp/lvx-grt-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    g_scratch = home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = g_scratch + "/" + variable;
        mkdir(folder.c_str(), 0700);
        setenv(variable, folder.c_str(), 1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
    return 0;
}
