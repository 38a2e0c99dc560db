// Fonts and labels through the recording facade: lazy glyph lists, the texts' list calls,
// window positions that stay put while the scene turns, and the fonts' trace records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/log_session.h"
#include "common/registry.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"

using lvxtest::CTestFontOwner;
using lvxtest::Recording;

namespace {

// Drives fonts and labels against a recorder and checks the GL calls, the owner's record of glyph
// builds, and the log. A font is created with an owner, face, size, list base and glyph count,
// builds its lists at its first text, and draws through glCallLists; a label passes its text to a
// font in the immediate pass. Codes drops the count and type that lead a glCallLists event and
// returns the character codes. The trace tests set the log level through the settings store before
// they create a font, and read the log file back.
std::vector<double> Codes(const SLvxGLEvent& callLists) {
    return std::vector<double>(callLists.args.begin() + 2, callLists.args.end());
}

} // namespace

class FontTest : public Recording {
protected:
    // Declared before the font that points to it, so it is destroyed after it.
    CTestFontOwner owner;
    CLvx3DFont font;
    // The arguments after the face are the size in tenths of a point, the first display list and
    // the number of glyphs. No list is built yet.
    void SetUp() override { font.Create(&owner, "MS Sans Serif", 120, 129, 127); }
};

TEST_F(FontTest, GlyphListsAreBuiltAtTheFirstTextAndAgainAfterPrepare) {
    EXPECT_FALSE(font.IsBuilt());
    EXPECT_EQ(font.GetFaceName(), "MS Sans Serif");
    EXPECT_EQ(font.GetPointSizeTenths(), 120);
    font.TextOut(0.0, 0.0, 0.0, "A", 0xFFFFFF);
    ASSERT_EQ(owner.builds.size(), 1u);
    EXPECT_EQ(owner.builds[0].font, &font);
    EXPECT_EQ(owner.builds[0].first, 0);
    EXPECT_EQ(owner.builds[0].last, 127);
    EXPECT_EQ(owner.builds[0].listBase, 129);
    EXPECT_TRUE(font.IsBuilt());
    font.TextOut(0.0, 0.0, 0.0, "B", 0xFFFFFF);
    // The second text finds the lists in place, so the count stays at one.
    EXPECT_EQ(owner.builds.size(), 1u);

    // A new context has no lists: every font, of every owner, builds again at its next text.
    CTestFontOwner other;
    CLvx3DFont second;
    second.Create(&other, "Symbol", 160, 1, 127);
    second.TextOut(0.0, 0.0, 0.0, "a", 0xFFFFFF);
    // Prepare is static and only marks the fonts as unbuilt. The rebuild waits for each font's
    // next text, which takes both counts below from 1 to 2.
    CLvx3DFont::Prepare();
    EXPECT_FALSE(font.IsBuilt());
    EXPECT_FALSE(second.IsBuilt());
    font.TextOut(0.0, 0.0, 0.0, "C", 0xFFFFFF);
    second.TextOut(0.0, 0.0, 0.0, "b", 0xFFFFFF);
    EXPECT_EQ(owner.builds.size(), 2u);
    EXPECT_EQ(other.builds.size(), 2u);
}

TEST_F(FontTest, FontsJoinAndLeaveTheProcessList) {
    // Compares addresses without dereferencing them, so it can be asked about a font that no
    // longer exists.
    const auto alive = [](const CLvx3DFont* f) {
        const auto& fonts = CLvx3DFont::GetFonts();
        return std::find(fonts.begin(), fonts.end(), f) != fonts.end();
    };
    EXPECT_TRUE(alive(&font));
    const CLvx3DFont* gone;
    {
        // The constructor enters the font in the list and the destructor takes it out; the block's
        // end triggers the latter.
        CLvx3DFont temporary;
        gone = &temporary;
        EXPECT_TRUE(alive(gone));
    }
    EXPECT_FALSE(alive(gone));
}

