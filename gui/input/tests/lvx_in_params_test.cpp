// The editor's input: the defaults of a new project, the editor's block behind the input's
// byte form (its layout, its round trips, and how it reads back from a task file written by
// the interactive program and by a client without editor state), and the program-wide saved
// radius of the Gaussian wave front.
#include "common/constants.h"
#include "common/storage.h"
#include "common/wire.h"
#include "input_test_support.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/task_result_file.h"
#include "server/solve_in_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace lvxtest;

namespace {

// Copies the whole content of the storage whatever its read position. The vector gets its full
// size first, because CopyTo receives a bare pointer and no length.
std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

// Puts the value together from its lowest byte up, so the result depends neither on the byte order
// of the machine nor on alignment: C0 00 00 00 gives 192. The offset is not checked, so at + 3
// must lie inside the vector; the callers assert the size first.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 |
                                uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// Reads eight bytes as a little-endian double. The loop starts at the highest byte and shifts it
// up as the lower ones follow; at + 7 must lie inside the vector.
double F64At(const std::vector<uint8_t>& b, size_t at) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | b[at + static_cast<size_t>(i)];
    double v = 0.0;
    // Copies the bit pattern; a cast from the integer would convert its numeric value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Pins what NewProject puts into an input, as values and as display units, which are separate: the
// period is 1000 nm but is shown in mkm. The pane is declared before the project is made, so that
// it is there for notices raised while the defaults are set.
TEST(LvxInParamsDefaults, ANewProjectIsTheGeneralMountingAt40DegreesWithoutNotices) {
    RecordingStatusPane pane;
    CLvxInParams in;
    NewProject(in, 2);

    EXPECT_EQ(in.MountingType().GetValue(), 0);
    EXPECT_EQ(in.PolarizationType().GetValue(), 2);
    EXPECT_DOUBLE_EQ(in.PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG), 45.0);
    EXPECT_DOUBLE_EQ(in.PolarAngle().GetValueIn(ANGLE_UNIT_DEG), 40.0);
    EXPECT_DOUBLE_EQ(in.Wavelength().GetValueIn(LENGTH_UNIT_NM), 800.0);
    EXPECT_EQ(in.Wavelength().GetUnit(), LENGTH_UNIT_NM);
    EXPECT_DOUBLE_EQ(in.Frequency().GetValue(), 1000.0);
    EXPECT_DOUBLE_EQ(in.Period().GetValueIn(LENGTH_UNIT_NM), 1000.0);
    EXPECT_EQ(in.Period().GetUnit(), LENGTH_UNIT_MKM);
    EXPECT_EQ(in.PeriodFrequencyChoice().GetValue(), 0);
    EXPECT_EQ(in.CalculationMode().GetValue(), 1);
    EXPECT_EQ(in.ResonanceCalculationMode().GetValue(), 1);
    EXPECT_EQ(in.CollocationPoints().GetValue(), 100);
    EXPECT_EQ(in.GreenTerms().GetValue(), 50);
    // The grooved area the 10 mm × 10 mm beam lights at 40°: 10 / cos 40° by 10 / cos 0°.
    // (stored to the 5 decimals the width shows in mm)
    EXPECT_NEAR(in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM),
                10.0 / std::cos(40 * kRadiansPerDegree), 5e-6);
    // The same width as a plain number: 10 / 0.766044 = 13.0541. It guards against a mistake
    // shared by the code and the formula above.
    EXPECT_NEAR(in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM), 13.0541, 5e-5);
    EXPECT_NEAR(in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM), 10.0, 1e-12);
    EXPECT_EQ(in.GroovedWidth().GetUnit(), LENGTH_UNIT_MM);
    EXPECT_DOUBLE_EQ(in.FixFocusConst().GetValue(), 2.25);
    EXPECT_EQ(in.OrderNumber().GetValue(), 0);

    // The flags default to 1, and the list names the ones that start at 0. A flag added or moved
    // in the numbering must be reflected here and in the byte layout checked below.
    for (int f = 0; f < CLvxInParams::kControlFlagCount; ++f) {
        const bool cleared = f == 5 || f == 6 || f == 11 || f == 12 || f == 13 || f == 19 ||
                             f == 20 || f == 21 || f == 24 || f == 25 || f == 33;
        EXPECT_EQ(in.GetControlFlag(f), cleared ? 0 : 1) << "flag " << f;
    }
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BRAGG), 0);
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BLAZED), 0);
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_ECHELLE), 1);
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_FIX_FOCUS), 1);

    const CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    EXPECT_EQ(m.fixFocusOrder, -1);
    EXPECT_EQ(m.fixFocusConstant, 2.25);
    EXPECT_EQ(m.braggOrder, 0);
    EXPECT_EQ(m.constantDeviationOrder, 0);
    EXPECT_EQ(in.GetEchelleSelection().number, -1);
    // The current border is held as a border index and not as a layer number, so it is compared
    // with the index that layer 1 reports.
    EXPECT_EQ(in.GetCurrentBorder(), in.GetLayerList().GetLayer(1)->GetBorderIndex());
    EXPECT_EQ(in.GetCurrentLayer(), 0);
    EXPECT_EQ(in.GetCurrentMeridionalSection(), 0);
    EXPECT_EQ(in.GetCurrentSagittalSection(), 0);
    EXPECT_EQ(in.GetOrderTableStale(), 1);
    EXPECT_EQ(in.GetLayerBorder(1)->ProfileChanging().GetValue(), 0);

    // The run-time factors follow the new period and wavelength: half a period is 500 nm, a
    // quarter wavelength 200 nm.
    CRealParam& shift = in.GetLayerList().GetLayer(1)->Shift();
    shift.SetValueIn(0.5, LENGTH_UNIT_INVERSE_PERIOD);
    EXPECT_NEAR(shift.GetValueIn(LENGTH_UNIT_NM), 500.0, 1e-9);
    shift.SetValueIn(0.25, LENGTH_UNIT_INVERSE_WAVELENGTH);
    EXPECT_NEAR(shift.GetValueIn(LENGTH_UNIT_NM), 200.0, 1e-9);

    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(pane.lines.empty()) << pane.lines.front();
}

