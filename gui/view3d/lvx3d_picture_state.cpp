/*
 * Holds the view of one scene and turns it into OpenGL state and finished frames. A scene has to
 * be accepted first, because its box and centre give the radius, and the radius gives the camera,
 * the far plane and the range the camera may move in. A frame then needs a current context and a
 * projection, after which the model-view matrix is built, the lights are placed in it, and the
 * scene is compiled and rendered. The two free functions at the end run these steps in order for
 * an off-screen context and read the pixels back.
 */
#include "gui/view3d/lvx3d_picture_state.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/lvx3d_primitive.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"

namespace {

// How far beyond the box a light stands, in box extents: far enough that its direction is
// nearly the same for every point of the scene (a light at a finite point, not at infinity,
// because the picture's colour material is lit per vertex).
constexpr double kLightDistance = 20.0;

} // namespace

CLvx3DPictureState::CLvx3DPictureState() = default;

// The scene is kept as a plain pointer and not owned, so it must outlive its use here or be
// replaced by a null scene first. Accepting a scene resets the camera, but lights already placed
// keep the positions they got from the earlier box.
bool CLvx3DPictureState::SetScene(CLvx3DPrimitive* scene) {
    // Cleared before the checks, so that a refused scene cannot leave the previous one active.
    m_scene = nullptr;
    if (scene == nullptr)
        return true;
    // Read into locals first: a scene that has a box but no centre leaves the stored box and
    // centre as they were.
    double box[6];
    double center[3];
    if (!scene->GetBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]) ||
        !scene->GetCenter(center[0], center[1], center[2]))
        return false;
    std::copy(box, box + 6, m_box);
    std::copy(center, center + 3, m_center);
    m_scene = scene;
    // The radius must come first, since the camera's depth is computed from it.
    CalculateRadius();
    CalculateCamera();
    return true;
}

void CLvx3DPictureState::CalculateRadius() {
    double largest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks the minimum or maximum of one axis: corner 5 (binary
        // 101) is maximum x, minimum y, maximum z.
        const double x = m_box[(corner & 1) ? 3 : 0];
        const double y = m_box[(corner & 2) ? 4 : 1];
        const double z = m_box[(corner & 4) ? 5 : 2];
        largest = std::max(largest, x * x + y * y + z * z);
    }
    // Squared lengths are compared in the loop and one root is taken at the end. A box from (-1,
    // -2, -3) to (1, 2, 3) gives sqrt(14), about 3.74.
    m_radius = std::sqrt(largest);
}

void CLvx3DPictureState::CalculateCamera() {
    m_camera[0] = m_center[0];
    m_camera[1] = m_center[1];
    // With radius 2 and centre z 0 the camera starts at z = 7. The added 1 keeps it in front of
    // the centre even when the radius is 0.
    m_camera[2] = 3.0 * m_radius + m_center[2] + 1.0;
}

// For a box centred on the origin, the camera at its farthest is 9 radii + 1 from the centre and
// the back of the scene one radius more, which is just this distance.
double CLvx3DPictureState::GetFarPlane() const {
    return 10.0 * m_radius + m_center[2] + 1.0;
}

void CLvx3DPictureState::AdjustProjection(int width, int height) {
    ILvxGL& gl = LvxGL();
    // Only the aspect ratio uses the corrected height, to avoid dividing by zero; the viewport
    // gets the height as passed.
    const int h = height > 0 ? height : 1;
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(kFieldOfView, double(width) / double(h), kNearPlane, GetFarPlane());
    gl.Viewport(0, 0, width, height);
    // The model-view mode is left selected, so matrix calls that follow do not alter the
    // projection.
    gl.MatrixMode(GL_MODELVIEW);
}

bool CLvx3DPictureState::SetLight(int light) {
    if (m_scene == nullptr || light < 0 || light >= kLightCount)
        return false;
    const double* b = m_box;
    const double mx = (b[0] + b[3]) / 2, my = (b[1] + b[4]) / 2, mz = (b[2] + b[5]) / 2;
    const double dx = b[3] - b[0], dy = b[4] - b[1], dz = b[5] - b[2];
    const double d = kLightDistance;
    // In order: above, below, left, right, front, back. For a box from -1 to 1 on each axis, light
    // 0 stands at y = 1 + 20 * 2 = 41. An axis with no extent adds no distance, so such a light
    // lies in the plane of the box.
    const double positions[kLightCount][3] = {
        {mx, b[4] + d * dy, mz}, {mx, b[1] - d * dy, mz}, {b[0] - d * dx, my, mz},
        {b[3] + d * dx, my, mz}, {mx, my, b[5] + d * dz}, {mx, my, b[2] - d * dz},
    };
    std::copy(positions[light], positions[light] + 3, m_lights[light]);
    m_lightMask = uint8_t(m_lightMask | (1u << light));
    return true;
}

