// The layer view's rules without a display: what each layer role lets the person edit, with
// custom or library values, index or permittivity, idle or busy; reading a layer's constants
// from its library file with every result of the reader; the custom source; the texts of the
// values.
#include "gui/editor/layer_view_rules.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/storage.h"
#include "gui/editor/tests/layer_stack_support.h"
#include "gui/input/tests/input_test_support.h"
#include "kernel/ri_library_reader.h"
#include "model/param_codes.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using namespace lvxtest;

// A stack of three media (layer 0, inner layer 1, last medium 2) in a private home whose
// refractive-index library is a folder of the test's own.
class LayerRulesTest : public testing::Test {
protected:
    // Runs after the fixture's members are built, so library.Path() already names an existing
    // folder. The order inside matters too: NewStack starts a new project, so the wavelength, the
    // modes and the indices are set after it.
    void SetUp() override {
        ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathRILibraries, library.Path().c_str()));
        ClearRefractiveIndexCache();
        NewStack(in, 3);
        in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
        // The separating method is chosen here because MakeLast changes only the normal mode, and
        // that mode decides the last medium's conductivity under this method alone.
        in.CalculationMode() = CALCULATION_SEPARATING;
        in.NormalCalculationMode() = CONDUCTIVITY_FINITE;
        for (int k = 0; k < 3; ++k)
            SetIndex(&Layer(in, k), 1.0, 0.0);
    }
    void TearDown() override { ClearRefractiveIndexCache(); }

    // Puts a table into the test's library folder and returns its whole path; a row is the
    // wavelength in nm, n and k. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before the path is handed out.
    std::string WriteLibrary(const std::string& name, const std::string& rows) {
        const std::string path = library.Path() + "/" + name;
        std::ofstream(path) << rows;
        return path;
    }
    // Makes layer 2 a perfect or a finite conductor. It works through the normal mode, so a test
    // that switches to the penetrating method must set the resonance mode itself.
    void MakeLast(bool perfect) {
        in.NormalCalculationMode() = perfect ? CONDUCTIVITY_PERFECT : CONDUCTIVITY_FINITE;
    }

    // The order of these members is a rule. The home folder comes before the two environment
    // settings built from its path, and those before the project. Destruction runs backwards, so
    // the scoped reporter goes before the reporter it points to.
    TempFolder home;
    ScopedEnv config{"XDG_CONFIG_HOME", home.Path() + "/config"};
    ScopedEnv data{"XDG_DATA_HOME", home.Path() + "/data"};
    TempFolder library;
    CLvxInParams in;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped{&reporter};
};

TEST_F(LayerRulesTest, TheRoleOfALayerFollowsItsPlaceAndTheConductivityOfTheLastMedium) {
    EXPECT_EQ(GetLayerRole(in, 0), ELayerRole::Top);
    EXPECT_EQ(GetLayerRole(in, 1), ELayerRole::Inner);
    EXPECT_EQ(GetLayerRole(in, 2), ELayerRole::LastFinite);
    EXPECT_EQ(GetLayerRole(in, 3), ELayerRole::None) << "the last node takes no part";
    EXPECT_EQ(GetLayerRole(in, -1), ELayerRole::None);
    // Perfect conductivity: the separating method's normal mode 0, or the penetrating one's
    // resonance mode 0; the other mode of each method does not count.
    const struct {
        // Each row gives the two modes opposite values, so reading the wrong one turns the answer
        // round. In the second row the resonance mode says perfect, yet under the separating
        // method the layer stays LastFinite.
        int method, normal, resonance;
        bool perfect;
    } modes[] = {
        {CALCULATION_SEPARATING, CONDUCTIVITY_PERFECT, CONDUCTIVITY_FINITE, true},
        {CALCULATION_SEPARATING, CONDUCTIVITY_FINITE, CONDUCTIVITY_PERFECT, false},
        {CALCULATION_PENETRATING, CONDUCTIVITY_FINITE, CONDUCTIVITY_PERFECT, true},
        {CALCULATION_PENETRATING, CONDUCTIVITY_PERFECT, CONDUCTIVITY_FINITE, false},
    };
    for (const auto& m : modes) {
        in.CalculationMode() = m.method;
        in.NormalCalculationMode() = m.normal;
        in.ResonanceCalculationMode() = m.resonance;
        EXPECT_EQ(GetLayerRole(in, 2), m.perfect ? ELayerRole::LastPerfect : ELayerRole::LastFinite)
            << m.method << " " << m.normal << " " << m.resonance;
    }
}

