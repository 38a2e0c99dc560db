// The border section of the input report: every profile function, the dependent size of the
// trapezoid family (shown, never stored), and the listing of a section-dependent border.
#include "reports/border_text_report.h"

#include "common/constants.h"
#include "model/profile_params.h"
#include "text_capture.h"
#include "text_report_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared, so the grating must stay first: the
// border reference and the slot are both taken from it. Changes made through b are changes to the
// grating that Text reports on.
struct SBorderFixture {
    std::unique_ptr<CInParams> in = MakeGrating(2);
    CBorderParams& b = *in->GetLayerList().GetLayer(1)->GetBorder();
    int slot = in->GetLayerList().GetLayer(1)->GetBorderIndex();

    std::string Text() {
        // Comparing the bytes before and after puts the rule that reporting stores nothing under
        // test in every case that calls Text, not only in the trapezoid one.
        const auto before = BytesOf(*in);
        CTextCapture out;
        EXPECT_TRUE(WriteBorderReport(*in, slot, out.File(), nullptr));
        EXPECT_EQ(BytesOf(*in), before) << "reporting changed the border";
        return out.Text();
    }
};

// Counts k from zero whatever the first index of the array is, so the helpers below need not know
// it.
void SetElement(CRealBufParam& a, int k, double v) {
    a.GetAt(a.GetFirstIndex() + k).SetValue(v);
}

// A polygon rising from 0 to `top` and back over one period.
void Triangle(CPolyProfile& p, double top, const char* name) {
    // The count goes in first and UpdateSizes fits the arrays to it; only then are there three
    // elements to fill. The three points make two straight flanks that meet at the middle of the
    // period.
    p.SegmentCount().SetValue(3);
    p.UpdateSizes();
    const double x[3] = {0, 0.5, 1}, y[3] = {0, top, 0};
    for (int k = 0; k < 3; ++k) {
        SetElement(p.X(), k, x[k]);
        SetElement(p.Y(), k, y[k]);
    }
    p.FileName().SetString(name);
}

// y = s·sin(2πx): peak to peak 2s.
void Sine(CTrigProfile& t, double s, const char* name) {
    t.SineCount().SetValue(1);
    // One cosine term with value 0 is kept so that the listing of even harmonics has a line to
    // show.
    t.CosineCount().SetValue(1);
    t.UpdateSizes();
    SetElement(t.SineCoefficients(), 0, s);
    SetElement(t.CosineCoefficients(), 0, 0);
    t.FileName().SetString(name);
}

// Expected texts are formatted by the parameter itself, so the tests do not repeat its unit and
// precision. The relative sizes in parentheses are written out as literals instead.
std::string Show(const CRealParam& p) {
    return p.FormatWithUnit();
}

TEST(BorderTextReport, TrapezoidShowsTheSolvedDepthWithoutStoringIt) {
    SBorderFixture f;
    // Choice 4 makes the depth the dependent size, as the expected line "Dependent parameter =
    // Depth" shows.
    f.b.TraDependent().SetValue(4);
    // Ridge and land 300 nm and 45° flanks leave 400 nm of flanks: depth = 400 / (cot 45° +
    // cot 45°) = 200 nm. The stored 150 nm is out of date.
    f.b.Depth().SetValueIn(150, LENGTH_UNIT_NM);
    // The report is made before the stored depth is checked: a report that wrote the solved 200 nm
    // back would fail the next line.
    const std::string text = f.Text();
    EXPECT_DOUBLE_EQ(f.b.Depth().GetValueIn(LENGTH_UNIT_NM), 150) << "the border keeps its own";
    // A copy carries the solved depth, so the expected text can be formatted without changing the
    // border under test. The relative value is 200 nm over the period of 1000 nm, hence 0.2.
    CBorderParams shown(f.b);
    shown.Depth().SetValueIn(200, LENGTH_UNIT_NM);
    EXPECT_TRUE(ContainsInOrder(
        text, {"Function of profile = Trapezoidal", "Dependent parameter = Depth",
               "Depth = " + Show(shown.Depth()) + " (0.2000000000)",
               "Left angle = " + Show(f.b.LeftAngle()), "Right angle = " + Show(f.b.RightAngle()),
               "Ridge = " + Show(f.b.RidgeWidth()) + " (0.3000000000)",
               "Land = " + Show(f.b.BottomWidth()) + " (0.3000000000)",
               "Type of profile changing along aperture = Ideal holographic",
               "Type of profile size change (for scanning in period) = Affect dependent parameter "
               "only"}));
}

