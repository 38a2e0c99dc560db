/*
 * Labels the calling thread through pthreads.
 */
#include "platform/thread_name.h"

#include <pthread.h>

#include <cstring>

namespace platform {

void NameThisThread(const char* name) {
    char shortName[16] = {};
    // A longer name would fail with ERANGE; the last zero stays.
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    pthread_setname_np(pthread_self(), shortName);
}

} // namespace platform
