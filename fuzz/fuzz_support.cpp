/*
 * Gives a fuzz target a temporary folder tree and writes input files into it. The first use of
 * either function builds the tree and redirects the XDG variables, so it must come before any code
 * that looks those variables up. Later calls share the same folder.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fuzz {

namespace {

struct SScratch {
    std::string path;

    SScratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lvx-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder for the fuzz target");
        path = pattern;
        const char* names[] = {"config", "data", "documents", "run"};
        const char* vars[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                              "XDG_RUNTIME_DIR"};
        for (int i = 0; i < 4; ++i) {
            const std::string folder = path + "/" + names[i];
            std::filesystem::create_directories(folder);
            ::setenv(vars[i], folder.c_str(), 1);
        }
        // A runtime folder must be open to its owner alone, whatever the umask gave it.
        std::filesystem::permissions(path + "/run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    ~SScratch() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path, ignored);
    }
    SScratch(const SScratch&) = delete;
    SScratch& operator=(const SScratch&) = delete;
};

} // namespace

const std::string& ScratchFolder() {
    static SScratch scratch;
    return scratch.path;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + path);
    // An empty input skips the write and leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(f);
    return path;
}

} // namespace fuzz