// The enable matrix: per role, source and quantity, the controls' states and texts.
TEST_F(LayerRulesTest, EachRoleEnablesWhatItsLayerHas) {
    // One row of the matrix: the state to set and what the rules must answer. The two maps are
    // partial: a control left out of a row is not checked by it, except that an inner layer must
    // have no texts at all.
    struct SCase {
        const char* what;
        int layer;
        bool perfect;
        bool custom;
        bool permittivity;
        std::map<int, bool> enabled;
        std::map<int, std::string> texts;
        // Expected for both forceCustom and hideLibrary, which go together in these cases: true
        // just for the perfect conductor, whose constants can come from no library.
        bool forced;
    };
    constexpr bool Y = true, N = false;
    // kLayerConstantRe and kLayerConstantIm are the fields of the optical constant, while
    // kLayerConstant is the button for nearest-row interpolation, enabled only with a library
    // source. The perfect conductor's texts are limits: an index of 0 + ik with k growing without
    // bound has the square −k², hence "0" and "Infinity" as an index but "-Infinity" and "0" as a
    // permittivity.
    const SCase cases[] = {
        {"layer 0, custom",
         0,
         N,
         Y,
         N,
         {{kLayerShift, N},
          {kLayerOffset, N},
          {kLayerConstantRe, Y},
          {kLayerConstantIm, N},
          {kLayerPermeabilityRe, Y},
          {kLayerPermeabilityIm, N},
          {kLayerQuantity, Y},
          {kLayerSource, Y},
          {kLayerBrowse, Y},
          {kLayerConstant, N},
          {kLayerPositive, Y},
          {kLayerNegative, Y}},
         {{kLayerShift, "Semi-infinity"},
          {kLayerOffset, "0"},
          {kLayerMinThickness, "Semi-infinity"},
          {kLayerMaxDistance, "Semi-infinity"}},
         N},
        {"layer 0, from a library",
         0,
         N,
         N,
         N,
         {{kLayerConstantRe, N}, {kLayerConstantIm, N}, {kLayerLinear, Y}, {kLayerSpline, Y}},
         {{kLayerShift, "Semi-infinity"}, {kLayerOffset, "0"}},
         N},
        {"inner layer, custom",
         1,
         N,
         Y,
         N,
         {{kLayerShift, Y},
          {kLayerOffset, Y},
          {kLayerConstantRe, Y},
          {kLayerConstantIm, Y},
          {kLayerPermeabilityRe, Y},
          {kLayerPermeabilityIm, Y},
          {kLayerQuantity, Y},
          {kLayerSource, Y},
          {kLayerBrowse, Y},
          {kLayerConstant, N},
          {kLayerPositive, Y}},
         {},
         N},
        {"inner layer, from a library",
         1,
         N,
         N,
         Y,
         {{kLayerConstantRe, N}, {kLayerConstantIm, N}, {kLayerConstant, Y}, {kLayerShift, Y}},
         {},
         N},
        {"last medium of finite conductivity, from a library",
         2,
         N,
         N,
         N,
         {{kLayerShift, N},
          {kLayerOffset, Y},
          {kLayerConstantRe, N},
          {kLayerConstantIm, N},
          {kLayerConstant, Y},
          {kLayerPermeabilityRe, Y},
          {kLayerPermeabilityIm, Y},
          {kLayerSource, Y},
          {kLayerBrowse, Y}},
         {{kLayerShift, "Semi-infinity"},
          {kLayerMinThickness, "Semi-infinity"},
          {kLayerMaxDistance, "Semi-infinity"}},
         N},
        {"perfect conductor, index",
         2,
         Y,
         N,
         N,
         {{kLayerShift, N},
          {kLayerOffset, Y},
          {kLayerConstantRe, N},
          {kLayerConstantIm, N},
          {kLayerPermeabilityRe, N},
          {kLayerPermeabilityIm, N},
          {kLayerQuantity, Y},
          {kLayerSource, N},
          {kLayerBrowse, N},
          {kLayerConstant, N},
          {kLayerSpline, N}},
         {{kLayerShift, "Semi-infinity"},
          {kLayerConstantRe, "0"},
          {kLayerConstantIm, "Infinity"},
          {kLayerPermeabilityRe, "-Infinity"},
          {kLayerPermeabilityIm, "0"}},
         Y},
        {"perfect conductor, permittivity",
         2,
         Y,
         Y,
         Y,
         {{kLayerConstantRe, N}, {kLayerSource, N}},
         {{kLayerConstantRe, "-Infinity"}, {kLayerConstantIm, "0"}},
         Y},
    };
    // The cases share one project, so each sets the conductivity, the current layer, the source
    // and the quantity afresh; a setting left out would carry over from the case before.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLast(c.perfect);
        in.SetCurrentLayer(c.layer);
        Layer(in, c.layer).UseCustomRI() = c.custom ? 1 : 0;
        Layer(in, c.layer).UseCustomPermittivity() = c.permittivity ? 1 : 0;
        // The rules take the layer from the project's current layer, so it has to be selected
        // first. The second argument true means that no task is running.
        const SLayerViewEnables on = ComputeLayerViewEnables(in, true);
        for (const auto& [id, enabled] : c.enabled) {
            // Presence is asserted before at(), which would throw on a missing key and hide which
            // control lacks a rule.
            ASSERT_TRUE(on.enabled.count(id)) << "control " << id << " is not ruled";
            EXPECT_EQ(on.enabled.at(id), enabled) << "control " << id;
        }
        for (const auto& [id, text] : c.texts) {
            ASSERT_TRUE(on.texts.count(id)) << "control " << id << " shows its value";
            EXPECT_EQ(on.texts.at(id), text) << "control " << id;
        }
        EXPECT_EQ(on.forceCustom, c.forced);
        EXPECT_EQ(on.hideLibrary, c.forced);
        // Where a value has a meaning the view shows it.
        if (c.layer == 1) {
            EXPECT_TRUE(on.texts.empty());
        }
        // The facet thicknesses are there for every layer.
        for (int id :
             {kLayerLeftFacet, kLayerRightFacet, kLayerLeftFacetUnit, kLayerRightFacetUnit})
            EXPECT_TRUE(on.enabled.at(id));
    }
}

