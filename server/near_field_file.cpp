#include "server/near_field_file.h"

#include "model/near_field_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "server/step_task.h"
#include "server/task_file_name.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kNameMax = 255; // one path component on the common Linux file systems

// "Wavelength, Range 1, Step 3" for parameter dim of the step.
std::string DescribeParameter(CScanParams* plan, const CStepTask& step, int dim) {
    char kind[1024] = "";
    char text[1200];
    const int group = step.group[dim];
    if (group == 1)
        ScanReal_GetKindName(plan, step.kind[dim], kind, sizeof kind);
    else if (group == 2)
        ScanInt_GetKindName(plan, step.kind[dim], kind, sizeof kind);
    else
        ScanLB_GetKindName(plan, step.kind[dim], kind, sizeof kind);
    if (group == 3)
        std::snprintf(text, sizeof text, "%s, Item %d, Range %d, Step %d", kind, step.item[dim],
                      step.range[dim] + 1, step.step[dim] + 1);
    else
        std::snprintf(text, sizeof text, "%s, Range %d, Step %d", kind, step.range[dim] + 1,
                      step.step[dim] + 1);
    // Kind names may hold a '/' ("+/- terms"): the suffix stays inside the file name.
    return MakeSafeFileComponent(text);
}

// The name split into its folder (with the final '/') and its file name without ".txt".
void SplitTextName(const std::string& path, std::string* folder, std::string* stem) {
    const size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        name.resize(name.size() - 4);
    *stem = name;
}

// folder + stem + tail, the stem cut (at a character boundary) so that the file name stays one
// component of at most 255 bytes.
std::string Compose(const std::string& folder, const std::string& stem, const std::string& tail) {
    if (stem.size() + tail.size() <= kNameMax)
        return folder + stem + tail;
    return folder + MakeSafeFileComponent(stem, tail.size()) + tail;
}

} // namespace

std::string StepNearFieldFileName(const std::string& base, CScanParams* plan,
                                  const CStepTask& step) {
    std::string folder, stem;
    SplitTextName(base, &folder, &stem);
    std::string suffix = " (" + DescribeParameter(plan, step, 0);
    if (step.count > 1)
        suffix += ", " + DescribeParameter(plan, step, 1);
    suffix += ").txt";
    return Compose(folder, stem, suffix);
}

bool WriteNearFieldFile(const std::string& path, const CNearFieldParams& nearField,
                        std::string* written) {
    if (!nearField.filled)
        return true;
    std::string folder, stem;
    SplitTextName(path, &folder, &stem);
    std::string name = path;
    int fd = -1;
    for (int n = 1; n < 100000; ++n) {
        // O_EXCL: an earlier report of the same name is never truncated.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            break;
        name = Compose(folder, stem, " (" + std::to_string(n) + ").txt");
    }
    if (fd < 0)
        return false;
    FILE* f = ::fdopen(fd, "w");
    if (f == nullptr) {
        ::close(fd);
        ::unlink(name.c_str());
        return false;
    }
    nearField.WriteText(f);
    const bool ok = std::ferror(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (written != nullptr)
        *written = name;
    return ok && closed;
}
