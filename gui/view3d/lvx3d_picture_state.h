// CLvx3DPictureState: what a 3D picture knows about how its scene is seen, and the frame it
// renders with it, as plain code that both picture controls (the window control of
// gui/view3d/picture and the 3D graph control) drive, and that renders off screen.
//
// The scene turns about its centre: azimuth about the y axis, elevation about the x axis, and
// the camera looks down -z from its position. The camera starts 3 radii beyond the centre's
// depth and may move between 1 and 9 radii beyond it; the far plane lies at 10 radii, so a
// zoomed-out scene is never clipped. All GL calls go through the current facade (LvxGL()).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct SLvx3DFrame;
class CLvx3DPrimitive;
class CLvxOSMesaContext;

class CLvx3DPictureState {
public:
    static constexpr double kInitialAzimuth = 320.0;
    static constexpr double kInitialElevation = 10.0;
    static constexpr int kLightCount = 6;
    // The vertical field of view of the projection, degrees.
    static constexpr double kFieldOfView = 30.0;
    static constexpr double kNearPlane = 1.0;

    CLvx3DPictureState();

    // Keeps the scene when it has a bounding box and a centre: reads both, CalculateRadius and
    // CalculateCamera; the angles stay. A null scene, or one without box or centre, leaves the
    // state without a scene (false for a refused one, true for null).
    bool SetScene(CLvx3DPrimitive* scene);
    CLvx3DPrimitive* GetScene() const { return m_scene; }

    // radius = the largest distance of a corner of the bounding box from the origin.
    void CalculateRadius();
    // camera = (centre x, centre y, 3 radius + centre z + 1).
    void CalculateCamera();
    // The far plane of the projection: 10 radius + centre z + 1.
    double GetFarPlane() const;
    // Projection: a perspective of kFieldOfView, aspect width / height, near kNearPlane and
    // GetFarPlane(); viewport (0, 0, width, height). A height of 0 counts as 1.
    void AdjustProjection(int width, int height);

    // Places light 0 ... 5 20 box extents beyond one face of the bounding box, centred on the
    // other two axes, and switches it on; false (nothing changed) without a scene or for
    // another number.
    bool SetLight(int light);
    // The lights that are on take GL_LIGHT0, GL_LIGHT1, ... in the order of their numbers;
    // each is positioned after a translation by its own position (it stands at twice its
    // position in scene coordinates), white diffuse and specular, no ambient.
    void PrepareLights();
    uint8_t GetLightMask() const { return m_lightMask; }
    void SetLightMask(uint8_t mask) { m_lightMask = mask; }
    const double* GetLightPosition(int light) const { return m_lights[light]; }

    // azimuth += dAzimuth, brought back once into [0, 360); elevation += dElevation, clamped
    // to [-90, 90].
    void Rotate(double dAzimuth, double dElevation);
    // camera += (dx, dy, dz); camera z then clamped to [centre z + radius + 1,
    // centre z + 9 radius + 1].
    void MoveCamera(double dx, double dy, double dz);

    // gluProject and gluUnProject with the model-view matrix a translation by -camera alone
    // (no rotation, no centring), the current projection and viewport; the matrix mode and
    // the model-view matrix are restored. False without a scene or when the point maps to
    // infinity. A context must be current.
    bool TransformCoordsGLtoW(double x, double y, double z, double* windowX, double* windowY,
                              double* windowZ) const;
    bool TransformCoordsWtoGL(double windowX, double windowY, double windowZ, double* x, double* y,
                              double* z) const;

    // One frame with the projection already set: lighting on when a light is, smooth shading,
    // depth test, black background cleared with the depth buffer, colour material on ambient
    // and diffuse of both faces; model-view = translate(centre - camera) · rotate(elevation
    // about x) · rotate(azimuth about y) · translate(-centre); the lights; with GL_NORMALIZE
    // on, the scene compiled into its display list (CompileBoxed in box mode, else
    // CompileNormal), the frame pass, and the scene rendered; glFlush. Nothing without a
    // scene.
    void RenderFrame();

    // Box mode: the scene records its box-mode geometry (DrawBoxed), the frame of the 3D
    // graphs in the cube [-2, 2]³. Off at construction.
    void SetBoxMode(bool boxed) { m_boxMode = boxed; }
    bool GetBoxMode() const { return m_boxMode; }
    // What the frame draws directly between the scene's compile and its Render, in the
    // frame's model-view, lights and GL_NORMALIZE, so that the scene's texts and translucent
    // parts come after it (the 3D graph control's surfaces). Empty: nothing.
    void SetFramePass(std::function<void()> pass) { m_framePass = std::move(pass); }

    // The model-view matrix of the frame (column-major).
    void GetModelViewMatrix(double* matrix) const;

    double GetAzimuth() const { return m_azimuth; }
    double GetElevation() const { return m_elevation; }
    void SetAngles(double azimuth, double elevation);
    const double* GetCenter() const { return m_center; }
    const double* GetCamera() const { return m_camera; }
    void SetCamera(double x, double y, double z);
    double GetRadius() const { return m_radius; }
    // minimum x, y, z, maximum x, y, z.
    const double* GetBoundingBox() const { return m_box; }

private:
    CLvx3DPrimitive* m_scene = nullptr;
    double m_azimuth = kInitialAzimuth;
    double m_elevation = kInitialElevation;
    double m_center[3] = {0, 0, 0};
    double m_camera[3] = {0, 0, 1};
    double m_radius = 0;
    double m_box[6] = {0, 0, 0, 0, 0, 0};
    double m_lights[kLightCount][3] = {};
    uint8_t m_lightMask = 0;
    bool m_boxMode = false;
    std::function<void()> m_framePass;
};

// The frame of `state` rendered into `context` (made current and left current), the
// projection adjusted to the context's size, finished before it is read. False with the
// reason in `error` without a scene or when the context cannot be made current.
bool RenderPictureFrame(CLvxOSMesaContext& context, CLvx3DPictureState& state, SLvx3DFrame* frame,
                        std::string* error = nullptr);
// The same in a new off-screen context of width x height pixels, destroyed afterwards.
bool RenderPictureOffscreen(CLvx3DPictureState& state, int width, int height, SLvx3DFrame* frame,
                            std::string* error = nullptr);
