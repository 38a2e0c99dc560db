/*
 * Carries a chosen surface or beam outline into the project's input, along with the control flags
 * and mounting state that depend on it, and reads the input back as scene dimensions and as a
 * comparison key. Nothing is kept here between calls: the state lives in the input passed in. The
 * scene data and the key both take their shape code from GratingShapeOf, so they agree on which
 * surface is meant.
 */
#include "gui/editor/grating_view_rules.h"

#include "gui/input/lvx_in_params.h"
#include "model/border_params.h"
#include "model/layer_list.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

int GratingShapeOf(const CInParams& in) {
    if (in.GratingShapeType().GetValue() == GRATING_PLANE)
        return kShapePlane;
    // The concave setting counts only when the type is not plane, so a plane grating can keep an
    // old one unnoticed. A value other than cylindrical or spherical reads as aspherical.
    switch (in.ConcaveShape().GetValue()) {
    case CONCAVE_CYLINDRICAL:
        return kShapeCylindrical;
    case CONCAVE_SPHERICAL:
        return kShapeSpherical;
    default:
        return kShapeAspherical;
    }
}

void ApplyGratingShape(CLvxInParams& in, int shape) {
    // Other codes leave the input untouched, which also keeps the index into kConcave below within
    // the table.
    if (shape < kShapePlane || shape > kShapeAspherical)
        return;
    if (shape == kShapePlane) {
        in.GratingShapeType().SetValue(GRATING_PLANE);
        in.SetControlFlag(kFlagMeridionalRadius, 0);
        in.SetControlFlag(kFlagSagittalRadius, 0);
        // A groove that changes along the aperture follows a curved blank.
        const int count = in.GetLayerList().GetCount();
        // Border numbers start at 1 here: with a layer count of 3, borders 1 and 2 are written.
        for (int layer = 1; layer < count; ++layer)
            in.GetLayerBorder(layer)->ProfileChanging().SetValue(PROFILE_IDEAL_HOLOGRAPHIC);
        if (in.DiffractionType().GetValue() == DIFFRACTION_CLASSICAL) {
            in.SetFixFocusAvailability(0);
            in.FallBackToGeneralMounting();
        }
        return;
    }

    // Indexed by shape code; entry 0 only fills the place of the plane, which has returned above.
    constexpr int kConcave[] = {0, CONCAVE_CYLINDRICAL, CONCAVE_SPHERICAL, CONCAVE_ASPHERICAL};
    in.GratingShapeType().SetValue(GRATING_CONCAVE);
    in.ConcaveShape().SetValue(kConcave[shape]);
    in.SetControlFlag(kFlagMeridionalRadius, 1);
    in.SetControlFlag(kFlagSagittalRadius, shape == kShapeAspherical ? 1 : 0);
    // Tested after the new type is stored, because the same radius can suit one shape and not
    // another. Radii that already fit are kept.
    if (!CheckGratingShape(&in)) {
        // For W = 30 and H = 40 a cylinder gets 21.2, so 2R = 42.4 covers the width of 30; a
        // sphere gets 35.4, so 2R = 70.7 covers the diagonal of 50.
        const double w = in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM);
        const double h = in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM);
        // The surface spans the grooved area when its chord fits the radius, W <= 2 |R| (and
        // H <= 2 |R| across): these radii leave room in both directions.
        const double radius =
            shape == kShapeCylindrical ? w / std::sqrt(2.0) : std::sqrt((w * w + h * h) / 2.0);
        in.MeridionalRadius().SetValueIn(radius, LENGTH_UNIT_MM);
        if (shape == kShapeAspherical)
            in.SagittalRadius().SetValueIn(radius, LENGTH_UNIT_MM);
    }
    // The Fix Focus mounting focuses a plane grating's orders.
    in.SetFixFocusAvailability(1);
    in.FallBackToGeneralMounting();
}

void ApplyBeamShape(CLvxInParams& in, int shape) {
    // The value is stored as given, without a range check, so the caller passes only 0 or 1.
    in.BeamShapeType().SetValue(shape);
    in.SetControlFlag(kFlagRectangular, 1);
    in.SetControlFlag(kFlagElliptical, 1);
}

namespace {

// The shape code and its radii in mm.
void ShapeRadii(const CInParams& in, int* shape, double* r1, double* r2) {
    *shape = GratingShapeOf(in);
    const double rm = in.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM);
    switch (*shape) {
    case kShapeCylindrical:
        *r1 = rm;
        *r2 = 0.0;
        break;
    case kShapeSpherical:
        *r1 = rm;
        *r2 = rm;
        break;
    case kShapeAspherical:
        *r1 = rm;
        *r2 = in.SagittalRadius().GetValueIn(LENGTH_UNIT_MM);
        break;
    // The input may still hold radii from an earlier curved shape; the zeros keep them out of a
    // plane's picture.
    default:
        *r1 = 0.0;
        *r2 = 0.0;
        break;
    }
}

} // namespace

SGratingPicture ComputeGratingPicture(const CInParams& in) {
    SGratingPicture p;
    ShapeRadii(in, &p.shape, &p.r1, &p.r2);
    p.meridionalSections = in.MeridionalSections().GetValue();
    p.sagittalSections = in.SagittalSections().GetValue();
    p.exists = CheckGratingShape(&in);
    const double w = in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM);
    const double h = in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM);
    // The larger of the two sizes becomes 2, so that the scene's box and its camera are the
    // same for every grating; the radii keep their proportion to the sizes.
    const double scale = 2.0 / std::max(w, h);
    // W = 50 and H = 100 give scale 0.02, width 1 and height 2, and a radius of 200 becomes 4. The
    // larger side is set to 2.0 directly instead of through the scale, so rounding cannot move it.
    // At least one size must be above zero.
    p.width = h >= w ? 2.0 * w / h : 2.0;
    p.height = h >= w ? 2.0 : 2.0 * h / w;
    p.r1 *= scale;
    p.r2 *= scale;
    return p;
}

SGratingPictureKey MakeGratingPictureKey(const CInParams& in) {
    SGratingPictureKey key;
    // Sizes enter in mm before any scaling, so doubling W, H and the radii changes the key even
    // though the scaled picture stays the same.
    key.values = {
        static_cast<double>(in.MeridionalSections().GetValue()),
        static_cast<double>(in.SagittalSections().GetValue()),
        static_cast<double>(in.BeamShapeType().GetValue()),
        static_cast<double>(in.WaveFrontShape().GetValue()),
        in.AngularDivergence().GetValueIn(ANGLE_UNIT_RADIAN),
        in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN),
        in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN),
        in.BeamTurn().GetValueIn(ANGLE_UNIT_RADIAN),
        static_cast<double>(GratingShapeOf(in)),
        in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM),
        in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM),
        in.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM),
        in.SagittalRadius().GetValueIn(LENGTH_UNIT_MM),
    };
    return key;
}