TEST_F(LayerRulesTest, WhileATaskRunsEveryEditAndButtonIsDisabledAndTheTextsStay) {
    // The first element is spelled std::pair because the plain braces after it give the compiler
    // no type to deduce. The last two elements are the same layer with finite and with perfect
    // conductivity.
    for (const auto& [layer, perfect] : {std::pair{0, false}, {1, false}, {2, false}, {2, true}}) {
        SCOPED_TRACE(testing::Message() << "layer " << layer << (perfect ? ", perfect" : ""));
        MakeLast(perfect);
        in.SetCurrentLayer(layer);
        const SLayerViewEnables on = ComputeLayerViewEnables(in, false);
        for (int id :
             {kLayerQuantity, kLayerSource, kLayerBrowse, kLayerOffset, kLayerShift,
              kLayerConstantRe, kLayerConstantIm, kLayerPermeabilityRe, kLayerPermeabilityIm,
              kLayerConstant, kLayerLinear, kLayerSpline, kLayerPositive, kLayerNegative})
            EXPECT_FALSE(on.enabled.at(id)) << "control " << id;
        // The perfect conductor is the case that counts here: idle it asks for custom values, busy
        // it must not, since acting on that would change the project under a running task.
        EXPECT_FALSE(on.forceCustom) << "a busy view changes nothing in the project";
        if (layer == 1) {
            EXPECT_TRUE(on.texts.empty());
            continue;
        }
        EXPECT_EQ(on.texts.at(kLayerShift), "Semi-infinity");
        // Neither outer medium has distances between borders: none of another layer stays.
        EXPECT_EQ(on.texts.at(kLayerMinThickness), "Semi-infinity");
        EXPECT_EQ(on.texts.at(kLayerMaxDistance), "Semi-infinity");
        if (layer == 0) {
            EXPECT_EQ(on.texts.at(kLayerOffset), "0");
        }
        // Only a perfect conductor replaces the imaginary part by a text. The count is checked
        // rather than the text, which depends on whether the index or the permittivity is shown.
        EXPECT_EQ(on.texts.count(kLayerConstantIm), perfect ? 1u : 0u);
    }
}

