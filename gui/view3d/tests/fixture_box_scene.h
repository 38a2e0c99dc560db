// The fixture scene of the picture tests: the box from (-1, -1, 0) to (1, 1, 0.5) with its
// centre at (0, 0, 0.25), each face in a colour of its own, so that a turn of the picture
// changes which colours are seen, and a picture without lights shows them flat.
#pragma once

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_primitive.h"

namespace lvxtest {

class CBoxScene : public CLvx3DPrimitive {
public:
    static constexpr double kMin[3] = {-1, -1, 0};
    static constexpr double kMax[3] = {1, 1, 0.5};

    // Face colours: -x red, +x green, -y blue, +y yellow, -z magenta, +z cyan.
    static constexpr GLubyte kColours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                               {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

    // Whether the scene admits to a box and a centre (a scene without them is refused).
    bool empty = false;
    int draws = 0;

    void Draw() override {
        ++draws;
        ILvxGL& gl = LvxGL();
        const double* a = kMin;
        const double* b = kMax;
        // Each face as a quad of its four corners, the axis fixed at its minimum or maximum.
        for (int face = 0; face < 6; ++face) {
            const int axis = face / 2;
            const double fixed = (face % 2) ? b[axis] : a[axis];
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const double corners[4][2] = {{a[u], a[v]}, {b[u], a[v]}, {b[u], b[v]}, {a[u], b[v]}};
            gl.Begin(GL_QUADS);
            gl.Color3ub(kColours[face][0], kColours[face][1], kColours[face][2]);
            double normal[3] = {0, 0, 0};
            normal[axis] = (face % 2) ? 1 : -1;
            gl.Normal3d(normal[0], normal[1], normal[2]);
            for (const auto& c : corners) {
                double p[3];
                p[axis] = fixed;
                p[u] = c[0];
                p[v] = c[1];
                gl.Vertex3d(p[0], p[1], p[2]);
            }
            gl.End();
        }
    }
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override {
        if (empty)
            return false;
        minX = kMin[0], minY = kMin[1], minZ = kMin[2];
        maxX = kMax[0], maxY = kMax[1], maxZ = kMax[2];
        return true;
    }
    bool GetCenter(double& x, double& y, double& z) override {
        if (empty)
            return false;
        x = 0, y = 0, z = 0.25;
        return true;
    }
};

} // namespace lvxtest