TEST(BorderTextReport, UnsolvableSizeIsNotDefined) {
    SBorderFixture f;
    f.b.TraDependent().SetValue(4);
    // Ridge and land add up to 1200 nm in a period of 1000 nm, which would leave -200 nm for the
    // flanks, so no depth solves the shape. The lines after the depth must still be printed.
    f.b.RidgeWidth().SetValueIn(600, LENGTH_UNIT_NM);
    f.b.BottomWidth().SetValueIn(600, LENGTH_UNIT_NM); // wider than the period together
    EXPECT_TRUE(ContainsInOrder(f.Text(), {"Dependent parameter = Depth", "Depth = Not defined",
                                           "Left angle = " + Show(f.b.LeftAngle())}));
}

TEST(BorderTextReport, LamellarHasVerticalWalls) {
    SBorderFixture f;
    f.b.ShapeType().SetValue(BORDER_LAMELLAR);
    // Choice 2 makes the ridge the dependent size; with a land of 400 nm it comes to 1000 - 400 =
    // 600 nm.
    f.b.TraDependent().SetValue(2);
    f.b.BottomWidth().SetValueIn(400, LENGTH_UNIT_NM);
    // The ridge of a lamellar groove is what the land leaves of the period, 600 nm, whatever
    // flank angles the border still holds from another shape.
    CBorderParams shown(f.b);
    shown.RidgeWidth().SetValueIn(600, LENGTH_UNIT_NM);
    EXPECT_TRUE(
        ContainsInOrder(f.Text(), {"Function of profile = Lammelar", "Dependent parameter = Ridge",
                                   "Depth = " + Show(f.b.Depth()) + " (0.2000000000)",
                                   "Ridge = " + Show(shown.RidgeWidth()) + " (0.6000000000)",
                                   "Land = " + Show(f.b.BottomWidth()) + " (0.4000000000)"}));
    // A choice the lamellar groove has no name for: the depth line follows on the same line.
    f.b.TraDependent().SetValue(0);
    // With no dependent size named, nothing is solved: the ridge shows its stored 300 nm, not the
    // 600 nm expected above. The missing name also leaves out the line end, which is why two
    // labels share one line.
    EXPECT_TRUE(ContainsInOrder(
        f.Text(), {"Dependent parameter = Depth = " + Show(f.b.Depth()) + " (0.2000000000)",
                   "Ridge = " + Show(f.b.RidgeWidth()) + " (0.3000000000)"}));
}

TEST(BorderTextReport, TriangleAndSawtooth) {
    SBorderFixture f;
    f.b.ShapeType().SetValue(BORDER_TRIANGULAR);
    // The depth is again the dependent size, now with both flank angles given.
    f.b.TraDependent().SetValue(4);
    f.b.LeftAngle().SetValueIn(45, ANGLE_UNIT_DEG);
    f.b.RightAngle().SetValueIn(45, ANGLE_UNIT_DEG);
    // A triangle has no flats: depth = 1000 / (cot 45° + cot 45°) = 500 nm.
    CBorderParams shown(f.b);
    // 500 nm over the period of 1000 nm gives the relative depth 0.5.
    shown.Depth().SetValueIn(500, LENGTH_UNIT_NM);
    EXPECT_TRUE(ContainsInOrder(f.Text(),
                                {"Function of profile = Triangular", "Dependent parameter = Depth",
                                 "Depth = " + Show(shown.Depth()) + " (0.5000000000)",
                                 "Left angle = " + Show(f.b.LeftAngle()),
                                 "Right angle = " + Show(f.b.RightAngle())}));
    // The same border goes on as a sawtooth and keeps the sizes and angles set above, so the right
    // angle still holds 45° and the report has to show the solved one.
    f.b.ShapeType().SetValue(BORDER_SAWTOOTH);
    // Under choice 0 the left angle is the given size, and both the depth and the right angle
    // follow from it.
    f.b.TraDependent().SetValue(0);
    f.b.LeftAngle().SetValueIn(30, ANGLE_UNIT_DEG);
    // Right angle at the apex: right = 60°, depth = P·sin(2·30°)/2 = 433.0127 nm.
    CBorderParams saw(f.b);
    saw.RightAngle().SetValueIn(60, ANGLE_UNIT_DEG);
    // sin 60° is 0.8660254, so the depth is 433.0127 nm. The unrounded relative value would be
    // 0.4330127019; the expected text ends in 000 because the depth is rounded before it is
    // divided by the period.
    saw.Depth().SetValueIn(1000 * std::sin(60 * kRadiansPerDegree) / 2, LENGTH_UNIT_NM);
    EXPECT_TRUE(ContainsInOrder(
        f.Text(),
        {"Function of profile = Sawtooth", "Dependent parameters = Depth and Right angle",
         // The solved depth is stored at the display precision first.
         "Depth = " + Show(saw.Depth()) + " (0.4330127000)",
         "Left angle = " + Show(f.b.LeftAngle()), "Right angle = " + Show(saw.RightAngle())}));
}

