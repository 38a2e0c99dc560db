// CLvx3DScene: a primitive made of an ordered list of child primitives, each with a layer
// that orders the translucent pass. A picture compiles its scene into one display list: adding
// a child puts it into immediate mode, so its geometry is recorded inside the scene's list.
#pragma once

#include <cstdint>
#include <forward_list>

#include "gui/view3d/lvx3d_primitive.h"

struct SLvx3DSceneEntry {
    // The child; the scene does not own it.
    CLvx3DPrimitive* primitive = nullptr;
    // Orders the child in the translucent pass; 0 is the common layer.
    int32_t layer = 0;
};

class CLvx3DScene : public CLvx3DPrimitive {
public:
    CLvx3DScene() = default;
    // Frees the entries; the children are not deleted.
    ~CLvx3DScene() override;

    // "LVX 3D Generic Scene".
    const char* GetName() const override;
    // Puts the child into immediate mode and adds it at the head of the list, so the list
    // holds the children in the reverse order of their addition. A child added twice is drawn
    // twice. The entry lives until the child is removed.
    virtual SLvx3DSceneEntry* AddPrimitive(CLvx3DPrimitive* child, int32_t layer);
    // Removes the first entry (in list order) of the child; false when there is none. The
    // child is untouched.
    bool RemovePrimitive(CLvx3DPrimitive* child);
    // Removes every entry; the children are not deleted.
    void RemoveAll();
    // The entries in list order.
    const std::forward_list<SLvx3DSceneEntry>& GetEntries() const { return m_entries; }

    // The children's operation, in list order.
    void Draw() override;
    void DrawBoxed() override;
    void DrawImmediate() override;
    // Layer 0 first, in list order; then the layers 1, 2, 3, ... ascending, each in the order
    // of addition; negative layers, read as unsigned, after all positive ones (-1 last).
    void DrawTranslucent() override;
    // The union of the children's boxes; false (outputs untouched) when no child has one.
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override;
    // The mean of the children's centres; false with the outputs at 0 when no child has one.
    bool GetCenter(double& x, double& y, double& z) override;

private:
    std::forward_list<SLvx3DSceneEntry> m_entries;
};
