// The graph records of a task result's graph side files: any bytes must give a refusal or a
// graph; a graph accepted is written, and its record must read back. A 2D graph, whose
// entries each hold their own curve, must also write again to the same text; a 3D graph need
// not (two grids that share one key replace each other's entry in the order they are read).
// The first byte chooses a 2D or a 3D graph.
#include "common/archive.h"
#include "common/message_reporter.h"
#include "gui/core/function_set.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The axis-swap notice of a 3D graph is answered without a trace.
class CSilentReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override { return DefaultAnswerOf(box); }
};

std::vector<uint8_t> Write(CFunctionSet& graph, bool grid) {
    CArchive out = CArchive::StoreToMemory();
    if (!(grid ? graph.WriteGraph3D(out) : graph.WriteGraph(out)))
        std::abort(); // a graph in memory always writes
    return out.GetStoredBytes();
}

bool Read(CFunctionSet& graph, const uint8_t* data, size_t size, bool grid) {
    CArchive in = CArchive::LoadFromMemory(data, size);
    return grid ? graph.ReadGraph3D(in) : graph.ReadGraph(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    static CSilentReporter reporter;
    SetMessageReporter(&reporter);
    const bool grid = (data[0] & 1) != 0;
    CFunctionSet graph;
    if (!Read(graph, data + 1, size - 1, grid))
        return 0;
    const std::vector<uint8_t> first = Write(graph, grid);
    CFunctionSet again;
    if (!Read(again, first.data(), first.size(), grid))
        std::abort(); // a record we wrote that does not read
    if (!grid && Write(again, grid) != first)
        std::abort(); // and one that does not come back alike
    return 0;
}
