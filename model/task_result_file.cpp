/*
 * Frames a computed task as bytes and takes it apart again. MakeTaskResultPayload serialises
 * input, plan and blob through a CStorage, and ReadTaskResultPayload has to read them in that same
 * order. Around the payload go the magic, the length and the times. The two parsers, one for
 * memory and one for a file, share ParseTimes and fill a local STaskResultFile that is moved to
 * the caller only on success.
 */
#include "model/task_result_file.h"

#include "common/storage.h"
#include "common/wire.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

namespace {

constexpr char kMagic[6] = {'L', 'V', 'B', 'T', 'P', 'F'};
// Read as a signed 32-bit time this mark is negative, so an older file whose save time is 1970 or
// later cannot be taken for the marked form.
constexpr uint32_t kTimeMark = 0x8000000Au;

std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}

// Shifting makes the byte order independent of the machine: 0x8000000A goes out as 0A 00 00 80.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t GetU64(const uint8_t* p) {
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

} // namespace

// The blob length is written even when the blob is empty; the reader then reports such a blob as
// absent.
std::vector<uint8_t> MakeTaskResultPayload(CInParams& input, CScanParams& plan,
                                           const std::vector<uint8_t>& blob) {
    CStorage s;
    input.Write(&s);
    Scan_Write(&plan, &s, true, 1);
    WireWriteU32(&s, static_cast<uint32_t>(blob.size()));
    if (!blob.empty())
        s.Write(blob.data(), 1, static_cast<int>(blob.size()));
    return Bytes(s);
}

std::vector<uint8_t> MakeTaskResultFile(const std::vector<uint8_t>& payload, int64_t saveTime,
                                        int64_t calculatingSeconds) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    // 26 is the frame around the payload: 6 magic, 4 length, 4 mark, 8 save time and 4 calculating
    // time.
    out.reserve(payload.size() + 26);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    PutU32(out, kTimeMark);
    PutU64(out, static_cast<uint64_t>(saveTime));
    // Clamping keeps a huge duration at the limit: 3000000000 is stored as 2147483647, where a
    // bare cast would wrap it to a negative number.
    const int64_t seconds = std::clamp<int64_t>(calculatingSeconds, INT32_MIN, INT32_MAX);
    PutU32(out, static_cast<uint32_t>(static_cast<int32_t>(seconds)));
    return out;
}

bool WriteTaskResultFile(const std::string& path, const std::vector<uint8_t>& bytes,
                         bool replaceExisting, std::error_code* error) {
    return platform::WriteWholeFile(path, bytes.data(), bytes.size(), replaceExisting, error);
}

namespace {

// The time fields at t, `rest` bytes before the end; false when they are cut.
bool ParseTimes(const uint8_t* t, size_t rest, STaskResultFile& f) {
    // The mark decides the form, and with it the bytes needed: 16 with the mark, 8 without. A
    // marked tail of 12 bytes is refused, not reread as the older form.
    if (rest >= 4 && GetU32(t) == kTimeMark) {
        if (rest < 16)
            return false;
        f.saveTime = static_cast<int64_t>(GetU64(t + 4));
        f.calculatingSeconds = static_cast<int32_t>(GetU32(t + 12));
        f.markedTime = true;
        return true;
    }
    if (rest < 8)
        return false;
    // The cast through int32_t extends the sign, so FF FF FF FF becomes -1 and not 4294967295.
    f.saveTime = static_cast<int32_t>(GetU32(t));
    f.calculatingSeconds = static_cast<int32_t>(GetU32(t + 4));
    f.markedTime = false;
    return true;
}

void Say(std::string* why, const std::string& text) {
    if (why != nullptr)
        *why = text;
}

} // namespace