// The size adds up as a 4-byte length, three units and three integers (24 bytes), three doubles
// (24), 34 flags (136) and two integers (8): 4 + 192 = 196. The literal offsets fix the stored
// format; a field moved or resized would make existing task files unreadable.
TEST(LvxInParamsExtra, Is196BytesAtTheirOffsetsBehindTheInput) {
    CLvxInParams in;
    NewProject(in, 2);
    FillEditorState(in);
    CStorage whole;
    in.Write(&whole);
    CStorage alone;
    in.WriteExtra(&alone);
    const std::vector<uint8_t> b = Bytes(alone);
    ASSERT_EQ(b.size(), 196u);
    const std::vector<uint8_t> all = Bytes(whole);
    // Has to stop the test on failure, since the next check steps back 196 bytes from the end of
    // the whole form.
    ASSERT_GE(all.size(), b.size());
    EXPECT_TRUE(std::equal(b.begin(), b.end(), all.end() - 196)) << "the block ends the input";

    // The length counts the bytes after itself, so it is 192 and not 196.
    EXPECT_EQ(I32At(b, 0), 192);
    EXPECT_EQ(I32At(b, 4), ANGLE_UNIT_GRAD);
    EXPECT_EQ(I32At(b, 8), ANGLE_UNIT_RADIAN);
    EXPECT_EQ(I32At(b, 12), REAL_UNIT_PERCENT);
    EXPECT_EQ(I32At(b, 16), -3);
    EXPECT_EQ(I32At(b, 20), 2);
    EXPECT_EQ(I32At(b, 24), -4);
    EXPECT_EQ(F64At(b, 28), 12.5);
    EXPECT_EQ(F64At(b, 36), -7.25);
    EXPECT_EQ(F64At(b, 44), 1.75);
    // The pattern 0, 1, 1 repeats every three flags, so a shift by one or two places shows up.
    for (int f = 0; f < CLvxInParams::kControlFlagCount; ++f)
        EXPECT_EQ(I32At(b, 52 + 4 * static_cast<size_t>(f)), f % 3 == 0 ? 0 : 1) << f;
    EXPECT_EQ(I32At(b, 188), -1);
    EXPECT_EQ(I32At(b, 192), 0);
}

