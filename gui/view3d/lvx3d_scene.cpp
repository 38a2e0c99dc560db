/*
 * Forwards each drawing pass and geometry query to a list of borrowed child primitives. Children
 * go in at the head, so Draw, DrawBoxed and DrawImmediate run them newest first, while
 * DrawTranslucent orders them by layer. The box and the centre are computed afresh from the
 * children at each call.
 */
#include "gui/view3d/lvx3d_scene.h"

#include <algorithm>
#include <list>

CLvx3DScene::~CLvx3DScene() {
    RemoveAll();
}

const char* CLvx3DScene::GetName() const {
    return "LVX 3D Generic Scene";
}

// The child is dereferenced here, so it must not be null, and it must outlive its entry, which
// keeps only the pointer. List nodes do not move, so the returned pointer survives other additions
// and removals.
SLvx3DSceneEntry* CLvx3DScene::AddPrimitive(CLvx3DPrimitive* child, int32_t layer) {
    child->SetUseList(0);
    m_entries.push_front({child, layer});
    return &m_entries.front();
}

bool CLvx3DScene::RemovePrimitive(CLvx3DPrimitive* child) {
    // A singly linked list erases only after a node, so the predecessor trails by one, starting at
    // before_begin() to reach the first entry.
    for (auto before = m_entries.before_begin(), it = m_entries.begin(); it != m_entries.end();
         before = it++) {
        if (it->primitive == child) {
            m_entries.erase_after(before);
            return true;
        }
    }
    return false;
}

void CLvx3DScene::RemoveAll() {
    m_entries.clear();
}

void CLvx3DScene::Draw() {
    for (const SLvx3DSceneEntry& e : m_entries)
        e.primitive->Draw();
}

void CLvx3DScene::DrawBoxed() {
    for (const SLvx3DSceneEntry& e : m_entries)
        e.primitive->DrawBoxed();
}

void CLvx3DScene::DrawImmediate() {
    for (const SLvx3DSceneEntry& e : m_entries)
        e.primitive->DrawImmediate();
}

void CLvx3DScene::DrawTranslucent() {
    // The common layer at once; the others gathered at the front of a list, which thus holds
    // them in the order of their addition.
    std::list<SLvx3DSceneEntry> layered;
    for (const SLvx3DSceneEntry& e : m_entries) {
        if (e.layer == 0)
            e.primitive->DrawTranslucent();
        else
            layered.push_front(e);
    }
    // Layer by layer upwards, comparing layers as unsigned so that negative ones come last.
    uint32_t current = 1;
    while (!layered.empty()) {
        // Each round draws one layer and finds the smallest one left. Layers 5, 2 and -1 give a
        // first round that draws nothing, then 2, 5 and 4294967295.
        uint32_t next = UINT32_MAX;
        for (auto it = layered.begin(); it != layered.end();) {
            const uint32_t layer = uint32_t(it->layer);
            if (layer == current) {
                it->primitive->DrawTranslucent();
                it = layered.erase(it);
            } else {
                next = std::min(next, layer);
                ++it;
            }
        }
        current = next;
    }
}

bool CLvx3DScene::GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX,
                                 double& maxY, double& maxZ) {
    bool found = false;
    for (const SLvx3DSceneEntry& e : m_entries) {
        double b[6];
        if (!e.primitive->GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]))
            continue;
        if (!found) {
            minX = b[0], minY = b[1], minZ = b[2], maxX = b[3], maxY = b[4], maxZ = b[5];
            found = true;
            continue;
        }
        minX = std::min(minX, b[0]);
        minY = std::min(minY, b[1]);
        minZ = std::min(minZ, b[2]);
        maxX = std::max(maxX, b[3]);
        maxY = std::max(maxY, b[4]);
        maxZ = std::max(maxZ, b[5]);
    }
    return found;
}

bool CLvx3DScene::GetCenter(double& x, double& y, double& z) {
    // The outputs serve as running sums in which each child weighs the same: centres at x = 0 and
    // x = 3 give 1.5.
    x = y = z = 0.0;
    int count = 0;
    for (const SLvx3DSceneEntry& e : m_entries) {
        double cx, cy, cz;
        if (!e.primitive->GetCenter(cx, cy, cz))
            continue;
        x += cx;
        y += cy;
        z += cz;
        ++count;
    }
    if (count == 0)
        return false;
    x /= count;
    y /= count;
    z /= count;
    return true;
}
