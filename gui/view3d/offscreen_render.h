// One frame of a scene rendered off screen, as a picture renders it: for pictures in files and
// for the tests of every scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLvx3DPrimitive;
class CLvxOSMesaContext;

struct SLvx3DFrame {
    int width = 0;
    int height = 0;
    // width x height pixels of R, G, B, A bytes, rows from the bottom row up.
    std::vector<uint8_t> rgba;

    // The pixel at column x, row y counted from the bottom; null outside the frame.
    const uint8_t* Pixel(int x, int y) const;
};

// Renders `scene` into `context` (made current for the frame and left current): viewport the
// whole buffer, the given projection and model-view matrices (column-major, 16 values each),
// smooth shading, depth test, black background, colour material on ambient and diffuse of both
// faces, lights off, GL_NORMALIZE; the scene compiled (CompileBoxed when `boxed`, else
// CompileNormal) and rendered. False with the reason in `error` when the context cannot be
// made current.
bool RenderScene(CLvxOSMesaContext& context, CLvx3DPrimitive& scene, const double* modelView,
                 const double* projection, bool boxed, SLvx3DFrame* frame,
                 std::string* error = nullptr);

// The same in a new context of width x height pixels, released and destroyed afterwards.
bool RenderSceneOffscreen(CLvx3DPrimitive& scene, int width, int height, const double* modelView,
                          const double* projection, bool boxed, SLvx3DFrame* frame,
                          std::string* error = nullptr);