// Sends one filled input along two paths, the byte form and CopyFrom, and expects the same editor
// state from both. The targets start with two layers against three in the source, so the layer
// count shows that the content was really replaced.
TEST(LvxInParamsExtra, RoundTripsThroughTheByteFormAndCopyFromAndResetsTheMountingState) {
    CLvxInParams in;
    NewProject(in, 3);
    FillEditorState(in);
    in.MeridionalSections() = 5;
    // The section count is raised first because the current section is clamped to it: five
    // sections run from -2 to 2, so 2 is just allowed.
    in.SetCurrentSections(2, 0);
    in.Wavelength().SetValueIn(633, LENGTH_UNIT_NM);
    // Changes only the display unit after the value is set, so that the checks can tell a copied
    // value of 633 nm from a copied unit.
    in.Wavelength().SetUnit(LENGTH_UNIT_MKM);

    CLvxInParams read;
    NewProject(read, 2);
    read.ComputeOrderTable(40.0);
    read.UpdateGreenTerms();
    // Both asserts pin the starting point: the order table is up to date before the read.
    // Otherwise the stale checks after it would prove nothing.
    ASSERT_EQ(read.GetOrderTableStale(), 0);
    ASSERT_FALSE(read.IsOrderTableStale(40.0));
    CStorage s;
    in.Write(&s);
    // Reading has to start at the first byte, while writing leaves the position behind the last
    // one.
    s.Rewind();
    read.Read(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    ExpectSameEditorState(in, read);
    EXPECT_EQ(read.GetLayerList().GetCount(), 3);
    EXPECT_EQ(read.GetOrderTableStale(), 1);
    EXPECT_TRUE(read.IsOrderTableStale(40.0));
    // The section selected in the source, 2, does not travel with the byte form.
    EXPECT_EQ(read.GetCurrentMeridionalSection(), 0);

    CLvxInParams copy;
    NewProject(copy, 2);
    copy.SetCurrentSections(0, 0);
    copy.SetPreviewShown(1);
    copy.CopyFrom(in);
    ExpectSameEditorState(in, copy);
    EXPECT_EQ(copy.GetLayerList().GetCount(), 3);
    EXPECT_DOUBLE_EQ(copy.Wavelength().GetValueIn(LENGTH_UNIT_NM), 633.0);
    EXPECT_EQ(copy.Wavelength().GetUnit(), LENGTH_UNIT_MKM) << "the display unit is copied too";
    EXPECT_EQ(copy.GetOrderTableStale(), 1);
    EXPECT_EQ(copy.GetPreviewShown(), 1) << "the sections did not move";
}

// A task file holds the input and then the scanning plan; the input's own block sits between
// them. A block read by a fixed layout whatever its length would take the plan for flags.
struct TaskFixture {
    // Builds a plan with one range and keeps its byte form as the reference. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    TaskFixture() {
        EXPECT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 20, false, false, 1, 1));
        CStorage s;
        Scan_Write(&plan, &s, true);
        planBytes = Bytes(s);
    }
    // Writes with the same arguments as the constructor, so that equal plans give equal bytes and
    // no field has to be compared on its own.
    std::vector<uint8_t> PlanBytes(CScanParams& p) {
        CStorage s;
        Scan_Write(&p, &s, true);
        return Bytes(s);
    }
    CScanParams plan;
    std::vector<uint8_t> planBytes;
};

