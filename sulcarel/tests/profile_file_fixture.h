// What the tests of Sulcarel's profile files share: a private folder, a recording message
// reporter, writing and reading raw bytes, and the table as rows of texts.
//
// With LVX_SULCAREL_SEEDS naming a folder, every file a test writes or reads is also put there
// as a seed of the reader's fuzz target (fuzz/sulcarel_profile_file_fuzz.cpp): a first byte
// with bit 0 for a file under a ".ggp" name, then the file's bytes.
#pragma once

#include "common/message_reporter.h"
#include "editors/common/text_table.h"
#include "platform/tests/temp_folder.h"
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace sulcareltest {

using Rows = std::vector<std::vector<std::string>>;

inline Rows RowsOf(const CTextTable& table) {
    Rows rows;
    for (int r = 0; r < table.GetRowCount(); ++r)
        rows.push_back(table.GetRow(r));
    return rows;
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    platform::ReadWholeFile(path, 1u << 24, &bytes);
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Puts a file into the seed folder when one is named (see above).
inline void KeepSeed(const std::string& name, const std::string& bytes) {
    const char* folder = std::getenv("LVX_SULCAREL_SEEDS");
    if (folder == nullptr || *folder == '\0')
        return;
    const bool ggp = name.size() >= 4 && (name.substr(name.size() - 4) == ".ggp" ||
                                          name.substr(name.size() - 4) == ".GGP");
    std::string seed = name;
    for (char& c : seed)
        if (c == '/' || c == ' ')
            c = '_';
    WriteBytes(std::string(folder) + "/" + seed, std::string(1, ggp ? '\1' : '\0') + bytes);
}

class ProfileFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_folder.Path() + "/" + name; }
    // Writes the bytes under `name` in the folder and answers the path.
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = PathOf(name);
        WriteBytes(path, bytes);
        KeepSeed(name, bytes);
        return path;
    }
    // The bytes of a file a writer wrote (kept as a seed too).
    std::string Got(const std::string& path) {
        const std::string bytes = ReadBytes(path);
        KeepSeed(path.substr(path.find_last_of('/') + 1), bytes);
        return bytes;
    }

    lvxtest::TempFolder m_folder;
    CRecordingMessageReporter m_reporter;
    CScopedMessageReporter m_scope{&m_reporter};
};

} // namespace sulcareltest
