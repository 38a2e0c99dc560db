// Rays and planes against the geometry of their directions, corners and arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_plane.h"
#include "gui/view3d/lvx3d_ray.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/tests/recording_fixture.h"

using lvxtest::At;
using lvxtest::Distance;
using lvxtest::Recording;

// Draws rays and planes into a recording OpenGL facade and compares the recorded calls, vertices
// and colours with coordinates worked out by hand. Tests set up a primitive with Set, draw it
// directly or through a scene, and read the outcome from gl.Events or gl.Batches. The planes take
// their corners, arcs and legs from the rays handed to them, so the ray results underlie the plane
// ones. Events accumulate until ClearEvents, which is why a test clears them before drawing again
// and indexing from 0. The base fixture also fails a test that leaves an OpenGL error pending.
class RayTest : public Recording {};

// The last case mixes all three terms: for (30, 60) x = 2 * cos 60 * sin 30 = 0.5, y = 2 * cos 60
// * cos 30 = 0.866 and z = 2 * sin 60 = 1.732. The others lie on an axis, where a swapped sine or
// a lost sign shows at once.
TEST_F(RayTest, EndsFollowTheDirectionAngles) {
    // (a, b) -> (cos b sin a, cos b cos a, sin b), here with length 2.
    const struct {
        double a, b;
        SLvx3DPoint end;
    } cases[] = {
        {90, 0, {2, 0, 0}},
        {0, 0, {0, 2, 0}},
        {90, 90, {0, 0, 2}},
        {0, -180, {0, -2, 0}},
        {90, -90, {0, 0, -2}},
        {-90, 0, {-2, 0, 0}},
        {30, 60, {2 * 0.5 * 0.5, 2 * 0.5 * std::sqrt(0.75), 2 * std::sqrt(0.75)}},
    };
    const uint32_t colour = Lvx3DColour(240, 120, 60); // 0x003C78F0
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a << ", " << c.b << ")");
        gl.ClearEvents();
        CLvx3DRay ray;
        ray.Set(c.a, c.b, 2, 2, colour, 0);
        ray.Draw();
        // Exactly one colour call and one batch; the assertion stops the test before the indexing
        // below could run past the end.
        ASSERT_EQ(gl.Events().size(), 2u);
        EXPECT_EQ(gl.Events()[0].call, "glColor3ub");
        EXPECT_EQ(gl.Events()[0].args, (std::vector<double>{240, 120, 60}));
        const SLvxGLEvent& line = gl.Events()[1];
        EXPECT_EQ(line.args[0], GL_LINES);
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_POINT_NEAR(At(line.vertices[0]), 0, 0, 0, 0);
        // The far end needs a tolerance because the cosine of 90 degrees in radians is not exactly
        // 0 in floating point. The origin involves no trigonometry and is compared exactly.
        EXPECT_POINT_NEAR(At(line.vertices[1]), c.end.x, c.end.y, c.end.z, 1e-14);

        // Reversed, it runs from the end to the origin.
        gl.ClearEvents();
        ray.Set(c.a, c.b, 2, 2, colour, CLvx3DRay::kReversed);
        ray.Draw();
        const SLvxGLEvent& back = *gl.Batches().at(0);
        EXPECT_POINT_NEAR(At(back.vertices[0]), c.end.x, c.end.y, c.end.z, 1e-14);
        EXPECT_POINT_NEAR(At(back.vertices[1]), 0, 0, 0, 0);
    }
}

// In box mode the first argument of Set selects an edge instead of giving an angle: 1, 2 and 3 run
// from the corner (-2, -2, -2) along +y, +z and +x for the full 4 units. A value that is none of
// these, such as 0.5, becomes all three coordinates of the end.
TEST_F(RayTest, BoxModeCodesNameTheCubeEdgesFromTheCorner) {
    const struct {
        double code;
        SLvx3DPoint end;
    } cases[] = {{1, {-2, 2, -2}}, {2, {-2, -2, 2}}, {3, {2, -2, -2}}, {0.5, {0.5, 0.5, 0.5}}};
    for (const auto& c : cases) {
        gl.ClearEvents();
        CLvx3DRay ray;
        // The lengths of 7 match no expected coordinate, so an end that depended on them would
        // fail.
        ray.Set(c.code, 0, 7, 7, 0xB4B4B4, 0);
        ray.DrawBoxed();
        const SLvxGLEvent& line = *gl.Batches().at(0);
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_POINT_NEAR(At(line.vertices[0]), -2, -2, -2, 0);
        EXPECT_POINT_NEAR(At(line.vertices[1]), c.end.x, c.end.y, c.end.z, 0);
    }
}

