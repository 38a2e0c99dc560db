// A project file ".grt" as Lumavex opens it: the banner, the layer tree, the two colour
// tables, the plan and the input's archive form. Any bytes must be refused with the project
// left exactly as it was, or taken as a project that, saved, opens again into the same file.
#include "common/archive.h"
#include "common/message_reporter.h"
#include "fuzz/fuzz_support.h"
#include "gui/core/project_doc.h"
#include "gui/input/editor_app.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class CSilentReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override { return DefaultAnswerOf(box); }
};

std::vector<uint8_t> Stored(CProjectDoc& doc) {
    CArchive out = CArchive::StoreToMemory();
    doc.Serialize(out);
    return out.GetStoredBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    // The results folder of the new project and the refractive-index folder the file names
    // are stored against: the scratch folder's, never the user's.
    static const std::string& scratch = fuzz::ScratchFolder();
    (void)scratch;
    static CSilentReporter reporter;
    SetMessageReporter(&reporter);
    // One document for the run, as the program keeps one for its life; a new project, whose
    // file every input starts from.
    static CProjectDoc* doc = [] {
        CLvxEditorApp::Get().Reset();
        auto* d = new CProjectDoc;
        if (!d->OnNewDocument())
            std::abort();
        return d;
    }();
    static const std::vector<uint8_t> fresh = Stored(*doc);

    const std::string path = fuzz::WriteScratchFile("project.grt", data, size);
    if (!doc->OnOpenDocument(path)) {
        if (Stored(*doc) != fresh)
            std::abort(); // a refused file changed the project
        return 0;
    }
    const std::vector<uint8_t> taken = Stored(*doc);
    const std::string again = fuzz::WriteScratchFile("again.grt", taken.data(), taken.size());
    if (!doc->OnOpenDocument(again) || Stored(*doc) != taken)
        std::abort(); // a project saved does not open into itself

    // Back to the new project for the next input.
    const std::string start = fuzz::WriteScratchFile("fresh.grt", fresh.data(), fresh.size());
    if (!doc->OnOpenDocument(start) || Stored(*doc) != fresh)
        std::abort();
    return 0;
}
