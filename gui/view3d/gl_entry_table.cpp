#include "gui/view3d/gl_entry_table.h"

// Every OpenGL function the facade reaches. Each entry's type is the type of the function that
// <GL/gl.h> declares, taken with decltype, which names the function without referring to it:
// this library never links against a GL library.
#define LVX_GL_ENTRIES(X)                                                                          \
    X(glBegin)                                                                                     \
    X(glEnd)                                                                                       \
    X(glVertex3d)                                                                                  \
    X(glNormal3d)                                                                                  \
    X(glColor3ub)                                                                                  \
    X(glColor4ub)                                                                                  \
    X(glEnable)                                                                                    \
    X(glDisable)                                                                                   \
    X(glIsEnabled)                                                                                 \
    X(glBlendFunc)                                                                                 \
    X(glShadeModel)                                                                                \
    X(glColorMaterial)                                                                             \
    X(glLightfv)                                                                                   \
    X(glLineWidth)                                                                                 \
    X(glPointSize)                                                                                 \
    X(glLineStipple)                                                                               \
    X(glPolygonMode)                                                                               \
    X(glDepthFunc)                                                                                 \
    X(glDepthMask)                                                                                 \
    X(glPushAttrib)                                                                                \
    X(glPopAttrib)                                                                                 \
    X(glPixelStorei)                                                                               \
    X(glGetIntegerv)                                                                               \
    X(glGetDoublev)                                                                                \
    X(glGetError)                                                                                  \
    X(glGetString)                                                                                 \
    X(glViewport)                                                                                  \
    X(glClearColor)                                                                                \
    X(glClear)                                                                                     \
    X(glFlush)                                                                                     \
    X(glFinish)                                                                                    \
    X(glReadPixels)                                                                                \
    X(glMatrixMode)                                                                                \
    X(glLoadIdentity)                                                                              \
    X(glLoadMatrixd)                                                                               \
    X(glMultMatrixd)                                                                               \
    X(glPushMatrix)                                                                                \
    X(glPopMatrix)                                                                                 \
    X(glTranslated)                                                                                \
    X(glRotated)                                                                                   \
    X(glScaled)                                                                                    \
    X(glOrtho)                                                                                     \
    X(glRasterPos3d)                                                                               \
    X(glBitmap)                                                                                    \
    X(glNewList)                                                                                   \
    X(glEndList)                                                                                   \
    X(glCallList)                                                                                  \
    X(glCallLists)                                                                                 \
    X(glDeleteLists)                                                                               \
    X(glListBase)                                                                                  \
    X(glIsList)                                                                                    \
    X(glGenLists)

struct CLvxGLEntryTable::SEntries {
#define LVX_GL_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
    LVX_GL_ENTRIES(LVX_GL_ENTRY_FIELD)
#undef LVX_GL_ENTRY_FIELD
};

CLvxGLEntryTable::CLvxGLEntryTable() : m_e(std::make_unique<SEntries>()) {}

CLvxGLEntryTable::~CLvxGLEntryTable() = default;

