/*
 * Carries out the disk work and the selection choice behind the results commands, and reports
 * outcomes as flags instead of showing messages. A result is one task file plus up to four side
 * files, whose names are all made from the result's name. Copying and obtaining both check the
 * name first, move the task file next and then go through the same table of side files. Each looks
 * for an existing task file before it copies, because afterwards the answer would always be yes.
 * Reports are written through a stream laid over the descriptor of a whole-file write.
 */
#include "gui/results/results_commands_rules.h"

#include "gui/core/result_file_names.h"
#include "platform/whole_file.h"
#include "platform/whole_file_copy.h"

#include <cerrno>
#include <unistd.h>

namespace {

// The side files of a result name, in the order they are copied.
using FSideFileName = std::string (*)(const std::string&);
// Holding the name makers rather than finished names lets one loop build both the source and the
// target name, as a copy from R1 to R2 needs.
constexpr FSideFileName kSideFiles[] = {&MakeGraphsFileName, &MakeGraphs3DFileName,
                                        &MakeOrdersFileName, &MakeTablesFileName};

// Tests presence only, not whether the file can be read. A path that cannot be reached, such as
// one in a missing folder, also counts as absent.
bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

} // namespace

TreeHandle SelectionAfterRemoval(const IResultsTree& tree, TreeHandle item) {
    if (item == kNoTreeItem)
        return kNoTreeItem;
    if (const TreeHandle next = tree.NextSibling(item); next != kNoTreeItem)
        return next;
    const TreeHandle parent = tree.Parent(item);
    TreeHandle previous = kNoTreeItem;
    // Previous siblings are found by walking forward from the first child and remembering the last
    // one before the item. If the item is itself the first, nothing is remembered and the parent
    // is returned.
    for (TreeHandle c = tree.FirstChild(parent); c != kNoTreeItem && c != item;
         c = tree.NextSibling(c))
        previous = c;
    return previous != kNoTreeItem ? previous : parent;
}

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last extension goes: "a.b.lvx" gives "a.b". A name whose only dot comes first, like
// ".lvx", is kept whole, so the stem does not become empty.
std::string StemOfPath(const std::string& path) {
    const std::string file = FileNameOfPath(path);
    const size_t dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

SResultCopy CopyResultFiles(const std::string& resultsFolder, const std::string& name,
                            const std::string& chosenPath) {
    SResultCopy copy;
    if (chosenPath == resultsFolder + MakeTaskFileName(name)) {
        copy.toItself = true;
        return copy;
    }
    const std::string folder = FolderOfPath(chosenPath);
    copy.newName = StemOfPath(chosenPath);
    const bool intoResults = folder == resultsFolder;
    // A name the results folder cannot list would never load, and a result saved later under
    // it could overwrite the copy.
    if (intoResults && !IsValidResultName(copy.newName)) {
        copy.refused = true;
        return copy;
    }
    // Must be settled before the copy creates the file. Overwriting a result that is already
    // listed leaves this false, so it does not get a second item.
    copy.announce = intoResults && !Exists(folder + MakeTaskFileName(copy.newName));
    copy.ok = platform::CopyWholeFile(resultsFolder + MakeTaskFileName(name), chosenPath);
    // A failure does not end the loop: the remaining side files are still handled, and ok only
    // records that something went wrong.
    for (FSideFileName side : kSideFiles) {
        const std::string source = resultsFolder + side(name);
        const std::string target = folder + side(copy.newName);
        if (Exists(source)) {
            if (!platform::CopyWholeFile(source, target))
                copy.ok = false;
        } else if (Exists(target) && ::unlink(target.c_str()) != 0) {
            copy.ok = false;
        }
    }
    // A task file that did not arrive makes no new result.
    if (copy.announce && !Exists(folder + MakeTaskFileName(copy.newName)))
        copy.announce = false;
    return copy;
}

SResultObtain ObtainResultFiles(const std::string& resultsFolder, const std::string& chosenPath) {
    SResultObtain obtain;
    obtain.name = StemOfPath(chosenPath);
    if (!IsValidResultName(obtain.name)) {
        obtain.refused = true;
        return obtain;
    }
    if (Exists(resultsFolder + MakeTaskFileName(obtain.name))) {
        obtain.exists = true;
        return obtain;
    }
    const std::string folder = FolderOfPath(chosenPath);
    // The source is rebuilt from the stem, so choosing any file of a result, say one of another
    // extension, still fetches its task file.
    obtain.arrived = platform::CopyWholeFile(folder + MakeTaskFileName(obtain.name),
                                             resultsFolder + MakeTaskFileName(obtain.name));
    obtain.ok = obtain.arrived;
    // Without the task file no side files are copied, so none are left in the results folder
    // without a result to belong to.
    if (!obtain.arrived)
        return obtain;
    for (FSideFileName side : kSideFiles) {
        const std::string source = folder + side(obtain.name);
        if (Exists(source) && !platform::CopyWholeFile(source, resultsFolder + side(obtain.name)))
            obtain.ok = false;
    }
    return obtain;
}

// The callback answers 0 for success or an errno value, which is how the whole-file write learns
// whether it may replace the target.
bool WriteTextReportFile(const std::string& path, const std::function<bool(FILE*)>& write) {
    return platform::WriteWholeFile(
        path,
        [&write](int fd, const std::string&) {
            // fclose also closes the descriptor under the stream, so the stream gets a duplicate
            // and the caller's descriptor stays open for the rest of the whole-file write.
            const int own = ::dup(fd);
            if (own < 0)
                return errno;
            FILE* f = ::fdopen(own, "w");
            if (f == nullptr) {
                // Saved before close, which may change errno.
                const int why = errno;
                ::close(own);
                return why;
            }
            const bool written = write(f);
            // Flushing brings out write errors still held in the buffer, such as a full disk,
            // while they can be reported. The error is read before fclose can overwrite it.
            const bool flushed = std::fflush(f) == 0;
            const int why = errno;
            std::fclose(f);
            if (!written)
                return EIO;
            // A failed flush that left errno at 0 becomes EIO, because 0 would be taken for
            // success.
            return flushed ? 0 : (why != 0 ? why : EIO);
        },
        true);
}
