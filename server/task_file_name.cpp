#include "server/task_file_name.h"

#include <cstdio>
#include <unistd.h>

namespace {
constexpr size_t kNameMax = 255; // NAME_MAX of the common Linux file systems

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}
} // namespace

std::string MakeSafeFileComponent(const std::string& taskName, size_t reserve) {
    std::string name;
    name.reserve(taskName.size());
    for (char c : taskName) {
        const unsigned char u = static_cast<unsigned char>(c);
        name += (c == '/' || u < 0x20 || u == 0x7f) ? '_' : c;
    }
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    const size_t room = reserve < kNameMax ? kNameMax - reserve : 1;
    if (name.size() > room) {
        size_t cut = room;
        // Do not split a UTF-8 sequence: back off over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        name.resize(cut > 0 ? cut : room);
    }
    return name;
}

namespace {

// folder + base + tail, or with " (n)" before the tail and the first number from 1 whose file
// does not exist.
std::string ChooseFreeName(const std::string& folder, const std::string& base,
                           const std::string& tail) {
    std::string path = folder + base + tail;
    for (int n = 1; Exists(path) && n < 1000000; ++n)
        path = folder + base + " (" + std::to_string(n) + ")" + tail;
    return path;
}

// Room for a " (n)" number of up to ten digits.
constexpr size_t kNumberRoom = 13;

} // namespace

std::string ChooseNearFieldFileName(const std::string& folder, const std::string& taskName) {
    static const std::string kTail = " Near Field Parameters.txt";
    return ChooseFreeName(folder, MakeSafeFileComponent(taskName, kTail.size() + kNumberRoom),
                          kTail);
}

std::string ChooseAutosaveFileName(const std::string& folder, const std::string& taskName) {
    static const std::string kTail = ".lvx";
    return ChooseFreeName(folder, MakeSafeFileComponent(taskName, kTail.size() + kNumberRoom),
                          kTail);
}