bool CLvxGLEntryTable::Fill(LvxGLLookup lookup, void* user, std::string* missing) {
    SEntries found;
#define LVX_GL_ENTRY_LOOKUP(name)                                                                  \
    found.name = reinterpret_cast<decltype(&::name)>(lookup(#name, user));                         \
    if (found.name == nullptr) {                                                                   \
        if (missing != nullptr)                                                                    \
            *missing = #name;                                                                      \
        return false;                                                                              \
    }
    LVX_GL_ENTRIES(LVX_GL_ENTRY_LOOKUP)
#undef LVX_GL_ENTRY_LOOKUP
    *m_e = found;
    m_filled = true;
    return true;
}

void CLvxGLEntryTable::Begin(GLenum mode) {
    m_e->glBegin(mode);
}
void CLvxGLEntryTable::End() {
    m_e->glEnd();
}
void CLvxGLEntryTable::Vertex3d(GLdouble x, GLdouble y, GLdouble z) {
    m_e->glVertex3d(x, y, z);
}
void CLvxGLEntryTable::Normal3d(GLdouble x, GLdouble y, GLdouble z) {
    m_e->glNormal3d(x, y, z);
}
void CLvxGLEntryTable::Color3ub(GLubyte red, GLubyte green, GLubyte blue) {
    m_e->glColor3ub(red, green, blue);
}
void CLvxGLEntryTable::Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
    m_e->glColor4ub(red, green, blue, alpha);
}
void CLvxGLEntryTable::Enable(GLenum cap) {
    m_e->glEnable(cap);
}
void CLvxGLEntryTable::Disable(GLenum cap) {
    m_e->glDisable(cap);
}
GLboolean CLvxGLEntryTable::IsEnabled(GLenum cap) {
    return m_e->glIsEnabled(cap);
}
void CLvxGLEntryTable::BlendFunc(GLenum sourceFactor, GLenum destinationFactor) {
    m_e->glBlendFunc(sourceFactor, destinationFactor);
}
void CLvxGLEntryTable::ShadeModel(GLenum mode) {
    m_e->glShadeModel(mode);
}
void CLvxGLEntryTable::ColorMaterial(GLenum face, GLenum mode) {
    m_e->glColorMaterial(face, mode);
}
void CLvxGLEntryTable::Lightfv(GLenum light, GLenum name, const GLfloat* values) {
    m_e->glLightfv(light, name, values);
}
void CLvxGLEntryTable::LineWidth(GLfloat width) {
    m_e->glLineWidth(width);
}
void CLvxGLEntryTable::PointSize(GLfloat size) {
    m_e->glPointSize(size);
}
void CLvxGLEntryTable::LineStipple(GLint factor, GLushort pattern) {
    m_e->glLineStipple(factor, pattern);
}
void CLvxGLEntryTable::PolygonMode(GLenum face, GLenum mode) {
    m_e->glPolygonMode(face, mode);
}
void CLvxGLEntryTable::DepthFunc(GLenum function) {
    m_e->glDepthFunc(function);
}
void CLvxGLEntryTable::DepthMask(GLboolean flag) {
    m_e->glDepthMask(flag);
}
void CLvxGLEntryTable::PushAttrib(GLbitfield mask) {
    m_e->glPushAttrib(mask);
}
void CLvxGLEntryTable::PopAttrib() {
    m_e->glPopAttrib();
}
void CLvxGLEntryTable::PixelStorei(GLenum name, GLint value) {
    m_e->glPixelStorei(name, value);
}
void CLvxGLEntryTable::GetIntegerv(GLenum name, GLint* values) {
    m_e->glGetIntegerv(name, values);
}
void CLvxGLEntryTable::GetDoublev(GLenum name, GLdouble* values) {
    m_e->glGetDoublev(name, values);
}
GLenum CLvxGLEntryTable::GetError() {
    return m_e->glGetError();
}
const GLubyte* CLvxGLEntryTable::GetString(GLenum name) {
    return m_e->glGetString(name);
}
void CLvxGLEntryTable::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    m_e->glViewport(x, y, width, height);
}
void CLvxGLEntryTable::ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    m_e->glClearColor(red, green, blue, alpha);
}
void CLvxGLEntryTable::Clear(GLbitfield mask) {
    m_e->glClear(mask);
}
void CLvxGLEntryTable::Flush() {
    m_e->glFlush();
}
void CLvxGLEntryTable::Finish() {
    m_e->glFinish();
}
void CLvxGLEntryTable::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                  GLenum type, GLvoid* pixels) {
    m_e->glReadPixels(x, y, width, height, format, type, pixels);
}
void CLvxGLEntryTable::MatrixMode(GLenum mode) {
    m_e->glMatrixMode(mode);
}
void CLvxGLEntryTable::LoadIdentity() {
    m_e->glLoadIdentity();
}
void CLvxGLEntryTable::LoadMatrixd(const GLdouble* matrix) {
    m_e->glLoadMatrixd(matrix);
}
void CLvxGLEntryTable::MultMatrixd(const GLdouble* matrix) {
    m_e->glMultMatrixd(matrix);
}
void CLvxGLEntryTable::PushMatrix() {
    m_e->glPushMatrix();
}
void CLvxGLEntryTable::PopMatrix() {
    m_e->glPopMatrix();
}
void CLvxGLEntryTable::Translated(GLdouble x, GLdouble y, GLdouble z) {
    m_e->glTranslated(x, y, z);
}
void CLvxGLEntryTable::Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    m_e->glRotated(angle, x, y, z);
}
void CLvxGLEntryTable::Scaled(GLdouble x, GLdouble y, GLdouble z) {
    m_e->glScaled(x, y, z);
}
void CLvxGLEntryTable::Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                             GLdouble zNear, GLdouble zFar) {
    m_e->glOrtho(left, right, bottom, top, zNear, zFar);
}
void CLvxGLEntryTable::RasterPos3d(GLdouble x, GLdouble y, GLdouble z) {
    m_e->glRasterPos3d(x, y, z);
}
void CLvxGLEntryTable::Bitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                              GLfloat xMove, GLfloat yMove, const GLubyte* bitmap) {
    m_e->glBitmap(width, height, xOrigin, yOrigin, xMove, yMove, bitmap);
}
void CLvxGLEntryTable::NewList(GLuint list, GLenum mode) {
    m_e->glNewList(list, mode);
}
void CLvxGLEntryTable::EndList() {
    m_e->glEndList();
}
void CLvxGLEntryTable::CallList(GLuint list) {
    m_e->glCallList(list);
}
void CLvxGLEntryTable::CallLists(GLsizei count, GLenum type, const GLvoid* lists) {
    m_e->glCallLists(count, type, lists);
}
void CLvxGLEntryTable::DeleteLists(GLuint list, GLsizei range) {
    m_e->glDeleteLists(list, range);
}
void CLvxGLEntryTable::ListBase(GLuint base) {
    m_e->glListBase(base);
}
GLboolean CLvxGLEntryTable::IsList(GLuint list) {
    return m_e->glIsList(list);
}
GLuint CLvxGLEntryTable::GenLists(GLsizei range) {
    return m_e->glGenLists(range);
}
