// The task result file: its byte layout, the two forms of the save time, the refusal of
// foreign and truncated files, the payload's blob rules, a byte-for-byte round trip of a
// computed task, and writes that never leave a half file nor replace a file unasked.
#include "common/storage.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/out_params.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/task_result_file.h"
#include "model/units.h"
#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Tests task result files at three levels: the payload (input, scan plan, optional blob), the file
// image that wraps it in a magic, a length and two times, and the reading and writing of that
// image on disk. ComputedTask supplies a plan with one filled step. The round-trip tests read into
// fresh objects, serialise those again and compare all the bytes, while the failure tests preset
// their outputs to show what a refusal changes. Fields are packed by hand with PutU32 and picked
// out with U32At, both low byte first.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An input and a wavelength scan of three steps whose second step holds a result.
struct ComputedTask {
    // The order matters: the input is initialised before its wavelength is set, and the range is
    // inserted before the step outputs are created, because the lines below index into those. The
    // checks are EXPECT because gtest's fatal assertions cannot be used in a constructor.
    ComputedTask() {
        input.Init();
        input.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
        EXPECT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 20, false, false, 1, 1));
        EXPECT_TRUE(Scan_CreateStepOuts(&plan));
        CStepOutParams& step = plan.stepOuts[1][1];
        step.status.ok = 1;
        step.outParams->SetReflectedOrders(-1, 1, false);
        // 0.375 and 0.125 are sums of powers of two, so they are exact in binary and no rounding
        // blurs the later comparisons.
        step.outParams->Efficiency().GetAt(0).SetValue(0.375);
        step.polarAngle = 0.125;
    }
    // Pairs with Init in the constructor. Tests that declare their own CInParams call Release
    // themselves.
    ~ComputedTask() { input.Release(); }
    CInParams input;
    CScanParams plan;
};

std::vector<uint8_t> FileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, since the iterator over a failed stream
    // is at its end from the start.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TaskResultFile, IsTheMagicThePayloadAndTheMarkedTimes) {
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> file = MakeTaskResultFile(payload, 0x0102030405060708, 3661);
    // The 26 bytes around the payload are 6 of magic, 4 of length, 4 of mark, 8 of save time and 4
    // of calculating time.
    ASSERT_EQ(file.size(), payload.size() + 26);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "LVBTPF");
    EXPECT_EQ(U32At(file, 6), payload.size());
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), file.begin() + 10));
    // The payload starts at 10 and is 5 bytes long, so the mark is at 15, the very place where an
    // unmarked file has its 32-bit save time. The reader tells the two forms apart by this value.
    EXPECT_EQ(U32At(file, 15), 0x8000000Au);
    EXPECT_EQ(U32At(file, 19), 0x05060708u); // the 64-bit save time, low word first
    EXPECT_EQ(U32At(file, 23), 0x01020304u);
    EXPECT_EQ(U32At(file, 27), 3661u);

    STaskResultFile read;
    ASSERT_TRUE(ParseTaskResultFile(file.data(), file.size(), &read));
    EXPECT_EQ(read.payload, payload);
    EXPECT_EQ(read.saveTime, 0x0102030405060708);
    EXPECT_EQ(read.calculatingSeconds, 3661);
    EXPECT_TRUE(read.markedTime);
}