// The head length and the tip position are percentages of the drawn length, the position counted
// from the end where drawing starts. A reversed ray starts at its far end, so 100 puts the tip at
// the origin.
TEST_F(RayTest, ArrowHeadOfAReversedRayHasItsTipAtTheOrigin) {
    CLvx3DRay ray;
    ray.Set(30, 20, 1.5, 1.5, 0xFFFFFF, CLvx3DRay::kReversed | CLvx3DRay::kArrowHead);
    EXPECT_EQ(ray.GetHeadLength(), 4);
    EXPECT_EQ(ray.GetTipPosition(), 100);
    ray.Draw();
    const auto batches = gl.Batches();
    ASSERT_EQ(batches.size(), 2u) << "shaft and barbs";
    // The barbs are three separate line segments, each stored as tip then barb end: even indices
    // hold the tip, odd ones the barb ends.
    for (size_t i = 0; i < 6; i += 2)
        EXPECT_POINT_NEAR(At(batches[1]->vertices[i]), 0, 0, 0, 1e-15);
    // Barbs reach back 4 % of the length.
    const SLvx3DPoint end = ray.EndAt(1.5);
    for (size_t i = 1; i < 6; i += 2) {
        const SLvx3DPoint barb = At(batches[1]->vertices[i]);
        // Projects the barb end on the ray's direction. The far end is 1.5 from the origin, so
        // dividing the dot product by 1.5 gives the distance along the ray, expected to be 0.06.
        const double along = (barb.x * end.x + barb.y * end.y + barb.z * end.z) / 1.5;
        EXPECT_NEAR(along, 0.04 * 1.5, 1e-12);
    }

    // The owners may put the head elsewhere after Set; Set puts it back.
    ray.SetHeadLength(5);
    ray.SetTipPosition(45);
    gl.ClearEvents();
    ray.Draw();
    const SLvx3DPoint tip = At(gl.Batches().at(1)->vertices[0]);
    // The tip is 0.675 from the far end, which leaves it 0.825 from the origin. Measured from the
    // origin instead, the position would give 0.825 here and fail.
    EXPECT_NEAR(Distance(tip, end), 0.45 * 1.5, 1e-12) << "45 % from the end it starts at";
    ray.Set(30, 20, 1.5, 1.5, 0xFFFFFF, 0);
    EXPECT_EQ(ray.GetTipPosition(), 100);
}

TEST_F(RayTest, BoundingBoxUsesTheBoundingLengthAndAlwaysHoldsTheOrigin) {
    CLvx3DRay ray;
    // The third argument is the drawn length and the fourth the bounding length. With 2 and 0 the
    // box shrinks to the origin although the line is still drawn.
    ray.Set(0, 0, 2, 0, 0xFFFFFF, 0);
    double b[6];
    ASSERT_TRUE(ray.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (double v : b)
        EXPECT_EQ(v, 0);
    ray.Draw();
    EXPECT_NEAR(gl.Batches().at(0)->vertices[1].y, 2, 1e-15) << "drawn 2 units long";

    // The direction is -z, so the bounding length 3, not the drawn length 1, gives the low z of
    // -3, while the origin keeps the high z at 0. Reversing the ray does not move the box.
    ray.Set(90, -90, 1, 3, 0xFFFFFF, CLvx3DRay::kReversed);
    ASSERT_TRUE(ray.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_NEAR(b[2], -3, 1e-15);
    EXPECT_EQ(b[5], 0);
    // Starting from 9 shows that GetCenter really writes the zeros.
    double c[3] = {9, 9, 9};
    EXPECT_TRUE(ray.GetCenter(c[0], c[1], c[2]));
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[2], 0);
    EXPECT_STREQ(ray.GetName(), "LVX 3D Ray");
}

// The plane is given the addresses of these rays, so they must outlive its use. As members
// declared before it they are destroyed after it, and a test may change a ray between the plane's
// Set and Draw.
class PlaneTest : public Recording {
protected:
    CLvx3DRay ray1, ray2, ray3;
    CLvx3DPlane plane;
    void SetUp() override {
        ray1.Set(90, 0, 1, 1, 0xFFFFFF, 0);  // A = (1, 0, 0)
        ray2.Set(90, 90, 2, 2, 0xFFFFFF, 0); // B = (0, 0, 2)
        ray3.Set(45, 0, 1, 1, 0xFFFFFF, 0);
    }
};

// The far corner F decides the figure. With kTriangle it is the midpoint of A and B, (0.5, 0, 1),
// so the two halves make up the triangle OAB; without it F is A + B = (1, 0, 2) and they make up
// the parallelogram.
TEST_F(PlaneTest, FlagsThreeFillTheTriangleAndFlagsOneTheParallelogram) {
    const struct {
        uint8_t flags;
        SLvx3DPoint far;
    } cases[] = {{CLvx3DPlane::kFill | CLvx3DPlane::kTriangle, {0.5, 0, 1}},
                 {CLvx3DPlane::kFill, {1, 0, 2}}};
    for (const auto& c : cases) {
        gl.ClearEvents();
        plane.Set(&ray1, &ray2, nullptr, Lvx3DColour(10, 20, 30), c.flags, 0, 0, 0);
        plane.Draw();
        const auto batches = gl.Batches();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0]->args[0], GL_TRIANGLES);
        const std::vector<SLvxGLVertex>& v = batches[0]->vertices;
        ASSERT_EQ(v.size(), 6u);
        // (F, A, O) and (O, B, F).
        const SLvx3DPoint expected[6] = {c.far, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 2}, c.far};
        for (int i = 0; i < 6; ++i)
            EXPECT_POINT_NEAR(At(v[i]), expected[i].x, expected[i].y, expected[i].z, 1e-15);
        // Both triangles face the same way, their areas add up to the figure's: the
        // triangle's 1 or the parallelogram's 2.
        const auto area = [&](int k) {
            // The recorded normal is an unnormalised cross product whose length is twice its
            // triangle's area. For the parallelogram each normal has length 2, so each half counts
            // 1; for the triangle each half counts 0.5.
            const SLvx3DPoint n{v[k].normal[0], v[k].normal[1], v[k].normal[2]};
            return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
        };
        EXPECT_NEAR(area(0) + area(3), c.flags & CLvx3DPlane::kTriangle ? 1.0 : 2.0, 1e-15);
        // Both normals lie along y, so a positive product means they point to the same side.
        EXPECT_GT(v[0].normal[1] * v[3].normal[1], 0);
        EXPECT_EQ(v[0].colour, (std::array<GLubyte, 4>{10, 20, 30, 255}));
    }
}