// OpenGL transforms a light position by the model-view matrix in force when it is set. This must
// therefore run after RenderFrame has built that matrix, and the lights turn with the scene.
void CLvx3DPictureState::PrepareLights() {
    ILvxGL& gl = LvxGL();
    const GLfloat ambient[4] = {0, 0, 0, 1};
    const GLfloat white[4] = {1, 1, 1, 1};
    // GL light numbers are handed out without gaps: with only lights 1 and 4 on, they become
    // GL_LIGHT0 and GL_LIGHT1.
    GLenum next = GL_LIGHT0;
    for (int light = 0; light < kLightCount; ++light) {
        if ((m_lightMask & (1u << light)) == 0)
            continue;
        const double* p = m_lights[light];
        gl.Translated(p[0], p[1], p[2]);
        gl.Enable(next);
        gl.Lightfv(next, GL_AMBIENT, ambient);
        gl.Lightfv(next, GL_DIFFUSE, white);
        gl.Lightfv(next, GL_SPECULAR, white);
        const GLfloat position[4] = {GLfloat(p[0]), GLfloat(p[1]), GLfloat(p[2]), 1.0f};
        gl.Lightfv(next, GL_POSITION, position);
        // Undoes the translation above, so that the next light and the scene start from the
        // frame's own matrix.
        gl.Translated(-p[0], -p[1], -p[2]);
        ++next;
    }
}

// From azimuth 350 a step of 20 gives 370 and then 10; from 10 a step of -30 gives -20 and then
// 340. Elevation stops at the poles instead of wrapping.
void CLvx3DPictureState::Rotate(double dAzimuth, double dElevation) {
    m_azimuth += dAzimuth;
    if (m_azimuth < 0)
        m_azimuth += 360.0;
    else if (m_azimuth >= 360.0)
        m_azimuth -= 360.0;
    m_elevation = std::clamp(m_elevation + dElevation, -90.0, 90.0);
}

void CLvx3DPictureState::MoveCamera(double dx, double dy, double dz) {
    m_camera[0] += dx;
    m_camera[1] += dy;
    m_camera[2] += dz;
    // For a box centred on the origin this leaves the near side of the scene at least 1 in front
    // of the camera, the distance of the near plane. As the radius is never negative, the lower
    // limit cannot exceed the upper one, which std::clamp requires.
    const double nearest = m_center[2] + m_radius + 1.0;
    const double farthest = m_center[2] + 9.0 * m_radius + 1.0;
    m_camera[2] = std::clamp(m_camera[2], nearest, farthest);
}

namespace {

// Runs `transform` with the model-view matrix a translation by -camera, restoring the matrix
// and the matrix mode afterwards.
template <class F> bool WithCameraMatrix(const double* camera, F transform) {
    ILvxGL& gl = LvxGL();
    GLint mode = GL_MODELVIEW;
    gl.GetIntegerv(GL_MATRIX_MODE, &mode);
    // The mode is switched before the push, so that the model-view stack is the one saved and
    // restored.
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Translated(-camera[0], -camera[1], -camera[2]);
    // The result is held until the matrix and mode are back, so a failed transform restores them
    // too.
    const bool done = transform(gl);
    gl.PopMatrix();
    gl.MatrixMode(GLenum(mode));
    return done;
}

} // namespace

// The projection and viewport are whatever AdjustProjection last set in the current context, so
// that call has to come first.
bool CLvx3DPictureState::TransformCoordsGLtoW(double x, double y, double z, double* windowX,
                                              double* windowY, double* windowZ) const {
    if (m_scene == nullptr)
        return false;
    return WithCameraMatrix(
        m_camera, [&](ILvxGL& gl) { return gl.Project(x, y, z, windowX, windowY, windowZ); });
}

