// Test helpers for writes that fail part way: a scoped limit on the size of the files the
// process writes, so that a write past it fails (EFBIG) as on a full disk, for root as for any
// user; and the bytes, mode and neighbours of a file, to show that a failed replacement left
// everything as it was.
#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace lvxtest {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Past the limit a write fails with EFBIG instead of the process being signalled.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// What a failed write must leave unchanged: the file's bytes and mode, and the names in its
// folder (no temporary file left beside it).
struct FileState {
    std::string bytes;
    unsigned mode = 0;
    std::set<std::string> folder;

    static FileState Of(const std::string& path) {
        FileState s;
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        s.bytes = ss.str();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            s.mode = st.st_mode & 07777;
        std::error_code ec;
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec))
            s.folder.insert(e.path().filename().string());
        return s;
    }
    bool operator==(const FileState&) const = default;
};

} // namespace lvxtest
