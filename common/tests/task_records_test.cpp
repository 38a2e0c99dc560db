/*
 * Pins the wire form of the task outcome, request, reply and status records to literal bytes, then
 * checks that the readers rebuild equal records from them. Records are written into a CStorage and
 * flattened to a byte vector; for reading, bytes are loaded into a fresh stream. Damaged packets,
 * cut at every length or given false string counts, must be refused by the request and reply
 * readers, and cut ones by the status reader too. The last tests cover the message texts for
 * outcome categories and solver codes, and the formatting of memory sizes.
 */
#include "common/solv_exception.h"
#include "common/storage.h"
#include "common/task_records.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Expected wire bytes are written out as hex so that they do not depend on the writers.
Bytes Hex(const std::string& text) {
    // Digits pair up high half first: "2a" gives 2 * 16 + 10 = 42. A nibble of -1 means that no
    // half is pending. Other characters are skipped, uppercase A to F among them, so expected
    // bytes must be typed in lowercase; an unpaired last digit is dropped.
    Bytes out;
    int nibble = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<unsigned char>(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Works for any record with a Write that takes a stream pointer. The vector is sized from the
// stream after writing, so a field too many or too few shows up as a different length.
template <class R> Bytes Serialise(const R& record) {
    CStorage s;
    record.Write(&s);
    Bytes out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

// The default outcome: ok 1, stopped 0, category 0, value 0, ten ints -1, three ints 0,
// byte 0, int -1.
const Bytes kDefaultResult = Hex("01 00  00000000 00000000"
                                 "ffffffff ffffffff ffffffff ffffffff ffffffff"
                                 "ffffffff ffffffff ffffffff ffffffff ffffffff"
                                 "00000000 00000000 00000000  00  ffffffff");

TEST(TaskResult, DefaultIs67GoldenBytes) {
    // Checks the typed constant before the writer: 2 flag bytes, 8 for category and value, 40 for
    // ten ints, 12 for three ints, 1 byte and 4 more make 67.
    ASSERT_EQ(kDefaultResult.size(), 67u);
    EXPECT_EQ(Serialise(CTaskResult()), kDefaultResult);
}

TEST(TaskResult, FieldsTravelInWireOrder) {
    CTaskResult r;
    r.ok = 0;
    r.stopped = 1;
    r.category = CATEGORY_CHECK;
    // Low byte first on the wire: 0x00030005 travels as 05 00 03 00.
    r.value = 0x00030005;
    r.item[0] = 1;
    r.item[1] = 2;
    r.parameter[0] = 3;
    r.parameter[1] = 4;
    r.range[0] = 5;
    r.range[1] = 6;
    r.step[0] = 7;
    r.step[1] = 8;
    // The two group constants differ, 3 and 1 on the wire, so swapping them would show, as would
    // swapping any of the numbered pairs above.
    r.group[0] = SCAN_GROUP_LB;
    r.group[1] = SCAN_GROUP_REAL;
    r.physicalMemory = 2048;
    r.virtualMemoryWithCache = 0x01020304;
    r.virtualMemoryWithoutCache = 9;
    r.separatingSolverUsable = 1;
    r.contextCount = 2;
    const Bytes expected = Hex("00 01 08000000 05000300"
                               "01000000 02000000 03000000 04000000 05000000"
                               "06000000 07000000 08000000 03000000 01000000"
                               "00080000 04030201 09000000 01 02000000");
    EXPECT_EQ(Serialise(r), expected);
    CStorage s;
    s.Load(expected.data(), static_cast<int>(expected.size()));
    CTaskResult back;
    // This reader returns the number of bytes it took, not a success flag as the packet records
    // do.
    EXPECT_EQ(back.Read(&s), 67);
    EXPECT_EQ(back, r);
}

TEST(TaskResult, ShortStreamKeepsUndeliveredFields) {
    CTaskResult r;
    r.category = 6;
    r.contextCount = 1;
    Bytes bytes = Serialise(r);
    bytes.resize(10); // ok, stopped, category, value only
    CStorage s;
    s.Load(bytes.data(), 10);
    CTaskResult back;
    // 55 is neither the 1 that was cut off nor the default -1, so finding it afterwards proves the
    // field was not touched.
    back.contextCount = 55;
    EXPECT_EQ(back.Read(&s), 10);
    EXPECT_EQ(back.category, 6);
    EXPECT_EQ(back.contextCount, 55);
}

// A request of kind 1, the kind that carries an input and an output name after the task name. The
// eight bytes of the window value all differ, so a wrong byte order cannot pass.
CTaskRequest SampleRequest() {
    CTaskRequest q;
    q.window = 0x1122334455667788ull;
    q.id = 7;
    q.returnInputs = 1;
    q.enableCache = 0;
    q.parallel = 1;
    q.nearField = 1;
    q.action = TASK_ACTION_SOLVE;
    q.contentMask = CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN;
    q.namesMask = NAMES_INPUT | NAMES_OUTPUT;
    q.kind = 1;
    q.clientType = CLIENT_CONSOLE;
    q.taskName = "Task1";
    q.inputName = "In";
    q.outputName = "Out";
    return q;
}

// The head is 8 + 4 bytes, four flag bytes and five shorts, 26 in all; the 67-byte outcome brings
// the first name to offset 93. Each name's count includes its closing NUL: "Task1" is sent with 6.
TEST(TaskRequest, SerialisesToGoldenBytes) {
    const Bytes expected =
        Cat({Hex("8877665544332211 07000000 01 00 01 01 0100 0500 0300 0100 0200"), kDefaultResult,
             Hex("06000000 5461736b31 00"), Hex("03000000 496e 00"), Hex("04000000 4f7574 00")});
    EXPECT_EQ(Serialise(SampleRequest()), expected);
}

TEST(TaskRequest, EmptyNamesOfKindOneAreThreeOneByteStrings) {
    CTaskRequest q;
    q.kind = 1;
    const Bytes bytes = Serialise(q);
    // ASSERT, because stepping 15 bytes back from the end below needs at least that many. Each
    // empty name takes 5 bytes: a count of 1 and a NUL.
    ASSERT_EQ(bytes.size(), 93u + 15u);
    const Bytes tail(bytes.end() - 15, bytes.end());
    EXPECT_EQ(tail, Hex("01000000 00 01000000 00 01000000 00"));
}

// With kind 0 only the task name follows the outcome, and the unset id goes out as -1.
TEST(TaskRequest, DefaultsAreThoseOfTheProtocol) {
    const Bytes bytes = Serialise(CTaskRequest());
    const Bytes expected =
        Cat({Hex("0000000000000000 ffffffff 00 01 01 00 0000 0000 0000 0000 0000"), kDefaultResult,
             Hex("01000000 00")});
    EXPECT_EQ(bytes, expected);
}

// The fields of several kinds are filled at once, so what comes back shows which of them each kind
// really sends: the input name with kind 1, kindValue with 2, text2 with 3. Nothing may remain in
// the stream, or the reader and the writer disagree about the layout.
TEST(TaskRequest, EveryKindRoundTrips) {
    for (uint16_t kind : {0, 1, 2, 3, 4}) {
        CTaskRequest q = SampleRequest();
        q.kind = kind;
        q.text1 = "first";
        q.text2 = "second";
        q.kindValue = -77;
        CStorage s;
        q.Write(&s);
        CTaskRequest back;
        ASSERT_TRUE(back.Read(&s)) << "kind " << kind;
        EXPECT_EQ(back.kind, kind);
        EXPECT_EQ(back.taskName, "Task1");
        EXPECT_EQ(back.inputName, kind == 1 ? "In" : "");
        EXPECT_EQ(back.text2, kind == 3 ? "second" : "");
        EXPECT_EQ(back.kindValue, kind == 2 ? -77 : 0);
        EXPECT_EQ(s.GetRemaining(), 0);
    }
    // Whole-record equality is tried only with the plain sample: in the loop, fields that a kind
    // does not send come back as defaults and would differ.
    CTaskRequest q = SampleRequest();
    CStorage s;
    q.Write(&s);
    CTaskRequest back;
    ASSERT_TRUE(back.Read(&s));
    EXPECT_EQ(back, q);
}

CTaskReply SampleReply() {
    CTaskReply r;
    r.window = 0x0102030405060708ull;
    r.id = 42;
    r.inputsIncluded = 1;
    r.contentMask = CONTENT_RESULTS | CONTENT_SCAN_PLAN;
    r.transferFlags = TRANSFER_MAPPING;
    r.kind = 1;
    r.result.ok = 0;
    r.result.category = CATEGORY_SOLVER;
    r.result.value = 1;
    r.taskName = "abcde";
    r.inputName = "";
    r.outputName = "O";
    r.elapsedSeconds = 93784; // 1 day, 2 h, 3 min, 4 s
    r.steps = -1;
    r.sections = 3;
    r.planeWaves = 1;
    r.stages = 2;
    return r;
}

// The sample's outcome is the default with three bytes changed: offset 0 is ok, 2 the low byte of
// category and 6 the low byte of value. A second outcome, left at its default, follows it.
TEST(TaskReply, SerialisesToGoldenBytes) {
    Bytes result = kDefaultResult;
    result[0] = 0;
    result[2] = 9;
    result[6] = 1;
    const Bytes expected = Cat({Hex("0807060504030201 2a000000 01 0600 0200 0100"), result,
                                kDefaultResult, Hex("06000000 6162636465 00"), Hex("01000000 00"),
                                Hex("02000000 4f 00"), Hex("01000000 02000000 03000000 04000000"),
                                Hex("ffffffff 03000000 01000000 02000000")});
    EXPECT_EQ(Serialise(SampleReply()), expected);
}

TEST(TaskReply, ReadsBackEqualWithElapsedTimeRebuilt) {
    CStorage s;
    SampleReply().Write(&s);
    CTaskReply back;
    ASSERT_TRUE(back.Read(&s));
    // The span travels as days, hours, minutes and seconds: 1, 2, 3, 4 is put together again as
    // 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(back, SampleReply());
    EXPECT_EQ(back.elapsedSeconds, 93784);
}

// A span read from a packet may hold up to 2^31 - 1 in every field, more than 2^31 - 1 days
// together: it is written as the longest span the form holds, never with a day count wrapped
// into a negative one.
TEST(TaskReply, ASpanLongerThanTheFormHoldsIsWrittenAsTheLongest) {
    // 2^31 - 1 days, 23 hours, 59 minutes and 59 seconds.
    const Bytes longest = Hex("ffffff7f 17000000 3b000000 3b000000");
    // The first span is exactly the longest and needs no cutting; the second has every field at
    // its maximum and the third is the int64 limit. The int64_t casts keep the products from
    // overflowing 32 bits.
    for (int64_t seconds : {int64_t{INT32_MAX} * 86400 + 86399,
                            int64_t{INT32_MAX} * (86400 + 3600 + 60 + 1), INT64_MAX}) {
        CStatusReport st;
        st.elapsedSeconds = seconds;
        const Bytes bytes = Serialise(st);
        // The span is the last thing in a status report, four ints or 16 bytes.
        EXPECT_EQ(Bytes(bytes.end() - 16, bytes.end()), longest) << seconds;
    }
}

TEST(TaskReply, NewReplySendsNoUninitialisedCounts) {
    // Bytes(16, 0) needs its round brackets: it is sixteen zeros, while braces would make the two
    // bytes 16 and 0.
    const Bytes bytes = Serialise(CTaskReply());
    // window, id, flag, three shorts, two outcomes, empty name, zero time, four zero counts
    const Bytes expected = Cat({Hex("0000000000000000 ffffffff 00 0000 0000 0000"), kDefaultResult,
                                kDefaultResult, Hex("01000000 00"), Bytes(16, 0), Bytes(16, 0)});
    EXPECT_EQ(bytes, expected);
}

CStatusReport SampleStatus() {
    CStatusReport st;
    st.window = 5;
    st.reserved = 0;
    st.steps = -1;
    st.step = 0;
    st.sections = 1;
    st.section = 0;
    st.planeWaves = -1;
    st.planeWave = 0;
    st.stages = 2;
    st.stage = 1;
    st.percent = 50;
    st.stopping = 0;
    st.paused = 1;
    // One hour, one minute and one second, so the days field alone is zero.
    st.elapsedSeconds = 3661;
    return st;
}

TEST(StatusReport, SerialisesTo66GoldenBytes) {
    const Bytes expected = Hex("0500000000000000 00000000 ffffffff 00000000 01000000 00000000"
                               "ffffffff 00000000 02000000 01000000 32000000 00 01"
                               "00000000 01000000 01000000 01000000");
    // 8 bytes of window, ten ints, two flag bytes and four ints of elapsed time: 8 + 40 + 2 + 16 =
    // 66.
    ASSERT_EQ(expected.size(), 66u);
    EXPECT_EQ(Serialise(SampleStatus()), expected);
    CStorage s;
    s.Load(expected.data(), 66);
    CStatusReport back;
    ASSERT_TRUE(back.Read(&s));
    EXPECT_EQ(back, SampleStatus());
}

TEST(StatusReport, DefaultsMarkNoScanningAndASingleWave) {
    const CStatusReport st;
    EXPECT_EQ(st.steps, -1);
    EXPECT_EQ(st.planeWaves, -1);
    EXPECT_EQ(st.sections, -1);
    EXPECT_EQ(Serialise(st).size(), 66u);
}

// Every prefix of a valid packet is refused and leaves the record as it was.
template <class R> void ExpectEveryTruncationRefused(const R& sample) {
    // Cuts fall inside numbers and strings as well as between fields. Comparing with a default
    // record shows that a reader may not assign some fields and then fail: the record changes only
    // once the whole packet has been accepted.
    const Bytes full = Serialise(sample);
    for (size_t n = 0; n < full.size(); ++n) {
        CStorage s;
        if (n)
            s.Load(full.data(), static_cast<int>(n));
        R record;
        EXPECT_FALSE(record.Read(&s)) << "prefix of " << n << " bytes";
        EXPECT_EQ(record, R()) << "prefix of " << n << " bytes";
    }
}

TEST(RecordReaders, RefuseEveryTruncatedPacket) {
    // Both the request and the reply sample are of kind 1, so the cuts also pass through all three
    // names.
    ExpectEveryTruncationRefused(SampleRequest());
    ExpectEveryTruncationRefused(SampleReply());
    ExpectEveryTruncationRefused(SampleStatus());
}

// Offset of the task-name count in a request and a reply.
constexpr size_t kRequestNameAt = 93;
// Request: 26 bytes of head and one outcome of 67. Reply: 8 + 4 + 1 and three shorts make 19, and
// two outcomes add 134. A change to the fields before the name must move these offsets too.
constexpr size_t kReplyNameAt = 153;

// Stores the low byte first, as the records do; the shift works on the unsigned value, so -1
// becomes four ff bytes.
void PatchInt(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] =
            static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(RecordReaders, RefuseCorruptedStringCounts) {
    struct Case {
        const char* what;
        int32_t count;
    };
    const Case cases[] = {
        {"negative count", -1},
        {"most negative count", INT32_MIN},
        {"huge count", INT32_MAX},
        {"count one past the packet", 0}, // filled in below
    };
    for (const auto& c : cases) {
        for (bool reply : {false, true}) {
            Bytes b = reply ? Serialise(SampleReply()) : Serialise(SampleRequest());
            const size_t at = reply ? kReplyNameAt : kRequestNameAt;
            // A count of 0 in the table marks the case worked out per packet. The sample request
            // has 118 bytes, so 118 - 93 - 4 = 21 follow the count and 22 is the smallest count
            // that cannot be met.
            const int32_t count = c.count ? c.count : static_cast<int32_t>(b.size() - at - 4 + 1);
            PatchInt(b, at, count);
            CStorage s;
            s.Load(b.data(), static_cast<int>(b.size()));
            bool ok = reply ? CTaskReply().Read(&s) : CTaskRequest().Read(&s);
            EXPECT_FALSE(ok) << c.what << (reply ? " in a reply" : " in a request");
        }
    }
}

TEST(RecordReaders, TextStopsAtTheFirstNul) {
    Bytes b = Serialise(CTaskRequest());
    // Drops the default's empty task name; with kind 0 nothing else follows, so the new name ends
    // the packet.
    b.resize(kRequestNameAt);
    const Bytes name = Hex("05000000 61 62 00 63 00");
    b.insert(b.end(), name.begin(), name.end());
    CStorage s;
    s.Load(b.data(), static_cast<int>(b.size()));
    CTaskRequest q;
    ASSERT_TRUE(q.Read(&s));
    EXPECT_EQ(q.taskName, "ab");
}

// Category 9 takes its text from the solver table by value: 1 has an entry, 0 falls back to
// "Unknown error". Categories without a fixed text, such as 10, 13 and -1, give an empty string.
TEST(CategoryTexts, FixedTextsAndSolverTable) {
    struct Case {
        int category, value;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "No errors"},
        {1, 0, "Unknown error"},
        {2, 0, "Can't determine input name"},
        {3, 0, "Can't determine output name"},
        {4, 0, "Can't determine task name"},
        {5, 2, "Can't map file"},
        {9, 0, "Unknown error"},
        {9, 1, "There is a zero flag!"},
        {11, 0, "Output parameters creation failed"},
        {12, 0, "Output parameters aren't filled"},
        {10, 0, ""},
        {13, 0, ""},
        {-1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTaskCategoryText(c.category, c.value), c.text) << "category " << c.category;
}

TEST(CategoryTexts, TableCategoriesUseTheInstalledLookup) {
    EXPECT_EQ(GetTaskCategoryText(7, 3), "");
    SetCategoryMessageLookup(7, [](int v) { return std::string("lvx ") + std::to_string(v); });
    EXPECT_EQ(GetTaskCategoryText(7, 3), "lvx 3");
    EXPECT_EQ(GetTaskCategoryText(6, 3), "");
    // The installed lookup outlives the test, so it is removed for whatever runs next in the
    // process.
    SetCategoryMessageLookup(7, nullptr);
}

// A code without an entry, negative ones included, gives a text with its number.
TEST(SolvException, BoundedMessageLookup) {
    EXPECT_EQ(CSolvException(1).GetMessage(), "There is a zero flag!");
    EXPECT_EQ(CSolvException().GetCode(), 0);
    EXPECT_EQ(CSolvException::GetMessageText(2), "Unknown solver error code 2");
    EXPECT_EQ(CSolvException::GetMessageText(-5), "Unknown solver error code -5");
}

// Sizes come in kilobytes and switch unit at 1048576: one less is 1023.999 Mb. The largest value,
// 4294967295 / 1048576, is just under 4096 and rounds up to it.
TEST(MemorySize, MegabytesBelowOneGigabyteThenGigabytes) {
    struct Case {
        uint32_t kb;
        const char* text;
    };
    const Case cases[] = {
        {0, "Physical memory: 0.000 Mb"},
        {2048, "Physical memory: 2.000 Mb"},
        {1048575, "Physical memory: 1023.999 Mb"},
        {1048576, "Physical memory: 1.000 Gb"},
        {3145728, "Physical memory: 3.000 Gb"},
        {0xFFFFFFFFu, "Physical memory: 4096.000 Gb"}, // a negative int32 read as unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMemorySize("Physical memory", c.kb), c.text);
}

} // namespace