// Runs the same payload round trip with both kinds of block. In each case the plan must come back
// byte for byte, which holds only if the reader consumes exactly the block that precedes it.
TEST(LvxInParamsExtra, ReadsBackFromATaskFileWithItsOwnBlockOrTheSolversEmptyOne) {
    TaskFixture task;
    CLvxInParams sent;
    NewProject(sent, 2);
    FillEditorState(sent);

    // The interactive program's task: the block of length 192, as the Solver hands it back.
    CSolveInParams solver;
    {
        CStorage s;
        sent.Write(&s);
        s.Rewind();
        solver.Init();
        solver.Read(&s);
        // The Solver keeps the block's content without the 4-byte length.
        ASSERT_EQ(solver.GetExtra().size(), 196u - 4u);
    }
    for (bool withEditorState : {true, false}) {
        SCOPED_TRACE(withEditorState ? "block of length 192" : "empty block");
        CSolveInParams console;
        console.Init();
        // The solver object carries the 192 bytes it has just read; the console object has only
        // been initialised, so its block is empty.
        CInParams& input = withEditorState ? static_cast<CInParams&>(solver) : console;
        const std::vector<uint8_t> payload = MakeTaskResultPayload(input, task.plan, {});

        CLvxInParams read;
        NewProject(read, 2);
        // A new project has 0 here, so 9 tells a value left alone from one that was reset.
        read.GetMountingMemory().braggOrder = 9; // editor state of its own
        CScanParams plan;
        std::vector<uint8_t> blob;
        bool blobPresent = false;
        ReadTaskResultPayload(payload, read, plan, &blob, &blobPresent);
        EXPECT_EQ(task.PlanBytes(plan), task.planBytes) << "the plan behind the block";
        if (withEditorState) {
            ExpectSameEditorState(sent, read);
        } else {
            EXPECT_EQ(read.GetMountingMemory().braggOrder, 9) << "kept as it was";
            EXPECT_EQ(read.GetControlFlag(CLvxInParams::FLAG_MOUNTING_ECHELLE), 1);
        }
    }
}

