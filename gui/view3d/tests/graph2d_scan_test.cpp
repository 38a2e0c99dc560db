// The frame of the 3D graphs over a 2D scan through the recording facade: the box-mode axes
// with or without ranges, and the legend's rows, names and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_graph2d_scan.h"
#include "gui/view3d/lvx3d_screen.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "gui/view3d/tests/window_texts.h"

using lvxtest::At;
using lvxtest::CTestFontOwner;
using lvxtest::Recording;

namespace {

class Graph2DScanTest : public Recording {
protected:
    void SetUp() override {
        axisFont.Create(&owner, "MS Sans Serif", 120, 129, 127);
        greek.Create(&owner, "Symbol", 160, 1, 127);
        small.Create(&owner, "MS Sans Serif", 90, 385, 127);
        legendFont.Create(&owner, "MS Sans Serif", 120, 257, 127);
        // The view's arrays hold 100; the scene reads the first 50.
        for (int k = 0; k < 100; ++k)
            colours[k] = Lvx3DColour(k, 255 - k, 2 * k);
        names[0] = "Eff TE, order -1";
        names[1] = "Eff TM, order -1";
        names[2] = "Eff, order 0";
    }
    void TearDown() override {
        SetLvx3DScreenPixelsPerInch(kLvx3DDefaultPixelsPerInch);
        Recording::TearDown();
    }
    void Build(bool showNames, double max[3], double min[3], bool logY = false) {
        // Temporary titles: the scene keeps its own copies.
        auto titles = std::make_unique<std::string[]>(3);
        titles[0] = "Wavelength, nm";
        titles[1] = "Efficiency";
        titles[2] = "Polar angle, deg";
        scene.Build(true, 2.0, 3.1, &axisFont, &greek, &small, &legendFont, names, titles.get(),
                    colours, max[0], max[1], max[2], min[0], min[1], min[2], true, showNames, logY,
                    false, false);
    }
    // The window texts drawn.
    std::vector<std::string> WindowTexts() {
        gl.ClearEvents();
        scene.DrawImmediate();
        std::vector<std::string> texts;
        for (const lvxtest::SWindowText& t : lvxtest::RecordedWindowTexts(gl))
            texts.push_back(t.text);
        return texts;
    }
    size_t CoordinateEntries() {
        const auto& e = scene.GetCoordinateSystem().GetEntries();
        return size_t(std::distance(e.begin(), e.end()));
    }

    CTestFontOwner owner;
    CLvx3DFont axisFont, greek, small, legendFont;
    std::string names[100];
    uint32_t colours[100];
    CLvx3DGraph2DScan scene;
};

TEST_F(Graph2DScanTest, LegendRowsStandFromTheBottomInTheirColours) {
    double max[3] = {800, 1, 30}, min[3] = {400, 0, -30};
    // Rows are not scaled with the screen.
    SetLvx3DScreenPixelsPerInch(192);
    Build(true, max, min);
    EXPECT_STREQ(scene.GetName(), "LVX 3D Diffraction Picture");
    double x = 1, y = 1, z = 1;
    EXPECT_TRUE(scene.GetCenter(x, y, z));
    EXPECT_EQ(x + y + z, 0.0);
    const auto& entries = scene.GetEntries();
    EXPECT_EQ(std::distance(entries.begin(), entries.end()), 51) << "axes and 50 rows";
    for (int k = 0; k < CLvx3DGraph2DScan::kLegendRows; ++k) {
        SCOPED_TRACE(k);
        const CLvx3DLabel& row = scene.GetLegendLabel(k);
        EXPECT_EQ(row.GetMode(), CLvx3DLabel::kWindow);
        EXPECT_EQ(row.GetWindowX(), 4);
        EXPECT_EQ(row.GetWindowY(), 56 + 20 * k);
        EXPECT_EQ(row.GetColour(), colours[k]);
        EXPECT_EQ(row.GetFont(), &legendFont);
        EXPECT_EQ(std::string(row.GetText()), names[k]);
    }
    EXPECT_EQ(scene.GetLegendLabel(49).GetWindowY(), 1036);
    // The three names are drawn, the empty rows draw nothing.
    std::vector<std::string> texts = WindowTexts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{names[0], names[1], names[2]}));

    // A change of the view's names after the build does not reach the scene's copies.
    names[0] = "changed";
    EXPECT_STREQ(scene.GetLegendLabel(0).GetText(), "Eff TE, order -1");
}

