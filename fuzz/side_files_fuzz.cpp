// The text side files of a result (2D graphs, 3D graphs, tables) as the results store reads
// them: any bytes must give a refusal that leaves the store's lists as they were, or lists the
// store writes again into a file that reads back to the same items. The first byte chooses the
// kind of file.
#include "common/message_reporter.h"
#include "fuzz/fuzz_support.h"
#include "gui/core/lvx_task_params.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The axis-swap notice of a 3D graph is answered without a trace.
class CSilentReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override { return DefaultAnswerOf(box); }
};

// The items by kind, each kind in list order (a read of one kind puts its graphs behind the
// other kind's).
std::vector<std::string> Names(const CLvxTaskParams& store) {
    std::vector<std::string> names;
    for (const char* kind : {kGraphKind2D, kGraphKind3D})
        for (const CFunctionSet& g : store.GetGraphs())
            if (g.GetKind() == kind)
                names.push_back(g.GetKind() + ":" + g.GetName());
    for (const CTable& t : store.GetTables())
        names.push_back("table:" + t.GetName());
    return names;
}

// A store holding one graph of each kind and one table that it never saved. The stores live
// for the whole run (making one initialises a whole input) and are filled again for each input.
CLvxTaskParams& Filled(CLvxTaskParams& store) {
    while (!store.GetGraphs().empty())
        store.RemoveGraph(store.GetGraphs().front().GetName());
    while (!store.GetTables().empty())
        store.RemoveTable(store.GetTables().front().GetName());
    CFunctionSet graph;
    graph.SetName("kept 2D");
    store.AddGraph(graph);
    graph.SetName("kept 3D");
    store.AddGraph3D(graph);
    store.AddTable(CTable::MakeNew("kept table"));
    return store;
}

bool Read(CLvxTaskParams& store, int kind, const std::string& path) {
    switch (kind) {
    case 0:
        return store.ReadGraphsFile(path);
    case 1:
        return store.ReadGraphs3DFile(path);
    default:
        return store.ReadTablesFile(path);
    }
}

bool Write(CLvxTaskParams& store, int kind, const std::string& path) {
    switch (kind) {
    case 0:
        return store.WriteGraphsFile(path);
    case 1:
        return store.WriteGraphs3DFile(path);
    default:
        return store.WriteTablesFile(path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    static CSilentReporter reporter;
    SetMessageReporter(&reporter);
    const int kind = data[0] % 3;
    const std::string path = fuzz::WriteScratchFile("side.dat", data + 1, size - 1);

    static CLvxTaskParams first, second;
    CLvxTaskParams& store = Filled(first);
    const std::vector<std::string> before = Names(store);
    if (!Read(store, kind, path)) {
        if (Names(store) != before)
            std::abort(); // a refused file changed the lists
        return 0;
    }
    // What was read writes a file of our own, which reads back to the same lists.
    const std::string again = fuzz::ScratchFolder() + "/again.dat";
    if (!Write(store, kind, again))
        std::abort();
    CLvxTaskParams& back = Filled(second);
    if (!Read(back, kind, again) || Names(back) != Names(store))
        std::abort();
    return 0;
}