// Feeds ReadExtra a good block under various lengths. A refused length must throw before the first
// field is assigned, so the target still equals a fresh project.
TEST(LvxInParamsExtra, ALengthItCannotReadIsRefusedAndChangesNoField) {
    CLvxInParams in;
    NewProject(in, 2);
    FillEditorState(in);
    CStorage good;
    in.WriteExtra(&good);
    const std::vector<uint8_t> block = Bytes(good);

    struct Case {
        const char* name;
        int32_t length;
        size_t bytesAfter; // of the block's 192
        bool refused;
    };
    // In the cases 100 and -4 all 192 bytes follow, so it is the length itself that is refused. In
    // the case with 100 bytes the length is right, but the stream is too short for it.
    const Case cases[] = {
        {"the whole block", 192, 192, false},
        {"an empty block", 0, 0, false},
        {"a length beyond the bytes left", 192, 100, true},
        {"a longer block", 200, 192, true},
        {"a shorter block", 100, 192, true},
        {"a negative length", -4, 192, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStorage s;
        WireWriteI32(&s, c.length);
        // Skips the length of the good block, because the length of the case has just been written
        // in its place.
        s.Write(block.data() + 4, 1, static_cast<int>(c.bytesAfter));
        s.Rewind();
        CLvxInParams read;
        NewProject(read, 2);
        CLvxInParams before;
        NewProject(before, 2);
        if (c.refused) {
            EXPECT_THROW(read.ReadExtra(&s), CLvxException);
            ExpectSameEditorState(before, read);
        } else {
            read.ReadExtra(&s);
            // Length 192 brings over the filled state; length 0 is accepted too, but leaves the
            // project as it was.
            ExpectSameEditorState(c.length == 192 ? in : before, read);
        }
    }
    // A stream that ends before the length: a block from a client without one.
    CStorage empty;
    CLvxInParams read;
    NewProject(read, 2);
    // Differs from the default 0, so a reset would be noticed.
    read.GetMountingMemory().braggOrder = 5;
    read.ReadExtra(&empty);
    EXPECT_EQ(read.GetMountingMemory().braggOrder, 5);
}

// Shape 3 is the Gaussian one. While it is set, the radius is computed from the beam, and the
// typed radius is kept aside until the shape changes; the test follows it through two updates, the
// return and one further call.
TEST(LvxInParamsGaussian, TheWaveFrontRadiusFollowsTheBeamAndComesBackAsTyped) {
    CLvxInParams in;
    NewProject(in, 2);
    in.WaveFrontRadius().SetUnit(LENGTH_UNIT_MKM);
    in.WaveFrontRadius().SetValueIn(123.456789, LENGTH_UNIT_MM);
    // Taken from the field and not from the literal, since storing may round the typed digits. The
    // return is then checked for exact equality: the value must be restored, not computed again.
    const double typed = in.WaveFrontRadius().GetStoredValue();

    in.WaveFrontShape() = 3;
    in.UpdateBeamFootprint(0);
    // The waist radius that spreads the beam of 30° divergence over the width it lights:
    // W·cos θ / (2·tan α) = 10 mm / (2·tan 30°) = 5√3 mm.
    // (stored to the digits the radius shows)
    EXPECT_NEAR(in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM), 5.0 * std::sqrt(3.0), 5e-6);
    EXPECT_NEAR(in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM), 8.66025, 5e-6);
    // A second update while Gaussian keeps the radius typed before, not the computed one.
    in.BeamWidth().SetValueIn(20, LENGTH_UNIT_MM);
    in.UpdateBeamFootprint(0);
    // Twice the width gives twice the radius: 20 / (2·tan 30°) = 17.3205 mm. The radius is
    // recomputed on each update and is not frozen at its first value.
    EXPECT_NEAR(in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM), 10.0 * std::sqrt(3.0), 5e-6);

    in.WaveFrontShape() = 2;
    in.UpdateGaussianWaveFrontRadius();
    // Value and display unit both come back. The unit was set to mkm before the Gaussian shape was
    // chosen.
    EXPECT_EQ(in.WaveFrontRadius().GetStoredValue(), typed);
    EXPECT_EQ(in.WaveFrontRadius().GetUnit(), LENGTH_UNIT_MKM);
    // Leaving it again changes nothing more.
    in.WaveFrontRadius().SetValueIn(7, LENGTH_UNIT_MM);
    // The saved radius has already been given back once. Were it restored again, the 7 mm typed
    // since would be lost to 123.456789 mm.
    in.UpdateGaussianWaveFrontRadius();
    EXPECT_DOUBLE_EQ(in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM), 7.0);
}

// The hook records the number of terms at the moment it is called. The 50 of a new project proves
// that the call comes before the update writes its result, so controls stored by the view cannot
// overwrite the new number.
TEST(LvxInParamsGreenTerms, TheScanningViewStoresItsControlsFirst) {
    CLvxInParams in;
    NewProject(in, 2);
    in.CalculationMode() = 0;
    std::vector<int> seen;
    CLvxEditorApp::Get().SetStoreScanningViewHook([&] { seen.push_back(in.GreenTerms()); });
    in.UpdateGreenTerms();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 50) << "the view stores before the terms change";
    // The application object outlives this test, while the hook refers to the locals `in` and
    // `seen`, so it must not stay installed.
    CLvxEditorApp::Get().Reset();
}