// Reading a layer from its library: a two-row table, n + ik from 1.5 at 400 nm to 1.7 + 0.01i at
// 600 nm, read at 500 nm (inside) and at 700 nm (beyond its end).
TEST_F(LayerRulesTest, ALibraryValueReplacesTheLayersConstantsWithItsSquareAsPermittivity) {
    const std::string path = WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    in.SetCurrentLayer(1);
    CLayerParams& layer = Layer(in, 1);
    // The layer starts as custom so that the 0 expected below proves the refresh itself switched
    // it to the library.
    layer.UseCustomRI() = 1;
    layer.InterpolationType() = 1; // linear
    // 500 nm is halfway between the rows: n = 1.5 + 0.5 · 0.2 = 1.6 and k = 0.5 · 0.01 = 0.005.
    // The permittivity is then 2.56 − 0.000025 = 2.559975 and 0.016i.
    SLibraryRefresh r = RefreshLayerFromLibrary(in, path, true);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.code, RI_READ_OK);
    EXPECT_EQ(r.bitmap, kLibraryInTableBitmap);
    EXPECT_STREQ(r.status, "RI updated");
    EXPECT_EQ(r.message, nullptr);
    EXPECT_NEAR(layer.RefractiveIndexRe().GetValue(), 1.6, 1e-12);
    EXPECT_NEAR(layer.RefractiveIndexIm().GetValue(), 0.005, 1e-12);
    // ε = (n + ik)² = n² − k² + 2nki.
    EXPECT_NEAR(layer.PermittivityRe().GetValue(), 1.6 * 1.6 - 0.005 * 0.005, 1e-9);
    EXPECT_NEAR(layer.PermittivityIm().GetValue(), 2 * 1.6 * 0.005, 1e-9);
    EXPECT_EQ(layer.UseCustomRI().GetValue(), 0);
    EXPECT_STREQ(layer.FileName().GetString(), "glass.ri") << "a file of the folder by its name";

    // Beyond the table the straight line through its ends goes on; the state says so.
    in.Wavelength().SetValueIn(700.0, LENGTH_UNIT_NM);
    // This time the bare name is passed, and it is found in the library folder. The slopes of
    // 0.001 and 0.00005 per nm carried 100 nm past the last row give 1.8 and 0.015.
    r = RefreshLayerFromLibrary(in, "glass.ri", true);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.code, RI_READ_EXTRAPOLATED);
    EXPECT_EQ(r.bitmap, kLibraryExtrapolatedBitmap);
    EXPECT_NEAR(layer.RefractiveIndexRe().GetValue(), 1.8, 1e-12);
    EXPECT_NEAR(layer.RefractiveIndexIm().GetValue(), 0.015, 1e-12);

    // The kind of interpolation decides: the nearest row (a tie goes to the later one).
    in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
    // At 500 nm both rows are 100 nm away, so this is the tie: the row at 600 nm wins with 1.7,
    // where the line gave 1.6.
    layer.InterpolationType() = 0;
    EXPECT_TRUE(RefreshLayerFromLibrary(in, "glass.ri", true).success);
    EXPECT_NEAR(layer.RefractiveIndexRe().GetValue(), 1.7, 1e-12);

    // A file elsewhere is kept by its whole path.
    TempFolder elsewhere;
    const std::string outside = elsewhere.Path() + "/metal.ri";
    // Both rows hold the same constants, so the result does not depend on the interpolation kind
    // still set from the step above.
    std::ofstream(outside) << "400 0.5 3\n600 0.5 3\n";
    EXPECT_TRUE(RefreshLayerFromLibrary(in, outside, true).success);
    EXPECT_EQ(std::string(layer.FileName().GetString()), outside);
    EXPECT_NEAR(layer.RefractiveIndexIm().GetValue(), 3.0, 1e-12);
}

