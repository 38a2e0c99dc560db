// The consistency of a scanning plan with its input: every row of the check fails with its
// code (and, for layer and border kinds, the offending number), and what may be scanned passes.
#include "server/check_scan_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/check_exception.h"
#include "model/scan_int.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "server/tests/server_fixtures.h"

using servertest::AddItem;
using servertest::CStack;

namespace {

// Zero could not stand for "no number", because layer 0 is a real offender in several cases below.
// CheckCode_GetNumber gives −1 for a code that carries no number.
constexpr int kNone = -1;

// The input: four media (layers 0 … 3, "number of borders" 4), border 1 a trapezoid, border 2
// a sine trapezoid, border 3 a polygon.
struct CCase {
    std::string name;
    // Runs after RunCase has given the three borders their shapes and before the check, so a case
    // may override anything in the input.
    std::function<void(CInParams&, CScanParams&)> setUp;
    // Compared with the index part of the thrown code only. The offending layer or border is
    // compared separately through the next field.
    int code;   // 0: passes
    int number; // kNone: no number
};

// The column defaults to the kind. Passing 51 instead puts the same kind in a two-parameter
// column, where it must be refused just the same. A failed ASSERT_TRUE leaves only this helper:
// the case still goes on to the check, with the range missing from its plan.
void Real(CScanParams& plan, int kind, int column = -1) {
    // From 1 to 1 with step 0 is a single value. The 100 points and 50 terms are not marked as the
    // range's own.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, kind, 1, 1, 0, 100, 50, false, false,
                                     column < 0 ? kind : column, 1));
}

void Int(CScanParams& plan, int kind) {
    int start = 1;
    // Kind 3 scans the number of collocation points. Its single value is 100, matching the N
    // passed below; a value of 1 would lie under the 50 terms.
    if (kind == 3)
        start = 100;
    ASSERT_TRUE(ScanInt_InsertRange(&plan, kind, start, start, 0, 100, 50, false, false,
                                    kScanIntColumnBase + kind));
}

// Borders are addressed by number, but the pool is indexed by border, and several numbers can
// share one border. The number must therefore be translated first, and it has to exist in the
// input.
CBorderParams* BorderOf(CInParams& in, int number) {
    return in.GetBorderPool().GetAt(in.GetBorderIndexByNumber(number));
}

// Border 1 with groove type T and dependent parameters DT, DS, scanned by `kind`.
std::function<void(CInParams&, CScanParams&)> Border(int kind, int T, int DT = 0, int DS = 0,
                                                     int number = 1) {
    // Captured by value, since the function runs long after Border has returned. The shape and the
    // dependences always go to border 1, while `number` only selects the border that is scanned:
    // Border(8, 0, 0, 0, 4) prepares border 1 and scans border 4, which the input lacks.
    return [=](CInParams& in, CScanParams& plan) {
        CBorderParams* b = BorderOf(in, 1);
        b->ShapeType() = T;
        // Both dependences are written whatever the shape. The sine trapezoid cases (type 4) vary
        // DS, the other shapes DT: a ridge that follows is DS 2 for type 4 and DT 2 for type 0.
        b->TraDependent() = DT;
        b->SintraDependent() = DS;
        AddItem(plan, kind, number);
    };
}

std::function<void(CInParams&, CScanParams&)> Layers(int kind, int start, int end, int step = 0) {
    // The interval runs from layer `start` to layer `end`. With step 1 every layer between counts;
    // with step 2, 1 … 3 covers layers 1 and 3 and leaves out 2.
    return [=](CInParams&, CScanParams& plan) { AddItem(plan, kind, 1, 0, start, end, step); };
}

// Each case gets its own input and plan, so settings made by one case cannot reach the next.
void RunCase(const CCase& c) {
    SCOPED_TRACE(c.name);
    CStack s(4);
    // These shapes must be set before setUp runs, or they would undo the type that Border gives to
    // border 1.
    BorderOf(s.in, 1)->ShapeType() = 0;
    BorderOf(s.in, 2)->ShapeType() = 4;
    BorderOf(s.in, 3)->ShapeType() = 7;
    CScanParams plan;
    c.setUp(s.in, plan);
    try {
        CheckScanPlan(&s.in, &plan);
        // Reached only when the check returns, so a case that expects a refusal fails here with
        // its non-zero code.
        EXPECT_EQ(c.code, 0) << "passed";
    } catch (const CCheckException& e) {
        // An exception of another type is not caught here. GoogleTest would then fail the whole
        // test and the cases after this one would not run.
        EXPECT_EQ(CheckCode_GetIndex(e.GetCode()), c.code);
        EXPECT_EQ(CheckCode_GetNumber(e.GetCode()), c.number);
    }
}

