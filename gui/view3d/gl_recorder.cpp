/*
 * Imitates an OpenGL context without drawing: calls are appended to m_events, and those whose
 * effect can be queried also change m_state or a matrix stack. A typical call goes through Record,
 * which refuses it inside an open batch, and then asks Executing whether the state may change.
 * Begin opens a batch and Vertex3d adds to the last event, so that event must stay last until End.
 * m_vertexColour and m_vertexNormal run beside m_state, because a list being compiled sets
 * attributes for its own vertices without changing the current ones.
 */
#include "gui/view3d/gl_recorder.h"

#include <algorithm>
#include <cstring>

#include "gui/view3d/gl_matrix.h"

namespace {

std::array<double, 16> Identity() {
    std::array<double, 16> m;
    LvxIdentityMatrix(m.data());
    return m;
}

constexpr double kUbyteToUnit = 1.0 / 255.0;

} // namespace

// Each stack starts with one identity matrix, and PopMatrix never removes the last one, so
// Stack().back() is valid at all times.
CLvxGLRecorder::CLvxGLRecorder(int width, int height)
    : m_modelView{Identity()}, m_projection{Identity()}, m_texture{Identity()} {
    m_state.viewport = {0, 0, width, height};
    // OpenGL starts with dithering on and every other capability off.
    m_state.enabled.insert(GL_DITHER);
}

CLvxGLRecorder::~CLvxGLRecorder() = default;

std::vector<const SLvxGLEvent*> CLvxGLRecorder::Batches() const {
    return Calls("glBegin");
}

// The pointers refer to elements of m_events, so the next recorded call or ClearEvents can leave
// them dangling. Use them before driving the recorder further.
std::vector<const SLvxGLEvent*> CLvxGLRecorder::Calls(const std::string& call) const {
    std::vector<const SLvxGLEvent*> found;
    for (const SLvxGLEvent& e : m_events)
        if (e.call == call)
            found.push_back(&e);
    return found;
}

void CLvxGLRecorder::SetError(GLenum error) {
    // OpenGL keeps the first error until it is read.
    if (m_error == GL_NO_ERROR)
        m_error = error;
}

// Not a plain query: a false answer also sets the error, so call it once for each refused
// operation.
bool CLvxGLRecorder::OutsideBatch() {
    if (m_inBatch) {
        SetError(GL_INVALID_OPERATION);
        return false;
    }
    return true;
}

// True means that the event was stored, not that the call takes effect. Callers that change state
// must also check Executing, since a call compiled into a list is recorded as well.
bool CLvxGLRecorder::Record(const char* call, std::vector<double> args) {
    if (!OutsideBatch())
        return false;
    SLvxGLEvent e;
    e.call = call;
    e.args = std::move(args);
    e.list = m_compiling;
    m_events.push_back(std::move(e));
    return true;
}

// The reference is into the member itself, so callers change the real stack. Modes other than
// projection and texture select the modelview stack.
std::vector<std::array<double, 16>>& CLvxGLRecorder::Stack() {
    switch (m_state.matrixMode) {
    case GL_PROJECTION:
        return m_projection;
    case GL_TEXTURE:
        return m_texture;
    default:
        return m_modelView;
    }
}

// The new matrix goes on the right, so the transformation issued last acts on a point first: after
// Translated(1, 0, 0) and Scaled(2, 2, 2), x = 3 becomes 3 · 2 + 1 = 7.
void CLvxGLRecorder::MultiplyCurrent(const double* m) {
    Matrix& top = Stack().back();
    LvxMatrixMultiply(top.data(), m, top.data());
}

// Record itself refuses a nested glBegin. The flag is set only after the event is stored, or
// Record would refuse this very call.
void CLvxGLRecorder::Begin(GLenum mode) {
    if (!Record("glBegin", {double(mode)}))
        return;
    m_inBatch = true;
}

// Adds no event: the end of a batch shows only in that later vertices no longer join it.
void CLvxGLRecorder::End() {
    if (!m_inBatch) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    m_inBatch = false;
}

