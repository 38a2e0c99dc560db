// The input-parameter text report: its sections and lines in order, each mounting, grating
// shape and wave front, the layers of a perfect conductor, section periods; the input itself
// is left byte-identical.
#include "reports/in_params_text_report.h"

#include "model/layer_params.h"
#include "reports/step_in_params.h"
#include "text_capture.h"
#include "text_report_fixtures.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Writes the report of an input to a capture and returns the text, passing the same object as the
// input to print and as the third argument. Its bytes are taken before the write and compared
// afterwards, so each test that goes through here also checks that reporting leaves the input
// alone. The checks are EXPECT, not ASSERT, so the text still comes back after a failure and the
// caller's own checks run too.
std::string Report(const CInParams& in) {
    const auto before = BytesOf(in);
    CTextCapture out;
    EXPECT_TRUE(WriteReport(in, out.File(), &in));
    EXPECT_EQ(BytesOf(in), before) << "reporting changed the input";
    return out.Text();
}

// Expected values are formatted by the parameter itself, so the tests pin the label, the place and
// the choice of parameter, not the digits of its number format.
std::string Show(const CRealParam& p) {
    return p.FormatWithUnit();
}

// Walks a three-layer grating from the first heading to the last layer. The list is a selection:
// lines such as the border's depth are left out, while the empty strings stand for the blank lines
// around headings.
TEST(InParamsTextReport, SectionsInOrder) {
    auto in = MakeGrating();
    const std::string text = Report(*in);
    // rfind with position 0 can match only at the very start, so this pins the leading blank line
    // and that nothing is printed before the first heading.
    EXPECT_EQ(text.rfind("\nACCURACY PARAMETERS\n\nType of solver = Separating\n", 0), 0u);
    EXPECT_TRUE(ContainsInOrder(
        text,
        {"Type of solver = Separating",
         "Type of low border conductivity = Perfect",
         "Computation algorithm = Gauss",
         "Accelerating convergence = Yes",
         "Step type = Equal X-interval",
         "Number of collocation points = 100",
         "Maximal number of accountable +/- terms or orders = 20 ",
         "Enable cache = Yes",
         "Enable paralleling = Yes",
         "Save near field parameters = No",
         "",
         "GRATING WORKING AREA PARAMETERS",
         "",
         "Incedent beam shape = Rectangular",
         "Incedent beam width = " + Show(in->BeamWidth()),
         "Incedent beam height = " + Show(in->BeamHeight()),
         "Beam turn = " + Show(in->BeamTurn()),
         "Type of grating shape = Plane",
         "Grooved width = " + Show(in->GroovedWidth()),
         "Groove height = " + Show(in->GrooveHeight()),
         "Meridional radius = Infinity",
         "Sagittal radius = Infinity",
         "Number of plane sections (meridional) = 1",
         "Number of plane sections (sagittal) = 1",
         "",
         "INCIDENT LIGHT PARAMETERS",
         "",
         "Wavelength = " + Show(in->Wavelength()),
         "Wave front shape = Plane",
         "Wave front radius = Infinity",
         "Number of plane waves (meridional) = 1",
         "Number of plane waves (sagittal) = 1",
         "Type of diffraction = Classical(in-plane)",
         "Polarization type = TE",
         "Azimuth angle = " + Show(in->AzimuthAngle()),
         "Polarization angle = " + Show(in->PolarizationAngle()),
         "Phase difference = " + Show(in->PhaseDifference()),
         "",
         "GRATING PARAMETERS",
         "",
         "Frequency = " + Show(in->Frequency()),
         "Period = " + Show(in->Period()),
         "Number of layers = 3",
         "",
         "OPTICAL MOUNTING PARAMETERS",
         "",
         "Type of optical mounting = General",
         "Polar angle = " + Show(in->PolarAngle()),
         "",
         "",
         "LAYERS AND BORDERS",
         "",
         "",
         "Layer number 0",
         "",
         "Layer thickness on left facet (relative to period) = Not defined",
         "Layer thickness on right facet(relative to period) = Not defined",
         "Vertical shift = Semy-infinity",
         "Upper profile horizontal offset = " +
             Show(in->GetLayerList().GetLayer(0)->ProfileOffset()),
         "Use custom RI = Yes",
         "Real part of refractive index = " +
             Show(in->GetLayerList().GetLayer(0)->RefractiveIndexRe()),
         "Imaginary part of refractive index = " +
             Show(in->GetLayerList().GetLayer(0)->RefractiveIndexIm()),
         "Optical constant sign = Positive OC",
         "",
         "Border number 1",
         "",
         "Function of profile = Trapezoidal",
         "",
         "Layer number 1",
         "",
         "Vertical shift = " + Show(in->GetLayerList().GetLayer(1)->Shift()) + " (0.1000000000)",
         "",
         "Layer number 2",
         "",
         "Vertical shift = Semy-infinity"}));
    // Text that ends with a line end splits into a last, empty element. The perfect conductor's
    // report, tested below, ends without one.
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines.back(), "") << "the last layer's lines end with a line end";
}