TEST(BorderTextReport, SineTrapezoidUsesItsOwnChoiceAndRelativeNanometres) {
    SBorderFixture f;
    f.b.ShapeType().SetValue(BORDER_SINE_TRAPEZOIDAL);
    f.b.TraDependent().SetValue(0); // the trapezoid's choice does not apply
    // Choice 3 makes the land the dependent size. This shape reads its own choice, so the 0 set
    // above must have no effect on the label.
    f.b.SintraDependent().SetValue(3);
    // A flank at frequency a takes P/(2a) of the period: with 2 that is 1000 / 4 = 250 nm on
    // either side.
    f.b.LeftSineFrequency().SetValue(2);
    f.b.RightSineFrequency().SetValue(2);
    f.b.SintraRidgeWidth().SetValueIn(250, LENGTH_UNIT_NM);
    f.b.SintraDepth().SetValueIn(250, LENGTH_UNIT_NM);
    // Only the display unit changes, the length stays 250 nm. The relative depth must therefore
    // still be 0.25, which a division of the displayed number by a period in nanometres would
    // miss.
    f.b.SintraDepth().SetUnit(LENGTH_UNIT_MKM);
    // Land = P − ridge − P/(2a) − P/(2b) = 1000 − 250 − 250 − 250 = 250 nm.
    CBorderParams shown(f.b);
    shown.SintraBottomWidth().SetValueIn(250, LENGTH_UNIT_NM);
    EXPECT_TRUE(ContainsInOrder(
        f.Text(), {"Function of profile = Sine trapezoidal", "Dependent parameter = Land",
                   "Depth = " + Show(f.b.SintraDepth()) + " (0.2500000000)",
                   "Left frequency = " + Show(f.b.LeftSineFrequency()),
                   "Right frequency = " + Show(f.b.RightSineFrequency()),
                   "Ridge = " + Show(f.b.SintraRidgeWidth()) + " (0.2500000000)",
                   "Land = " + Show(shown.SintraBottomWidth()) + " (0.2500000000)"}));
    // Makes sure the expected depth text really carries the other unit; otherwise the check above
    // would pass without testing the conversion.
    EXPECT_NE(Show(f.b.SintraDepth()).find("mkm"), std::string::npos);
}

TEST(BorderTextReport, SinusoidalShowsItsDepth) {
    SBorderFixture f;
    f.b.ShapeType().SetValue(BORDER_SINUSOIDAL);
    // The sinusoidal shape takes its depth from the sine trapezoid's parameter, not from the one
    // the trapezoid uses; 100 nm over 1000 nm gives 0.1.
    f.b.SintraDepth().SetValueIn(100, LENGTH_UNIT_NM);
    // The value 1 here and in the next line selects the texts "Classical ruled" and "Resize the
    // whole profile"; the trapezoid test covers the texts that appear when neither is set.
    f.b.ProfileChanging().SetValue(1);
    f.b.ResizingForScanning().SetValue(1);
    EXPECT_TRUE(ContainsInOrder(
        f.Text(), {"Function of profile = Sinusoidal",
                   "Depth = " + Show(f.b.SintraDepth()) + " (0.1000000000)",
                   "Type of profile changing along aperture = Classical ruled",
                   "Type of profile size change (for scanning in period) = Resize the whole "
                   "profile"}));
}