// With shape 1 the width must not exceed twice the meridional radius, whose sign does not count.
// The height is compared with the meridional radius for concave value 1, with the sagittal one for
// 2 and with neither for 0. Shape 0 ignores the radii.
TEST(LvxInParamsShape, AGratingSurfaceMustSpanTheGroovedArea) {
    CLvxInParams in;
    NewProject(in, 2);
    in.GroovedWidth().SetValueIn(30, LENGTH_UNIT_MM);
    in.GrooveHeight().SetValueIn(60, LENGTH_UNIT_MM);
    in.MeridionalRadius().SetValueIn(-20, LENGTH_UNIT_MM);
    in.SagittalRadius().SetValueIn(25, LENGTH_UNIT_MM);
    struct Case {
        int shape, concave;
        bool exists;
    };
    // W 30 ≤ 2·|−20|; H 60 > 2·20 and > 2·25.
    const Case cases[] = {{0, 2, true}, {1, 0, true}, {1, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        in.GratingShapeType() = c.shape;
        in.ConcaveShape() = c.concave;
        EXPECT_EQ(CheckGratingShape(&in), c.exists) << c.shape << " " << c.concave;
    }
    in.GrooveHeight().SetValueIn(45, LENGTH_UNIT_MM); // ≤ 2·25, still > 2·20
    in.ConcaveShape() = 2;
    // 45 fits within 2·25 = 50, so concave value 2 is now accepted; value 1 still fails, as 45
    // exceeds 2·20 = 40.
    EXPECT_TRUE(CheckGratingShape(&in));
    in.ConcaveShape() = 1;
    EXPECT_FALSE(CheckGratingShape(&in));
    in.GroovedWidth().SetValueIn(41, LENGTH_UNIT_MM);
    in.ConcaveShape() = 0;
    // The width of 41 exceeds 40, which is refused even where the height is not compared.
    EXPECT_FALSE(CheckGratingShape(&in));
}

TEST(LvxInParamsSections, TheLocalPeriodOfAVariedLineSpaceGratingGrowsQuadratically) {
    // Section 2 of 5 across 10 mm lies 4 mm from the centre; the spacing there is the central
    // one plus A·x² + B·x, x in the unit of the given quantity (mkm for the period, mm for the
    // frequency).
    CLvxInParams in;
    NewProject(in, 2);
    in.GroovedWidth().SetValueIn(10, LENGTH_UNIT_MM);
    in.MeridionalSections() = 5;
    // Choice 1 makes the period the given quantity, so x is 4000 mkm and the result is 1 + 1.6 +
    // 0.4 = 3 mkm.
    in.PeriodFrequencyChoice() = 1;
    in.PeriodA() = 1e-7;
    in.PeriodB() = 1e-4;
    EXPECT_NEAR(GetSectionCoordinate(&in, 2, 0, false), 1.0 + 1e-7 * 4000 * 4000 + 1e-4 * 4000,
                1e-9);
    // On the other side of the centre only the linear term changes sign: 1 + 1.6 - 0.4 = 2.2. The
    // last argument asks for the ratio to the central spacing, which is the same number here
    // because the central period is 1 mkm.
    EXPECT_NEAR(GetSectionCoordinate(&in, -2, 0, true), 1.0 + 1e-7 * 4000 * 4000 - 1e-4 * 4000,
                1e-9);
    // Choice 0 makes the frequency the given quantity, so x is 4 mm and the result is 1000 + 1·16
    // + 2·4 = 1024 lines per mm, or 1.024 as a ratio.
    in.PeriodFrequencyChoice() = 0;
    in.PeriodA() = 1;
    in.PeriodB() = 2;
    EXPECT_NEAR(GetSectionCoordinate(&in, 2, 0, false), 1000.0 + 16 + 8, 1e-9);
    EXPECT_NEAR(GetSectionCoordinate(&in, 2, 0, true), 1024.0 / 1000.0, 1e-12);
    // At the centre x is 0, so both terms vanish whatever A and B are.
    EXPECT_NEAR(GetSectionCoordinate(&in, 0, 0, true), 1.0, 1e-15);

    // The current section stays on the grating when the count shrinks.
    in.SetCurrentSections(2, -7);
    EXPECT_EQ(in.GetCurrentMeridionalSection(), 2);
    EXPECT_EQ(in.GetCurrentSagittalSection(), 0) << "one sagittal section";
    in.MeridionalSections() = 3;
    // The count is written straight into its parameter, so the clamp is a separate call: three
    // sections run from -1 to 1, and 2 becomes 1.
    in.ClampCurrentSections();
    EXPECT_EQ(in.GetCurrentMeridionalSection(), 1);
}

} // namespace
