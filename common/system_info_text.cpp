/*
 * Turns a platform description into label and value rows for display, and byte counts into short
 * texts. Missing strings and zero numbers both become the same placeholder, so a row is present
 * even when its value is unknown. Nothing is queried here: the values come from the caller.
 */
#include "common/system_info_text.h"

#include "platform/system_info.h"

#include <bitset>
#include <cstdio>

namespace {

const char* const kNotAvailable = "Not available";

std::string TextOr(const char* text) {
    return text != nullptr && *text != '\0' ? std::string(text) : std::string(kNotAvailable);
}

// Zero stands for unknown here, so a real count of zero cannot be shown.
std::string Number(unsigned long long n) {
    return n != 0 ? std::to_string(n) : std::string(kNotAvailable);
}

} // namespace

std::string FormatByteCount(unsigned long long bytes) {
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Stops at TB, the last entry of units, so larger amounts show as a growing number of TB
    // instead of indexing past the array.
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // Whole KB are rounded down by the integer division: 2047 bytes gives "1 KB".
    if (unit == 0)
        return std::to_string(bytes / 1024) + " KB";
    // One decimal by integer arithmetic: no locale can turn the point into a comma.
    const unsigned long long tenths = static_cast<unsigned long long>(value * 10.0 + 0.5);
    // For 1572864 bytes the loop leaves value 1.5 and unit 1; tenths is then 15, which splits into
    // 1 and 5 for "1.5 MB".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[unit];
}

std::vector<std::pair<std::string, std::string>>
MakeSystemInfoRows(const platform::SystemInfo& info, unsigned logicalProcessors,
                   unsigned physicalCores) {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("System", TextOr(info.systemName));
    rows.emplace_back("Release", TextOr(info.release));
    rows.emplace_back("Version", TextOr(info.version));
    rows.emplace_back("Machine", TextOr(info.machine));
    rows.emplace_back("C library", TextOr(info.libcVersion));
    rows.emplace_back("Host", TextOr(info.hostName));
    rows.emplace_back("User", TextOr(info.userName));

    std::string processor = info.cpuName;
    // Without a name the processor is still identified by its family, model and stepping numbers.
    if (processor.empty()) {
        char text[96];
        std::snprintf(text, sizeof text, "family %d, model %d, stepping %d", info.cpuFamily,
                      info.cpuModel, info.cpuStepping);
        processor = text;
    }
    rows.emplace_back("Processor", processor);
    rows.emplace_back("Logical processors", Number(info.processorCount));
    rows.emplace_back("Physical cores", Number(physicalCores));
    // The caller's count wins; when it is 0, the set bits of the affinity mask are counted, so a
    // mask of 0x0F gives 4.
    rows.emplace_back("Processors for this program",
                      Number(logicalProcessors != 0 ? logicalProcessors
                                                    : std::bitset<64>(info.affinityMask).count()));

    rows.emplace_back("Memory", info.physicalMemory != 0 ? FormatByteCount(info.physicalMemory)
                                                         : std::string(kNotAvailable));
    rows.emplace_back("Available memory", info.availableMemory != 0
                                              ? FormatByteCount(info.availableMemory)
                                              : std::string(kNotAvailable));
    return rows;
}
