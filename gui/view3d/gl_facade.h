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

// Every OpenGL call of the facade, as X(return type, name, (parameters), (arguments)): the
// OpenGL 1.1 function gl<name>. The facade and every implementation of it are declared from
// this one list.
#define LVX_GL_CALLS(X)                                                                            \
    /* Vertex batches and the current vertex attributes. */                                        \
    X(void, Begin, (GLenum mode), (mode))                                                          \
    X(void, End, (), ())                                                                           \
    X(void, Vertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                             \
    X(void, Normal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                             \
    X(void, Color3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue))              \
    X(void, Color4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha),                   \
      (red, green, blue, alpha))                                                                   \
    /* Capabilities and fixed-function state. */                                                   \
    X(void, Enable, (GLenum cap), (cap))                                                           \
    X(void, Disable, (GLenum cap), (cap))                                                          \
    X(GLboolean, IsEnabled, (GLenum cap), (cap))                                                   \
    X(void, BlendFunc, (GLenum sourceFactor, GLenum destinationFactor),                            \
      (sourceFactor, destinationFactor))                                                           \
    X(void, ShadeModel, (GLenum mode), (mode))                                                     \
    X(void, ColorMaterial, (GLenum face, GLenum mode), (face, mode))                               \
    X(void, Lightfv, (GLenum light, GLenum name, const GLfloat* values), (light, name, values))    \
    X(void, LineWidth, (GLfloat width), (width))                                                   \
    X(void, PointSize, (GLfloat size), (size))                                                     \
    X(void, LineStipple, (GLint factor, GLushort pattern), (factor, pattern))                      \
    X(void, PolygonMode, (GLenum face, GLenum mode), (face, mode))                                 \
    X(void, DepthFunc, (GLenum function), (function))                                              \
    X(void, DepthMask, (GLboolean flag), (flag))                                                   \
    X(void, PushAttrib, (GLbitfield mask), (mask))                                                 \
    X(void, PopAttrib, (), ())                                                                     \
    X(void, PixelStorei, (GLenum name, GLint value), (name, value))                                \
    /* Queries. */                                                                                 \
    X(void, GetIntegerv, (GLenum name, GLint * values), (name, values))                            \
    X(void, GetDoublev, (GLenum name, GLdouble * values), (name, values))                          \
    X(GLenum, GetError, (), ())                                                                    \
    X(const GLubyte*, GetString, (GLenum name), (name))                                            \
    /* The frame. */                                                                               \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))    \
    X(void, ClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),             \
      (red, green, blue, alpha))                                                                   \
    X(void, Clear, (GLbitfield mask), (mask))                                                      \
    X(void, Flush, (), ())                                                                         \
    X(void, Finish, (), ())                                                                        \
    X(void, ReadPixels,                                                                            \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,                \
       GLvoid * pixels),                                                                           \
      (x, y, width, height, format, type, pixels))                                                 \
    /* Matrices (column-major, as OpenGL keeps them). */                                           \
    X(void, MatrixMode, (GLenum mode), (mode))                                                     \
    X(void, LoadIdentity, (), ())                                                                  \
    X(void, LoadMatrixd, (const GLdouble* matrix), (matrix))                                       \
    X(void, MultMatrixd, (const GLdouble* matrix), (matrix))                                       \
    X(void, PushMatrix, (), ())                                                                    \
    X(void, PopMatrix, (), ())                                                                     \
    X(void, Translated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                           \
    X(void, Rotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z))       \
    X(void, Scaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                               \
    X(void, Ortho,                                                                                 \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,               \
       GLdouble zFar),                                                                             \
      (left, right, bottom, top, zNear, zFar))                                                     \
    /* Raster text: the glyph lists of the fonts are lists of bitmaps. */                          \
    X(void, RasterPos3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                          \
    X(void, Bitmap,                                                                                \
      (GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,             \
       GLfloat yMove, const GLubyte* bitmap),                                                      \
      (width, height, xOrigin, yOrigin, xMove, yMove, bitmap))                                     \
    /* Display lists. */                                                                           \
    X(void, NewList, (GLuint list, GLenum mode), (list, mode))                                     \
    X(void, EndList, (), ())                                                                       \
    X(void, CallList, (GLuint list), (list))                                                       \
    X(void, CallLists, (GLsizei count, GLenum type, const GLvoid* lists), (count, type, lists))    \
    X(void, DeleteLists, (GLuint list, GLsizei range), (list, range))                              \
    X(void, ListBase, (GLuint base), (base))                                                       \
    X(GLboolean, IsList, (GLuint list), (list))                                                    \
    X(GLuint, GenLists, (GLsizei range), (range))

// The declarations of every call of the facade, for a class that implements them all.
#define LVX_GL_OVERRIDE(type, name, params, args) type name params override;
#define LVX_GL_FACADE_OVERRIDES LVX_GL_CALLS(LVX_GL_OVERRIDE)

class ILvxGL {
public:
    ILvxGL() = default;
    virtual ~ILvxGL() = default;
    ILvxGL(const ILvxGL&) = delete;
    ILvxGL& operator=(const ILvxGL&) = delete;

    // One pure virtual method per call of LVX_GL_CALLS.
#define LVX_GL_PURE_VIRTUAL(type, name, params, args) virtual type name params = 0;
    LVX_GL_CALLS(LVX_GL_PURE_VIRTUAL)
#undef LVX_GL_PURE_VIRTUAL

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
