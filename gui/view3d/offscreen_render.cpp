/*
 * Draws one frame of a scene into an off-screen context and hands its bytes back. RenderScene()
 * sets the matrices and GL state, compiles the scene, renders it and reads the buffer, all on a
 * context the caller owns. RenderSceneOffscreen() wraps it with a context that lasts for one call.
 */
#include "gui/view3d/offscreen_render.h"

#include <memory>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_primitive.h"
#include "gui/view3d/osmesa_context.h"

const uint8_t* SLvx3DFrame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // In a frame 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

bool RenderScene(CLvxOSMesaContext& context, CLvx3DPrimitive& scene, const double* modelView,
                 const double* projection, bool boxed, SLvx3DFrame* frame, std::string* error) {
    if (!context.MakeCurrent()) {
        if (error != nullptr)
            *error = "the off-screen context cannot be made current";
        return false;
    }
    ILvxGL& gl = context.GL();
    gl.Viewport(0, 0, context.GetWidth(), context.GetHeight());
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadMatrixd(projection);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadMatrixd(modelView);

    gl.Disable(GL_LIGHTING);
    gl.ShadeModel(GL_SMOOTH);
    gl.Enable(GL_DEPTH_TEST);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Chosen before the enable below, so that the current colour never reaches material properties
    // other than these two.
    gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    gl.Enable(GL_COLOR_MATERIAL);

    gl.Enable(GL_NORMALIZE);
    if (boxed)
        scene.CompileBoxed();
    else
        scene.CompileNormal();
    scene.Render();
    gl.Disable(GL_NORMALIZE);
    gl.Flush();

    // The size is written even when the read below fails, so the result decides whether the frame
    // counts.
    frame->width = context.GetWidth();
    frame->height = context.GetHeight();
    return context.ReadPixels(&frame->rgba);
}

bool RenderSceneOffscreen(CLvx3DPrimitive& scene, int width, int height, const double* modelView,
                          const double* projection, bool boxed, SLvx3DFrame* frame,
                          std::string* error) {
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(width, height, error);
    if (!context)
        return false;
    const bool done = RenderScene(*context, scene, modelView, projection, boxed, frame, error);
    context->Release();
    return done;
}
