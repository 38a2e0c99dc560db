// Sync packets as another instance's bytes: what is read, what is dropped, and the round trip.
#include "gui/core/mi_sync_packet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes ints so that values such as 0xff can be listed without casts; each is cut to its low eight
// bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// The tail is a std::string and not a C string, so zero bytes inside it are copied too.
std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::string& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// With LVX_WRITE_FUZZ_CORPUS set to a folder, the packets of these tests are written there as
// seeds of the packet reader's fuzz target.
void KeepAsSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
    // An unset or empty variable means a normal test run, which writes no files.
    const char* folder = std::getenv("LVX_WRITE_FUZZ_CORPUS");
    if (folder == nullptr || *folder == 0)
        return;
    // Binary mode keeps the bytes exactly as the packet has them, with no line-end conversion on
    // any platform.
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A packet starts with four bytes of kind. Kind 0 needs no more, while kind 1 adds four bytes of
// command and a text closed by a zero, so its shortest form is 9 bytes.
TEST(MISyncPacket, ReadsOnlyWhatFormsAPacket) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int kind; // -1: dropped
        int command;
        std::string text;
    };
    // The bytes 0, 1, 0, 0 make kind 0x100, which a reader looking only at the first byte would
    // take for kind 0. In the last case 04 03 02 81 reads as 0x81020304, a negative command once
    // cast to int. Texts with a zero inside are built with an explicit length, since the
    // constructor would otherwise stop at that zero.
    const std::vector<Case> cases = {
        {"nothing", {}, -1, 0, ""},
        {"three bytes", Bytes({0, 0, 0}), -1, 0, ""},
        {"empty packet", Bytes({0, 0, 0, 0}), 0, 0, ""},
        {"empty packet with bytes behind", Bytes({0, 0, 0, 0, 9, 9}), 0, 0, ""},
        {"kind 2", Bytes({2, 0, 0, 0, 1, 0, 0, 0, 0}), -1, 0, ""},
        {"kind 0x100", Bytes({0, 1, 0, 0}), -1, 0, ""},
        {"kind -1", Bytes({0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0}), -1, 0, ""},
        {"kind 1 alone", Bytes({1, 0, 0, 0}), -1, 0, ""},
        {"kind 1, command cut", Bytes({1, 0, 0, 0, 2, 0, 0}), -1, 0, ""},
        {"kind 1, command, no text", Bytes({1, 0, 0, 0, 2, 0, 0, 0}), -1, 0, ""},
        {"text without its zero", Concat(Bytes({1, 0, 0, 0, 2, 0, 0, 0}), "Task 7"), -1, 0, ""},
        {"empty text", Bytes({1, 0, 0, 0, 3, 0, 0, 0, 0}), 1, 3, ""},
        {"text", Concat(Bytes({1, 0, 0, 0, 4, 0, 0, 0}), std::string("Task 7\0", 7)), 1, 4,
         "Task 7"},
        {"text ends at its first zero",
         Concat(Bytes({1, 0, 0, 0, 1, 0, 0, 0}), std::string("ab\0cd", 5)), 1, 1, "ab"},
        {"command in little-endian order", Bytes({1, 0, 0, 0, 0x04, 0x03, 0x02, 0x81, 0}), 1,
         static_cast<int>(0x81020304u), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CMISyncPacket> packet =
            CMISyncPacket::FromBuffer(c.bytes.data(), c.bytes.size());
        if (c.kind < 0) {
            EXPECT_EQ(packet, nullptr);
            continue;
        }
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(packet->GetKind(), static_cast<uint32_t>(c.kind));
        // The class of the packet must agree with its kind: a packet that is not a command packet
        // passes only if the case expects kind 0.
        if (auto* command = dynamic_cast<CMISyncP_CommandAndString*>(packet.get())) {
            EXPECT_EQ(command->GetCommand(), c.command);
            EXPECT_EQ(command->GetText(), c.text);
        } else {
            EXPECT_EQ(c.kind, 0);
            EXPECT_EQ(packet->GetPayloadSize(), 0u);
        }
    }
    // The size of 8 would be enough for a kind, so it is the null pointer itself that has to be
    // refused.
    EXPECT_EQ(CMISyncPacket::FromBuffer(nullptr, 8), nullptr);
}

TEST(MISyncPacket, CommandAndTextRoundTrip) {
    struct Case {
        const char* seed;
        int32_t command;
        std::string text;
    };
    // Sizes count bytes, not characters: the Greek letter takes two bytes in UTF-8, so its text of
    // three characters is four bytes long.
    const std::vector<Case> cases = {
        {"result_added", 1, "Task 7"}, {"graphs_saved", 2, "Blazed 1200 l/mm, TE"},
        {"orders_saved", 3, "Ω 2"},    {"tables_saved", 4, ""},
        {"negative_command", -5, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMISyncP_CommandAndString packet(c.command, c.text);
        // The 5 is four bytes of command and the closing zero. "Task 7" gives 6 + 5 = 11, and the
        // four bytes of kind in front make 15 in all.
        EXPECT_EQ(packet.GetPayloadSize(), c.text.size() + 5);
        const std::vector<uint8_t> bytes = packet.ToBytes();
        ASSERT_EQ(bytes.size(), 4 + c.text.size() + 5);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), Bytes({1, 0, 0, 0}));
        EXPECT_EQ(bytes.back(), 0);
        KeepAsSeed(c.seed, bytes);

        std::unique_ptr<CMISyncPacket> read = CMISyncPacket::FromBuffer(bytes.data(), bytes.size());
        auto* back = dynamic_cast<CMISyncP_CommandAndString*>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetCommand(), c.command);
        EXPECT_EQ(back->GetText(), c.text);
        // Writing the packet that was read must give the same bytes again, which also covers
        // whatever the getters do not show.
        EXPECT_EQ(back->ToBytes(), bytes);
    }
    // A text holding a zero byte is sent as far as the zero, as the reader would take it.
    CMISyncP_CommandAndString cut(2, std::string("ab\0cd", 5));
    // The two letters before the zero are kept, so the payload is 2 + 5 = 7 bytes and the part
    // behind the zero is not counted.
    EXPECT_EQ(cut.GetText(), "ab");
    EXPECT_EQ(cut.GetPayloadSize(), 7u);
    // The round trip covers only command packets, so the seed for kind 0 is written separately.
    KeepAsSeed("empty", CMISyncPacket().ToBytes());
}

TEST(MISyncPacket, CreateMakesTheEmptyPacketOfEachKnownKind) {
    std::unique_ptr<CMISyncPacket> empty = CMISyncPacket::Create(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetKind(), 0u);
    EXPECT_EQ(empty->ToBytes(), Bytes({0, 0, 0, 0}));

    std::unique_ptr<CMISyncPacket> command = CMISyncPacket::Create(1);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetKind(), 1u);
    // A new command packet has command 0 and an empty text, yet it still writes its closing zero:
    // 4 + 4 + 1 = 9 bytes, the shortest form the reader accepts for this kind.
    EXPECT_EQ(command->ToBytes(), Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0}));

    // An unknown kind gives null here, just as the reader drops a packet of kind 2.
    EXPECT_EQ(CMISyncPacket::Create(2), nullptr);
}

} // namespace
