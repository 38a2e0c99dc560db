// Our perspective, project and unproject against libGLU's own gluProject and gluUnProject
// (pure functions of the matrices passed, so callable without a context) and against the
// frustum the perspective matrix must map onto the unit cube.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/gl_recorder.h"

namespace {

using Matrix = std::vector<double>;

// Compares the matrix functions with libGLU, with frustum corners worked out by hand, and with the
// recorder's own matrix stack. The helpers wrap the functions that fill a caller's array so that
// matrices can be nested in expressions. A matrix is 16 doubles stored by columns, with row r of
// column c at 4 * c + r. Product(a, b) applied to a point applies b first, so a chain of products
// reads from the last transformation to the first.
Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix m(16);
    LvxMatrixMultiply(a.data(), b.data(), m.data());
    return m;
}
Matrix Translation(double x, double y, double z) {
    Matrix m(16);
    LvxTranslationMatrix(x, y, z, m.data());
    return m;
}
Matrix Rotation(double angle, double x, double y, double z) {
    Matrix m(16);
    LvxRotationMatrix(angle, x, y, z, m.data());
    return m;
}
Matrix Perspective(double fovy, double aspect, double n, double f) {
    Matrix m(16);
    LvxPerspectiveMatrix(fovy, aspect, n, f, m.data());
    return m;
}
Matrix Ortho(double l, double r, double b, double t, double n, double f) {
    Matrix m(16);
    LvxOrthoMatrix(l, r, b, t, n, f, m.data());
    return m;
}

// Agreement to 1e-12 relative to the size of the value (window coordinates run to hundreds
// of pixels, where a double carries about 1e-14).
void ExpectClose(double ours, double glu, const char* what) {
    // Below 1 the tolerance is a plain 1e-12; at a window coordinate of 300 it grows to 3e-10.
    EXPECT_NEAR(ours, glu, 1e-12 * std::max(1.0, std::fabs(glu))) << what;
}

} // namespace

TEST(GLMatrix, ProjectAndUnProjectMatchGLU) {
    // The pictures' camera: translate, rotate by elevation and azimuth, translate back.
    const Matrix camera =
        Product(Product(Product(Translation(0.2, -0.1, -5.75), Rotation(10, 1, 0, 0)),
                        Rotation(320, 0, 1, 0)),
                Translation(-0.1, 0.05, -0.25));
    // Sheared and unevenly scaled, so its inverse is not the transpose a pure rotation would
    // allow. The last four numbers are the translation column.
    const Matrix skewed = {1.2,  0.3, -0.1, 0, 0.2, 0.9,  0.4, 0,
                           -0.3, 0.1, 1.1,  0, 0.5, -0.7, -4,  1};
    const std::vector<Matrix> modelViews = {Translation(0, 0, 0), camera, skewed,
                                            Product(Rotation(75, 1, 2, 3), Translation(1, 2, -9))};
    const std::vector<Matrix> projections = {Perspective(30, 4.0 / 3.0, 1, 16.25),
                                             Perspective(60, 0.5, 0.1, 100),
                                             Ortho(-2, 3, -1.5, 2.5, -10, 10)};
    // The second viewport starts off the origin, with a negative y, so that leaving out its offset
    // would show.
    const std::vector<std::vector<GLint>> viewports = {{0, 0, 640, 480}, {17, -5, 301, 199}};
    // With 4 model views, 3 projections and 2 viewports these make 96 projections, each followed
    // by 4 unprojections.
    const double points[][3] = {{0, 0, -5}, {0.3, -0.7, -3.2}, {1.5, 2.5, -8}, {-1, -1, -1.5}};
    for (const Matrix& mv : modelViews) {
        for (const Matrix& pr : projections) {
            for (const std::vector<GLint>& vp : viewports) {
                for (const auto& p : points) {
                    double ox, oy, oz, gx, gy, gz;
                    const bool ours = LvxProject(p[0], p[1], p[2], mv.data(), pr.data(), vp.data(),
                                                 &ox, &oy, &oz);
                    const bool glu = gluProject(p[0], p[1], p[2], mv.data(), pr.data(), vp.data(),
                                                &gx, &gy, &gz) == GL_TRUE;
                    ASSERT_EQ(ours, glu);
                    // When both refuse the point there are no window coordinates to compare.
                    if (!ours)
                        continue;
                    ExpectClose(ox, gx, "project x");
                    ExpectClose(oy, gy, "project y");
                    ExpectClose(oz, gz, "project z");
                    // And back from a few window points about it, at several depths.
                    for (double depth : {0.0, 0.1, 0.5, 0.93}) {
                        double ux, uy, uz, hx, hy, hz;
                        // Both sides start from GLU's window point, so a difference in projecting
                        // cannot leak into this comparison. The offset moves it off the original
                        // point, so the result is not just the input again.
                        const bool back = LvxUnProject(gx + 3.5, gy - 11.25, depth, mv.data(),
                                                       pr.data(), vp.data(), &ux, &uy, &uz);
                        const bool gluBack =
                            gluUnProject(gx + 3.5, gy - 11.25, depth, mv.data(), pr.data(),
                                         vp.data(), &hx, &hy, &hz) == GL_TRUE;
                        ASSERT_EQ(back, gluBack);
                        ExpectClose(ux, hx, "unproject x");
                        ExpectClose(uy, hy, "unproject y");
                        ExpectClose(uz, hz, "unproject z");
                    }
                }
            }
        }
    }
}