// The factor scales everything drawn: the first arc has radius 0.19, the second 1.5 times that,
// 0.285, and the legs reach 3 times, 0.57.
TEST_F(PlaneTest, ArcsOfRadiusFactorPointNineteenWithTwoArcsAndLegs) {
    ray2.Set(0, 0, 1, 1, 0xFFFFFF, 0); // both of length 1: m = 1
    const uint32_t arcColour = Lvx3DColour(60, 240, 60);
    plane.Set(&ray1, &ray2, nullptr, 0, CLvx3DPlane::kArcs, arcColour, 2, 0.19);
    plane.Draw();
    const auto batches = gl.Batches();
    ASSERT_EQ(batches.size(), 3u) << "two arcs and the legs";
    const double radii[2] = {0.19, 0.285};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(batches[i]->args[0], GL_LINE_STRIP);
        const std::vector<SLvxGLVertex>& v = batches[i]->vertices;
        for (const SLvxGLVertex& p : v) {
            EXPECT_NEAR(Distance(At(p), {0, 0, 0}), radii[i], 1e-12);
            EXPECT_EQ(p.colour, (std::array<GLubyte, 4>{60, 240, 60, 255}));
        }
        EXPECT_POINT_NEAR(At(v.front()), radii[i], 0, 0, 1e-12); // from ray 1 (+x)
        EXPECT_POINT_NEAR(At(v.back()), 0, radii[i], 0, 1e-12);  // to ray 2 (+y)
    }
    const std::vector<SLvxGLVertex>& legs = batches[2]->vertices;
    EXPECT_EQ(batches[2]->args[0], GL_LINES);
    // Two segments, each starting at the origin: one along ray 1 and one along ray 2.
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_POINT_NEAR(At(legs[0]), 0, 0, 0, 0);
    EXPECT_POINT_NEAR(At(legs[1]), 0.57, 0, 0, 1e-12);
    EXPECT_POINT_NEAR(At(legs[2]), 0, 0, 0, 0);
    EXPECT_POINT_NEAR(At(legs[3]), 0, 0.57, 0, 1e-12);
}

// Each outer ray gets its own arc ending on the third ray, at (h, h, 0) with h = 0.15 * cos 45 =
// 0.106. Both leg batches still follow rays 1 and 2, to 3 * 0.15 = 0.45, and none follows the
// third.
TEST_F(PlaneTest, WithAThirdRayTheArcsMeetAtItAndTheLegsMarkTheSides) {
    ray2.Set(0, 0, 1, 1, 0xFFFFFF, 0); // +y; ray 3 halfway between at 45°
    plane.Set(&ray1, &ray2, &ray3, 0, CLvx3DPlane::kArcs, 0xFFFFFF, 1, 0.15);
    plane.Draw();
    const auto batches = gl.Batches();
    ASSERT_EQ(batches.size(), 4u) << "arc, legs, arc, legs";
    const double h = 0.15 / std::sqrt(2.0);
    EXPECT_POINT_NEAR(At(batches[0]->vertices.front()), 0.15, 0, 0, 1e-12);
    EXPECT_POINT_NEAR(At(batches[0]->vertices.back()), h, h, 0, 1e-12);
    EXPECT_POINT_NEAR(At(batches[2]->vertices.front()), 0, 0.15, 0, 1e-12);
    EXPECT_POINT_NEAR(At(batches[2]->vertices.back()), h, h, 0, 1e-12);
    for (int k : {1, 3}) {
        EXPECT_POINT_NEAR(At(batches[k]->vertices[1]), 0.45, 0, 0, 1e-12);
        EXPECT_POINT_NEAR(At(batches[k]->vertices[3]), 0, 0.45, 0, 1e-12);
    }
}

