/*
 * Resolves the OpenGL entry points through GLX into one table shared by the window contexts, and
 * ties a toolkit context to a canvas. Create looks at the table first and at the toolkit's context
 * second, so an object exists only when both are good. A context is made current through the
 * toolkit but let go through GLX directly.
 */
#include "gui/view3d/picture/window_gl_context.h"

#include <GL/glx.h>
#include <wx/glcanvas.h>

#include "gui/view3d/gl_entry_table.h"

namespace {

struct SGLXTable {
    CLvxGLEntryTable table;
    std::string error; // empty when filled

    SGLXTable() {
        std::string missing;
        if (!table.Fill(&SGLXTable::Lookup, nullptr, &missing))
            error = "libGL gives no " + missing;
    }
    static void* Lookup(const char* name, void*) {
        return reinterpret_cast<void*>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    }
};

SGLXTable& Table() {
    // Filled at the first call and kept, so a failed fill stays failed.
    static SGLXTable table;
    return table;
}

} // namespace

std::unique_ptr<CLvxWindowGLContext> CLvxWindowGLContext::Create(wxGLCanvas* canvas,
                                                                 std::string* error) {
    if (!Table().error.empty()) {
        if (error != nullptr)
            *error = Table().error;
        return nullptr;
    }
    auto context = std::make_unique<wxGLContext>(canvas);
    if (!context->IsOK()) {
        if (error != nullptr)
            *error = "the toolkit refused an OpenGL context for the window";
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<CLvxWindowGLContext>(
        new CLvxWindowGLContext(canvas, std::move(context)));
}

CLvxWindowGLContext::CLvxWindowGLContext(wxGLCanvas* canvas, std::unique_ptr<wxGLContext> context)
    : m_canvas(canvas), m_context(std::move(context)) {}

CLvxWindowGLContext::~CLvxWindowGLContext() {
    // Done here because a base destructor could no longer reach this class's DoRelease.
    Release();
}

ILvxGL& CLvxWindowGLContext::GL() {
    return Table().table;
}

void CLvxWindowGLContext::SwapBuffers() {
    m_canvas->SwapBuffers();
}

bool CLvxWindowGLContext::DoMakeCurrent() {
    if (!m_canvas->IsShownOnScreen() || m_canvas->GetXWindow() == 0)
        return false;
    return m_context->SetCurrent(*m_canvas);
}

void CLvxWindowGLContext::DoRelease() {
    // Null when the thread has no current context: nothing to release.
    if (Display* display = glXGetCurrentDisplay())
        glXMakeCurrent(display, None, nullptr);
}
