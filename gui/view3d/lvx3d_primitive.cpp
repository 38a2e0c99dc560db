/*
 * Manages the display list of a primitive and the order in which its parts are drawn. One number
 * holds the whole state: no list yet, immediate mode, or a list name. Compiling records the
 * geometry, rendering replays it and then adds the parts drawn afresh each frame, while derived
 * classes supply the geometry through the empty virtual methods.
 */
#include "gui/view3d/lvx3d_primitive.h"

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/list_id_allocator.h"

namespace {

bool HasList(uint32_t name) {
    return name != 0 && name != kLvx3DImmediateMode;
}

} // namespace

CLvx3DPrimitive::~CLvx3DPrimitive() {
    if (HasList(m_listName))
        ReleaseListId(m_listName - kLvx3DListNameOffset);
}

const char* CLvx3DPrimitive::GetName() const {
    return "Generic LVX 3D Primitive";
}

void CLvx3DPrimitive::Draw() {}

void CLvx3DPrimitive::DrawBoxed() {}

void CLvx3DPrimitive::DrawImmediate() {}

void CLvx3DPrimitive::DrawTranslucent() {}

bool CLvx3DPrimitive::GetBoundingBox(double&, double&, double&, double&, double&, double&) {
    return false;
}

bool CLvx3DPrimitive::GetCenter(double&, double&, double&) {
    return false;
}

void CLvx3DPrimitive::BeginCompile() {
    if (m_listName == kLvx3DImmediateMode)
        return;
    ILvxGL& gl = LvxGL();
    if (m_listName == 0) {
        // The offset is added here and subtracted on release: id 5 becomes list 1029.
        m_listName = AllocateListId() + kLvx3DListNameOffset;
        // The list of a released id was left behind; clear it before recording anew.
        gl.DeleteLists(m_listName, 1);
    }
    gl.NewList(m_listName, GL_COMPILE);
}

void CLvx3DPrimitive::EndCompile() {
    if (m_listName != kLvx3DImmediateMode)
        LvxGL().EndList();
}

void CLvx3DPrimitive::CompileNormal() {
    BeginCompile();
    // In immediate mode nothing is being recorded, so drawing here would go straight to the
    // screen; Render does it instead.
    if (HasList(m_listName))
        Draw();
    EndCompile();
}

void CLvx3DPrimitive::CompileBoxed() {
    BeginCompile();
    if (HasList(m_listName))
        DrawBoxed();
    EndCompile();
}

void CLvx3DPrimitive::Render() {
    ILvxGL& gl = LvxGL();
    if (m_listName == kLvx3DImmediateMode)
        Draw();
    else if (m_listName != 0)
        gl.CallList(m_listName);

    DrawImmediate();

    const bool blendWasOn = gl.IsEnabled(GL_BLEND) == GL_TRUE;
    if (!blendWasOn)
        gl.Enable(GL_BLEND);
    GLint source = GL_ONE, destination = GL_ZERO;
    gl.GetIntegerv(GL_BLEND_SRC, &source);
    gl.GetIntegerv(GL_BLEND_DST, &destination);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent parts come last, to blend over what is already drawn.
    DrawTranslucent();
    if (!blendWasOn)
        gl.Disable(GL_BLEND);
    gl.BlendFunc(GLenum(source), GLenum(destination));
}

void CLvx3DPrimitive::SetUseList(int mode) {
    if (mode == 0) {
        if (HasList(m_listName))
            ReleaseListId(m_listName - kLvx3DListNameOffset);
        // Overwriting the name also keeps the destructor from releasing the same id again.
        m_listName = kLvx3DImmediateMode;
    } else if (mode == 1) {
        if (m_listName == kLvx3DImmediateMode)
            m_listName = 0;
    }
}