void CLvxGLRecorder::Vertex3d(GLdouble x, GLdouble y, GLdouble z) {
    if (!m_inBatch) {
        // Outside a batch a vertex does nothing in OpenGL; it is kept to show the fault.
        Record("glVertex3d", {x, y, z});
        return;
    }
    SLvxGLVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.normal = m_vertexNormal;
    // The 0.5 rounds to the nearest byte. Without it, a product such as 127.9999 left by the trip
    // through 1/255 would be cut to 127 instead of 128.
    for (int i = 0; i < 4; ++i)
        v.colour[i] = static_cast<GLubyte>(m_vertexColour[i] * 255.0 + 0.5);
    // The last event is the open glBegin: Record refuses calls during a batch, and CallList
    // inserts its event before it. ClearEvents must therefore not be called between Begin and End.
    m_events.back().vertices.push_back(v);
}

void CLvxGLRecorder::Normal3d(GLdouble x, GLdouble y, GLdouble z) {
    if (!m_inBatch)
        Record("glNormal3d", {x, y, z});
    // Set even in GL_COMPILE mode, so that the vertices of the list being compiled carry its
    // normal; m_state.normal below then keeps the value that queries return.
    m_vertexNormal = {x, y, z};
    if (Executing())
        m_state.normal = m_vertexNormal;
}

void CLvxGLRecorder::Color3ub(GLubyte red, GLubyte green, GLubyte blue) {
    Color4ub(red, green, blue, 255, "glColor3ub");
}

void CLvxGLRecorder::Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
    Color4ub(red, green, blue, alpha, "glColor4ub");
}

// Does the work of both public colour calls; `call` is the name under which the event is stored.
void CLvxGLRecorder::Color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha,
                              const char* call) {
    // Record is skipped inside a batch because it would refuse the call and set
    // GL_INVALID_OPERATION, although a colour is allowed there.
    if (!m_inBatch) {
        std::vector<double> args{double(red), double(green), double(blue)};
        // glColor3ub passes an alpha of 255 and so records three arguments, while glColor4ub
        // records four even when its alpha is 255.
        if (alpha != 255 || std::strcmp(call, "glColor4ub") == 0)
            args.push_back(alpha);
        Record(call, std::move(args));
    }
    m_vertexColour = {red * kUbyteToUnit, green * kUbyteToUnit, blue * kUbyteToUnit,
                      alpha * kUbyteToUnit};
    if (Executing())
        m_state.colour = m_vertexColour;
}

void CLvxGLRecorder::Enable(GLenum cap) {
    if (Record("glEnable", {double(cap)}) && Executing())
        m_state.enabled.insert(cap);
}

void CLvxGLRecorder::Disable(GLenum cap) {
    if (Record("glDisable", {double(cap)}) && Executing())
        m_state.enabled.erase(cap);
}

// Inside a batch the answer is GL_FALSE whatever the capability's state, and the error is set.
GLboolean CLvxGLRecorder::IsEnabled(GLenum cap) {
    if (!OutsideBatch())
        return GL_FALSE;
    return m_state.enabled.count(cap) != 0 ? GL_TRUE : GL_FALSE;
}

void CLvxGLRecorder::BlendFunc(GLenum sourceFactor, GLenum destinationFactor) {
    if (Record("glBlendFunc", {double(sourceFactor), double(destinationFactor)}) && Executing()) {
        m_state.blendSource = sourceFactor;
        m_state.blendDestination = destinationFactor;
    }
}

void CLvxGLRecorder::ShadeModel(GLenum mode) {
    Record("glShadeModel", {double(mode)});
}

void CLvxGLRecorder::ColorMaterial(GLenum face, GLenum mode) {
    Record("glColorMaterial", {double(face), double(mode)});
}

void CLvxGLRecorder::Lightfv(GLenum light, GLenum name, const GLfloat* values) {
    // GL_SPOT_DIRECTION has three values, the other vector parameters four, the rest one.
    const int count =
        name == GL_SPOT_DIRECTION ? 3
        : (name == GL_AMBIENT || name == GL_DIFFUSE || name == GL_SPECULAR || name == GL_POSITION)
            ? 4
            : 1;
    // GL_DIFFUSE, for example, records six numbers: the light, the name and four values. `values`
    // must hold as many floats as the name calls for.
    std::vector<double> args{double(light), double(name)};
    for (int i = 0; i < count; ++i)
        args.push_back(values[i]);
    Record("glLightfv", std::move(args));
}

