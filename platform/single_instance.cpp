#include "platform/single_instance.h"

#include "platform/ipc_name.h"
#include "platform/runtime_dir.h"

namespace platform {

SingleInstance::SingleInstance(const std::string& name) {
    if (name.empty())
        return;
    std::string dir = RuntimeDir();
    if (dir.empty())
        return;
    std::string file = "inst-" + EncodeIpcName(name) + ".token";
    if (file.size() > 255)
        return;
    m_lock.Acquire(dir + "/" + file, std::chrono::milliseconds(0));
}

SingleInstance::~SingleInstance() {
    // Removed while still held, so that a process starting now takes a new file.
    m_lock.Unlink();
}

} // namespace platform
