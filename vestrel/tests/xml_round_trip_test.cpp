// What the writer writes, the reader reads back: every groove type, mounting, wave front,
// polarization, working area and solver mode, classical and conical, and every scan kind in one
// and in two dimensions.
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/scan_params.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/tests/xml_input_fixtures.h"
#include "vestrel/xml_load_exception.h"

#include <gtest/gtest.h>

namespace {

// Selects the scan plan of a case; with NO_PLAN the test still saves and compares a
// default-constructed CScanParams.
enum PlanKind { NO_PLAN, PLAN_1D, PLAN_2D };

struct SRoundTrip {
    SInputCase input;
    PlanKind plan = NO_PLAN;
};

// Some types appear more than once with other second and third values, so that these variants are
// written too: BORDER_TRAPEZOIDAL comes with 4, 2 and 0.
std::vector<STestBorder> EveryGrooveType() {
    return {
        {BORDER_TRAPEZOIDAL, 4, false},       {BORDER_TRAPEZOIDAL, 2, true},
        {BORDER_LAMELLAR, 0, false},          {BORDER_LAMELLAR, 2, false},
        {BORDER_TRIANGULAR, 1, false},        {BORDER_TRIANGULAR, 3, false},
        {BORDER_SAWTOOTH, 4, false},          {BORDER_SAWTOOTH, 2, false},
        {BORDER_SAWTOOTH, 1, false},          {BORDER_SINE_TRAPEZOIDAL, 0, false},
        {BORDER_SINE_TRAPEZOIDAL, 3, false},  {BORDER_SINUSOIDAL, 0, false},
        {BORDER_TRIGONOMETRIC, 0, false},     {BORDER_POLYGONAL, 0, false},
        {BORDER_POLYGONAL, 0, true},          {BORDER_CUBIC_SPLINE, 0, false},
        {BORDER_SECTION_DEPENDENT, 0, false}, {BORDER_TRAPEZOIDAL, 0, false},
    };
}

// Collects the inputs of XmlRoundTrip. The first case packs many settings together; the later ones
// start from a fresh SInputCase and change a few fields, so a failing name points at the setting
// concerned. A case keeps its name as a bare pointer, so names must be string literals, which
// outlive this function as its local arrays do not.
std::vector<SRoundTrip> Cases() {
    std::vector<SRoundTrip> cases;
    auto add = [&](SInputCase c, PlanKind plan = NO_PLAN) { cases.push_back({c, plan}); };
    SInputCase all;
    all.name = "every groove type, conical, aspherical, one-dimensional plan";
    all.borders = EveryGrooveType();
    all.diffraction = 1;
    all.azimuthDegrees = 7.5;
    all.shape = 1;
    all.concave = 2;
    all.meridionalSections = 3;
    all.sagittalSections = 2;
    add(all, PLAN_1D);

    const std::vector<STestBorder> simple = {{BORDER_TRAPEZOIDAL, 4, false},
                                             {BORDER_POLYGONAL, 0, false}};
    const char* mountingNames[] = {"general", "constant deviation", "Bragg", "echelle",
                                   "blazed",  "fix focus"};
    // m is both the mounting number and the index of its name. Case 2, Bragg, also carries the
    // two-dimensional plan, the sole one in the list.
    for (int m = 0; m < 6; ++m) {
        SInputCase c;
        c.name = mountingNames[m];
        c.mounting = m;
        c.borders = simple;
        add(c, m == 2 ? PLAN_2D : NO_PLAN);
    }
    const char* waveFronts[] = {"plane", "cylindrical wave", "spherical wave", "gaussian wave"};
    // The loop starts at 1; the entry for 0 keeps the names in step with the waveFront numbers.
    for (int w = 1; w < 4; ++w) {
        SInputCase c;
        c.name = waveFronts[w];
        c.waveFront = w;
        c.borders = simple;
        add(c);
    }
    const char* polarizations[] = {"TE", "TM", "NP"};
    for (int p = 0; p < 3; ++p) {
        SInputCase c;
        c.name = polarizations[p];
        c.polarization = p;
        c.borders = simple;
        add(c);
    }
    {
        SInputCase c;
        c.name = "conical at azimuth 0";
        c.diffraction = 1;
        c.azimuthDegrees = 0;
        c.borders = simple;
        add(c);
    }
    {
        SInputCase c;
        c.name = "classical with a stray azimuth";
        c.azimuthDegrees = 5;
        c.borders = simple;
        add(c);
    }
    const char* concaves[] = {"cylindrical area", "spherical area"};
    for (int s = 0; s < 2; ++s) {
        SInputCase c;
        c.name = concaves[s];
        c.shape = 1;
        c.concave = s;
        c.borders = simple;
        add(c);
    }
    struct {
        const char* name;
        int mode;
        int conductivity;
    } modes[] = {{"separating, perfect conductor", 0, 0},
                 {"penetrating, perfect conductor (no bottom medium)", 1, 0},
                 {"penetrating, finite conductivity", 1, 1}};
    for (auto& m : modes) {
        SInputCase c;
        c.name = m.name;
        c.calculationMode = m.mode;
        c.conductivity = m.conductivity;
        c.borders = {{BORDER_TRAPEZOIDAL, 4, false},
                     {BORDER_SINUSOIDAL, 0, false},
                     {BORDER_CUBIC_SPLINE, 0, false}};
        add(c);
    }
    {
        SInputCase c;
        c.name = "Cyrillic library name";
        // Spelled as UTF-8 bytes, so the source file's encoding does not matter. A hex escape
        // swallows the hex digits that follow it, and the dot is what ends the last one here; a
        // letter from a to f in its place would need a split literal.
        c.libraryName = "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE.ri"; // "Золото.ri"
        c.borders = simple;
        add(c);
    }
    return cases;
}

// Test names and failure lines show the case's name.
void PrintTo(const SRoundTrip& c, std::ostream* os) {
    *os << c.input.name;
}

class XmlRoundTrip : public ::testing::TestWithParam<SRoundTrip> {};

TEST_P(XmlRoundTrip, WrittenInputReadsBackUnchanged) {
    const SRoundTrip& c = GetParam();
    CTempFolder folder;
    CInParams a;
    BuildInput(a, c.input);
    CScanParams planA;
    if (c.plan != NO_PLAN)
        BuildPlan(planA, c.plan == PLAN_2D);
    // An ASSERT inside a helper returns from that helper alone; without this check the test would
    // go on to save a half-built input.
    ASSERT_FALSE(HasFatalFailure());
    const std::string first = folder.File("first.xml");
    ASSERT_TRUE(CInParamsXMLSaver::SaveToFile(first.c_str(), &a, &planA));

    CInParams b;
    CScanParams planB;
    try {
        CInParamsXMLLoader::LoadFromFile(first.c_str(), &b, &planB);
    } catch (const CXMLLoadException& e) {
        // FAIL returns from the test, so a partly loaded b is not compared; the file's text goes
        // into the message to show what was refused.
        FAIL() << "refused: " << e.GetErrorText() << "\n" << folder.Read("first.xml");
    }
    ExpectCarriedEqual(a, b);
    ExpectPlansEqual(planA, planB);

    // Read back and written again, the file is the same: nothing the format carries moved.
    const bool strayAzimuth = c.input.diffraction == 0 && c.input.azimuthDegrees != 0;
    // An azimuth of 5 with diffraction 0 makes strayAzimuth true: the values are still compared
    // above, but the two files are not required to match.
    if (!strayAzimuth) {
        const std::string second = folder.File("second.xml");
        ASSERT_TRUE(CInParamsXMLSaver::SaveToFile(second.c_str(), &b, &planB));
        EXPECT_EQ(folder.Read("first.xml"), folder.Read("second.xml"));
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, XmlRoundTrip, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SRoundTrip>& info) {
                             // gtest accepts letters, digits and underscores in these names and
                             // requires them to differ, so two case names that differ in
                             // punctuation alone would clash. "conical at azimuth 0" becomes
                             // "conical_at_azimuth_0".
                             std::string name;
                             // The cast matters for bytes above 127: where char is signed they are
                             // negative, which std::isalnum does not accept.
                             for (const char* p = info.param.input.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(XmlRoundTripDetails, CyrillicTextIsWrittenInWindows1251AndComesBack) {
    CTempFolder folder;
    SInputCase c;
    c.libraryName = "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE.ri";
    c.borders = {{BORDER_TRIGONOMETRIC, 0, false}}; // its file name is Cyrillic too
    CInParams a;
    BuildInput(a, c);
    CScanParams plan;
    const std::string path = folder.File("ru.xml");
    ASSERT_TRUE(CInParamsXMLSaver::SaveToFile(path.c_str(), &a, &plan));
    const std::string bytes = folder.Read("ru.xml");
    // A Cyrillic letter is one byte in Windows-1251, so the six letters take 6 bytes here against
    // 12 in the UTF-8 name.
    EXPECT_NE(bytes.find("<Library_name>\xC7\xEE\xEB\xEE\xF2\xEE.ri</Library_name>"),
              std::string::npos);
    CInParams b;
    CScanParams planB;
    CInParamsXMLLoader::LoadFromFile(path.c_str(), &b, &planB);
    // Compared with the UTF-8 text of the case rather than with a, so a mistake in filling a would
    // show too.
    EXPECT_STREQ(b.GetLayerList().GetLayer(1)->FileName().GetString(), c.libraryName.c_str());
    EXPECT_STREQ(b.GetLayerBorder(1)->TrigProfile().FileName().GetString(),
                 a.GetLayerBorder(1)->TrigProfile().FileName().GetString());
}

} // namespace