// Reads both numbers back from the line and checks them against each other, so the test does not
// depend on the layer thicknesses the fixture happens to use.
TEST(InParamsTextReport, TotalThicknessLine) {
    auto in = MakeGrating();
    const std::string text = Report(*in);
    const size_t at = text.find("Total layer thickness (relative to period) = ");
    // Must stop here: with npos as the start, the substr below would throw.
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    double nm = 0, relative = 0;
    // Both conversions have to succeed before going on. If they failed, the two zeros would
    // satisfy the comparison below.
    ASSERT_EQ(std::sscanf(line.c_str(), "Total layer thickness (relative to period) = %lf nm (%lf)",
                          &nm, &relative),
              2)
        << line;
    // The fixture's period is 1000 nm, hence the factor. The tolerance leaves room for the
    // rounding of the printed decimals.
    EXPECT_NEAR(nm, relative * 1000, 1e-6) << "the thickness in nm is the relative one times the "
                                              "period";
}

// A mounting value and the lines its section must hold. Values that depend on the input are
// written as placeholders in angle brackets, because the cases are listed apart from any grating;
// the test body fills them in.
struct MountingCase {
    int mounting;
    std::vector<std::string> lines;
};

class Mountings : public ::testing::TestWithParam<MountingCase> {};

// Sets the parameters of the various mountings to recognisable values whatever the case is, then
// picks the mounting. The expected lines therefore depend on the mounting value alone, not on
// which parameters were filled.
TEST_P(Mountings, NameTheirValues) {
    auto in = MakeGrating();
    in->MountingType().SetValue(GetParam().mounting);
    in->OrderNumber().SetValue(-1);
    in->DeviationAngle().SetValueIn(20, ANGLE_UNIT_DEG);
    in->LeftFacetAngle().SetValueIn(30, ANGLE_UNIT_DEG);
    in->FixFocusConst().SetValue(1.5);
    // The section heading goes before the case's lines and the next heading after them, which ties
    // the lines to this section.
    std::vector<std::string> lines = {"OPTICAL MOUNTING PARAMETERS", ""};
    for (const std::string& l : GetParam().lines) {
        std::string line = l;
        // Replaces the first occurrence of a placeholder and leaves a line without it as it is, so
        // all four replacements can be tried on each line.
        const auto put = [&](const char* key, const std::string& value) {
            const size_t at = line.find(key);
            if (at != std::string::npos)
                line.replace(at, std::strlen(key), value);
        };
        put("<deviation>", Show(in->DeviationAngle()));
        put("<facet>", Show(in->LeftFacetAngle()));
        put("<constant>", Show(in->FixFocusConst()));
        put("<polar>", Show(in->PolarAngle()));
        lines.push_back(line);
    }
    // Two blank lines and the next heading close the section, whichever mounting was printed.
    lines.push_back("");
    lines.push_back("");
    lines.push_back("LAYERS AND BORDERS");
    EXPECT_TRUE(ContainsInOrder(Report(*in), lines));
}

// Values 0 to 5 cover three groups: General shows the polar angle, Echelle and Blazed the left
// facet angle, and the other three the order number followed by the deviation angle or, for Fix
// Focus, its constant.
INSTANTIATE_TEST_SUITE_P(
    All, Mountings,
    ::testing::Values(
        MountingCase{0, {"Type of optical mounting = General", "Polar angle = <polar>"}},
        MountingCase{1,
                     {"Type of optical mounting = Constant A.D.", "Order number = -1",
                      "Deviation angle = <deviation>"}},
        MountingCase{2,
                     {"Type of optical mounting = Bragg", "Order number = -1",
                      "Deviation angle = <deviation>"}},
        MountingCase{3, {"Type of optical mounting = Echelle", "Left angle = <facet>"}},
        MountingCase{4, {"Type of optical mounting = Blazed", "Left angle = <facet>"}},
        MountingCase{5,
                     {"Type of optical mounting = Fix Focus", "Order number = -1",
                      "Fix Focus const = <constant>"}}));

