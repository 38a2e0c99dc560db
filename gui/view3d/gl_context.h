// CLvxGLContext: the base of every kind of OpenGL context of the 3D views (the off-screen
// context of osmesa_context.h; the window contexts of the picture controls).
//
// At most one context is current on a thread. Mesa's off-screen library and libGL drive one
// shared dispatch: an off-screen context made current over a window context that was not
// released takes over the window's calls, and the window context stays captured even after it
// is made current again. So MakeCurrent first releases whatever context of any kind is current
// on the thread, then makes its own current and installs its kind's facade as the thread's
// facade (LvxGL(), gl_facade.h); Release undoes both. A context kind must never be made current
// by other means (wxGLCanvas::SetCurrent, glXMakeCurrent, OSMesaMakeCurrent) than through its
// CLvxGLContext.
//
// A derived class implements DoMakeCurrent and DoRelease and calls Release() in its destructor
// (the base destructor cannot reach them any more).
#pragma once

#include "gui/view3d/gl_facade.h"

class CLvxGLContext {
public:
    CLvxGLContext() = default;
    virtual ~CLvxGLContext();
    CLvxGLContext(const CLvxGLContext&) = delete;
    CLvxGLContext& operator=(const CLvxGLContext&) = delete;

    // Releases the thread's current context if it is another one, then makes this one current.
    // False when the system refuses; no context is current then.
    bool MakeCurrent();
    // Releases this context when it is current on the thread; otherwise nothing.
    void Release();
    bool IsCurrent() const;
    // The facade of this context's kind; valid while the context is current.
    virtual ILvxGL& GL() = 0;

protected:
    virtual bool DoMakeCurrent() = 0;
    virtual void DoRelease() = 0;
};

// The context current on this thread, or null.
CLvxGLContext* CurrentLvxGLContext();
