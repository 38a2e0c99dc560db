// The task result file (".lvx"): the durable form of one computed task, written by the Solver
// when it saves solved tasks on closing and by the interactive program when a result arrives,
// and read back by the interactive program.
//
// Byte form, little-endian, no padding; the file is n + 26 bytes long:
//   0        6  "LVBTPF"
//   6        4  u32 n, the payload length
//   10       n  payload:
//                 the input parameters (CInParams::Write, with the block's extra part),
//                 the scanning plan with the results of every step (Scan_Write, results on),
//                 u32 blob length m and m bytes of the client's opaque blob
//   10 + n   4  u32 0x8000000A, the mark of the 64-bit time form
//   14 + n   8  i64 save time, seconds since 1970-01-01 00:00 UTC
//   22 + n   4  i32 calculating time in seconds
// Older files hold the save time in a 32-bit form: the four bytes at 10 + n are then the save
// time itself (i32) and the calculating time follows at 14 + n. Writers always write the
// marked form; the reader accepts both.
//
//   std::vector<uint8_t> bytes = MakeTaskResultFile(
//       MakeTaskResultPayload(input, plan, blob), std::time(nullptr), elapsedSeconds);
//   WriteTaskResultFile(path, bytes, false);      // never replaces an existing file
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

class CInParams;
class CScanParams;

// The payload of a task: the input, the plan with its step results, the blob. The input and
// the plan are only read (their writers take them as non-const). The memory-manager and
// parameter-model errors of the writers propagate (CMemException, CLvxException).
std::vector<uint8_t> MakeTaskResultPayload(CInParams& input, CScanParams& plan,
                                           const std::vector<uint8_t>& blob);

// The whole file around a payload. The calculating time is clamped into the 32-bit field.
std::vector<uint8_t> MakeTaskResultFile(const std::vector<uint8_t>& payload, int64_t saveTime,
                                        int64_t calculatingSeconds);

// Writes the bytes as a whole file (a temporary file renamed into place, so a failed write
// never leaves a half file). With replaceExisting false an existing file is never touched and
// the write fails with EEXIST.
bool WriteTaskResultFile(const std::string& path, const std::vector<uint8_t>& bytes,
                         bool replaceExisting, std::error_code* error = nullptr);

// What a task result file holds, before its payload is parsed.
struct STaskResultFile {
    std::vector<uint8_t> payload;
    int64_t saveTime = 0;
    int64_t calculatingSeconds = 0; // sign-extended from its 32 bits
    bool markedTime = true;         // the save time was in the 64-bit form
};

// Parses the bytes of a file. False for a foreign file (another or a short magic) and for one
// that ends before its payload or its time fields; *file is then unchanged. Bytes after the
// time fields are ignored.
bool ParseTaskResultFile(const uint8_t* data, size_t size, STaskResultFile* file);
// Reads a file as ParseTaskResultFile parses one: the frame and the declared payload length
// are checked against the file's size before the payload is read, so a foreign or cut file
// costs no read of its bulk. False also when the file cannot be read, with the reason in *why
// ("it is not a task result file", "it is cut short: ...", "it cannot be opened (...)").
bool ReadTaskResultFile(const std::string& path, STaskResultFile* file, std::string* why = nullptr);

// Reads a payload into a task's input and plan: the input is released, initialised and read,
// the plan reset and read with its step results (a plan the reader refuses throws
// CLvxException LVX_ILLEGAL_FORMAT: the file is damaged). Then the blob: a blob length of 0, or
// fewer than four bytes left, leave *blob untouched and *blobPresent false; otherwise the bytes
// that follow (fewer when the payload ends early) replace *blob and *blobPresent is set. The
// readers' errors propagate (CLvxException, CMemException).
void ReadTaskResultPayload(const std::vector<uint8_t>& payload, CInParams& input, CScanParams& plan,
                           std::vector<uint8_t>* blob, bool* blobPresent);
