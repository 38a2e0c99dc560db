/*
 * Keeps one process-wide map from number to text; the public functions lock the mutex before they
 * call Table, which takes no lock itself.
 */
#include "common/string_resources.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;

std::map<int, std::string>& Table() {
    // Built on first use, so registration during static initialisation works too.
    static std::map<int, std::string> table;
    return table;
}

} // namespace

void SetStringResource(int id, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Table()[id] = text;
}

bool LoadStringResource(int id, std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = Table().find(id);
    if (it == Table().end())
        return false;
    text = it->second;
    return true;
}

void ClearStringResources() {
    std::lock_guard<std::mutex> lock(g_mutex);
    Table().clear();
}