bool ParseTaskResultFile(const uint8_t* data, size_t size, STaskResultFile* file) {
    if (data == nullptr || size < 10 || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return false;
    const size_t n = GetU32(data + 6);
    // Subtracting from the size, known to be at least 10, avoids the overflow that 10 + n could
    // have. For 30 bytes and n = 25, 25 > 20 refuses the file.
    if (n > size - 10)
        return false;
    STaskResultFile f;
    if (!ParseTimes(data + 10 + n, size - 10 - n, f))
        return false;
    f.payload.assign(data + 10, data + 10 + n);
    *file = std::move(f);
    return true;
}

bool ReadTaskResultFile(const std::string& path, STaskResultFile* file, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Say(why, std::string("it cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0 || !in) {
        Say(why, "it cannot be read");
        return false;
    }
    // The frame and the declared length against the file's size first: a foreign or cut file,
    // however large, costs ten bytes read.
    const uint64_t size = static_cast<uint64_t>(length);
    uint8_t header[10];
    if (size < sizeof header || !in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        Say(why, "it is not a task result file");
        return false;
    }
    const uint64_t n = GetU32(header + 6);
    uint8_t times[16];
    // Falls back to 0 when the declared payload does not fit, since the unsigned subtraction would
    // wrap to a huge number.
    const uint64_t rest = size - sizeof header >= n ? size - sizeof header - n : 0;
    const size_t timeBytes = static_cast<size_t>(std::min<uint64_t>(rest, sizeof times));
    STaskResultFile f;
    // Eight bytes is the shorter time form, the least that may follow the payload; ParseTimes asks
    // for the full 16 once it sees the mark. The size test comes first, so no seek goes past the
    // end.
    if (size - sizeof header < n + 8 ||
        !in.seekg(static_cast<std::streamoff>(sizeof header + n), std::ios::beg) ||
        !in.read(reinterpret_cast<char*>(times), static_cast<std::streamsize>(timeBytes)) ||
        !ParseTimes(times, timeBytes, f)) {
        Say(why, "it is cut short: it holds " + std::to_string(size) +
                     " bytes, fewer than its header declares");
        return false;
    }
    try {
        // Memory is requested only now that the declared length is known to fit in the file, so a
        // damaged length field cannot ask for gigabytes.
        f.payload.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        Say(why, "there is not enough memory to read it");
        return false;
    }
    // Reading the times left the position behind the payload, so go back to its first byte.
    if (!in.seekg(static_cast<std::streamoff>(sizeof header), std::ios::beg) ||
        (n > 0 &&
         !in.read(reinterpret_cast<char*>(f.payload.data()), static_cast<std::streamsize>(n)))) {
        Say(why, "it cannot be read");
        return false;
    }
    *file = std::move(f);
    return true;
}

void ReadTaskResultPayload(const std::vector<uint8_t>& payload, CInParams& input, CScanParams& plan,
                           std::vector<uint8_t>* blob, bool* blobPresent) {
    // Cleared before anything can return or throw, so the caller never sees a stale flag.
    if (blobPresent != nullptr)
        *blobPresent = false;
    // A byte stream holds at most INT_MAX bytes.
    if (payload.size() > size_t(INT_MAX))
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    CStorage s;
    if (!payload.empty())
        s.Load(payload.data(), static_cast<int>(payload.size()));
    // From here on the caller's input is being replaced: an exception from a later step does not
    // bring its old contents back.
    input.Release();
    input.Init();
    input.Read(&s);
    // A plan the reader refuses is a damaged file, not an empty result.
    if (Scan_Read(&plan, &s) == 0)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    if (s.GetRemaining() < 4)
        return;
    CWireReader reader(&s);
    uint32_t length = 0;
    if (!reader.U32(length) || length == 0)
        return;
    // A declared length of 500 with 120 bytes left yields a blob of 120 bytes.
    const int take = static_cast<int>(std::min<int64_t>(length, s.GetRemaining()));
    std::vector<uint8_t> bytes(static_cast<size_t>(take));
    if (take > 0)
        s.Read(bytes.data(), 1, take);
    if (blob != nullptr)
        *blob = std::move(bytes);
    if (blobPresent != nullptr)
        *blobPresent = true;
}
