#include "gui/core/side_file.h"

#include "gui/core/record_lines.h"
#include "platform/whole_file.h"

#include <cerrno>

namespace {

// Side files hold a user's graphs and tables: a few megabytes at most. Far beyond that a file
// is not one of ours, and reading it whole would only exhaust memory.
constexpr size_t kMaxSideFileBytes = size_t(1) << 30;

} // namespace

const char kSideFileHeader[] = " Grating Efficiency Data";

CSideFileReader::EOpened CSideFileReader::Open(const std::string& path) {
    m_archive.reset();
    m_count = 0;
    std::string bytes;
    errno = 0;
    switch (platform::ReadWholeFile(path, kMaxSideFileBytes, &bytes)) {
    case platform::WholeFileRead::Read:
        break;
    case platform::WholeFileRead::NotOpened:
        if (errno == ENOENT)
            return EOpened::kMissing;
        return EOpened::kFailed;
    default:
        return EOpened::kFailed;
    }
    m_archive = std::make_unique<CArchive>(CArchive::LoadFromMemory(bytes.data(), bytes.size()));
    std::string line;
    if (!ReadRecordLine(*m_archive, line))
        return EOpened::kFailed;
    const int count = RecordInt(line);
    if (count < 0)
        return EOpened::kFailed;
    if (!ReadRecordLine(*m_archive, line))
        return EOpened::kFailed;
    if (line != kSideFileHeader)
        return EOpened::kForeign;
    m_count = count;
    return EOpened::kRecords;
}

bool WriteSideFile(const std::string& path, int count,
                   const std::function<bool(CArchive&)>& writeRecords, std::error_code* error) {
    try {
        // Closing writes the whole file in one step; an archive left unclosed writes nothing.
        CArchive out = CArchive::StoreToFile(path);
        WriteRecordInt(out, count);
        WriteRecordLine(out, kSideFileHeader);
        if (!writeRecords(out)) {
            if (error != nullptr)
                *error = std::make_error_code(std::errc::io_error);
            return false;
        }
        out.Close();
        return true;
    } catch (const CArchiveException& e) {
        if (error != nullptr)
            *error = e.GetError() ? e.GetError() : std::make_error_code(std::errc::io_error);
        return false;
    }
}
