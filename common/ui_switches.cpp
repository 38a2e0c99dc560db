/*
 * Keeps one process-wide integer behind a combined getter and setter, without locking.
 */
#include "common/ui_switches.h"

namespace {
int g_killFocusCheck = 0; // GUI thread only
}

int KillFocusCheckEnabled(bool set, int value) {
    if (set)
        g_killFocusCheck = value;
    return g_killFocusCheck;
}

bool IsComCtl471OrLater() {
    return true;
}
