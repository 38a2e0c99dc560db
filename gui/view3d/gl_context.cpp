#include "gui/view3d/gl_context.h"

namespace {

thread_local CLvxGLContext* t_currentContext = nullptr;

} // namespace

CLvxGLContext::~CLvxGLContext() {
    // A derived class has released itself already; forget it in any case, so the thread never
    // points at a destroyed context.
    if (t_currentContext == this) {
        t_currentContext = nullptr;
        SetCurrentLvxGL(nullptr);
    }
}

bool CLvxGLContext::MakeCurrent() {
    if (t_currentContext != nullptr && t_currentContext != this)
        t_currentContext->Release();
    if (!DoMakeCurrent()) {
        t_currentContext = nullptr;
        SetCurrentLvxGL(nullptr);
        return false;
    }
    t_currentContext = this;
    SetCurrentLvxGL(&GL());
    return true;
}

void CLvxGLContext::Release() {
    if (t_currentContext != this)
        return;
    DoRelease();
    t_currentContext = nullptr;
    SetCurrentLvxGL(nullptr);
}

bool CLvxGLContext::IsCurrent() const {
    return t_currentContext == this;
}

CLvxGLContext* CurrentLvxGLContext() {
    return t_currentContext;
}