void CLvxGLRecorder::LineWidth(GLfloat width) {
    if (Record("glLineWidth", {width}) && Executing())
        m_state.lineWidth = width;
}

void CLvxGLRecorder::PointSize(GLfloat size) {
    if (Record("glPointSize", {size}) && Executing())
        m_state.pointSize = size;
}

void CLvxGLRecorder::LineStipple(GLint factor, GLushort pattern) {
    Record("glLineStipple", {double(factor), double(pattern)});
}

void CLvxGLRecorder::PolygonMode(GLenum face, GLenum mode) {
    Record("glPolygonMode", {double(face), double(mode)});
}

void CLvxGLRecorder::DepthFunc(GLenum function) {
    Record("glDepthFunc", {double(function)});
}

void CLvxGLRecorder::DepthMask(GLboolean flag) {
    Record("glDepthMask", {double(flag)});
}

void CLvxGLRecorder::PushAttrib(GLbitfield mask) {
    // The whole state is copied whatever the mask; the mask is kept beside it and applied by
    // PopAttrib. The matrix stacks are not part of the copy.
    if (Record("glPushAttrib", {double(mask)}) && Executing())
        m_attributeStack.push_back({mask, m_state});
}

void CLvxGLRecorder::PopAttrib() {
    // In GL_COMPILE mode the pop is recorded without touching the stack, just as PushAttrib then
    // pushes nothing, so the two stay balanced.
    if (!Record("glPopAttrib", {}) || !Executing())
        return;
    if (m_attributeStack.empty()) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    // A copy, not a reference, because pop_back destroys the element while its values are still to
    // be read.
    const SSavedAttributes saved = m_attributeStack.back();
    m_attributeStack.pop_back();
    const SAttributes& v = saved.values;
    // The vertex colour and normal are restored with the state's, or the next vertex would still
    // take the values set since the push.
    if (saved.mask & GL_CURRENT_BIT) {
        m_state.colour = v.colour;
        m_state.normal = v.normal;
        m_state.rasterPosition = v.rasterPosition;
        m_vertexColour = v.colour;
        m_vertexNormal = v.normal;
    }
    if (saved.mask & GL_ENABLE_BIT)
        m_state.enabled = v.enabled;
    // Of the enabled capabilities this group covers only GL_BLEND, so that one is set or cleared
    // by itself and the others keep their present state.
    if (saved.mask & GL_COLOR_BUFFER_BIT) {
        m_state.blendSource = v.blendSource;
        m_state.blendDestination = v.blendDestination;
        if (v.enabled.count(GL_BLEND))
            m_state.enabled.insert(GL_BLEND);
        else
            m_state.enabled.erase(GL_BLEND);
    }
    if (saved.mask & GL_LIST_BIT)
        m_state.listBase = v.listBase;
    if (saved.mask & GL_LINE_BIT)
        m_state.lineWidth = v.lineWidth;
    if (saved.mask & GL_POINT_BIT)
        m_state.pointSize = v.pointSize;
    if (saved.mask & GL_TRANSFORM_BIT)
        m_state.matrixMode = v.matrixMode;
    if (saved.mask & GL_VIEWPORT_BIT)
        m_state.viewport = v.viewport;
}

void CLvxGLRecorder::PixelStorei(GLenum name, GLint value) {
    Record("glPixelStorei", {double(name), double(value)});
}

// Goes through GetDoublev so that both queries give the same answers, including zeros and an error
// inside a batch. The buffer has room for a matrix, the longest value.
void CLvxGLRecorder::GetIntegerv(GLenum name, GLint* values) {
    double d[16];
    GetDoublev(name, d);
    for (int i = 0; i < LvxGLValueCount(name); ++i)
        values[i] = static_cast<GLint>(d[i]);
}

