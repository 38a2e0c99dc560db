// CLvxGLEntryTable: the facade of a real OpenGL context, a table of its entry points filled
// from the look-up function of the context's kind (OSMesaGetProcAddress for off-screen
// contexts, glXGetProcAddressARB for window contexts). One table serves every context of a
// kind: the entry points dispatch to whichever context of that kind is current.
#pragma once

#include <memory>
#include <string>

#include "gui/view3d/gl_facade.h"

// Returns the address of the named OpenGL function ("glBegin"), or null.
using LvxGLLookup = void* (*)(const char* name, void* user);

class CLvxGLEntryTable final : public ILvxGL {
public:
    CLvxGLEntryTable();
    ~CLvxGLEntryTable() override;

    // Looks up every entry point of the facade through `lookup`. False when one is missing:
    // `missing` (when given) then names the first, and the table stays unfilled. An unfilled
    // table must not be called.
    bool Fill(LvxGLLookup lookup, void* user, std::string* missing = nullptr);
    bool IsFilled() const { return m_filled; }

    LVX_GL_FACADE_OVERRIDES

private:
    struct SEntries;
    std::unique_ptr<SEntries> m_e;
    bool m_filled = false;
};