TEST_F(PlaneTest, ATranslucentPlaneIsDrawnOnlyInTheBlendedPass) {
    const uint32_t fill = Lvx3DColour(240, 80, 80, 0x58);
    // Being local, the scene is destroyed before the fixture's rays, plane and recorder.
    CLvx3DScene scene;
    plane.Set(&ray1, &ray2, nullptr, fill, CLvx3DPlane::kFill | CLvx3DPlane::kTriangle, 0, 0, 0);
    scene.AddPrimitive(&ray1, 0);
    scene.AddPrimitive(&plane, 0);
    scene.CompileNormal();
    scene.Render();

    // In the list: the ray alone. After it, blending on with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
    // then the triangles with alpha 255 - 0x58 = 167.
    std::vector<const SLvxGLEvent*> triangles;
    bool blending = false;
    // Walks the events in call order, so blending tells what the latest glBlendFunc before each
    // triangle batch had set.
    for (const SLvxGLEvent& e : gl.Events()) {
        if (e.call == "glBlendFunc")
            blending = e.args == std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        if (e.call == "glBegin" && e.args[0] == GL_TRIANGLES) {
            EXPECT_EQ(e.list, 0u) << "not in the display list";
            EXPECT_TRUE(blending);
            triangles.push_back(&e);
        }
    }
    ASSERT_EQ(triangles.size(), 1u);
    for (const SLvxGLVertex& v : triangles[0]->vertices)
        EXPECT_EQ(v.colour, (std::array<GLubyte, 4>{240, 80, 80, 167}));
    // Only the translucent fill uses the four-component call; the opaque ray sets its colour with
    // glColor3ub.
    ASSERT_EQ(gl.Calls("glColor4ub").size(), 1u);
    EXPECT_EQ(gl.Calls("glColor4ub")[0]->args, (std::vector<double>{240, 80, 80, 167}));

    // The same plane opaque goes into the list and not into the blended pass.
    gl.ClearEvents();
    plane.Set(&ray1, &ray2, nullptr, Lvx3DColour(240, 80, 80), CLvx3DPlane::kFill, 0, 0, 0);
    // The scene must be compiled again after the plane's Set, since the list holds what was drawn
    // at the previous compile.
    scene.CompileNormal();
    scene.Render();
    triangles.clear();
    for (const SLvxGLEvent* e : gl.Batches())
        if (e->args[0] == GL_TRIANGLES)
            triangles.push_back(e);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0]->list, scene.GetListName());
    EXPECT_EQ(triangles[0]->vertices[0].colour[3], 255);
}

// The plane reads its rays when drawing, not in Set: ray 1 is changed in between, and the second
// vertex, corner A, appears at the new end (0, 3, 0).
TEST_F(PlaneTest, FollowsItsRaysAndReportsNoBox) {
    plane.Set(&ray1, &ray2, nullptr, 0, CLvx3DPlane::kFill, 0, 0, 0);
    ray1.Set(0, 0, 3, 3, 0xFFFFFF, 0); // now along +y, length 3
    plane.Draw();
    EXPECT_POINT_NEAR(At(gl.Batches().at(0)->vertices[1]), 0, 3, 0, 1e-15);
    // The sevens reveal a write: a refused bounding box leaves the first value alone, whereas
    // GetCenter succeeds and stores 0.
    double b[6] = {7, 7, 7, 7, 7, 7}, c[3] = {7, 7, 7};
    EXPECT_FALSE(plane.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ(b[0], 7);
    EXPECT_TRUE(plane.GetCenter(c[0], c[1], c[2]));
    EXPECT_EQ(c[1], 0);
    EXPECT_STREQ(plane.GetName(), "LVX 3D Plane");

    // Without flags, or without rays, nothing is drawn.
    gl.ClearEvents();
    plane.Set(&ray1, &ray2, nullptr, 0, 0, 0, 0, 0);
    plane.Draw();
    CLvx3DPlane unset;
    unset.Draw();
    EXPECT_TRUE(gl.Batches().empty());
}