void CLvxGLRecorder::GetDoublev(GLenum name, GLdouble* values) {
    const int count = LvxGLValueCount(name);
    // Zeroed before the batch check, so a refused query leaves defined values instead of whatever
    // the caller's array held.
    std::fill(values, values + count, 0.0);
    if (!OutsideBatch())
        return;
    // The array cases copy their full length whatever `count` says: 16 values for a matrix, 4 for
    // viewport, colour and raster position, 3 for the normal. The caller's array must be that
    // long.
    switch (name) {
    case GL_MODELVIEW_MATRIX:
        std::copy(m_modelView.back().begin(), m_modelView.back().end(), values);
        break;
    case GL_PROJECTION_MATRIX:
        std::copy(m_projection.back().begin(), m_projection.back().end(), values);
        break;
    case GL_TEXTURE_MATRIX:
        std::copy(m_texture.back().begin(), m_texture.back().end(), values);
        break;
    case GL_VIEWPORT:
        std::copy(m_state.viewport.begin(), m_state.viewport.end(), values);
        break;
    case GL_CURRENT_COLOR:
        std::copy(m_state.colour.begin(), m_state.colour.end(), values);
        break;
    case GL_CURRENT_NORMAL:
        std::copy(m_state.normal.begin(), m_state.normal.end(), values);
        break;
    case GL_CURRENT_RASTER_POSITION:
        std::copy(m_state.rasterPosition.begin(), m_state.rasterPosition.end(), values);
        break;
    case GL_MATRIX_MODE:
        values[0] = m_state.matrixMode;
        break;
    case GL_BLEND_SRC:
        values[0] = m_state.blendSource;
        break;
    case GL_BLEND_DST:
        values[0] = m_state.blendDestination;
        break;
    case GL_LIST_BASE:
        values[0] = m_state.listBase;
        break;
    case GL_LIST_INDEX:
        values[0] = m_compiling;
        break;
    case GL_LINE_WIDTH:
        values[0] = m_state.lineWidth;
        break;
    case GL_POINT_SIZE:
        values[0] = m_state.pointSize;
        break;
    case GL_MODELVIEW_STACK_DEPTH:
        values[0] = double(m_modelView.size());
        break;
    case GL_PROJECTION_STACK_DEPTH:
        values[0] = double(m_projection.size());
        break;
    case GL_ATTRIB_STACK_DEPTH:
        values[0] = double(m_attributeStack.size());
        break;
    default:
        // A capability read through glGet answers whether it is enabled.
        values[0] = m_state.enabled.count(name) != 0 ? 1.0 : 0.0;
        break;
    }
}

// Reading clears the error, so that SetError can store the next one.
GLenum CLvxGLRecorder::GetError() {
    const GLenum error = m_error;
    m_error = GL_NO_ERROR;
    return error;
}

const GLubyte* CLvxGLRecorder::GetString(GLenum name) {
    // Static, because the caller receives a bare pointer that must outlive this call.
    static const char kRenderer[] = "Lumavex GL recorder";
    static const char kVersion[] = "1.1";
    static const char kNone[] = "";
    const char* text = name == GL_RENDERER ? kRenderer : name == GL_VERSION ? kVersion : kNone;
    return reinterpret_cast<const GLubyte*>(text);
}

void CLvxGLRecorder::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (Record("glViewport", {double(x), double(y), double(width), double(height)}) && Executing())
        m_state.viewport = {x, y, width, height};
}

void CLvxGLRecorder::ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    Record("glClearColor", {red, green, blue, alpha});
}

void CLvxGLRecorder::Clear(GLbitfield mask) {
    Record("glClear", {double(mask)});
}

void CLvxGLRecorder::Flush() {
    Record("glFlush", {});
}

void CLvxGLRecorder::Finish() {
    Record("glFinish", {});
}

void CLvxGLRecorder::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                GLenum type, GLvoid* pixels) {
    // A refused read leaves the caller's pixels as they were.
    if (!Record("glReadPixels", {double(x), double(y), double(width), double(height),
                                 double(format), double(type)}))
        return;
    // Only the forms the views read: RGBA or RGB bytes.
    if (type == GL_UNSIGNED_BYTE && width > 0 && height > 0)
        std::memset(pixels, 0, size_t(width) * size_t(height) * (format == GL_RGB ? 3 : 4));
}

void CLvxGLRecorder::MatrixMode(GLenum mode) {
    if (Record("glMatrixMode", {double(mode)}) && Executing())
        m_state.matrixMode = mode;
}

void CLvxGLRecorder::LoadIdentity() {
    if (Record("glLoadIdentity", {}) && Executing())
        LvxIdentityMatrix(Stack().back().data());
}