// The two radii differ, 100 mm and 200 mm, so the sagittal line tells which radius was used: none
// for the cylinder, the meridional one for the sphere, its own for the asphere.
TEST(InParamsTextReport, GratingShapes) {
    auto in = MakeGrating();
    in->GratingShapeType().SetValue(1);
    in->MeridionalRadius().SetValueIn(100, LENGTH_UNIT_MM);
    in->SagittalRadius().SetValueIn(200, LENGTH_UNIT_MM);
    // Both texts are taken once, before the shape is varied. The last case still expects the
    // original sagittal text, so the stored 200 mm has to survive the cases that do not print it.
    const std::string mr = Show(in->MeridionalRadius());
    const std::string sr = Show(in->SagittalRadius());
    in->ConcaveShape().SetValue(0);
    const std::string width = "Grooved width = " + Show(in->GroovedWidth());
    const std::string height = "Groove height = " + Show(in->GrooveHeight());
    // The cylinder prints Infinity although a sagittal radius of 200 mm is stored.
    EXPECT_TRUE(
        ContainsInOrder(Report(*in), {"Type of grating shape = Cylindrical", width, height,
                                      "Meridional radius = " + mr, "Sagittal radius = Infinity"}));
    in->ConcaveShape().SetValue(1);
    // The sphere shows 100 mm on both lines; the stored 200 mm is ignored.
    EXPECT_TRUE(
        ContainsInOrder(Report(*in), {"Type of grating shape = Spherical",
                                      "Meridional radius = " + mr, "Sagittal radius = " + mr}));
    in->ConcaveShape().SetValue(2);
    EXPECT_TRUE(
        ContainsInOrder(Report(*in), {"Type of grating shape = Aspherical",
                                      "Meridional radius = " + mr, "Sagittal radius = " + sr}));
}

// First the curved wave fronts one by one, then the light and accuracy choices switched together
// away from what the fixture prints in SectionsInOrder.
TEST(InParamsTextReport, WaveFrontsAndLightChoices) {
    auto in = MakeGrating();
    in->WaveFrontRadius().SetValueIn(500, LENGTH_UNIT_MM);
    in->AngularDivergence().SetValueIn(1, ANGLE_UNIT_DEG);
    const std::string radius = "Wave front radius = " + Show(in->WaveFrontRadius());
    // Indexed by the shape value. The plane front keeps its place at 0 so the indexes fit, but the
    // loop starts at 1 because SectionsInOrder covers it.
    const char* names[4] = {"Plane", "Cylindrical", "Spherical", "Gaussian"};
    for (int shape = 1; shape <= 3; ++shape) {
        in->WaveFrontShape().SetValue(shape);
        const std::string text = Report(*in);
        EXPECT_TRUE(ContainsInOrder(text, {std::string("Wave front shape = ") + names[shape],
                                           radius, "Number of plane waves (meridional) = 1"}));
        // Comparing two truth values checks both directions: the divergence line must be there for
        // the Gaussian front (3) and must be missing for 1 and 2, although the angle is set for
        // all three.
        EXPECT_EQ(text.find("Angular divergence") != std::string::npos, shape == 3);
    }
    in->DiffractionType().SetValue(1);
    in->PolarizationType().SetValue(3);
    // The meaning of 1 differs between the switches: here it turns saving on and prints Yes, while
    // for the cache, paralleling and accelerating convergence 1 prints No.
    in->NearZoneOut().SetValue(1);
    in->EnableCache().SetValue(1);
    in->ParallelProcessing().SetValue(1);
    in->BeamShapeType().SetValue(1);
    in->AlgorithmType().SetValue(1);
    in->AcceleratingConvergence().SetValue(1);
    in->IntegrationStepType().SetValue(1);
    // Under the fixture's Separating solver, this choice supplies the line on the low border's
    // conductivity, which becomes Finite.
    in->NormalCalculationMode().SetValue(1);
    EXPECT_TRUE(ContainsInOrder(
        Report(*in), {"Type of low border conductivity = Finite", "Computation algorithm = FOM",
                      "Accelerating convergence = No", "Step type = Equal S-interval",
                      "Enable cache = No", "Enable paralleling = No",
                      "Save near field parameters = Yes", "Incedent beam shape = Elliptical",
                      "Type of diffraction = Conical(off-plane)", "Polarization type = General"}));
}