TEST(BorderTextReport, TrigonometricPolygonalAndSpline) {
    SBorderFixture f;
    f.b.ShapeType().SetValue(BORDER_TRIGONOMETRIC);
    f.b.ScaleCoeffTrig().SetValue(1);
    // The sine coefficient is listed as the odd harmonic and the cosine coefficient as the even
    // one. The height is twice the amplitude: 0.2 of the 1000 nm period, or 200 nm.
    Sine(f.b.TrigProfile(), 0.1, "wave.ggp");
    // y = 0.1 sin 2πx: 0.2 periods from trough to crest.
    EXPECT_TRUE(ContainsInOrder(
        f.Text(), {"Function of profile = Trigonometric", "File = wave.ggp",
                   "Scaling coefficient = 1.0000000000", "Converted from polygonal = No",
                   "Number of even harmonics: 1", "Number of odd harmonics: 1", "Even harmonics:",
                   "         0   0.0000000000000", "Odd harmonics:", "         0   0.1000000000000",
                   "Profile height (relative to period) = 200.0000000000 nm (0.2000000000)"}));

    f.b.ShapeType().SetValue(BORDER_POLYGONAL);
    f.b.ScaleCoeffPoly().SetValue(1);
    // The height runs from the lowest to the highest point, 0.25 periods or 250 nm. The
    // randomization values expected below are those the fixture leaves in the border, since the
    // test sets none of them.
    Triangle(f.b.PolyProfile(), 0.25, "tooth.ggp");
    EXPECT_TRUE(ContainsInOrder(
        f.Text(),
        {"Function of profile = User defined", "File = tooth.ggp",
         "Scaling coefficient = 1.0000000000", "Number of segments before randomization = 0",
         "Shift from beginning for randomizing = 0.000000", "Rms roughness = 0.00000",
         "Step of randomization = -1.00000", "Max Deviation / Rms roughness  = 0",
         "Points from 1 to 3:", " 0.0000000000000   0.0000000000000",
         " 0.5000000000000   0.2500000000000", " 1.0000000000000   0.0000000000000",
         "Profile height (relative to period) = 250.0000000000 nm (0.2500000000)",
         "Absolute plane border =  No"}));

    f.b.ShapeType().SetValue(BORDER_CUBIC_SPLINE);
    CCubicSplineProfile& spline = f.b.SplineProfile();
    spline.NodeCount().SetValue(3);
    // As with the polygon, the nodes can be filled only after the arrays have been fitted to the
    // new count.
    spline.UpdateSizes();
    const double x[3] = {0, 0.5, 1}, y[3] = {0, 0.125, 0};
    for (int k = 0; k < 3; ++k) {
        SetElement(spline.NodeX(), k, x[k]);
        SetElement(spline.NodeY(), k, y[k]);
    }
    spline.FileName().SetString("round.ggp");
    EXPECT_TRUE(ContainsInOrder(
        f.Text(), {"Function of profile = Cubic spline", "File = round.ggp",
                   "Points from 1 to 3:", " 0.0000000000000   0.0000000000000",
                   " 0.5000000000000   0.1250000000000", " 1.0000000000000   0.0000000000000"}));
}

TEST(BorderTextReport, SectionDependentWithTheCommonPolygonEverywhere) {
    SBorderFixture f;
    // Two sections each way give the labels -1 and 0: a label is the index minus half the count,
    // rounded down. Three sections therefore run from -1 to 1, and a single one is 0.
    f.in->MeridionalSections().SetValue(2);
    f.in->SagittalSections().SetValue(2);
    f.b.ShapeType().SetValue(BORDER_SECTION_DEPENDENT);
    f.b.ScaleCoeffPoly().SetValue(1);
    Triangle(f.b.PolyProfile(), 0.1, "common.ggp");
    // Profile number -1 stands for the common polygon of the border, so all four sections share
    // the one filled in above.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            f.b.SetSection(i, j, 2, 2, SECTION_POLYGONAL, -1);
    const std::string text = f.Text();
    EXPECT_TRUE(ContainsInOrder(
        text,
        {"Function of profile = Section-dependent", "Section [-1, -1] - common polygonal profile",
         "Section [-1, 0] - common polygonal profile", "Section [0, -1] - common polygonal profile",
         "Section [0, 0] - common polygonal profile", "", " * Common polygonal profile:",
         "    File = common.ggp", "    Scaling coefficient = 1.0000000000",
         "    Number of segments before randomization = 0",
         "    Points from 1 to 3:", "     0.5000000000000   0.1000000000000",
         "    Profile height (relative to period) = 100.0000000000 nm (0.1000000000)", "",
         "Type of profile changing along aperture = User defined (section-dependent "
         "profile)"}));
    // The capital letter matters: section lines say "custom" in lower case, and only the heading
    // of a listed profile begins with "Custom". Its absence shows that no custom profile is listed
    // when none is used.
    EXPECT_EQ(text.find("Custom"), std::string::npos);
}

