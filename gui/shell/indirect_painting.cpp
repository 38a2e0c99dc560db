/*
 * Keeps a single program-wide hook and hands out its address only while all four of its function
 * pointers are set.
 */
#include "gui/shell/indirect_painting.h"

namespace {

SIndirectPaintingHook g_hook;

} // namespace

void SetIndirectPaintingHook(const SIndirectPaintingHook& hook) {
    g_hook = hook;
}

const SIndirectPaintingHook* GetIndirectPaintingHook() {
    const bool complete = g_hook.get != nullptr && g_hook.set != nullptr &&
                          g_hook.toggle != nullptr && g_hook.redrawAll != nullptr;
    return complete ? &g_hook : nullptr;
}