// Cases that set nothing lean on the fixture's defaults: plane wave, general mounting, classical
// diffraction, TE polarization, plane grating. Changing those defaults changes what these cases
// test.
TEST(CheckScanPlan, RealAndIntegerKindsNeedTheirLightAndMounting) {
    const CCase cases[] = {
        {"nothing scanned", [](CInParams&, CScanParams&) {}, 0, kNone},
        {"wave front radius, plane wave", [](CInParams&, CScanParams& p) { Real(p, 0); }, 30,
         kNone},
        {"wave front radius, spherical",
         [](CInParams& in, CScanParams& p) {
             in.WaveFrontShape() = 2;
             Real(p, 0);
         },
         0, kNone},
        {"divergence, not Gaussian",
         [](CInParams& in, CScanParams& p) {
             // Shape 2 is enough for the wave front radius but not for the divergence, which needs
             // shape 3.
             in.WaveFrontShape() = 2;
             Real(p, 14);
         },
         31, kNone},
        {"divergence, Gaussian",
         [](CInParams& in, CScanParams& p) {
             in.WaveFrontShape() = 3;
             Real(p, 14);
         },
         0, kNone},
        {"polar angle, constant deviation",
         [](CInParams& in, CScanParams& p) {
             // Under constant deviation the polar angle of each step is derived from the mounting,
             // so it cannot be scanned as well.
             in.MountingType() = 1;
             Real(p, 2);
         },
         32, kNone},
        {"polar angle, general mounting", [](CInParams&, CScanParams& p) { Real(p, 2); }, 0, kNone},
        {"azimuth, classical diffraction", [](CInParams&, CScanParams& p) { Real(p, 3); }, 33,
         kNone},
        {"azimuth, conical",
         [](CInParams& in, CScanParams& p) {
             in.DiffractionType() = 1;
             Real(p, 3);
         },
         0, kNone},
        {"polarization angle, TE", [](CInParams&, CScanParams& p) { Real(p, 4); }, 34, kNone},
        {"polarization angle in a two-parameter column",
         [](CInParams&, CScanParams& p) { Real(p, 4, 51); }, 34, kNone},
        {"polarization angle, general polarization",
         [](CInParams& in, CScanParams& p) {
             in.PolarizationType() = 3;
             Real(p, 4);
         },
         0, kNone},
        {"phase difference, TM",
         [](CInParams& in, CScanParams& p) {
             in.PolarizationType() = 1;
             Real(p, 5);
         },
         35, kNone},
        {"meridional radius, plane grating", [](CInParams&, CScanParams& p) { Real(p, 6); }, 36,
         kNone},
        {"sagittal radius, cylindrical",
         [](CInParams& in, CScanParams& p) {
             in.GratingShapeType() = 1;
             // Both sagittal cases use a concave grating; only this value separates the refusal
             // (1, cylindrical) from the pass (2, spherical).
             in.ConcaveShape() = 1;
             Real(p, 7);
         },
         37, kNone},
        {"sagittal radius, spherical",
         [](CInParams& in, CScanParams& p) {
             in.GratingShapeType() = 1;
             in.ConcaveShape() = 2;
             Real(p, 7);
         },
         0, kNone},
        {"deviation angle, general mounting", [](CInParams&, CScanParams& p) { Real(p, 10); }, 38,
         kNone},
        {"deviation angle, Bragg",
         [](CInParams& in, CScanParams& p) {
             in.MountingType() = 2;
             Real(p, 10);
         },
         0, kNone},
        {"order number, general mounting", [](CInParams&, CScanParams& p) { Int(p, 2); }, 41,
         kNone},
        {"order number, constant deviation",
         [](CInParams& in, CScanParams& p) {
             // Constant deviation uses the order number to find the incidence, so scanning it has
             // an effect here, unlike under the general mounting.
             in.MountingType() = 1;
             Int(p, 2);
         },
         0, kNone},
        {"wavelength, period, frequency, beam and the other integer kinds",
         [](CInParams&, CScanParams& p) {
             // These kinds pass with the default light and mounting. Together with the cases above
             // they cover real kinds 0 … 14, and the next loop completes integer kinds 0 … 6.
             for (int k : {1, 8, 9, 11, 12, 13})
                 Real(p, k);
             for (int k : {0, 1, 3, 4, 5, 6})
                 Int(p, k);
         },
         0, kNone},
    };
    for (const CCase& c : cases)
        RunCase(c);
}

