// The frame of a result's text side files (the 2D graphs, 3D graphs and tables of a result):
//   line 1   the number of records, decimal ("%i")
//   line 2   " Grating Efficiency Data" (its first character is a blank)
//   line 3.. the records, each written and read by its item
// Lines end in CR LF; LF-only files read alike (record_lines.h). A file is always written whole
// (a temporary file renamed over it), so a write that fails part way leaves the old file.
#pragma once

#include "common/archive.h"

#include <functional>
#include <memory>
#include <string>
#include <system_error>

// The text of line 2.
extern const char kSideFileHeader[];

class CSideFileReader {
public:
    enum class EOpened {
        kRecords, // the count is read and the records follow
        kMissing, // there is no such file
        kForeign, // line 2 is another text: the file comes from elsewhere and is left unread
        kFailed,  // the file cannot be read, line 1 or 2 is missing, or the count is negative
    };

    // Reads the frame of the file. The content is read whole first, so a file another instance
    // replaces meanwhile is read either old or new.
    EOpened Open(const std::string& path);
    // After kRecords: the number of records and the archive positioned at the first.
    int GetCount() const { return m_count; }
    CArchive& Records() { return *m_archive; }

private:
    std::unique_ptr<CArchive> m_archive;
    int m_count = 0;
};

// Builds the file in memory, the count and line 2 followed by what `writeRecords` writes, and
// writes it whole. False, the old file and the folder as they were, when `writeRecords` reports
// failure or the file cannot be written (the system's reason in *error when there is one).
bool WriteSideFile(const std::string& path, int count,
                   const std::function<bool(CArchive&)>& writeRecords,
                   std::error_code* error = nullptr);