TEST(TaskResultFile, ReadsTheThirtyTwoBitSaveTimeToo) {
    // An older file: no mark, the save time itself in 32 bits, the calculating time after it.
    std::vector<uint8_t> file = {'L', 'V', 'B', 'T', 'P', 'F'};
    PutU32(file, 2);
    file.push_back(7);
    file.push_back(8);
    // Any value here other than the mark is taken as the save time, so this file ends after 6 + 4
    // + 2 + 4 + 4 = 20 bytes.
    PutU32(file, 1234567890u);
    PutU32(file, 0xffffffffu); // −1 s, sign-extended
    STaskResultFile read;
    ASSERT_TRUE(ParseTaskResultFile(file.data(), file.size(), &read));
    EXPECT_EQ(read.payload, (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(read.saveTime, 1234567890);
    EXPECT_EQ(read.calculatingSeconds, -1);
    EXPECT_FALSE(read.markedTime);
}

TEST(TaskResultFile, ForeignAndTruncatedFilesAreRefused) {
    const std::vector<uint8_t> good = MakeTaskResultFile({9, 9, 9}, 100, 5);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The good file has 29 bytes: 10 of header, 3 of payload and 16 of marked times. Keeping 13
    // leaves the payload complete with no time behind it; dropping the last byte cuts only the
    // calculating time.
    std::vector<Case> cases = {
        {"five bytes", {'L', 'V', 'B', 'T', 'P'}},
        {"another magic", good},
        {"payload longer than the file", good},
        {"marked time cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"no time at all", std::vector<uint8_t>(good.begin(), good.begin() + 13)},
    };
    cases[1].bytes[0] = 'X';
    // Changes the low byte of the length from 3 to 255, while only 19 bytes follow the header.
    cases[2].bytes[6] = 0xff;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STaskResultFile read;
        // A preset value shows that a refused parse does not touch the caller's save time.
        read.saveTime = 42;
        EXPECT_FALSE(ParseTaskResultFile(c.bytes.data(), c.bytes.size(), &read));
        EXPECT_EQ(read.saveTime, 42); // unchanged
    }
}

TEST(TaskResultFile, APayloadReadsBackByteForByte) {
    ComputedTask task;
    const std::vector<uint8_t> blob = {0xde, 0xad, 0xbe, 0xef};
    const std::vector<uint8_t> payload = MakeTaskResultPayload(task.input, task.plan, blob);

    CInParams input;
    input.Init();
    CScanParams plan;
    std::vector<uint8_t> readBlob;
    bool present = false;
    ReadTaskResultPayload(payload, input, plan, &readBlob, &present);
    EXPECT_TRUE(present);
    EXPECT_EQ(readBlob, blob);
    ASSERT_NE(plan.stepOuts[1][1].outParams, nullptr);
    EXPECT_DOUBLE_EQ(plan.stepOuts[1][1].outParams->Efficiency().GetAt(0).GetValue(), 0.375);
    // Writing the objects just read must give the same bytes again, which also covers the stored
    // fields that have no check of their own here.
    EXPECT_EQ(MakeTaskResultPayload(input, plan, readBlob), payload);
    input.Release();
}

TEST(TaskResultFile, APlanTheReaderRefusesRefusesThePayload) {
    ComputedTask task;
    std::vector<uint8_t> payload = MakeTaskResultPayload(task.input, task.plan, {7});
    // The record count of the plan's first column, past period, wavelength and two flags.
    CStorage input;
    task.input.Write(&input);
    // The input opens the payload, so its written size is the offset of the plan; 24 more bytes
    // pass the plan's leading fields.
    const size_t count = static_cast<size_t>(input.GetSize()) + 24;
    for (size_t i = 0; i < 4; ++i)
        payload[count + i] = 0x7f;
    CInParams read;
    read.Init();
    CScanParams plan;
    std::vector<uint8_t> blob;
    // Starts as true so that the check below proves the flag is cleared even when the read ends in
    // an exception.
    bool present = true;
    try {
        ReadTaskResultPayload(payload, read, plan, &blob, &present);
        ADD_FAILURE() << "a damaged plan read as an empty result";
    } catch (const CLvxException& e) {
        EXPECT_EQ(e.GetCode(), LVX_ILLEGAL_FORMAT);
    }
    EXPECT_FALSE(present);
    EXPECT_TRUE(blob.empty()) << "no blob is read behind a refused plan";
    read.Release();
}

TEST(TaskResultFile, AZeroBlobLengthLeavesTheBlobAlone) {
    ComputedTask task;
    const std::vector<uint8_t> payload = MakeTaskResultPayload(task.input, task.plan, {});
    // The payload ends with the length 0 alone.
    ASSERT_GE(payload.size(), 4u);
    EXPECT_EQ(U32At(payload, payload.size() - 4), 0u);
    CInParams input;
    input.Init();
    CScanParams plan;
    std::vector<uint8_t> blob = {1};
    bool present = true;
    ReadTaskResultPayload(payload, input, plan, &blob, &present);
    // With a zero length the flag is cleared but the old blob stays, so a caller must go by the
    // flag and not by whether the blob is empty.
    EXPECT_FALSE(present);
    EXPECT_EQ(blob, (std::vector<uint8_t>{1}));
    // A blob cut short by the end of the payload gives what is there.
    std::vector<uint8_t> cut(payload.begin(), payload.end() - 4);
    // The zero length is replaced by 10 with only two bytes behind it. The read succeeds with
    // those two, so a short blob is tolerated where a damaged plan is not.
    PutU32(cut, 10);
    cut.push_back(5);
    cut.push_back(6);
    ReadTaskResultPayload(cut, input, plan, &blob, &present);
    EXPECT_TRUE(present);
    EXPECT_EQ(blob, (std::vector<uint8_t>{5, 6}));
    input.Release();
}

TEST(TaskResultFile, AFileWrittenAndReadRoundTrips) {
    lvxtest::TempFolder folder;
    ComputedTask task;
    const std::string path = folder.Path() + "/scan.lvx";
    const std::vector<uint8_t> bytes =
        MakeTaskResultFile(MakeTaskResultPayload(task.input, task.plan, {3, 1, 4}), 1700000000, 90);
    std::error_code error;
    ASSERT_TRUE(WriteTaskResultFile(path, bytes, false, &error)) << error.message();
    EXPECT_EQ(FileBytes(path), bytes);
    STaskResultFile read;
    ASSERT_TRUE(ReadTaskResultFile(path, &read));
    EXPECT_EQ(read.saveTime, 1700000000);
    EXPECT_EQ(read.calculatingSeconds, 90);
    CInParams input;
    input.Init();
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool present = false;
    ReadTaskResultPayload(read.payload, input, plan, &blob, &present);
    // Rebuilding the whole file from what was read, times included, must reproduce the bytes that
    // were written.
    EXPECT_EQ(MakeTaskResultFile(MakeTaskResultPayload(input, plan, blob), read.saveTime,
                                 read.calculatingSeconds),
              bytes);
    input.Release();
    EXPECT_FALSE(ReadTaskResultFile(folder.Path() + "/missing.lvx", &read));
}

// The bytes this process has read through read() and its kin so far.
uint64_t BytesReadSoFar() {
    // Linux keeps these counters as lines of a key and a number. The rchar figure counts what read
    // calls returned, even from the page cache, so reading the holes of a sparse file shows up
    // too. If the file cannot be opened, the result is 0.
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// A file of `size` bytes (sparse: it takes no room) that begins with `head`.
void PutSparse(const std::string& path, const std::vector<uint8_t>& head, uint64_t size) {
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    }
    // The stream has to be closed first, so that the head is on file before the size is set.
    // Growing the file fills the rest with zeros.
    std::filesystem::resize_file(path, size);
}

TEST(TaskResultFile, AFileIsMeasuredAgainstItsHeaderBeforeItsBulkIsRead) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/big.lvx";
    // 256 MiB, the 268435456 of the messages below, and far above the 1 MiB that a read may use
    // up.
    constexpr uint64_t kBig = 256ull << 20;
    const std::vector<uint8_t> magic = {'L', 'V', 'B', 'T', 'P', 'F'};
    auto header = [&](uint32_t n) {
        std::vector<uint8_t> h = magic;
        PutU32(h, n);
        return h;
    };
    // The messages separate a wrong or incomplete magic from a file too short for its header. In
    // the case without room for the times, the declared length leaves 7 bytes, one fewer than the
    // 8 that the unmarked times take.
    const struct {
        const char* what;
        std::vector<uint8_t> head;
        uint64_t size;
        const char* why;
    } cases[] = {
        {"another magic", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, kBig, "it is not a task result file"},
        {"zeros", {}, kBig, "it is not a task result file"},
        {"a length beyond the file", header(UINT32_MAX), kBig,
         "it is cut short: it holds 268435456 bytes, fewer than its header declares"},
        {"no room for the times", header(uint32_t(kBig - 10 - 7)), kBig,
         "it is cut short: it holds 268435456 bytes, fewer than its header declares"},
        {"a marked time cut",
         [&] {
             // The mark alone makes this file too short: with an empty payload the unmarked form
             // needs 18 bytes and would fit in 22, but the marked form needs 26.
             std::vector<uint8_t> h = header(0);
             PutU32(h, 0x8000000Au);
             return h;
         }(),
         10 + 12, "it is cut short: it holds 22 bytes, fewer than its header declares"},
        {"a magic cut", {'L', 'V', 'B'}, 3, "it is not a task result file"},
    };
    for (const auto& c : cases) {
        PutSparse(path, c.head, c.size);
        STaskResultFile file;
        file.saveTime = 77;
        std::string why;
        // The counter covers the whole process, so it is sampled right before the call and only
        // the difference is judged.
        const uint64_t before = BytesReadSoFar();
        EXPECT_FALSE(ReadTaskResultFile(path, &file, &why)) << c.what;
        EXPECT_LT(BytesReadSoFar() - before, 1u << 20) << c.what << ": the bulk was read";
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(file.saveTime, 77) << c.what;
        EXPECT_TRUE(file.payload.empty()) << c.what;
    }

    // Bytes after the time fields are no reason to refuse a file, nor to read them.
    std::vector<uint8_t> head = header(3);
    head.insert(head.end(), {1, 2, 3});
    PutU32(head, 1700000000u);
    PutU32(head, 42);
    // The head is 21 bytes long; everything after it is zeros that the reader must leave unread.
    PutSparse(path, head, kBig);
    STaskResultFile file;
    const uint64_t before = BytesReadSoFar();
    ASSERT_TRUE(ReadTaskResultFile(path, &file));
    EXPECT_LT(BytesReadSoFar() - before, 1u << 20);
    EXPECT_EQ(file.payload, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(file.saveTime, 1700000000);
    EXPECT_EQ(file.calculatingSeconds, 42);
    EXPECT_FALSE(file.markedTime);

    std::string why;
    EXPECT_FALSE(ReadTaskResultFile(folder.Path() + "/missing.lvx", &file, &why));
    // The text in brackets is the system's own description of the error, so this expectation
    // depends on the platform's wording.
    EXPECT_EQ(why, "it cannot be opened (No such file or directory)");
}

TEST(TaskResultFile, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/old.lvx";
    ASSERT_TRUE(WriteTaskResultFile(path, MakeTaskResultFile({1}, 1, 1), false));
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    const std::vector<uint8_t> big = MakeTaskResultFile(std::vector<uint8_t>(64 * 1024, 7), 2, 2);
    std::error_code error;
    {
        // The old file has 27 bytes, so the limit is 43, while the new one needs 65562. The write
        // can therefore start but not finish. The inner block ends the limit's lifetime before the
        // file is examined again.
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        EXPECT_FALSE(WriteTaskResultFile(path, big, true, &error));
    }
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(lvxtest::FileState::Of(path), before);
}

TEST(TaskResultFile, AnExistingFileIsReplacedOnlyWhenAskedAndNoTemporaryStays) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/kept.lvx";
    {
        std::ofstream user(path, std::ios::binary);
        user << "the user's file";
    }
    const std::vector<uint8_t> bytes = MakeTaskResultFile({1}, 1, 1);
    std::error_code error;
    // The third argument permits replacement. Without it an existing file gives file_exists and
    // keeps its content; the same call with true goes through.
    EXPECT_FALSE(WriteTaskResultFile(path, bytes, false, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    const std::vector<uint8_t> kept = FileBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's file");
    EXPECT_TRUE(WriteTaskResultFile(path, bytes, true, &error));
    EXPECT_EQ(FileBytes(path), bytes);
    // A folder that does not exist fails without a trace.
    EXPECT_FALSE(WriteTaskResultFile(folder.Path() + "/no/such.lvx", bytes, false, &error));
    // After one refused, one successful and one failed write, only kept.lvx may be in the folder;
    // a leftover temporary would raise the count.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

} // namespace
