// CLvx3DPrimitive: everything the 3D views draw. A primitive records its geometry in a display
// list (Draw, or DrawBoxed for pictures in box mode, where graphs and axes live in the cube
// [-2, 2]³), draws text and overlays every frame outside that list (DrawImmediate) and its
// translucent parts with blending (DrawTranslucent). All drawing goes through the current GL
// facade (LvxGL(), gl_facade.h) and runs on the user-interface thread with the picture's
// context current; colours are given as 8-bit RGB(A) and become the lit material through the
// picture's colour material.
#pragma once

#include <cstdint>

// The list name of a primitive in immediate mode: it never has a list and is drawn directly.
constexpr uint32_t kLvx3DImmediateMode = 0xFFFFFFFFu;
// A primitive's list name is its allocator id plus this offset.
constexpr uint32_t kLvx3DListNameOffset = 1024;

class CLvx3DPrimitive {
public:
    CLvx3DPrimitive() = default;
    // Returns the id of its list name to the allocator; the OpenGL list is left (its name is
    // cleared when handed out again).
    virtual ~CLvx3DPrimitive();
    // A copy would give one list id back twice.
    CLvx3DPrimitive(const CLvx3DPrimitive&) = delete;
    CLvx3DPrimitive& operator=(const CLvx3DPrimitive&) = delete;

    // The kind of primitive: "Generic LVX 3D Primitive".
    virtual const char* GetName() const;
    // The geometry of the display list [nothing].
    virtual void Draw();
    // The geometry of box mode [nothing].
    virtual void DrawBoxed();
    // Drawing every frame outside the list, used for text [nothing].
    virtual void DrawImmediate();
    // Drawing with blending on [nothing].
    virtual void DrawTranslucent();
    // The box (minimum x, y, z, maximum x, y, z); false, outputs untouched, when the primitive
    // has none [false].
    virtual bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX,
                                double& maxY, double& maxZ);
    // The centre; false, outputs untouched, when the primitive has none [false].
    virtual bool GetCenter(double& x, double& y, double& z);

    // Opens the list for recording: nothing in immediate mode; a primitive without a list gets
    // the name of a new id (and any list left under that name is deleted); then glNewList in
    // GL_COMPILE mode. A primitive that has a list records it again.
    void BeginCompile();
    // glEndList unless in immediate mode.
    void EndCompile();
    // BeginCompile, Draw (only when the primitive then has a list), EndCompile.
    void CompileNormal();
    // The same with DrawBoxed.
    void CompileBoxed();
    // One frame: Draw in immediate mode, otherwise the list when there is one (an uncompiled
    // primitive draws nothing here); then DrawImmediate; then DrawTranslucent with blending
    // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), the blend state restored afterwards. The depth
    // test stays as the caller set it.
    void Render();
    // 0: immediate mode (a list name's id goes back to the allocator); 1: list mode again (an
    // immediate primitive gets a list at its next compile); other modes do nothing.
    void SetUseList(int mode);

    // 0: no list yet; kLvx3DImmediateMode; otherwise the display-list name.
    uint32_t GetListName() const { return m_listName; }

private:
    uint32_t m_listName = 0;
};
