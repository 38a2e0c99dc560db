/*
 * Keeps one facade pointer per thread and answers LvxGL() with it, or with a do-nothing facade
 * while the pointer is null. Drawing code fetches the facade through LvxGL(), while contexts and
 * CLvxGLScope change the pointer. The perspective and projection helpers are built on the facade's
 * own matrix calls and queries, so they work the same on every implementation.
 */
#include "gui/view3d/gl_facade.h"

#include "gui/view3d/gl_matrix.h"

namespace {

// OpenGL without a current context: every call is ignored and every query answers zeros, so
// a caller never reads what it did not initialise.
class CLvxNullGL final : public ILvxGL {
public:
    void Begin(GLenum) override {}
    void End() override {}
    void Vertex3d(GLdouble, GLdouble, GLdouble) override {}
    void Normal3d(GLdouble, GLdouble, GLdouble) override {}
    void Color3ub(GLubyte, GLubyte, GLubyte) override {}
    void Color4ub(GLubyte, GLubyte, GLubyte, GLubyte) override {}
    void Enable(GLenum) override {}
    void Disable(GLenum) override {}
    GLboolean IsEnabled(GLenum) override { return GL_FALSE; }
    void BlendFunc(GLenum, GLenum) override {}
    void ShadeModel(GLenum) override {}
    void ColorMaterial(GLenum, GLenum) override {}
    void Lightfv(GLenum, GLenum, const GLfloat*) override {}
    void LineWidth(GLfloat) override {}
    void PointSize(GLfloat) override {}
    void LineStipple(GLint, GLushort) override {}
    void PolygonMode(GLenum, GLenum) override {}
    void DepthFunc(GLenum) override {}
    void DepthMask(GLboolean) override {}
    void PushAttrib(GLbitfield) override {}
    void PopAttrib() override {}
    void PixelStorei(GLenum, GLint) override {}
    // Fills exactly as many values as LvxGLValueCount gives: GL_VIEWPORT clears four integers, a
    // name not listed there clears one.
    void GetIntegerv(GLenum name, GLint* values) override {
        for (int i = 0; i < LvxGLValueCount(name); ++i)
            values[i] = 0;
    }
    void GetDoublev(GLenum name, GLdouble* values) override {
        for (int i = 0; i < LvxGLValueCount(name); ++i)
            values[i] = 0.0;
    }
    GLenum GetError() override { return GL_NO_ERROR; }
    // Null here, so a caller must test the result before making a string of it.
    const GLubyte* GetString(GLenum) override { return nullptr; }
    void Viewport(GLint, GLint, GLsizei, GLsizei) override {}
    void ClearColor(GLclampf, GLclampf, GLclampf, GLclampf) override {}
    void Clear(GLbitfield) override {}
    void Flush() override {}
    void Finish() override {}
    void ReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) override {}
    void MatrixMode(GLenum) override {}
    void LoadIdentity() override {}
    void LoadMatrixd(const GLdouble*) override {}
    void MultMatrixd(const GLdouble*) override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translated(GLdouble, GLdouble, GLdouble) override {}
    void Rotated(GLdouble, GLdouble, GLdouble, GLdouble) override {}
    void Scaled(GLdouble, GLdouble, GLdouble) override {}
    void Ortho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) override {}
    void RasterPos3d(GLdouble, GLdouble, GLdouble) override {}
    void Bitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) override {}
    void NewList(GLuint, GLenum) override {}
    void EndList() override {}
    void CallList(GLuint) override {}
    void CallLists(GLsizei, GLenum, const GLvoid*) override {}
    void DeleteLists(GLuint, GLsizei) override {}
    void ListBase(GLuint) override {}
    GLboolean IsList(GLuint) override { return GL_FALSE; }
    // Zero is OpenGL's own answer for a failed allocation and is never a valid list name.
    GLuint GenLists(GLsizei) override { return 0; }
};

// One object serves all threads; it has no data members, so concurrent calls share nothing.
CLvxNullGL g_nullGL;
// OpenGL's current context is per thread; so is the facade that stands for it.
thread_local ILvxGL* t_currentGL = nullptr;

} // namespace

// Multiplies into whichever matrix MatrixMode last selected, so select the projection matrix
// first, and load the identity unless the product with its old contents is wanted.
void ILvxGL::Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    double m[16];
    LvxPerspectiveMatrix(fovy, aspect, zNear, zFar, m);
    MultMatrixd(m);
}

// Reads the matrices and viewport afresh on each call, so the result follows the state at that
// moment. Call it while the matrices the point was drawn with are still in place.
bool ILvxGL::Project(GLdouble x, GLdouble y, GLdouble z, GLdouble* windowX, GLdouble* windowY,
                     GLdouble* windowZ) {
    double modelView[16], projection[16];
    GLint viewport[4];
    GetDoublev(GL_MODELVIEW_MATRIX, modelView);
    GetDoublev(GL_PROJECTION_MATRIX, projection);
    GetIntegerv(GL_VIEWPORT, viewport);
    return LvxProject(x, y, z, modelView, projection, viewport, windowX, windowY, windowZ);
}

bool ILvxGL::UnProject(GLdouble windowX, GLdouble windowY, GLdouble windowZ, GLdouble* x,
                       GLdouble* y, GLdouble* z) {
    double modelView[16], projection[16];
    GLint viewport[4];
    GetDoublev(GL_MODELVIEW_MATRIX, modelView);
    GetDoublev(GL_PROJECTION_MATRIX, projection);
    GetIntegerv(GL_VIEWPORT, viewport);
    return LvxUnProject(windowX, windowY, windowZ, modelView, projection, viewport, x, y, z);
}

// Sets how much a self-answering facade writes into the caller's array, so a count larger than
// that array would overrun it. A new name with several values needs its own case, since the
// default is 1.
int LvxGLValueCount(GLenum name) {
    switch (name) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
        return 16;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_CURRENT_COLOR:
    case GL_CURRENT_RASTER_POSITION:
    case GL_CURRENT_RASTER_COLOR:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_LIGHT_MODEL_AMBIENT:
        return 4;
    case GL_CURRENT_NORMAL:
        return 3;
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_POLYGON_MODE:
    case GL_LINE_WIDTH_RANGE:
    case GL_POINT_SIZE_RANGE:
        return 2;
    default:
        return 1;
    }
}

// The choice is made at each call. A reference kept across a context switch still points at the
// earlier facade.
ILvxGL& LvxGL() {
    return t_currentGL != nullptr ? *t_currentGL : g_nullGL;
}

bool HasCurrentLvxGL() {
    return t_currentGL != nullptr;
}

// Stores the bare pointer without taking ownership; the facade must outlive its time as the
// current one.
void SetCurrentLvxGL(ILvxGL* gl) {
    t_currentGL = gl;
}

// Changes only the facade pointer and makes no OpenGL context current. Scopes nest: with B opened
// inside A, closing B brings back A's facade, and closing A brings back what was there before.
CLvxGLScope::CLvxGLScope(ILvxGL& gl) : m_previous(t_currentGL) {
    t_currentGL = &gl;
}

CLvxGLScope::~CLvxGLScope() {
    // Overwrites whatever was set during the scope, including a SetCurrentLvxGL made by a context,
    // and must run on the thread that opened the scope because the pointer is per thread.
    t_currentGL = m_previous;
}