TEST(CheckScanPlan, LayerKindsNeedTheirLayersAndOpticalConstants) {
    auto permittivity = [](int layer, int value) {
        return [=](CInParams& in, CScanParams&) {
            // 1 makes the layer take its optics from a permittivity, so scans of its index (kinds
            // 1 and 2) are refused and scans of its permittivity (kinds 3 and 4) allowed; 0 is the
            // reverse.
            in.GetLayerList().GetLayer(layer)->UseCustomPermittivity() = value;
        };
    };
    // Joins two set-ups into one. The parts are held by value because the arguments are
    // temporaries.
    auto both = [](std::function<void(CInParams&, CScanParams&)> a,
                   std::function<void(CInParams&, CScanParams&)> b) {
        return [=](CInParams& in, CScanParams& p) {
            a(in, p);
            b(in, p);
        };
    };
    // The media are layers 0 … 3, so an interval ending at 4 leaves the stack. The interval is
    // judged before the optics: imaginary permittivity over 1 … 4 gives 46 with layer 4, although
    // layer 1 has an index and would give 53 by itself.
    const CCase cases[] = {
        {"vertical shift of the top medium", Layers(0, 0, 2), 42, 0},
        {"vertical shift of the substrate", Layers(0, 1, 3), 42, 3},
        {"vertical shift between borders", Layers(0, 1, 2), 0, kNone},
        {"real index below the stack", Layers(1, 2, 4), 43, 4},
        {"real index of every medium", Layers(1, 0, 3, 1), 0, kNone},
        {"real index of a layer with permittivity", both(Layers(1, 1, 3, 1), permittivity(2, 1)),
         50, 2},
        {"real index skips a layer the interval steps over",
         both(Layers(1, 1, 3, 2), permittivity(2, 1)), 0, kNone},
        {"imaginary index of the top medium", Layers(2, 0, 0), 44, 0},
        {"imaginary index below the stack", Layers(2, 1, 4), 44, 4},
        {"imaginary index of a layer with permittivity", both(Layers(2, 3, 3), permittivity(3, 1)),
         51, 3},
        {"real permittivity below the stack", Layers(3, 0, 4), 45, 4},
        {"real permittivity of a layer with an index", Layers(3, 1, 1), 52, 1},
        {"real permittivity", both(Layers(3, 1, 1), permittivity(1, 1)), 0, kNone},
        {"imaginary permittivity below the stack", Layers(4, 1, 4), 46, 4},
        {"imaginary permittivity of a layer with an index",
         both(Layers(4, 1, 2, 1), permittivity(1, 1)), 53, 2},
        {"profile offset of the top medium", Layers(5, 0, 1), 49, 0},
        {"profile offset below the stack", Layers(5, 3, 4), 49, 4},
        {"real permeability below the stack", Layers(6, 0, 4), 47, 4},
        {"imaginary permeability below the stack", Layers(7, 2, 5), 48, 5},
        {"the first failing item is named",
         [](CInParams&, CScanParams& p) {
             // Both items leave the stack, at 6 and at 5. The expected number 6 shows that item 1
             // is judged first.
             AddItem(p, 1, 1, 0, 1, 6);
             AddItem(p, 1, 2, 0, 1, 5);
         },
         43, 6},
        {"layer kinds are checked in kind order",
         [](CInParams&, CScanParams& p) {
             // Kind 7 is added first and is also out of range, yet the expected code is 44 from
             // kind 2: the order of kinds decides, not the order of adding.
             AddItem(p, 7, 1, 0, 1, 9);
             AddItem(p, 2, 1, 0, 0, 0);
         },
         44, 0},
    };
    for (const CCase& c : cases)
        RunCase(c);
}