TEST_F(FontTest, SceneTextCallsOneListPerCodeAndRestoresRasterAndBase) {
    // A base and a raster position other than GL's defaults, so that resetting them to the
    // defaults instead of restoring them would show.
    gl.ListBase(5);
    gl.RasterPos3d(0.0, 0.0, -0.5);
    const std::vector<double> rasterBefore = [&] {
        double r[4];
        gl.GetDoublev(GL_CURRENT_RASTER_POSITION, r);
        return std::vector<double>(r, r + 4);
    }();
    font.TextOut(0.0, 0.0, 0.0, "A", 0xFFFFFF); // build first, then look at a text alone
    gl.ClearEvents();
    font.TextOut(0.25, 0.5, -0.75, "Az1", Lvx3DColour(0x12, 0x34, 0x56));
    std::vector<std::string> calls;
    for (const SLvxGLEvent& e : gl.Events())
        calls.push_back(e.call);
    // The order matters. glRasterPos takes the current colour along with the position, so the
    // colour is set before it. The list base is not covered by GL_CURRENT_BIT, so glPopAttrib
    // would not bring it back and a second glListBase has to.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"glColor3ub", "glPushAttrib", "glRasterPos3d", "glListBase",
                                        "glCallLists", "glListBase", "glPopAttrib"}));
    EXPECT_EQ(gl.Events()[0].args, (std::vector<double>{0x12, 0x34, 0x56}));
    EXPECT_EQ(gl.Events()[1].args[0], GL_CURRENT_BIT);
    // Only the first three arguments are the caller's; the recorder appends the resulting window
    // position from index 3 on.
    EXPECT_EQ(std::vector<double>(gl.Events()[2].args.begin(), gl.Events()[2].args.begin() + 3),
              (std::vector<double>{0.25, 0.5, -0.75}));
    // GL adds the base to each code, so "A" (65) calls list 129 + 65 = 194.
    EXPECT_EQ(gl.Events()[3].args[0], 129);
    EXPECT_EQ(gl.Events()[4].args[1], GL_UNSIGNED_BYTE);
    EXPECT_EQ(Codes(gl.Events()[4]), (std::vector<double>{'A', 'z', '1'}));
    EXPECT_EQ(gl.Events()[5].args[0], 5);
    double raster[4];
    gl.GetDoublev(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_EQ(std::vector<double>(raster, raster + 4), rasterBefore);
    GLint base = 0;
    gl.GetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 5);
}

TEST_F(FontTest, OnlyCodesBelowTheGlyphCountAreDrawn) {
    // "É" of Windows-1252 (201), DEL (127) and the last byte 255: all beyond a font of 127
    // glyphs; a font of 224 glyphs (codes 0 to 223) lacks only the last.
    const char text[] = "A\xC9"
                        "B\x7F\xFF";
    // The codes have to be compared as unsigned bytes: as a signed char 0xC9 is -55, which would
    // pass a plain "below 127" test. The literal is split because B is a hex digit and would
    // otherwise join the escape before it.
    font.TextOut(0.0, 0.0, 0.0, text, 0xFFFFFF);
    EXPECT_EQ(Codes(*gl.Calls("glCallLists").at(0)), (std::vector<double>{'A', 'B'}));
    CLvx3DFont wide;
    wide.Create(&owner, "MS Sans Serif", 90, 129, 224);
    wide.TextOut(0.0, 0.0, 0.0, text, 0xFFFFFF);
    // Index 1, as the events were not cleared and the first font's call is still at index 0.
    EXPECT_EQ(Codes(*gl.Calls("glCallLists").at(1)), (std::vector<double>{'A', 201, 'B', 127}));

    // A text of codes the font lacks calls no list at all.
    gl.ClearEvents();
    // Code 233 is beyond this font's 127 glyphs.
    font.TextOut(0.0, 0.0, 0.0, "\xE9", 0xFFFFFF);
    EXPECT_TRUE(gl.Calls("glCallLists").empty());
}

TEST_F(FontTest, NullTextOrNullOwnerDrawsNothing) {
    font.TextOut(1.0, 2.0, 3.0, nullptr, 0xFFFFFF);
    EXPECT_TRUE(gl.Events().empty());
    // A null text leaves before the lists are built, not merely before they are called.
    EXPECT_TRUE(owner.builds.empty());
    CLvx3DFont orphan;
    orphan.Create(nullptr, "Arial", 100, 257, 127);
    EXPECT_EQ(orphan.GetOwner(), nullptr);
    // Without an owner the glyph count stays 0 although 127 was passed.
    EXPECT_EQ(orphan.GetGlyphCount(), 0);
    orphan.TextOut(1.0, 2.0, 3.0, "x", 0xFFFFFF);
    EXPECT_TRUE(gl.Events().empty());
}

