// The rules of the grating view (CLvxGratingDialogView) as plain code over the project's input,
// so that they hold without a window: what its shape and beam buttons change, what the picture
// of the whole grating is built from and when it must be built again. The plane-section spins
// follow OddSpinCount (scroll_codes.h).
//
//   const SGratingPictureKey key = MakeGratingPictureKey(in);
//   if (key != m_drawnKey) { m_drawnKey = key; rebuild the scene from ComputeGratingPicture(in); }
#pragma once

#include <array>

class CInParams;
class CLvxInParams;

// ---- the controls of template 102

enum EGratingControl : int {
    kGratingPicture = 1091,
    kGratingBeamShapeGroup = 1051,
    kGratingRectangular = 1003,
    kGratingElliptical = 1008,
    kGratingBeamGroup = 1053,
    kGratingBeamWidth = 1027,
    kGratingBeamHeight = 1031,
    kGratingBeamTurn = 1332,
    kGratingShapeGroup = 1046,
    kGratingPlane = 1001,
    kGratingCylindrical = 1004,
    kGratingSpherical = 1006,
    kGratingAspherical = 1009,
    kGratingShapeParameters = 1049,
    kGratingGroovedWidth = 1025,
    kGratingGrooveHeight = 1029,
    kGratingMeridionalRadius = 1034,
    kGratingSagittalRadius = 1037,
    kGratingSectionsGroup = 1050,
    kGratingMeridionalSections = 1040,
    kGratingSagittalSections = 1041,
};

// The shapes of the grating surface, as the buttons and the picture's scene number them.
enum EGratingShape : int {
    kShapePlane = 0,
    kShapeCylindrical = 1,
    kShapeSpherical = 2,
    kShapeAspherical = 3,
};
// The four shape buttons, in the order of the shapes.
inline constexpr std::array<int, 4> kGratingShapeButtons = {kGratingPlane, kGratingCylindrical,
                                                            kGratingSpherical, kGratingAspherical};

// The control enable flags of the input (CLvxInParams) the view reads and writes.
enum EGratingFlag : int {
    kFlagPlane = 1, // 1 ... 4: the four shape buttons
    kFlagMeridionalRadius = 5,
    kFlagSagittalRadius = 6,
    kFlagRectangular = 28,
    kFlagElliptical = 29,
};

// The shape of the input's surface: plane, or the curved shape "concave" names.
int GratingShapeOf(const CInParams& in);

// ---- what the buttons change

// A grating shape by its button. Each sets "type of grating shape" (and for a curved shape
// "concave") and the radii's flags (5, 6: neither for a plane, the meridional radius for a
// cylinder or a sphere, both for the aspherical shape). A curved shape whose surface does not
// exist over the grooved area (CheckGratingShape) gets radii that make it exist: a cylinder
// Rm := W / sqrt(2), a sphere Rm := sqrt((W^2 + H^2) / 2), the aspherical shape both radii so
// (W grooved width, H groove height, in mm, stored at the radius's precision). The Fix Focus
// mounting is there for a plane grating in classical diffraction only: a curved shape takes it
// away, a plane one in classical diffraction gives it back (notices), and a Fix Focus project
// that lost it falls back to General. A plane grating also makes every border's profile the
// same along the aperture ("type of groove profile changing along aperture" 0).
void ApplyGratingShape(CLvxInParams& in, int shape);
// The beam's outline (0 rectangular, 1 elliptical), both beam buttons enabled.
void ApplyBeamShape(CLvxInParams& in, int shape);

// ---- the picture

// What the scene of the whole grating (CLvx3DFullGrating) is built from: the shape code (0 to
// 3) with its radii (a cylinder Rm and 0, a sphere Rm twice, the aspherical shape Rm and Rs,
// a plane 0 and 0) and the grooved width and groove height, all scaled so that the larger of
// width and height is 2; the surface's plane sections; and whether the surface exists over
// the grooved area at all (otherwise the scene shows "Grating shape doesn't exist!").
struct SGratingPicture {
    bool exists = false;
    int shape = kShapePlane;
    int meridionalSections = 1;
    int sagittalSections = 1;
    double width = 0.0;
    double height = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
};
SGratingPicture ComputeGratingPicture(const CInParams& in);

// The 13 values the picture is built again for: the meridional and sagittal plane-section
// counts, "type of incedent beam shape", "incidence wave front shape", the angular divergence,
// polar angle, azimuth angle and beam turn (radians), the shape code 0 to 3 (the spherical and
// aspherical shapes build different surfaces from the same key otherwise), and the grooved
// width, groove height, meridional and sagittal radii (mm). Compared exactly.
struct SGratingPictureKey {
    std::array<double, 13> values{};
    bool operator==(const SGratingPictureKey&) const = default;
};
SGratingPictureKey MakeGratingPictureKey(const CInParams& in);