void CLvxGLRecorder::LoadMatrixd(const GLdouble* matrix) {
    // Replaces the top matrix, where MultMatrixd combines with it; the matrices below it on the
    // stack stay.
    if (Record("glLoadMatrixd", std::vector<double>(matrix, matrix + 16)) && Executing())
        std::copy(matrix, matrix + 16, Stack().back().begin());
}

void CLvxGLRecorder::MultMatrixd(const GLdouble* matrix) {
    if (Record("glMultMatrixd", std::vector<double>(matrix, matrix + 16)) && Executing())
        MultiplyCurrent(matrix);
}

void CLvxGLRecorder::PushMatrix() {
    // push_back may be given an element of the same vector, even when it has to reallocate.
    if (Record("glPushMatrix", {}) && Executing())
        Stack().push_back(Stack().back());
}

void CLvxGLRecorder::PopMatrix() {
    if (!Record("glPopMatrix", {}) || !Executing())
        return;
    // The bottom matrix must stay, since other methods use Stack().back() without checking for an
    // empty stack.
    if (Stack().size() <= 1) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    Stack().pop_back();
}

void CLvxGLRecorder::Translated(GLdouble x, GLdouble y, GLdouble z) {
    if (Record("glTranslated", {x, y, z}) && Executing()) {
        // The event keeps the call's own arguments; the matrix is built only to update the stack.
        // Rotated, Scaled and Ortho work the same way.
        double m[16];
        LvxTranslationMatrix(x, y, z, m);
        MultiplyCurrent(m);
    }
}

void CLvxGLRecorder::Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    if (Record("glRotated", {angle, x, y, z}) && Executing()) {
        double m[16];
        LvxRotationMatrix(angle, x, y, z, m);
        MultiplyCurrent(m);
    }
}

void CLvxGLRecorder::Scaled(GLdouble x, GLdouble y, GLdouble z) {
    if (Record("glScaled", {x, y, z}) && Executing()) {
        double m[16];
        LvxScaleMatrix(x, y, z, m);
        MultiplyCurrent(m);
    }
}

void CLvxGLRecorder::Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                           GLdouble zNear, GLdouble zFar) {
    if (Record("glOrtho", {left, right, bottom, top, zNear, zFar}) && Executing()) {
        double m[16];
        LvxOrthoMatrix(left, right, bottom, top, zNear, zFar, m);
        MultiplyCurrent(m);
    }
}

void CLvxGLRecorder::RasterPos3d(GLdouble x, GLdouble y, GLdouble z) {
    // These stay 0 when LvxProject fails because w is 0, and the zeros are then recorded and
    // stored as the raster position.
    double wx = 0, wy = 0, wz = 0;
    // With identity matrices and a 640 x 480 viewport, the point (0, 0, 0) maps to (320, 240,
    // 0.5). The modelview and projection tops are used whatever the matrix mode.
    LvxProject(x, y, z, m_modelView.back().data(), m_projection.back().data(),
               m_state.viewport.data(), &wx, &wy, &wz);
    if (Record("glRasterPos3d", {x, y, z, wx, wy, wz}) && Executing())
        m_state.rasterPosition = {wx, wy, wz, 1.0};
}

void CLvxGLRecorder::Bitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                            GLfloat xMove, GLfloat yMove, const GLubyte*) {
    // The position is recorded before the move below: at x = 100 with xMove = 8 the event holds
    // 100 and the next bitmap starts at 108.
    if (Record("glBitmap", {double(width), double(height), xOrigin, yOrigin, xMove, yMove,
                            m_state.rasterPosition[0], m_state.rasterPosition[1]}) &&
        Executing()) {
        m_state.rasterPosition[0] += xMove;
        m_state.rasterPosition[1] += yMove;
    }
}

void CLvxGLRecorder::NewList(GLuint list, GLenum mode) {
    if (!OutsideBatch())
        return;
    if (m_compiling != 0) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    if (list == 0) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    // Recorded before m_compiling is set, so the glNewList event itself has list 0.
    Record("glNewList", {double(list), double(mode)});
    m_compiling = list;
    m_compileMode = mode;
    // The list starts from the current colour and normal, not from what an earlier list left
    // behind.
    m_vertexColour = m_state.colour;
    m_vertexNormal = m_state.normal;
}

