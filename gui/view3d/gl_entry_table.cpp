#include "gui/view3d/gl_entry_table.h"

// The entry point of every call of the facade (LVX_GL_CALLS). Each entry's type is the type of
// the function that <GL/gl.h> declares, taken with decltype, which names the function without
// referring to it: this library never links against a GL library.
struct CLvxGLEntryTable::SEntries {
#define LVX_GL_ENTRY_FIELD(type, name, params, args) decltype(&::gl##name) gl##name = nullptr;
    LVX_GL_CALLS(LVX_GL_ENTRY_FIELD)
#undef LVX_GL_ENTRY_FIELD
};

CLvxGLEntryTable::CLvxGLEntryTable() : m_e(std::make_unique<SEntries>()) {}

CLvxGLEntryTable::~CLvxGLEntryTable() = default;

bool CLvxGLEntryTable::Fill(LvxGLLookup lookup, void* user, std::string* missing) {
    SEntries found;
#define LVX_GL_ENTRY_LOOKUP(type, name, params, args)                                              \
    found.gl##name = reinterpret_cast<decltype(&::gl##name)>(lookup("gl" #name, user));            \
    if (found.gl##name == nullptr) {                                                               \
        if (missing != nullptr)                                                                    \
            *missing = "gl" #name;                                                                 \
        return false;                                                                              \
    }
    LVX_GL_CALLS(LVX_GL_ENTRY_LOOKUP)
#undef LVX_GL_ENTRY_LOOKUP
    *m_e = found;
    m_filled = true;
    return true;
}

// Every call goes to its entry point.
#define LVX_GL_FORWARD(type, name, params, args)                                                   \
    type CLvxGLEntryTable::name params {                                                           \
        return m_e->gl##name args;                                                                 \
    }
LVX_GL_CALLS(LVX_GL_FORWARD)
#undef LVX_GL_FORWARD
