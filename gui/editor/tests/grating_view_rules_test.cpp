// The grating view's rules over a project's input, without a display: the odd-count spins of
// the plane sections (and of the light view's plane waves) for every scroll code, the sizes and
// radii the picture is built from, and the key that says when it must be built again.
#include "gui/editor/grating_view_rules.h"
#include "gui/editor/scroll_codes.h"
#include "gui/input/tests/input_test_support.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using lvxtest::NewProject;

TEST(GratingViewRules, ThePlaneSectionSpinsGiveOddCountsFromOneToNinetyNine) {
    struct Case {
        int step, n, position, expected;
    };
    const Case cases[] = {
        {kScrollLineUp, 1, 0, 3},
        {kScrollLineUp, 97, 0, 99},
        {kScrollLineUp, 99, 0, 99},
        {kScrollLineDown, 3, 0, 1},
        {kScrollLineDown, 1, 0, 1},
        {kScrollPageUp, 1, 0, 9},
        {kScrollPageUp, 95, 0, 99},
        {kScrollPageDown, 21, 0, 13},
        {kScrollPageDown, 5, 0, 1},
        {kScrollThumbPosition, 7, 0, 1},
        {kScrollThumbPosition, 7, 12, 25},
        {kScrollThumbPosition, 7, 49, 99},
        {kScrollThumbPosition, 7, 60, 99},
        {kScrollThumbPosition, 7, -3, 1},
        {kScrollTop, 7, 0, 99},
        {kScrollBottom, 7, 0, 1},
        {kScrollThumbTrack, 7, 20, 7},
        {kScrollEnd, 7, 20, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OddSpinCount(c.step, c.n, c.position), c.expected)
            << c.step << " from " << c.n << " at " << c.position;
}

// The larger of width and height is 2, whichever it is; the radii keep their proportion.
TEST(GratingViewRules, ThePictureIsBuiltToTheSizeOfItsBoxWithTheRadiiInProportion) {
    CLvxInParams in;
    NewProject(in, 2);
    in.GratingShapeType().SetValue(GRATING_CONCAVE);
    in.ConcaveShape().SetValue(CONCAVE_ASPHERICAL);
    in.MeridionalSections().SetValue(5);
    in.SagittalSections().SetValue(3);
    in.MeridionalRadius().SetValueIn(80, LENGTH_UNIT_MM);
    in.SagittalRadius().SetValueIn(30, LENGTH_UNIT_MM);

    in.GroovedWidth().SetValueIn(40, LENGTH_UNIT_MM);
    in.GrooveHeight().SetValueIn(20, LENGTH_UNIT_MM);
    SGratingPicture wide = ComputeGratingPicture(in);
    EXPECT_TRUE(wide.exists);
    EXPECT_EQ(wide.shape, kShapeAspherical);
    EXPECT_EQ(wide.meridionalSections, 5);
    EXPECT_EQ(wide.sagittalSections, 3);
    EXPECT_DOUBLE_EQ(wide.width, 2.0);
    EXPECT_DOUBLE_EQ(wide.height, 1.0);
    EXPECT_DOUBLE_EQ(wide.r1, 4.0);
    EXPECT_DOUBLE_EQ(wide.r2, 1.5);

    in.GroovedWidth().SetValueIn(10, LENGTH_UNIT_MM);
    in.GrooveHeight().SetValueIn(40, LENGTH_UNIT_MM);
    SGratingPicture tall = ComputeGratingPicture(in);
    EXPECT_TRUE(tall.exists);
    EXPECT_DOUBLE_EQ(tall.width, 0.5);
    EXPECT_DOUBLE_EQ(tall.height, 2.0);
    EXPECT_DOUBLE_EQ(tall.r1, 4.0);
    EXPECT_DOUBLE_EQ(tall.r2, 1.5);

    // A sphere's second radius is its first; a cylinder has none, nor has a plane.
    in.ConcaveShape().SetValue(CONCAVE_SPHERICAL);
    SGratingPicture sphere = ComputeGratingPicture(in);
    EXPECT_EQ(sphere.shape, kShapeSpherical);
    EXPECT_DOUBLE_EQ(sphere.r1, 4.0);
    EXPECT_DOUBLE_EQ(sphere.r2, 4.0);
    in.ConcaveShape().SetValue(CONCAVE_CYLINDRICAL);
    SGratingPicture cylinder = ComputeGratingPicture(in);
    EXPECT_EQ(cylinder.shape, kShapeCylindrical);
    EXPECT_DOUBLE_EQ(cylinder.r2, 0.0);
    in.GratingShapeType().SetValue(GRATING_PLANE);
    SGratingPicture plane = ComputeGratingPicture(in);
    EXPECT_EQ(plane.shape, kShapePlane);
    EXPECT_DOUBLE_EQ(plane.r1, 0.0);
    EXPECT_DOUBLE_EQ(plane.r2, 0.0);

    // 40 mm of groove height on a cylinder... is fine; 200 mm of grooved width on 80 mm is not.
    in.GratingShapeType().SetValue(GRATING_CONCAVE);
    in.GroovedWidth().SetValueIn(200, LENGTH_UNIT_MM);
    EXPECT_FALSE(ComputeGratingPicture(in).exists);
}

// Each of the key's values changes it; a value the picture is not drawn from does not.
TEST(GratingViewRules, EveryValueOfThePictureChangesItsKey) {
    CLvxInParams in;
    NewProject(in, 2);
    in.GratingShapeType().SetValue(GRATING_CONCAVE);
    in.ConcaveShape().SetValue(CONCAVE_SPHERICAL);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"meridional sections", [&] { in.MeridionalSections().SetValue(3); }},
        {"sagittal sections", [&] { in.SagittalSections().SetValue(3); }},
        {"beam shape", [&] { in.BeamShapeType().SetValue(BEAM_ELLIPTICAL); }},
        {"wave front", [&] { in.WaveFrontShape().SetValue(1 - in.WaveFrontShape().GetValue()); }},
        {"divergence", [&] { in.AngularDivergence().SetValueIn(0.5, ANGLE_UNIT_DEG); }},
        {"polar angle", [&] { in.PolarAngle().SetValueIn(30, ANGLE_UNIT_DEG); }},
        {"azimuth", [&] { in.AzimuthAngle().SetValueIn(10, ANGLE_UNIT_DEG); }},
        {"beam turn", [&] { in.BeamTurn().SetValueIn(20, ANGLE_UNIT_DEG); }},
        {"sphere to aspherical", [&] { in.ConcaveShape().SetValue(CONCAVE_ASPHERICAL); }},
        {"aspherical to cylinder", [&] { in.ConcaveShape().SetValue(CONCAVE_CYLINDRICAL); }},
        {"to plane", [&] { in.GratingShapeType().SetValue(GRATING_PLANE); }},
        {"grooved width", [&] { in.GroovedWidth().SetValueIn(33, LENGTH_UNIT_MM); }},
        {"groove height", [&] { in.GrooveHeight().SetValueIn(7, LENGTH_UNIT_MM); }},
        {"meridional radius", [&] { in.MeridionalRadius().SetValueIn(77, LENGTH_UNIT_MM); }},
        {"sagittal radius", [&] { in.SagittalRadius().SetValueIn(66, LENGTH_UNIT_MM); }},
    };
    for (const auto& [name, change] : changes) {
        const SGratingPictureKey before = MakeGratingPictureKey(in);
        change();
        EXPECT_FALSE(MakeGratingPictureKey(in) == before) << name;
    }
    const SGratingPictureKey before = MakeGratingPictureKey(in);
    in.Wavelength().SetValueIn(0.5, LENGTH_UNIT_MKM);
    in.SagittalRadius().SetUnit(LENGTH_UNIT_M);
    EXPECT_TRUE(MakeGratingPictureKey(in) == before) << "the wavelength, a unit";
}

} // namespace