TEST_F(LayerRulesTest, AFileThatCannotBeUsedMakesTheLayerCustomWithItsMessage) {
    WriteLibrary("broken.ri", "400 -1 0\n600 1.5 0\n");
    WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    const struct {
        const char* file;
        int kind;
        int code;
        const char* message;
        const char* status;
    } cases[] = {
        {"absent.ri", 1, RI_READ_NO_FILE, "Error: can't find RI library", "Error updating RI"},
        {"broken.ri", 1, RI_READ_BAD_DATA, "Error: RI library contains errors",
         "Error updating RI"},
        {"glass.ri", 5, RI_READ_BAD_KIND,
         "RI library doesn't match: bad results of interpolation/extrapolation",
         "RI library doesn't match"},
    };
    in.SetCurrentLayer(1);
    CLayerParams& layer = Layer(in, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Known constants and a library source are restored before each case, because the case
        // before left the layer custom with the file name "none". Without this the checks below
        // could pass on old values.
        SetIndex(&layer, 1.25, 0.5);
        layer.UseCustomRI() = 0;
        layer.FileName().SetString(c.file);
        // A kind no reader knows comes only from a stored layer: its value as it was read.
        CStorage kind;
        // The number is written to a storage and read back from its start, the way a stored
        // project brings it in. Only the third case needs it for the unknown kind 5; the others
        // pass the linear kind through the same path.
        kind << c.kind;
        kind.Rewind();
        layer.InterpolationType().Read(&kind);
        const SLibraryRefresh r = RefreshLayerFromLibrary(in, c.file, true);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.code, c.code);
        EXPECT_STREQ(r.message, c.message);
        EXPECT_STREQ(r.status, c.status);
        EXPECT_EQ(r.bitmap, kLibraryInTableBitmap);
        EXPECT_EQ(layer.UseCustomRI().GetValue(), 1);
        EXPECT_STREQ(layer.FileName().GetString(), "none");
        EXPECT_NEAR(layer.RefractiveIndexRe().GetValue(), 1.25, 1e-12) << "the values stay";
    }
    // A missing library not to be reported leaves the layer as it was.
    layer.UseCustomRI() = 0;
    layer.FileName().SetString("absent.ri");
    // The last argument false asks for silence: the read still fails, but there is no message or
    // status, and the layer keeps its library source and file name instead of turning custom.
    const SLibraryRefresh quiet = RefreshLayerFromLibrary(in, "absent.ri", false);
    EXPECT_FALSE(quiet.success);
    EXPECT_EQ(quiet.message, nullptr);
    EXPECT_EQ(quiet.status, nullptr);
    EXPECT_FALSE(quiet.changed);
    EXPECT_EQ(layer.UseCustomRI().GetValue(), 0);
    EXPECT_STREQ(layer.FileName().GetString(), "absent.ri");
    // No name: nothing read.
    EXPECT_EQ(RefreshLayerFromLibrary(in, "", true).code, -1);
    // Covers the whole test: the failures above came back as texts in the result, and the
    // recording reporter would have caught a box shown by the rules.
    EXPECT_TRUE(reporter.shown.empty()) << "the view shows the messages, not the rules";
}

TEST_F(LayerRulesTest, ACustomSourceStartsTheMediumOfIncidenceFromVacuumAndKeepsOtherLayers) {
    // Both layers get the same start, index 1.33 with its square 1.7689 as permittivity and a
    // library source, so the different outcomes below come from the layer's place alone.
    for (int k : {0, 1}) {
        SetIndex(&Layer(in, k), 1.33, 0.0);
        Layer(in, k).PermittivityRe() = 1.33 * 1.33;
        Layer(in, k).UseCustomRI() = 0;
    }
    in.SetCurrentLayer(0);
    // Acts on the current layer, hence the selection just before. For layer 0 both the index and
    // the permittivity go back to 1, which keeps the pair consistent.
    SetLayerCustomSource(in);
    EXPECT_EQ(Layer(in, 0).UseCustomRI().GetValue(), 1);
    EXPECT_DOUBLE_EQ(Layer(in, 0).RefractiveIndexRe().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(Layer(in, 0).RefractiveIndexIm().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(Layer(in, 0).PermittivityRe().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(Layer(in, 0).PermittivityIm().GetValue(), 0.0);
    in.SetCurrentLayer(1);
    // An inner layer changes only its source: 1.33 and its square stay as the starting point for
    // typing.
    SetLayerCustomSource(in);
    EXPECT_EQ(Layer(in, 1).UseCustomRI().GetValue(), 1);
    EXPECT_DOUBLE_EQ(Layer(in, 1).RefractiveIndexRe().GetValue(), 1.33);
    EXPECT_NEAR(Layer(in, 1).PermittivityRe().GetValue(), 1.33 * 1.33, 1e-9);
}

TEST(LayerViewTexts, ValuesShowAsTheClassLibraryExchangesThem) {
    EXPECT_EQ(FormatExchangeDouble(0.6), "0.6");
    EXPECT_EQ(FormatExchangeDouble(1.0 / 3.0), "0.333333333333333") << "15 significant digits";
    // Four digits before the point leave eleven after it, the last one rounded up: …012345678
    // becomes …012346.
    EXPECT_EQ(FormatExchangeDouble(1234.56789012345678), "1234.56789012346");
    EXPECT_EQ(FormatExchangeDouble(2.5e-20), "2.5e-20");
    // Facet thicknesses have ten fixed decimals, trailing zeros kept, unlike the exchanged values
    // above.
    EXPECT_EQ(FormatFacetThickness(true, 600.0), "600.0000000000");
    EXPECT_EQ(FormatFacetThickness(true, 0.123456789012), "0.1234567890");
    // A negative thickness counts as undefined even with the flag true, and with the flag false
    // the number is ignored, as 12.0 is below.
    EXPECT_EQ(FormatFacetThickness(true, -1.0), "Not defined");
    EXPECT_EQ(FormatFacetThickness(false, 12.0), "Not defined");
}

} // namespace
