// CLvxOSMesaContext: an off-screen OpenGL context of Mesa's OSMesa, drawing into a buffer of
// RGBA bytes of its own, with a 16-bit depth buffer. Pictures for printing, copying and files,
// and every test of the 3D views, render through it without a display.
//
// The library "libOSMesa.so.8" (package libosmesa6) is opened at run time, once per process,
// with RTLD_LOCAL so that its gl* functions never stand in for libGL's, and stays loaded (a
// Mesa driver is not safely unloaded). Its OpenGL entry points come from OSMesaGetProcAddress
// into one table (CLvxGLEntryTable) that serves all off-screen contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/view3d/gl_context.h"

class CLvxOSMesaContext final : public CLvxGLContext {
public:
    // OSMesa's limit of a buffer's width and height.
    static constexpr int kMaxSize = 16384;

    // A context over a new black buffer of width x height pixels (each 1 to kMaxSize). Null,
    // with the reason in `error` when given, when the library cannot be opened, lacks an entry
    // point, or refuses the context.
    static std::unique_ptr<CLvxOSMesaContext> Create(int width, int height,
                                                     std::string* error = nullptr);
    // Whether the library can be opened and gives every entry point; the reason in `error`.
    static bool IsAvailable(std::string* error = nullptr);

    ~CLvxOSMesaContext() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    ILvxGL& GL() override;

    // After glFinish, the frame: width x height pixels of 4 bytes (R, G, B, A), rows from the
    // bottom row up. The context must be current; false (pixels untouched) otherwise.
    bool ReadPixels(std::vector<uint8_t>* pixels);

protected:
    bool DoMakeCurrent() override;
    void DoRelease() override;

private:
    CLvxOSMesaContext(void* context, int width, int height);

    void* m_context;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_buffer;
};
