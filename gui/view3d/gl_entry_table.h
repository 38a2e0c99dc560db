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

    void Begin(GLenum mode) override;
    void End() override;
    void Vertex3d(GLdouble x, GLdouble y, GLdouble z) override;
    void Normal3d(GLdouble x, GLdouble y, GLdouble z) override;
    void Color3ub(GLubyte red, GLubyte green, GLubyte blue) override;
    void Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) override;
    void Enable(GLenum cap) override;
    void Disable(GLenum cap) override;
    GLboolean IsEnabled(GLenum cap) override;
    void BlendFunc(GLenum sourceFactor, GLenum destinationFactor) override;
    void ShadeModel(GLenum mode) override;
    void ColorMaterial(GLenum face, GLenum mode) override;
    void Lightfv(GLenum light, GLenum name, const GLfloat* values) override;
    void LineWidth(GLfloat width) override;
    void PointSize(GLfloat size) override;
    void LineStipple(GLint factor, GLushort pattern) override;
    void PolygonMode(GLenum face, GLenum mode) override;
    void DepthFunc(GLenum function) override;
    void DepthMask(GLboolean flag) override;
    void PushAttrib(GLbitfield mask) override;
    void PopAttrib() override;
    void PixelStorei(GLenum name, GLint value) override;
    void GetIntegerv(GLenum name, GLint* values) override;
    void GetDoublev(GLenum name, GLdouble* values) override;
    GLenum GetError() override;
    const GLubyte* GetString(GLenum name) override;
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;
    void ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) override;
    void Clear(GLbitfield mask) override;
    void Flush() override;
    void Finish() override;
    void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    GLvoid* pixels) override;
    void MatrixMode(GLenum mode) override;
    void LoadIdentity() override;
    void LoadMatrixd(const GLdouble* matrix) override;
    void MultMatrixd(const GLdouble* matrix) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translated(GLdouble x, GLdouble y, GLdouble z) override;
    void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) override;
    void Scaled(GLdouble x, GLdouble y, GLdouble z) override;
    void Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
               GLdouble zFar) override;
    void RasterPos3d(GLdouble x, GLdouble y, GLdouble z) override;
    void Bitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                GLfloat yMove, const GLubyte* bitmap) override;
    void NewList(GLuint list, GLenum mode) override;
    void EndList() override;
    void CallList(GLuint list) override;
    void CallLists(GLsizei count, GLenum type, const GLvoid* lists) override;
    void DeleteLists(GLuint list, GLsizei range) override;
    void ListBase(GLuint base) override;
    GLboolean IsList(GLuint list) override;
    GLuint GenLists(GLsizei range) override;

private:
    struct SEntries;
    std::unique_ptr<SEntries> m_e;
    bool m_filled = false;
};
