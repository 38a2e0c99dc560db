// ILvxGL: the one road of the 3D views to OpenGL.
//
// No code of the suite calls a gl* or glu* function directly. Mesa's off-screen library
// (OSMesa) exports its own gl* functions beside libGL's, and both drive one shared dispatch, so
// a call through the wrong library reaches the wrong context or none. Every call therefore goes
// through the facade of the context that is current on the thread:
//   - CLvxGLEntryTable (gl_entry_table.h): the entry points of a context kind, filled from that
//     kind's look-up function (OSMesaGetProcAddress for off-screen contexts,
//     glXGetProcAddressARB for window contexts);
//   - CLvxGLRecorder (gl_recorder.h): records every call, for tests;
//   - a null facade while no context is current: it does nothing and answers every query with
//     zeros, as OpenGL does without a current context.
// A context makes its facade current with it (CLvxGLContext, gl_context.h); tests install a
// recorder with CLvxGLScope.
//
// The methods are the OpenGL 1.1 functions of the same name without the "gl" prefix, with
// OpenGL's arguments and meaning. GLU functions that issue GL calls would go through libGL and
// do nothing under OSMesa, so perspective, project and unproject are our own matrix code
// (gl_matrix.h) on the facade's matrices. <GL/gl.h> is included only for its types and
// constants; this library references no GL symbol.
#pragma once

#include <GL/gl.h>

class ILvxGL {
public:
    ILvxGL() = default;
    virtual ~ILvxGL() = default;
    ILvxGL(const ILvxGL&) = delete;
    ILvxGL& operator=(const ILvxGL&) = delete;

    // Vertex batches and the current vertex attributes.
    virtual void Begin(GLenum mode) = 0;
    virtual void End() = 0;
    virtual void Vertex3d(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Normal3d(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Color3ub(GLubyte red, GLubyte green, GLubyte blue) = 0;
    virtual void Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) = 0;

    // Capabilities and fixed-function state.
    virtual void Enable(GLenum cap) = 0;
    virtual void Disable(GLenum cap) = 0;
    virtual GLboolean IsEnabled(GLenum cap) = 0;
    virtual void BlendFunc(GLenum sourceFactor, GLenum destinationFactor) = 0;
    virtual void ShadeModel(GLenum mode) = 0;
    virtual void ColorMaterial(GLenum face, GLenum mode) = 0;
    virtual void Lightfv(GLenum light, GLenum name, const GLfloat* values) = 0;
    virtual void LineWidth(GLfloat width) = 0;
    virtual void PointSize(GLfloat size) = 0;
    virtual void LineStipple(GLint factor, GLushort pattern) = 0;
    virtual void PolygonMode(GLenum face, GLenum mode) = 0;
    virtual void DepthFunc(GLenum function) = 0;
    virtual void DepthMask(GLboolean flag) = 0;
    virtual void PushAttrib(GLbitfield mask) = 0;
    virtual void PopAttrib() = 0;
    virtual void PixelStorei(GLenum name, GLint value) = 0;

    // Queries.
    virtual void GetIntegerv(GLenum name, GLint* values) = 0;
    virtual void GetDoublev(GLenum name, GLdouble* values) = 0;
    virtual GLenum GetError() = 0;
    virtual const GLubyte* GetString(GLenum name) = 0;

    // The frame.
    virtual void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    virtual void ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) = 0;
    virtual void Clear(GLbitfield mask) = 0;
    virtual void Flush() = 0;
    virtual void Finish() = 0;
    virtual void ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, GLvoid* pixels) = 0;

    // Matrices (column-major, as OpenGL keeps them).
    virtual void MatrixMode(GLenum mode) = 0;
    virtual void LoadIdentity() = 0;
    virtual void LoadMatrixd(const GLdouble* matrix) = 0;
    virtual void MultMatrixd(const GLdouble* matrix) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translated(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Scaled(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                       GLdouble zFar) = 0;

    // Raster text: the glyph lists of the fonts are lists of bitmaps.
    virtual void RasterPos3d(GLdouble x, GLdouble y, GLdouble z) = 0;
    virtual void Bitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                        GLfloat xMove, GLfloat yMove, const GLubyte* bitmap) = 0;

    // Display lists.
    virtual void NewList(GLuint list, GLenum mode) = 0;
    virtual void EndList() = 0;
    virtual void CallList(GLuint list) = 0;
    virtual void CallLists(GLsizei count, GLenum type, const GLvoid* lists) = 0;
    virtual void DeleteLists(GLuint list, GLsizei range) = 0;
    virtual void ListBase(GLuint base) = 0;
    virtual GLboolean IsList(GLuint list) = 0;
    virtual GLuint GenLists(GLsizei range) = 0;

    // Our own, on the facade's matrices (gl_matrix.h), in place of GLU's:
    // gluPerspective: multiplies the current matrix by the perspective of a vertical field of
    // view `fovy` (degrees), width / height `aspect` and the near and far planes (both > 0).
    void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
    // gluProject and gluUnProject with the current model-view and projection matrices and
    // viewport; false (outputs untouched) when the point maps to infinity or the matrices are
    // singular.
    bool Project(GLdouble x, GLdouble y, GLdouble z, GLdouble* windowX, GLdouble* windowY,
                 GLdouble* windowZ);
    bool UnProject(GLdouble windowX, GLdouble windowY, GLdouble windowZ, GLdouble* x, GLdouble* y,
                   GLdouble* z);
};

// The number of values that glGet* writes for `name` (16 for a matrix, 4 for the viewport or a
// colour, 1 for a single state); the facades that answer queries themselves write that many.
int LvxGLValueCount(GLenum name);

// The facade of the context current on this thread; the null facade while none is.
ILvxGL& LvxGL();
// Whether a facade other than the null one is current on this thread.
bool HasCurrentLvxGL();
// Makes `gl` the thread's current facade (null: none). The contexts call it when they are made
// current and released; elsewhere use CLvxGLScope.
void SetCurrentLvxGL(ILvxGL* gl);

// Makes a facade current for a scope and restores the previous one at its end (tests drive the
// primitives through a CLvxGLRecorder this way).
class CLvxGLScope {
public:
    explicit CLvxGLScope(ILvxGL& gl);
    ~CLvxGLScope();
    CLvxGLScope(const CLvxGLScope&) = delete;
    CLvxGLScope& operator=(const CLvxGLScope&) = delete;

private:
    ILvxGL* m_previous;
};
