// The program-wide indirect-painting switch of the 3D pictures, as the shell reaches it. The
// switch belongs to the 3D picture control, which lies above the shell: the program installs
// the control's hook here, and the application loads "OpenGL.Indirect" into it at start, stores
// it at exit, and the frame makes every picture redraw after a display change. Without a hook
// (a shell without 3D views) the stored value is kept as it was read.
//
//   const auto& picture = CLvx3DPicture::GetIndirectPaintingHook();
//   SetIndirectPaintingHook({picture.get, picture.set, picture.toggle, picture.redrawAll});
#pragma once

struct SIndirectPaintingHook {
    bool (*get)() = nullptr;
    void (*set)(bool on) = nullptr;
    void (*toggle)() = nullptr;
    void (*redrawAll)() = nullptr;
};

// Installs the hook (every member set), or removes it with an empty one.
void SetIndirectPaintingHook(const SIndirectPaintingHook& hook);
// The installed hook; null when there is none.
const SIndirectPaintingHook* GetIndirectPaintingHook();