TEST(CheckScanPlan, BorderKindsNeedABorderOfTheirGrooveType) {
    // The same DT value has a different effect per groove type: DT 0 allows the depth of a
    // trapezoid and refuses that of a sawtooth, while DT 4 does the opposite. Polygon cases name
    // border 3 directly, as Border would reshape border 1.
    const CCase cases[] = {
        {"depth of a border that does not exist", Border(8, 0, 0, 0, 4), 54, 4},
        {"depth of a polygon", [](CInParams&, CScanParams& p) { AddItem(p, 8, 3); }, 54, 3},
        {"depth of a trapezoid", Border(8, 0, 0), 0, kNone},
        {"depth of a trapezoid whose depth follows the others", Border(8, 0, 4), 54, 1},
        {"depth of a sawtooth with DT 0", Border(8, 3, 0), 54, 1},
        {"depth of a sawtooth with DT 4", Border(8, 3, 4), 0, kNone},
        {"depth of a lamellar groove", Border(8, 1, 4), 0, kNone},
        {"depth of a sinusoid", Border(8, 5, 0), 0, kNone},
        {"ridge of a triangle", Border(9, 2, 0), 55, 1},
        {"ridge of a sine trapezoid whose ridge follows", Border(9, 4, 0, 2), 55, 1},
        {"ridge of a sine trapezoid", Border(9, 4, 0, 0), 0, kNone},
        {"ridge of a trapezoid whose ridge follows", Border(9, 0, 2), 55, 1},
        {"land of a sine trapezoid whose land follows", Border(10, 4, 0, 3), 56, 1},
        {"land of a lamellar groove whose land follows", Border(10, 1, 3), 56, 1},
        {"land of a lamellar groove", Border(10, 1, 2), 0, kNone},
        {"left angle of a lamellar groove", Border(11, 1, 1), 57, 1},
        {"left angle of a sawtooth with DT 1", Border(11, 3, 1), 57, 1},
        {"left angle of a sawtooth with DT 0", Border(11, 3, 0), 0, kNone},
        {"left angle of a trapezoid whose left angle follows", Border(11, 0, 0), 57, 1},
        {"left angle of a triangle", Border(11, 2, 1), 0, kNone},
        {"right angle of a sawtooth with DT 0", Border(12, 3, 0), 58, 1},
        {"right angle of a trapezoid whose right angle follows", Border(12, 0, 1), 58, 1},
        {"right angle of a trapezoid", Border(12, 0, 2), 0, kNone},
        {"left sine frequency of a trapezoid", Border(13, 0, 0, 1), 59, 1},
        {"left sine frequency that follows", Border(13, 4, 0, 0), 59, 1},
        {"left sine frequency", Border(13, 4, 0, 1), 0, kNone},
        {"right sine frequency that follows", Border(14, 4, 0, 1), 60, 1},
        {"right sine frequency", Border(14, 4, 0, 0), 0, kNone},
        {"scaling of a trapezoid", Border(15, 0), 62, 1},
        {"scaling of a section-dependent border", Border(15, 9), 0, kNone},
        {"scaling of a polygon", [](CInParams&, CScanParams& p) { AddItem(p, 15, 3); }, 0, kNone},
    };
    for (const CCase& c : cases)
        RunCase(c);
}

TEST(CheckScanPlan, NothingOfPlanOrInputChanges) {
    CStack s(4);
    CScanParams plan;
    // Layer 9 lies outside the four media, so the check is broken off by its exception and the
    // comparisons below look at the state left after a refusal.
    AddItem(plan, 1, 1, 0, 1, 9);
    Real(plan, 1);
    // The copy has to be taken after both insertions and before the check.
    const CScanParams before = plan;
    EXPECT_THROW(CheckScanPlan(&s.in, &plan), CCheckException);
    EXPECT_EQ(plan.realTables[1], before.realTables[1]);
    // Dereferenced so that the contents of the items are compared, not their addresses.
    EXPECT_EQ(*plan.lbItems[1][0], *before.lbItems[1][0]);
    EXPECT_EQ(s.in.BorderCount().GetValue(), 4);
}

} // namespace