TEST(GLMatrix, SingularMatricesAndPointsAtInfinityFailLikeGLU) {
    // Flattens every z to 0, so points at different depths coincide and no inverse exists.
    const Matrix flat = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const Matrix identity = Translation(0, 0, 0);
    const GLint vp[4] = {0, 0, 100, 100};
    // Marker values: on failure neither function may write to them.
    double x = 7, y = 7, z = 7;
    EXPECT_FALSE(LvxUnProject(50, 50, 0.5, flat.data(), identity.data(), vp, &x, &y, &z));
    EXPECT_EQ(gluUnProject(50, 50, 0.5, flat.data(), identity.data(), vp, &x, &y, &z), GL_FALSE);
    EXPECT_EQ(x, 7) << "outputs untouched";
    // A point in the eye's plane has w = 0 under a perspective.
    const Matrix p = Perspective(45, 1, 1, 10);
    // Under this perspective w is the distance in front of the eye, -z, which is 0 here, so the
    // division cannot be done.
    EXPECT_FALSE(LvxProject(1, 1, 0, identity.data(), p.data(), vp, &x, &y, &z));
    EXPECT_EQ(gluProject(1, 1, 0, identity.data(), p.data(), vp, &x, &y, &z), GL_FALSE);
}

TEST(GLMatrix, PerspectiveMapsTheFrustumCornersToTheUnitCube) {
    const struct {
        double fovy, aspect, zNear, zFar;
    } cases[] = {{30, 4.0 / 3.0, 1, 16.25}, {90, 1, 0.5, 2}, {10, 2.5, 3, 3000}};
    for (const auto& c : cases) {
        const Matrix m = Perspective(c.fovy, c.aspect, c.zNear, c.zFar);
        // Half the opening angle in radians, hence 360 and not 180. For 90° it gives tan 45° = 1,
        // so at the near distance 0.5 the corner lies at x = 0.5, y = 0.5.
        const double t = std::tan(c.fovy * std::numbers::pi / 360.0);
        for (double depth : {c.zNear, c.zFar}) {
            for (int sx : {-1, 1}) {
                for (int sy : {-1, 1}) {
                    // A corner of the frustum at distance `depth` in front of the eye (-z).
                    const double eye[4] = {sx * depth * t * c.aspect, sy * depth * t, -depth, 1};
                    // Multiplied out by hand, so the check does not depend on LvxMatrixMultiply.
                    double clip[4];
                    for (int r = 0; r < 4; ++r)
                        clip[r] = m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2] +
                                  m[12 + r] * eye[3];
                    // Dividing by w takes clip coordinates to the cube, where the corner's signs
                    // are the expected x and y.
                    EXPECT_NEAR(clip[0] / clip[3], sx, 1e-12);
                    EXPECT_NEAR(clip[1] / clip[3], sy, 1e-12);
                    // The exact comparison is sound because depth is a copy of zNear or zFar. The
                    // near plane goes to -1 and the far plane to 1.
                    EXPECT_NEAR(clip[2] / clip[3], depth == c.zNear ? -1 : 1, 1e-9);
                }
            }
        }
    }
}

TEST(GLMatrix, TheFacadesPerspectiveMultipliesTheCurrentMatrix) {
    CLvxGLRecorder gl;
    gl.MatrixMode(GL_PROJECTION);
    // With an identity in place either order of multiplication would give the same result; the
    // translation makes the order visible.
    gl.Translated(0, 0, -1);
    gl.Perspective(30, 1.5, 1, 10);
    double current[16];
    gl.GetDoublev(GL_PROJECTION_MATRIX, current);
    const Matrix expected = Product(Translation(0, 0, -1), Perspective(30, 1.5, 1, 10));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(current[i], expected[i], 1e-15) << i;
}

TEST(GLMatrix, InverseTimesMatrixIsTheIdentity) {
    // The perspective factor gives the matrix a bottom row other than (0, 0, 0, 1), so an inverse
    // meant for rotations and translations alone would fail.
    const Matrix m = Product(Product(Perspective(40, 1.2, 0.5, 50), Rotation(33, -1, 2, 0.5)),
                             Translation(3, -2, -7));
    Matrix inverse(16);
    ASSERT_TRUE(LvxMatrixInvert(m.data(), inverse.data()));
    // One order is enough: for square matrices an inverse from the right is also one from the
    // left.
    const Matrix i = Product(m, inverse);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(i[4 * c + r], r == c ? 1 : 0, 1e-12) << r << ", " << c;
}