// With two layers, layer 1 is both the last one and the perfect conductor. Its refractive index is
// printed as fixed texts, an infinite imaginary part and a zero real part, with the imaginary part
// first.
TEST(InParamsTextReport, PerfectConductorUnderThePenetratingSolver) {
    auto in = MakeGrating(2);
    in->CalculationMode().SetValue(1);
    in->ResonanceCalculationMode().SetValue(0);
    const std::string text = Report(*in);
    EXPECT_TRUE(ContainsInOrder(text, {"Type of solver = Penetrating",
                                       "Type of low border conductivity = Perfect",
                                       "Layer number 0", "Use custom RI = Yes", "Border number 1",
                                       "Function of profile = Trapezoidal", "Layer number 1", ""}));
    // Compared as one exact piece, so an extra line, a changed order or a line end after the last
    // text would all fail.
    const std::string tail =
        "\nLayer number 1\n\nRms roughness = 0\nVertical shift = Semy-infinity\n"
        "Use custom RI = Yes\nImaginary part of refractive index = Infinity\n"
        "Real part of refractive index = 0\nRI library = none\n"
        "Type of inter/extrapolation = none";
    // The subtraction below is unsigned: for a shorter text it would wrap round and substr would
    // throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// One report with two kinds of optics: layer 1 is described by permittivity and permeability,
// layer 2 by a refractive index library. The negative sign is set on layer 1 only, and layer 2
// must still print the positive one.
TEST(InParamsTextReport, LayerOptics) {
    auto in = MakeGrating(4);
    CLayerParams& ep = *in->GetLayerList().GetLayer(1);
    ep.UseCustomPermittivity().SetValue(1);
    ep.PermittivityRe().SetValue(2.25);
    ep.OpticalConstantSign().SetValue(1);
    CLayerParams& library = *in->GetLayerList().GetLayer(2);
    library.UseCustomRI().SetValue(0);
    // No such library is supplied, so the report still names the file and the interpolation but
    // prints both parts of the index as Not defined.
    library.FileName().SetString("no-such-library.ri");
    library.InterpolationType().SetValue(1);
    const std::string text = Report(*in);
    EXPECT_TRUE(ContainsInOrder(
        text,
        {"Layer number 1", "", "Use custom EP = Yes",
         "Real part of electric permittivity = " + Show(ep.PermittivityRe()),
         "Imaginary part of electric permittivity = " + Show(ep.PermittivityIm()),
         "Optical constant sign = Negative OC",
         "Real part of magnetic permeability = " + Show(ep.PermeabilityRe()),
         "Imaginary part of magnetic permeability = " + Show(ep.PermeabilityIm()), "Layer number 2",
         "", "Use custom RI = No", "RI library = no-such-library.ri",
         "Type of inter/extrapolation = Linear", "Real part of refractive index = Not defined",
         "Imaginary part of refractive index = Not defined",
         "Optical constant sign = Positive OC"}));
}

TEST(InParamsTextReport, FacetThicknessOfALayerBetweenEqualTrapezoids) {
    // Two equal trapezoids 100 nm apart: every facet is at 45 degrees, so the layer between
    // them is 100 · cos 45° = 70.7106781187 nm thick normal to either facet.
    auto in = MakeGrating(4);
    // Layer 2 is an inner layer with a border on either side, so its facets give a thickness,
    // whereas layer 0 prints Not defined. The number in brackets is the thickness over the period:
    // 70.7106781187 / 1000 = 0.0707106781.
    const std::string text = Report(*in);
    EXPECT_TRUE(ContainsInOrder(
        text, {"Layer number 2", "",
               "Layer thickness on left facet (relative to period) = 70.7106781187 nm "
               "(0.0707106781)",
               "Layer thickness on right facet(relative to period) = 70.7106781187 nm "
               "(0.0707106781)"}));
}

// The same two coefficients are used twice, first as period factors and then as frequency factors.
// Between the two halves the labels, the units and the quantity listed for each section change.
TEST(InParamsTextReport, SectionPeriodsOfSectionDependentBorders) {
    auto in = MakeGrating(3);
    // A grating of three layers has borders on layers 1 and 2. Both get this profile function,
    // because the end of the test shows that one border with another function removes the section
    // lines.
    for (int k = 1; k <= 2; ++k)
        in->GetLayerList().GetLayer(k)->GetBorder()->ShapeType().SetValue(9);
    in->MeridionalSections().SetValue(3);
    // Three sections over 3 mkm are 1 mkm wide each, which puts their centres at -1, 0 and 1 mkm.
    in->GroovedWidth().SetValueIn(3, LENGTH_UNIT_MKM);
    in->PeriodFrequencyChoice().SetValue(1);
    in->PeriodA().SetValue(0.5);
    in->PeriodB().SetValue(0.25);
    // x = -1, 0, 1 mkm; q = 0.5 x² + 0.25 x = 0.25, 0, 0.75; period 1 mkm + q.
    EXPECT_TRUE(ContainsInOrder(
        Report(*in),
        {"Period factor A = 0.500000000000000 1/mkm", "Period factor B = 0.250000000000000 ",
         "Section [-1, 0] - Period =      1.2500 mkm", "Section [0, 0] - Period =      1.0000 mkm",
         "Section [1, 0] - Period =      1.7500 mkm", "Layer number 0"}));
    // Switches from period to frequency. The width becomes 3 mm so that the centres are again -1,
    // 0 and 1, now in mm, and q keeps the values 0.25, 0 and 0.75.
    in->PeriodFrequencyChoice().SetValue(0);
    in->GroovedWidth().SetValueIn(3, LENGTH_UNIT_MM);
    // x = -1, 0, 1 mm; frequency 1000/mm + q.
    EXPECT_TRUE(ContainsInOrder(Report(*in), {"Frequency factor A = 0.500000000000000 (1/mm)^3",
                                              "Frequency factor B = 0.250000000000000 (1/mm)^2",
                                              "Section [-1, 0] - Frequency =   1000.2500 1/mm",
                                              "Section [1, 0] - Frequency =   1000.7500 1/mm"}));
    // One border of another function: no section periods at all.
    in->GetLayerList().GetLayer(2)->GetBorder()->ShapeType().SetValue(0);
    // Only the one border has changed since the previous report, which did contain this line, so
    // the border alone accounts for its absence.
    EXPECT_EQ(Report(*in).find("Section [-1, 0] - Frequency"), std::string::npos);
}

TEST(InParamsTextReport, ChoiceOutsideItsTextsLeavesTheLabelAlone) {
    // A value no choice text has arrives only in a stored input (reading does not check
    // ranges): "type of algorithm" sits at byte 212 of the parameter part.
    auto in = MakeGrating();
    // The input is serialized, one byte is patched and the result is read into a second object,
    // which brings the value in by reading instead of through SetValue.
    std::vector<unsigned char> bytes = BytesOf(*in);
    bytes[212] = 7;
    CStorage s(8192);
    s.Load(bytes.data(), static_cast<int>(bytes.size()));
    CInParams odd;
    odd.Init();
    odd.Read(&s);
    // Guards the byte offset: if the stored layout moves, the test stops here instead of failing
    // on a misleading report.
    ASSERT_EQ(odd.AlgorithmType().GetValue(), 7);
    // With no text for 7, neither a value nor a line end follows the label, so the next label
    // continues on the same line.
    EXPECT_TRUE(
        ContainsInOrder(Report(odd), {"Computation algorithm = Accelerating convergence = Yes"}));
}

// Changes the display unit only. The length is shown in the new unit, while the relative value in
// brackets stays: a depth of 200 nm over a period of 1000 nm is still 0.2.
TEST(InParamsTextReport, ValuesInTheirDisplayUnits) {
    auto in = MakeGrating();
    in->Wavelength().SetUnit(LENGTH_UNIT_MKM);
    in->GetLayerList().GetLayer(1)->Shift().SetUnit(LENGTH_UNIT_MKM);
    in->GetLayerList().GetLayer(1)->GetBorder()->Depth().SetUnit(LENGTH_UNIT_MKM);
    const std::string text = Report(*in);
    EXPECT_TRUE(ContainsInOrder(
        text,
        {"Wavelength = " + Show(in->Wavelength()),
         "Depth = " + Show(in->GetLayerList().GetLayer(1)->GetBorder()->Depth()) +
             " (0.2000000000)",
         "Vertical shift = " + Show(in->GetLayerList().GetLayer(1)->Shift()) + " (0.1000000000)"}));
    // The comparisons above would also hold if SetUnit had no effect, since both sides use the
    // same formatter. This makes sure the unit really is mkm.
    EXPECT_NE(Show(in->Wavelength()).find(" mkm"), std::string::npos);
}

// A null file and a null third argument both make the report return false, but the second case
// first writes the beginning of the accuracy section.
TEST(InParamsTextReport, NullArguments) {
    auto in = MakeGrating();
    EXPECT_FALSE(WriteReport(*in, nullptr, in.get()));
    CTextCapture out;
    EXPECT_FALSE(WriteReport(*in, out.File(), nullptr));
    const std::vector<std::string> lines = Lines(out.Text());
    // Keeps the index below from wrapping. The last element is the empty rest after the final line
    // end, so the last written line is the one before it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Step type = Equal X-interval")
        << "stops after the step type";
}

// The flag at the end of WriteInputReport selects the form: false gives a brief title followed by
// the step's input, true the full title alone.
TEST(InputReport, StepInputFollowsABriefTitle) {
    auto in = MakeGrating();
    CScanParams plan;
    // The range gives 500, 600 and 700 nm, so record 2 is the third step, reported as number 3.
    // The step's own 150 points and 33 terms must appear instead of the task's 100 and 20.
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 150, 33, true, true);
    CreateAndStampRecords(plan);
    const auto before = BytesOf(*in);
    const int64_t seconds = 0;
    CTextCapture out;
    EXPECT_TRUE(WriteInputReport(plan.stepOuts[1][2], &plan, in.get(), out.File(), "Task", 0,
                                 &seconds, 1, false));
    // The step's input is built separately to get the expected wavelength text; the task input
    // still holds its own wavelength.
    auto step = MakeStepInParams(plan.stepOuts[1][2], &plan, in.get());
    EXPECT_TRUE(ContainsInOrder(
        out.Text(), {"SCANNING PARAMETERS", "Step number: 3 (Wavelength = 700.000000 nm)",
                     "ACCURACY PARAMETERS", "Number of collocation points = 150",
                     "Maximal number of accountable +/- terms or orders = 33 ",
                     "Wavelength = " + Show(step->Wavelength())}));
    EXPECT_EQ(out.Text().find("Lumavex"), std::string::npos) << "brief title";
    // The scanned values must go into a copy, never into the task input.
    EXPECT_EQ(BytesOf(*in), before);

    // With the flag the step gets its full title and no input.
    CTextCapture titled;
    WriteInputReport(plan.stepOuts[1][2], &plan, in.get(), titled.File(), "Task", 0, &seconds, 1,
                     true);
    EXPECT_TRUE(ContainsInOrder(titled.Text(), {"Input Parameters Report for scanning step"}));
    EXPECT_EQ(titled.Text().find("ACCURACY PARAMETERS"), std::string::npos);
}

// Record 1 of the range is 100 degrees, which a polarization angle does not accept, so
// MakeStepInParams throws for it. The report must still return true and describe the failure
// instead of letting the exception out.
TEST(InputReport, FailedStepWhoseValueCannotBeSet) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 4, SCAN_UNIT_DEG, 80, 100, 20, 100, 20, false, false);
    CreateAndStampRecords(plan);
    CStepOutParams& step = plan.stepOuts[4][1];
    // No calculation runs here, so the failed status is entered by hand after the records are
    // created.
    step.status.ok = 0;
    step.status.category = 7;
    step.status.value = 3;
    const int64_t seconds = 0;
    CTextCapture out;
    EXPECT_TRUE(WriteInputReport(step, &plan, in.get(), out.File(), "Task", 0, &seconds, 4, false));
    EXPECT_TRUE(ContainsInOrder(
        out.Text(), {"SCANNING PARAMETERS", "Calculation failed", "Value out of range"}));
}

} // namespace