TEST_F(Graph2DScanTest, WithoutNamesTheRowsAreEmptyButKeepTheirColours) {
    double max[3] = {800, 1, 30}, min[3] = {400, 0, -30};
    Build(false, max, min);
    for (int k = 0; k < CLvx3DGraph2DScan::kLegendRows; ++k) {
        EXPECT_STREQ(scene.GetLegendLabel(k).GetText(), "") << k;
        EXPECT_EQ(scene.GetLegendLabel(k).GetColour(), colours[k]) << k;
    }
    EXPECT_TRUE(WindowTexts().empty());
}

TEST_F(Graph2DScanTest, AllRangesMinusOneGiveTheEdgesAndLettersOnly) {
    double none[3] = {-1, -1, -1};
    Build(true, none, none);
    CLvx3DXYZSystem& axes = scene.GetCoordinateSystem();
    EXPECT_EQ(CoordinateEntries(), 6u) << "three edges and three letters";
    for (int k = 0; k < 30; ++k)
        EXPECT_TRUE(axes.GetTickText(k).empty()) << k;
    // The edges (with their arrow heads) leave the cube's corner (-2, -2, -2).
    gl.ClearEvents();
    scene.DrawBoxed();
    int edges = 0;
    for (const SLvxGLEvent* b : gl.Batches()) {
        if (b->vertices.size() != 2)
            continue; // the three barbs of a head
        EXPECT_POINT_NEAR(At(b->vertices[0]), -2, -2, -2, 0);
        ++edges;
    }
    EXPECT_EQ(edges, 3);

    // With ranges: ten ticks per axis and the three titles, which the scene keeps.
    double max[3] = {800, 1, 30}, min[3] = {400, 0, -30};
    Build(true, max, min);
    EXPECT_EQ(CoordinateEntries(), 6u + 30u + 3u);
    EXPECT_EQ(axes.GetTickText(10), "0.1000000");
    EXPECT_STREQ(axes.GetLabel(3).GetText(), "Wavelength, nm");
    EXPECT_STREQ(axes.GetLabel(5).GetText(), "Polar angle, deg");
    EXPECT_EQ(axes.GetAxisLength(), 2.0);
    EXPECT_EQ(axes.GetBoundingLength(), 3.1);

    // A logarithmic Y over 0.001 ... 10: the powers inside the decades.
    double logMin[3] = {400, 0.001, -30}, logMax[3] = {800, 10, 30};
    Build(true, logMax, logMin, true);
    EXPECT_EQ(axes.GetTickText(10), "10^-2");
    EXPECT_EQ(axes.GetTickText(12), "10^0");

    // The scene has no beams: clearing a highlight leaves it as it is.
    const auto before =
        std::vector<SLvx3DSceneEntry>(scene.GetEntries().begin(), scene.GetEntries().end());
    scene.ClearHighlight();
    const auto after =
        std::vector<SLvx3DSceneEntry>(scene.GetEntries().begin(), scene.GetEntries().end());
    ASSERT_EQ(before.size(), after.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(before[k].primitive, after[k].primitive);
}

TEST_F(Graph2DScanTest, LegendRowsOutsideTheFiftyAreIgnored) {
    double none[3] = {-1, -1, -1};
    Build(true, none, none);
    const auto& entries = scene.GetEntries();
    const auto count = std::distance(entries.begin(), entries.end());
    scene.SetLegendRow(&legendFont, 4, 2000, "beyond", 0xFFFFFF, 50);
    scene.SetLegendRow(&legendFont, 4, 2000, "before", 0xFFFFFF, -1);
    EXPECT_EQ(std::distance(entries.begin(), entries.end()), count);
    scene.SetLegendRow(&legendFont, 10, 20, "again", 0x00FF00, 0);
    EXPECT_STREQ(scene.GetLegendLabel(0).GetText(), "again");
    EXPECT_EQ(scene.GetLegendLabel(0).GetWindowX(), 10);
}

} // namespace