TEST_F(FontTest, AWindowTextStaysAtItsPixelWhileTheSceneTurns) {
    gl.Viewport(0, 0, 400, 300);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(30.0, 400.0 / 300.0, 1.0, 40.0);
    // Lighting starts switched on, so that the text has to switch it off and back on.
    gl.Enable(GL_LIGHTING);
    for (double azimuth : {0.0, 37.0, 320.0}) {
        for (double elevation : {-60.0, 10.0, 85.0}) {
            // The picture's camera: the matrix mode left at the projection on purpose.
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
            gl.Translated(0.3, -0.2, -6.0);
            gl.Rotated(elevation, 1, 0, 0);
            gl.Rotated(azimuth, 0, 1, 0);
            double before[16];
            gl.GetDoublev(GL_MODELVIEW_MATRIX, before);
            gl.MatrixMode(GL_PROJECTION);
            gl.ClearEvents();

            // This overload takes window pixels counted from the lower left corner, not a scene
            // point, so the nine cameras must all give the same raster position.
            font.TextOut(4, 70, "Q", 0xFFFFFF);

            // Arguments 3 to 5 are the window x, y and depth that the recorder worked out from the
            // matrices in force at the call.
            const SLvxGLEvent* raster = gl.Calls("glRasterPos3d").at(0);
            EXPECT_NEAR(raster->args[3], 4.0, 1e-9);
            EXPECT_NEAR(raster->args[4], 70.0, 1e-9);
            EXPECT_NEAR(raster->args[5], 0.1, 1e-12);
            // Lighting off around the text, then on again; matrices and mode restored.
            EXPECT_EQ(gl.Calls("glDisable").at(0)->args[0], GL_LIGHTING);
            EXPECT_TRUE(gl.IsEnabled(GL_LIGHTING));
            GLint mode = 0;
            gl.GetIntegerv(GL_MATRIX_MODE, &mode);
            EXPECT_EQ(mode, GL_PROJECTION);
            double after[16];
            gl.GetDoublev(GL_MODELVIEW_MATRIX, after);
            // An exact comparison: the matrix has to come back unchanged, without even rounding.
            EXPECT_TRUE(std::equal(before, before + 16, after));
        }
    }
}

TEST_F(FontTest, TransformCoordsUnprojectsAtWindowDepthPointOne) {
    gl.Viewport(0, 0, 200, 100);
    gl.MatrixMode(GL_PROJECTION);
    // Ortho multiplies onto the current matrix, so the expected numbers rest on both matrices
    // starting as the identity.
    gl.Ortho(-2, 2, -1, 1, -1, 1);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(font.TransformCoords(150, 25, x, y, z));
    // Window x 150 of 200 -> 1; y 25 of 100 -> -0.5; depth 0.1 -> NDC z -0.8 -> eye z 0.8.
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, -0.5, 1e-12);
    EXPECT_NEAR(z, 0.8, 1e-12);
    // Scaling by zero leaves the projection without an inverse, so no scene point can be found for
    // the pixel.
    gl.Scaled(0, 0, 0);
    EXPECT_FALSE(font.TransformCoords(150, 25, x, y, z)) << "singular matrices";
}

class LabelTest : public Recording {
protected:
    CTestFontOwner owner;
    CLvx3DFont font;
    void SetUp() override { font.Create(&owner, "MS Sans Serif", 90, 257, 127); }
};

