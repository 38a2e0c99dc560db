// A task's input mapping as a client writes it and its output mapping as a client reads it:
// the block layout, the refusal of a live mapping of the same name, and the checks of every
// count against the bytes a mapping really holds.
#include "common/little_endian.h"
#include "common/storage.h"
#include "common/task_mappings.h"
#include "common/task_records.h"
#include "platform/shared_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const platform::SharedMapping& m) {
    return std::vector<uint8_t>(m.Data(), m.Data() + m.Size());
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    StoreLittleEndian(b, v, 4);
    out.insert(out.end(), b, b + 4);
}

TEST(TaskMappings, NamesCarryTheUnsignedProblemNumber) {
    EXPECT_EQ(TaskInputMappingName(7), "Lumavex Input File for Problem 7");
    EXPECT_EQ(TaskOutputMappingName(0x80000001u), "Lumavex Output File for Problem 2147483649");
}

TEST(TaskMappings, InputBlocksAreCountedAndAnEmptyBlockIsAZero) {
    CStorage params, plan;
    params.Write("abc", 1, 3);
    plan.Write("plans", 1, 5);
    auto mapping =
        CreateTaskInputMapping("Lumavex Input File for Problem 1", {&params, &plan, nullptr});
    ASSERT_NE(mapping, nullptr);
    std::vector<uint8_t> expected;
    Put32(expected, 3);
    expected.insert(expected.end(), {'a', 'b', 'c'});
    Put32(expected, 5);
    expected.insert(expected.end(), {'p', 'l', 'a', 'n', 's'});
    Put32(expected, 0);
    EXPECT_EQ(Bytes(*mapping), expected); // exactly as large as its content: 3 + 5 + 12

    // Another task's live mapping of the name is never written into; once it is gone the name
    // is free again.
    CStorage other;
    other.Write("x", 1, 1);
    EXPECT_EQ(CreateTaskInputMapping("Lumavex Input File for Problem 1", {&other}), nullptr);
    EXPECT_EQ(Bytes(*mapping), expected);
    mapping.reset();
    EXPECT_NE(CreateTaskInputMapping("Lumavex Input File for Problem 1", {&other}), nullptr);
}

TEST(TaskMappings, OutputBlocksFollowTheMaskBitsInOrder) {
    std::vector<uint8_t> bytes;
    Put32(bytes, 2);
    bytes.insert(bytes.end(), {'I', 'I'});
    Put32(bytes, 3);
    bytes.insert(bytes.end(), {'P', 'P', 'P'});
    Put32(bytes, 1);
    bytes.push_back('B');
    Put32(bytes, 0); // the results block: never read by a client
    auto text = [](std::span<const uint8_t> s) { return std::string(s.begin(), s.end()); };

    STaskOutputBlocks b;
    ASSERT_TRUE(
        ReadTaskOutputBlocks(bytes, CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_EXTRA, b));
    EXPECT_EQ(text(b.input), "II");
    EXPECT_EQ(text(b.plan), "PPP");
    EXPECT_EQ(text(b.blob), "B");
    // Without bit 4 the second block is taken as the blob: blocks are positional by mask bit.
    ASSERT_TRUE(ReadTaskOutputBlocks(bytes, CONTENT_INPUT_PARAMS | CONTENT_EXTRA, b));
    EXPECT_EQ(text(b.input), "II");
    EXPECT_TRUE(b.plan.empty());
    EXPECT_EQ(text(b.blob), "PPP");

    // Cut at every length: a block is kept only when it lies whole inside the mapping, and the
    // first one that does not ends the reading.
    const size_t inputEnd = 6, planEnd = 13, blobEnd = 18;
    for (size_t cut = 0; cut < blobEnd; ++cut) {
        std::span<const uint8_t> part(bytes.data(), cut);
        EXPECT_FALSE(ReadTaskOutputBlocks(part, 13, b)) << cut;
        EXPECT_EQ(text(b.input), cut >= inputEnd ? "II" : "") << cut;
        EXPECT_EQ(text(b.plan), cut >= planEnd ? "PPP" : "") << cut;
        EXPECT_TRUE(b.blob.empty()) << cut;
    }
    // A count far beyond the bytes present.
    std::vector<uint8_t> huge;
    Put32(huge, 0xfffffff0u);
    huge.resize(64, 'x');
    EXPECT_FALSE(ReadTaskOutputBlocks(huge, CONTENT_INPUT_PARAMS, b));
    EXPECT_TRUE(b.input.empty());
}

} // namespace