void CLvxGLRecorder::EndList() {
    if (!OutsideBatch())
        return;
    if (m_compiling == 0) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    // Recorded while m_compiling is still set, so this event carries the number of the list,
    // unlike that of glNewList.
    Record("glEndList", {});
    // The name is registered at the end, so IsList does not know a list still being compiled
    // unless GenLists reserved its name or it was compiled before.
    m_lists.insert(m_compiling);
    m_compiling = 0;
    m_compileMode = 0;
    // What the list set is not current: it takes effect when the list is called.
    m_vertexColour = m_state.colour;
    // In GL_COMPILE_AND_EXECUTE mode m_state followed the list's changes, so this copy keeps them;
    // in GL_COMPILE mode it drops them.
    m_vertexNormal = m_state.normal;
}

void CLvxGLRecorder::CallList(GLuint list) {
    // A list may be called inside a batch when it holds only vertex data.
    SLvxGLEvent e;
    // The event is built by hand because Record would refuse it inside a batch.
    e.call = "glCallList";
    e.args = {double(list)};
    e.list = m_compiling;
    // Placed before the open glBegin event, which must remain the last one for Vertex3d. In the
    // event order the list call therefore precedes the whole batch, even if vertices were given
    // before it.
    if (m_inBatch)
        m_events.insert(m_events.end() - 1, std::move(e));
    else
        m_events.push_back(std::move(e));
}

void CLvxGLRecorder::CallLists(GLsizei count, GLenum type, const GLvoid* lists) {
    // The codes are stored as passed, without adding the list base; a reader of the event has to
    // combine it with the base set by ListBase.
    std::vector<double> args{double(count), double(type)};
    for (GLsizei i = 0; i < count; ++i) {
        switch (type) {
        case GL_UNSIGNED_BYTE:
            args.push_back(static_cast<const GLubyte*>(lists)[i]);
            break;
        case GL_BYTE:
            args.push_back(static_cast<const GLbyte*>(lists)[i]);
            break;
        case GL_UNSIGNED_SHORT:
            args.push_back(static_cast<const GLushort*>(lists)[i]);
            break;
        case GL_SHORT:
            args.push_back(static_cast<const GLshort*>(lists)[i]);
            break;
        case GL_UNSIGNED_INT:
            args.push_back(static_cast<const GLuint*>(lists)[i]);
            break;
        case GL_INT:
            args.push_back(static_cast<const GLint*>(lists)[i]);
            break;
        default:
            // The call is dropped whole: returning here leaves no event behind.
            SetError(GL_INVALID_ENUM);
            return;
        }
    }
    Record("glCallLists", std::move(args));
}

void CLvxGLRecorder::DeleteLists(GLuint list, GLsizei range) {
    // Executing is not asked, because OpenGL runs glDeleteLists at once even while a list is
    // compiled.
    if (!Record("glDeleteLists", {double(list), double(range)}))
        return;
    // Names in the range that were never registered are passed over, as erasing a missing key does
    // nothing.
    for (GLsizei i = 0; i < range; ++i)
        m_lists.erase(list + GLuint(i));
}

void CLvxGLRecorder::ListBase(GLuint base) {
    if (Record("glListBase", {double(base)}) && Executing())
        m_state.listBase = base;
}

GLboolean CLvxGLRecorder::IsList(GLuint list) {
    if (!OutsideBatch())
        return GL_FALSE;
    return m_lists.count(list) != 0 ? GL_TRUE : GL_FALSE;
}

GLuint CLvxGLRecorder::GenLists(GLsizei range) {
    // A range of 0 or less gives 0, which is no valid list name, and sets no error.
    if (!OutsideBatch() || range <= 0)
        return 0;
    // The first run of `range` free names from 1.
    GLuint first = 1;
    // Relies on the set's ascending order. With names 1, 2 and 5 in use, a range of 2 stops at 5
    // and returns 3, while a range of 3 does not fit before 5 and returns 6.
    for (GLuint name : m_lists) {
        if (name >= first + GLuint(range))
            break;
        if (name >= first)
            first = name + 1;
    }
    // Registers the names at once, so that a second call cannot return them again and IsList
    // already answers GL_TRUE for them.
    for (GLsizei i = 0; i < range; ++i)
        m_lists.insert(first + GLuint(i));
    return first;
}
