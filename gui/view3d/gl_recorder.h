// CLvxGLRecorder: a facade that records every OpenGL call, for tests of what the 3D views draw.
//
// Each call becomes an event, in order, named by its OpenGL function ("glEnable") with its
// arguments as numbers. A glBegin ... glEnd batch is one event "glBegin" (argument: the mode)
// holding its vertices, each with the normal and colour current when it was given; glNormal3d
// and glColor* inside a batch only change those attributes, outside one they are events of their
// own. Queries (glGet*, glIsEnabled, glIsList, glGetError, glGetString) are not recorded.
//
// The recorder keeps the state that the 3D views read back, so that it answers their queries as
// OpenGL would: enabled capabilities, blend factors, matrix mode and the two matrix stacks (our
// own matrix code, gl_matrix.h), viewport, current colour and normal, raster position, list
// base, line width and point size, the attribute stack for the groups named below, and the
// names of compiled lists. Calls recorded while a list is compiled in GL_COMPILE mode change no
// state, as in OpenGL; a called list is recorded, not executed.
//
// Misuse that OpenGL reports is reported by GetError: a call other than a vertex attribute
// inside a batch, glBegin inside a batch, glEnd outside one, glNewList while a list is being
// compiled or with name 0, glEndList without glNewList (GL_INVALID_OPERATION or
// GL_INVALID_VALUE), and popping an empty matrix or attribute stack (GL_STACK_UNDERFLOW).
//
// glPushAttrib and glPopAttrib save and restore the groups GL_CURRENT_BIT (colour, normal,
// raster position), GL_ENABLE_BIT, GL_COLOR_BUFFER_BIT (blend factors and GL_BLEND),
// GL_LIST_BIT, GL_LINE_BIT (width), GL_POINT_BIT (size), GL_TRANSFORM_BIT (matrix mode) and
// GL_VIEWPORT_BIT. glGetString answers "Lumavex GL recorder" for GL_RENDERER, "1.1" for
// GL_VERSION and "" otherwise. glReadPixels is recorded and fills the pixels with zeros.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "gui/view3d/gl_facade.h"

struct SLvxGLVertex {
    GLdouble x = 0, y = 0, z = 0;
    std::array<GLdouble, 3> normal{0, 0, 1};
    std::array<GLubyte, 4> colour{255, 255, 255, 255};
};

struct SLvxGLEvent {
    std::string call;
    // The arguments in order; enums and names as numbers. Arrays follow their scalars
    // (glLightfv: light, name, the 4 values; glLoadMatrixd, glMultMatrixd: the 16 values;
    // glCallLists: count, type, then the codes). glRasterPos3d: x, y, z, then the window
    // position (x, y, z) they map to. glBitmap: width, height, origin x, y, move x, y, then the
    // window position of the raster position where the bitmap is drawn.
    std::vector<double> args;
    // glBegin: the vertices up to the glEnd.
    std::vector<SLvxGLVertex> vertices;
    // The display list being compiled when the call was made; 0 outside a list.
    GLuint list = 0;
};

class CLvxGLRecorder final : public ILvxGL {
public:
    // The viewport starts at (0, 0, width, height), as OpenGL sets it when a context is first
    // made current on a drawable of that size.
    explicit CLvxGLRecorder(int width = 640, int height = 480);
    ~CLvxGLRecorder() override;

    const std::vector<SLvxGLEvent>& Events() const { return m_events; }
    // The batches (glBegin events), in order.
    std::vector<const SLvxGLEvent*> Batches() const;
    // The events of one call name, in order.
    std::vector<const SLvxGLEvent*> Calls(const std::string& call) const;
    // Forgets the events; the state stays.
    void ClearEvents() { m_events.clear(); }

    LVX_GL_FACADE_OVERRIDES

private:
    using Matrix = std::array<double, 16>;
    struct SAttributes {
        std::array<GLdouble, 4> colour{1, 1, 1, 1};
        std::array<GLdouble, 3> normal{0, 0, 1};
        std::array<GLdouble, 4> rasterPosition{0, 0, 0, 1};
        std::set<GLenum> enabled;
        GLenum blendSource = GL_ONE;
        GLenum blendDestination = GL_ZERO;
        GLuint listBase = 0;
        GLfloat lineWidth = 1;
        GLfloat pointSize = 1;
        GLenum matrixMode = GL_MODELVIEW;
        std::array<GLint, 4> viewport{0, 0, 0, 0};
    };
    struct SSavedAttributes {
        GLbitfield mask;
        SAttributes values;
    };

    // Records a call that is not allowed inside a batch: false (and GL_INVALID_OPERATION) when
    // one is open, so the call is ignored as OpenGL ignores it.
    bool Record(const char* call, std::vector<double> args);
    // Whether state changes take effect now: not while a list is compiled in GL_COMPILE mode.
    bool Executing() const { return m_compiling == 0 || m_compileMode != GL_COMPILE; }
    bool OutsideBatch();
    void SetError(GLenum error);
    std::vector<Matrix>& Stack();
    void MultiplyCurrent(const double* m);

    void Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha, const char* call);

    std::vector<SLvxGLEvent> m_events;
    SAttributes m_state;
    // The colour and normal that the next vertex takes: the state's, or, while a list is
    // compiled, what the list set so far.
    std::array<GLdouble, 4> m_vertexColour{1, 1, 1, 1};
    std::array<GLdouble, 3> m_vertexNormal{0, 0, 1};
    std::vector<SSavedAttributes> m_attributeStack;
    std::vector<Matrix> m_modelView;
    std::vector<Matrix> m_projection;
    std::vector<Matrix> m_texture;
    std::set<GLuint> m_lists;
    bool m_inBatch = false;
    GLuint m_compiling = 0;
    GLenum m_compileMode = 0;
    GLenum m_error = GL_NO_ERROR;
};