// windowZ selects the depth along the line of sight: with OpenGL's default depth range, 0 gives a
// point on the near plane, at z = camera z - 1.
bool CLvx3DPictureState::TransformCoordsWtoGL(double windowX, double windowY, double windowZ,
                                              double* x, double* y, double* z) const {
    if (m_scene == nullptr)
        return false;
    return WithCameraMatrix(
        m_camera, [&](ILvxGL& gl) { return gl.UnProject(windowX, windowY, windowZ, x, y, z); });
}

// Builds on the CPU the same product that RenderFrame builds with GL calls; the two must be
// changed together. The result array is also an operand of each multiplication, so
// LvxMatrixMultiply has to accept that overlap.
void CLvx3DPictureState::GetModelViewMatrix(double* matrix) const {
    double step[16];
    LvxTranslationMatrix(m_center[0] - m_camera[0], m_center[1] - m_camera[1],
                         m_center[2] - m_camera[2], matrix);
    LvxRotationMatrix(m_elevation, 1, 0, 0, step);
    LvxMatrixMultiply(matrix, step, matrix);
    LvxRotationMatrix(m_azimuth, 0, 1, 0, step);
    LvxMatrixMultiply(matrix, step, matrix);
    LvxTranslationMatrix(-m_center[0], -m_center[1], -m_center[2], step);
    LvxMatrixMultiply(matrix, step, matrix);
}

void CLvx3DPictureState::RenderFrame() {
    if (m_scene == nullptr)
        return;
    ILvxGL& gl = LvxGL();
    if (m_lightMask != 0)
        gl.Enable(GL_LIGHTING);
    gl.ShadeModel(GL_SMOOTH);
    gl.Enable(GL_DEPTH_TEST);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The tracked material is chosen before tracking is enabled; otherwise the current colour
    // would first be written to whichever parameters were selected before.
    gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    gl.Enable(GL_COLOR_MATERIAL);

    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // The last transform acts first on a vertex: the centre moves to the origin, the scene turns
    // there, and the result is pushed away from the camera. The centre thus lands at centre -
    // camera whatever the angles.
    gl.Translated(m_center[0] - m_camera[0], m_center[1] - m_camera[1], m_center[2] - m_camera[2]);
    gl.Rotated(m_elevation, 1, 0, 0);
    gl.Rotated(m_azimuth, 0, 1, 0);
    gl.Translated(-m_center[0], -m_center[1], -m_center[2]);

    if (m_lightMask != 0)
        PrepareLights();

    gl.Enable(GL_NORMALIZE);
    // The list is recorded anew each frame, so changes to the scene show without further notice;
    // recording alone draws nothing.
    if (m_boxMode)
        m_scene->CompileBoxed();
    else
        m_scene->CompileNormal();
    if (m_framePass)
        m_framePass();
    m_scene->Render();
    gl.Disable(GL_NORMALIZE);
    gl.Flush();
}

// Stores the angles as given, without the wrapping and clamping of Rotate.
void CLvx3DPictureState::SetAngles(double azimuth, double elevation) {
    m_azimuth = azimuth;
    m_elevation = elevation;
}

// Stores the position without a limit; the next MoveCamera clamps its z.
void CLvx3DPictureState::SetCamera(double x, double y, double z) {
    m_camera[0] = x;
    m_camera[1] = y;
    m_camera[2] = z;
}

bool RenderPictureFrame(CLvxOSMesaContext& context, CLvx3DPictureState& state, SLvx3DFrame* frame,
                        std::string* error) {
    if (state.GetScene() == nullptr) {
        if (error != nullptr)
            *error = "the picture has no scene";
        return false;
    }
    if (!context.MakeCurrent()) {
        if (error != nullptr)
            *error = "the off-screen context cannot be made current";
        return false;
    }
    // GL calls act on the current context, so the projection can be set only after MakeCurrent has
    // succeeded.
    state.AdjustProjection(context.GetWidth(), context.GetHeight());
    state.RenderFrame();
    frame->width = context.GetWidth();
    frame->height = context.GetHeight();
    // The size is already stored in the frame if reading the pixels fails.
    return context.ReadPixels(&frame->rgba);
}

bool RenderPictureOffscreen(CLvx3DPictureState& state, int width, int height, SLvx3DFrame* frame,
                            std::string* error) {
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(width, height, error);
    if (!context)
        return false;
    const bool done = RenderPictureFrame(*context, state, frame, error);
    context->Release();
    return done;
}
