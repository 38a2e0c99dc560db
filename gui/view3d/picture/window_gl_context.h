// CLvxWindowGLContext: the OpenGL context of a picture's window (a wxGLCanvas), the window half
// of the facade. Its entry points come from glXGetProcAddressARB into one table that serves
// every window context; it is made current through the toolkit's context and released through
// GLX, so that the off-screen contexts of the same thread never inherit it (gl_context.h).
#pragma once

#include <memory>
#include <string>

#include "gui/view3d/gl_context.h"

class wxGLCanvas;
class wxGLContext;

class CLvxWindowGLContext final : public CLvxGLContext {
public:
    // A context for `canvas`: null, with the reason in `error`, when the toolkit refuses one or
    // libGL lacks an entry point.
    static std::unique_ptr<CLvxWindowGLContext> Create(wxGLCanvas* canvas,
                                                       std::string* error = nullptr);
    ~CLvxWindowGLContext() override;

    ILvxGL& GL() override;
    // Shows the back buffer of the canvas.
    void SwapBuffers();

protected:
    // False while the canvas has no window on the screen (hidden, not yet realised).
    bool DoMakeCurrent() override;
    void DoRelease() override;

private:
    CLvxWindowGLContext(wxGLCanvas* canvas, std::unique_ptr<wxGLContext> context);

    wxGLCanvas* m_canvas;
    std::unique_ptr<wxGLContext> m_context;
};
