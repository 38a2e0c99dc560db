// The settings file of a product key as every program reads it at each access: any bytes
// must give a sound store or the report of a damaged one, never a fault. A damaged file stays
// exactly as it is; a sound one takes a change and reads back with it, so what the writer
// makes of any accepted file is accepted again.
#include "fuzz/fuzz_support.h"
#include "platform/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kKey = "Software\\Brenvik Inc.\\Lumavex 6.7.1";

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (64u << 10))
        return 0;
    fuzz::ScratchFolder();
    platform::SettingsStore store(kKey);
    const std::string& path = store.FilePath();
    Check(!path.empty());
    const std::string folder = path.substr(0, path.rfind('/'));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string original(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(original.data(), static_cast<std::streamsize>(original.size()));
    }

    const platform::SettingsStatus status = store.Check();
    platform::SettingValue value;
    const char* names[] = {"Amount of solved tasks", "Lumavex Solver Path", "Timeout"};
    for (const char* name : names) {
        store.Get("", name, value);
        store.Get("Logging", name, value);
    }
    if (status != platform::SettingsStatus::Ok) {
        Check(status == platform::SettingsStatus::Damaged);
        Check(!store.Problem().empty());
        // Refused changes, and the file left byte for byte.
        Check(store.Set("", "Fuzz", platform::SettingValue::Dword(7)) !=
              platform::SettingsStatus::Ok);
        Check(ReadAll(path) == original);
        return 0;
    }
    uint32_t previous = 0;
    Check(store.Increment("", "Amount of solved tasks", previous) == platform::SettingsStatus::Ok);
    Check(store.Set("Logging", "Fuzz", platform::SettingValue::String("a \"b\"\r\n\x01")) ==
          platform::SettingsStatus::Ok);
    Check(store.Check() == platform::SettingsStatus::Ok);
    Check(store.Get("", "Amount of solved tasks", value) == platform::SettingsStatus::Ok);
    Check(value.type == platform::SettingType::Dword && value.dword == previous + 1);
    Check(store.Get("Logging", "Fuzz", value) == platform::SettingsStatus::Ok);
    Check(value == platform::SettingValue::String("a \"b\"\r\n\x01"));
    return 0;
}