TEST_F(LabelTest, PlacedInTheSceneOrInTheWindow) {
    CLvx3DLabel label;
    EXPECT_STREQ(label.GetName(), "LVX 3D Label");
    double c[3] = {7, 7, 7}, b[6];
    EXPECT_FALSE(label.GetCenter(c[0], c[1], c[2]));
    label.DrawImmediate(); // not placed: nothing
    EXPECT_TRUE(gl.Events().empty());

    label.PlaceInScene(1, 2, 3, "TE", &font, Lvx3DColour(0x12, 0x34, 0x56));
    ASSERT_TRUE(label.GetCenter(c[0], c[1], c[2]));
    EXPECT_EQ(c[2], 3);
    // A label in the scene has a centre but no box, even once placed.
    EXPECT_FALSE(label.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    label.Draw();
    label.DrawBoxed();
    label.DrawTranslucent();
    EXPECT_TRUE(gl.Events().empty()) << "a label draws only in the immediate pass";
    label.DrawImmediate();
    const SLvxGLEvent* raster = gl.Calls("glRasterPos3d").at(0);
    EXPECT_EQ(std::vector<double>(raster->args.begin(), raster->args.begin() + 3),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Codes(*gl.Calls("glCallLists").at(0)), (std::vector<double>{'T', 'E'}));

    gl.ClearEvents();
    label.PlaceInWindow(4, 70, "TM", &font, 0xFFFFFF);
    // The window placement replaces the one in the scene, and with it the centre goes.
    EXPECT_FALSE(label.GetCenter(c[0], c[1], c[2]));
    label.DrawImmediate();
    raster = gl.Calls("glRasterPos3d").at(0);
    EXPECT_NEAR(raster->args[3], 4, 1e-9);
    EXPECT_NEAR(raster->args[4], 70, 1e-9);
}

// The trace records of the fonts in a private log folder, with the log on.
class FontTraceTest : public ::testing::Test {
protected:
    // The order of these members matters: each folder exists before the variable that names it,
    // and outlives it on destruction.
    lvxtest::TempFolder home;
    lvxtest::ScopedEnv config{"XDG_CONFIG_HOME", home.Path() + "/config"};
    lvxtest::ScopedEnv data{"XDG_DATA_HOME", home.Path() + "/data"};
    lvxtest::TempFolder run;
    lvxtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", run.Path()};

    // The values reach the logger only with ReadLogSettings. A failed ASSERT leaves just this
    // function, and the calling test runs on.
    void SetLogging(uint32_t level) {
        platform::SettingsStore key(CRegistry::kKeyName);
        ASSERT_EQ(key.Set("Logging", "Timeout", platform::SettingValue::Dword(1000)),
                  platform::SettingsStatus::Ok);
        ASSERT_EQ(key.Set("Logging", "CommonLog Timeout", platform::SettingValue::Dword(1000)),
                  platform::SettingsStatus::Ok);
        ASSERT_EQ(key.Set("Logging", "Lumavex Level", platform::SettingValue::Dword(level)),
                  platform::SettingsStatus::Ok);
        ASSERT_TRUE(ReadLogSettings());
    }
    // Runs before the members are destroyed, so this still writes to the private folder, and later
    // tests in the process start with the log off.
    void TearDown() override { SetLogging(0); }

    // The texts of the records after the first ("Lumavex started...").
    std::vector<std::string> Records() {
        // A log file that does not exist simply gives no lines, and so an empty result.
        std::ifstream in(GetLogFolder() + "Lumavex.log", std::ios::binary);
        std::vector<std::string> texts;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The text of a record follows its first tab; a line without a tab is skipped.
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                texts.push_back(line.substr(tab + 1));
        }
        return texts;
    }
};

TEST_F(FontTraceTest, EachOperationWritesItsRecordWithTheFontsSourceName) {
    SetLogging(1);
    CLvxGLRecorder gl;
    CLvxGLScope scope(gl);
    {
        CLogSession session("Lumavex");
        CTestFontOwner owner;
        {
            // The inner block destroys the font before the log is read, so that the destructor's
            // record is included.
            CLvx3DFont font;
            font.Create(&owner, "Symbol", 160, 1, 127);
            font.TextOut(0.0, 0.0, 0.0, "a", 0xFFFFFF);
            double x, y, z;
            font.TransformCoords(1, 1, x, y, z);
            CLvx3DFont::Prepare();
        }
        // Read while the session is still open, so the records must have reached the file without
        // waiting for its end.
        const std::vector<std::string> texts = Records();
        const char* const expected[] = {"CLvx3DFont(): ",      "Create(): ",  "TextOut(): ",
                                        "TransformCoords(): ", "Prepare(): ", "~CLvx3DFont(): "};
        // The session's start record and one for each of the six operations; building the glyph
        // lists adds none.
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[0], "Lumavex started...");
        // The number is left open, so that moving lines about in the font's source does not break
        // the test.
        const std::regex location("  ###  +Lvx3DFont: [0-9]+");
        for (size_t i = 0; i < 6; ++i) {
            const std::string& text = texts[i + 1];
            EXPECT_EQ(text.substr(0, std::strlen(expected[i])), expected[i]) << text;
            EXPECT_TRUE(std::regex_match(text.substr(std::strlen(expected[i])), location)) << text;
        }
    }
}

TEST_F(FontTraceTest, NothingIsWrittenWhileTheLogIsOff) {
    SetLogging(0);
    CLvxGLRecorder gl;
    CLvxGLScope scope(gl);
    CTestFontOwner owner;
    CLvx3DFont font;
    font.Create(&owner, "Symbol", 160, 1, 127);
    font.TextOut(0.0, 0.0, 0.0, "a", 0xFFFFFF);
    // No session is opened here, so not even a start record is expected.
    EXPECT_TRUE(Records().empty());
}
