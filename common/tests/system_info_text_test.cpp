// The text of the "System Info..." dialog: the system, processors and memory rows, byte counts
// for people, and "Not available" for what could not be learnt; the processor count behind it.
#include "common/processor_count.h"
#include "common/system_info_text.h"
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <thread>

namespace {

// Kilobytes are cut to a whole number, so 1048575 bytes, 1023.999 KB, stay "1023 KB"; megabytes
// and larger units are rounded to one decimal.
TEST(SystemInfoText, ByteCountsInBinaryUnits) {
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1048575, "1023 KB"},
        {1048576, "1.0 MB"},
        {1572864, "1.5 MB"},
        {16ull << 30, "16.0 GB"},
        {(16ull << 30) - (1ull << 20), "16.0 GB"}, // 15.999 rounds to one decimal
        {(3ull << 40) / 2, "1.5 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatByteCount(bytes), text) << bytes;
}

TEST(SystemInfoText, ByteCountsIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns may be overwritten by the next call, so the name is copied
    // first.
    const std::string saved = old != nullptr ? old : "C";
    // A failed setlocale changes nothing, so skipping here needs no restore. Under the German
    // locale a printf-style conversion would give "1,5 MB".
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(FormatByteCount(1572864), "1.5 MB");
    // The locale belongs to the whole process; EXPECT above, unlike ASSERT, lets a mismatch still
    // reach this restore.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SystemInfoText, RowsNameSystemProcessorsAndMemory) {
    platform::SystemInfo info;
    std::strcpy(info.systemName, "Linux");
    std::strcpy(info.release, "6.1.0-18-amd64");
    std::strcpy(info.machine, "x86_64");
    std::strcpy(info.cpuName, "Example CPU @ 3.00GHz");
    info.processorCount = 8;
    info.physicalMemory = 16ull << 30;
    info.availableMemory = 0; // not learnt
    // The counts 8, 6 and 4 all differ, so a value put in the wrong row shows.
    const auto rows = MakeSystemInfoRows(info, 6, 4);
    // Returns the first row with the label; an absent one gives a marker text, so the comparison
    // fails with a readable message.
    auto value = [&](const std::string& label) {
        for (const auto& [l, v] : rows)
            if (l == label)
                return v;
        return std::string("<missing row>");
    };
    EXPECT_EQ(value("System"), "Linux");
    EXPECT_EQ(value("Release"), "6.1.0-18-amd64");
    EXPECT_EQ(value("Version"), "Not available");
    EXPECT_EQ(value("Processor"), "Example CPU @ 3.00GHz");
    EXPECT_EQ(value("Logical processors"), "8");
    EXPECT_EQ(value("Physical cores"), "4");
    EXPECT_EQ(value("Processors for this program"), "6");
    EXPECT_EQ(value("Memory"), "16.0 GB");
    EXPECT_EQ(value("Available memory"), "Not available");

    // Without a processor name the family, model and stepping stand in.
    info.cpuName[0] = '\0';
    info.cpuFamily = 6;
    info.cpuModel = 85;
    info.cpuStepping = 7;
    for (const auto& [l, v] : MakeSystemInfoRows(info, 6, 4)) {
        if (l == "Processor") {
            EXPECT_EQ(v, "family 6, model 85, stepping 7");
        }
    }
}

TEST(LogicalProcessors, CountsAgreeWithTheSystem) {
    uint32_t logical = 0, cores = 0;
    bool shared = true;
    // The out values are worth checking only after a 0 return, hence ASSERT.
    ASSERT_EQ(CountLogicalProcessors(&logical, &cores, &shared), 0);
    EXPECT_GE(logical, 1u);
    // hardware_concurrency may return 0 when the number is unknown; the bound then becomes the
    // count itself and always holds.
    EXPECT_LE(logical, std::thread::hardware_concurrency() == 0
                           ? logical
                           : std::thread::hardware_concurrency());
    EXPECT_GE(cores, 1u);
    EXPECT_LE(cores, logical);
    // Sharing means more logical processors than cores: 8 on 4 is shared, 4 on 4 is not.
    EXPECT_EQ(shared, cores < logical);
}

} // namespace