TEST(BorderTextReport, SectionDependentListsEachProfileUsed) {
    SBorderFixture f;
    // Only the first direction is divided; the second index of each label stays 0.
    f.in->MeridionalSections().SetValue(3);
    f.b.ShapeType().SetValue(BORDER_SECTION_DEPENDENT);
    f.b.ScaleCoeffPoly().SetValue(1);
    f.b.ScaleCoeffTrig().SetValue(1);
    // The number passed here is the one SetSection refers to below, so the profile and the section
    // must use the same value.
    Triangle(*f.b.GetSectionPolyProfile(3), 0.3, "three.ggp");
    Sine(*f.b.GetSectionTrigProfile(3), 0.05, "four.ggp");
    f.b.SetSection(0, 0, 3, 1, SECTION_POLYGONAL, 3);
    f.b.SetSection(1, 0, 3, 1, SECTION_TRIGONOMETRIC, 3);
    // For a polygonal section the number 0 means the absolute plane profile, which has no file and
    // needs no points from the test.
    f.b.SetSection(2, 0, 3, 1, SECTION_POLYGONAL, 0);
    const std::string text = f.Text();
    // Both scaling coefficients appear because both kinds of profile are in use. The profiles
    // follow in the order plane, polygonal, trigonometric and not in that of the sections, where
    // the plane comes last. The polygonal number 3 is shown as #3 but the trigonometric number 3
    // as #4.
    EXPECT_TRUE(ContainsInOrder(
        text, {"Scaling coefficient for polygonal profiles = 1.0000000000",
               "Scaling coefficient for trigonometric profiles = 1.0000000000",
               "Section [-1, 0] - custom polygonal profile #3",
               "Section [0, 0] - custom trigonometric profile #4",
               "Section [1, 0] - absolute plane profile ",
               "",
               " * Absolute plane profile :",
               "    File = no path (absolute plane profile)",
               "",
               " * Custom polygonal profile #3:",
               "    File = three.ggp",
               "    Profile height (relative to period) = 300.0000000000 nm (0.3000000000)",
               "",
               " * Custom trigonometric profile #4:",
               "    File = four.ggp",
               "    Converted from polygonal = No",
               "    Even harmonics:",
               "             0   0.0000000000000",
               "    Odd harmonics:",
               "             0   0.0500000000000",
               "    Profile height (relative to period) = 100.0000000000 nm (0.1000000000)"}));
}

TEST(BorderTextReport, FunctionBeyondTheTableNamesNothing) {
    // The type code of a stored border is read without a range check.
    SBorderFixture f;
    // The border goes through its stored form because the bytes can be changed there directly,
    // which reaches Read with a type code the test could not be sure to get past a setter.
    CStorage s(8192);
    f.b.Write(&s);
    std::vector<unsigned char> bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    // Three values of four bytes come before the type code, so its lowest byte is at offset 12.
    // The value written is also 12, but the two numbers have nothing to do with each other.
    bytes[12] = 12; // "type of grating shape": the fourth value of the border
    CStorage back(8192);
    back.Load(bytes.data(), static_cast<int>(bytes.size()));
    f.b.Read(&back);
    // Stops the test when the code did not arrive. If the stored layout changed, the patched byte
    // would belong to another value and the text check below would mean nothing.
    ASSERT_EQ(f.b.ShapeType().GetValue(), 12);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The unknown function prints neither a name nor a line end, and the next label follows
    // on the same line.
    EXPECT_EQ(f.Text().rfind("Function of profile = Type of profile changing along aperture = "
                             "Ideal holographic\n",
                             0),
              0u);
}

} // namespace
