/*
 * Opens the OSMesa library at run time and offers its contexts, each drawing into a byte vector of
 * its own. A single library object holds the function pointers, the GL table and the text of any
 * failure; Create() and IsAvailable() consult that text before anything else is called. A context
 * must be made current before its GL calls, and ReadPixels() copies the vector while it still is.
 */
#include "gui/view3d/osmesa_context.h"

#include <GL/osmesa.h>
#include <dlfcn.h>

#include "gui/view3d/gl_entry_table.h"

namespace {

constexpr const char* kLibraryName = "libOSMesa.so.8";

// The library, its own functions and the table of its GL entry points: opened on first use.
struct SOSMesaLibrary {
    void* handle = nullptr;
    decltype(&::OSMesaCreateContextExt) createContextExt = nullptr;
    decltype(&::OSMesaDestroyContext) destroyContext = nullptr;
    decltype(&::OSMesaMakeCurrent) makeCurrent = nullptr;
    decltype(&::OSMesaGetProcAddress) getProcAddress = nullptr;
    CLvxGLEntryTable table;
    std::string error; // empty when usable

    // The order matters: Lookup() goes through getProcAddress, so the four functions must be found
    // before the table is filled. Each failure leaves its reason in `error` and stops there.
    SOSMesaLibrary() {
        handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror() may return null, which std::string cannot take.
            const char* why = dlerror();
            error = std::string("cannot open ") + kLibraryName + ": " + (why ? why : "");
            return;
        }
        // The chain stops at the first name not found, so `error` names that one.
        if (!Find(createContextExt, "OSMesaCreateContextExt") ||
            !Find(destroyContext, "OSMesaDestroyContext") ||
            !Find(makeCurrent, "OSMesaMakeCurrent") ||
            !Find(getProcAddress, "OSMesaGetProcAddress"))
            return;
        std::string missing;
        if (!table.Fill(&SOSMesaLibrary::Lookup, this, &missing))
            error = std::string(kLibraryName) + " gives no " + missing;
    }

    // F is deduced from the member passed in, so the pointer gets the type that the OSMesa header
    // declares.
    template <typename F> bool Find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(handle, name));
        if (function == nullptr)
            error = std::string(kLibraryName) + " has no " + name;
        return function != nullptr;
    }

    static void* Lookup(const char* name, void* user) {
        auto* self = static_cast<SOSMesaLibrary*>(user);
        return reinterpret_cast<void*>(self->getProcAddress(name));
    }
};

SOSMesaLibrary& Library() {
    // Constructed at the first call; a failed opening is remembered as well and not tried again.
    static SOSMesaLibrary library;
    return library;
}

} // namespace

bool CLvxOSMesaContext::IsAvailable(std::string* error) {
    const SOSMesaLibrary& lib = Library();
    if (error != nullptr)
        *error = lib.error;
    return lib.error.empty();
}

std::unique_ptr<CLvxOSMesaContext> CLvxOSMesaContext::Create(int width, int height,
                                                             std::string* error) {
    // Checked before the buffer is allocated: the largest size, 16384 x 16384 x 4 bytes, already
    // takes 1 GiB.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        if (error != nullptr)
            *error = "an off-screen picture of " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels cannot be made";
        return nullptr;
    }
    SOSMesaLibrary& lib = Library();
    if (!lib.error.empty()) {
        if (error != nullptr)
            *error = lib.error;
        return nullptr;
    }
    // RGBA, 16 depth bits, no stencil or accumulation buffer, no shared lists.
    OSMesaContext context = lib.createContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (context == nullptr) {
        if (error != nullptr)
            *error = "OSMesa refused an RGBA context with a 16-bit depth buffer";
        return nullptr;
    }
    return std::unique_ptr<CLvxOSMesaContext>(new CLvxOSMesaContext(context, width, height));
}

CLvxOSMesaContext::CLvxOSMesaContext(void* context, int width, int height)
    : m_context(context), m_width(width), m_height(height),
      m_buffer(size_t(width) * size_t(height) * 4, 0) {}

CLvxOSMesaContext::~CLvxOSMesaContext() {
    // Unbinds the context before it is destroyed, and does so here because a base destructor could
    // no longer reach this class's DoRelease().
    Release();
    Library().destroyContext(static_cast<OSMesaContext>(m_context));
}

ILvxGL& CLvxOSMesaContext::GL() {
    return Library().table;
}

bool CLvxOSMesaContext::DoMakeCurrent() {
    // OSMesa sets the viewport to the buffer at the first binding and keeps rows bottom first
    // (OSMESA_Y_UP), as the frame is read back.
    return Library().makeCurrent(static_cast<OSMesaContext>(m_context), m_buffer.data(),
                                 GL_UNSIGNED_BYTE, m_width, m_height) == GL_TRUE;
}

void CLvxOSMesaContext::DoRelease() {
    // A null context unbinds the current one, after which OSMesa no longer holds the buffer's
    // address.
    Library().makeCurrent(nullptr, nullptr, 0, 0, 0);
}

bool CLvxOSMesaContext::ReadPixels(std::vector<uint8_t>* pixels) {
    if (!IsCurrent())
        return false;
    // OSMesa draws straight into m_buffer, so once pending commands are finished a plain copy is
    // the frame.
    GL().Finish();
    *pixels = m_buffer;
    return true;
}
