// The picture of the grating stack on a canvas that records what it is told: the fit of the
// stack into the picture, where each border lies and how it is drawn, the fills and their
// colours, the incidence sketch and the picture's texts. The expected pixels are worked out from
// the stack's sizes (shown beside each case).
#include "gui/editor/layer_picture.h"

#include "gui/editor/layer_colors.h"
#include "gui/editor/tests/layer_stack_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace lvxtest;

class CRecordingCanvas : public ILayerCanvas {
public:
    struct SLine {
        int x, y0, y1;
        ColorRef colour;
    };
    struct SPie {
        SLvxPoint centre;
        int radius;
        SLvxPoint from, to;
        ColorRef fill;
    };
    struct SText {
        int x, y;
        std::string text;
        ColorRef background; // labels
        int tenths;          // symbols
    };

    void FillBackground(const SLvxRect& rect) override { backgrounds.push_back(rect); }
    void VerticalLine(int x, int y0, int y1, ColorRef colour) override {
        lines.push_back({x, y0, y1, colour});
    }
    void Polyline(const std::vector<SLvxPoint>& points) override { polylines.push_back(points); }
    void Pie(SLvxPoint centre, int radius, SLvxPoint from, SLvxPoint to, ColorRef fill) override {
        pies.push_back({centre, radius, from, to, fill});
    }
    void TextOnBackground(int x, int baseline, const std::string& text,
                          ColorRef background) override {
        labels.push_back({x, baseline, text, background, 0});
    }
    void SymbolText(int x, int y, const std::string& text, int tenths) override {
        symbols.push_back({x, y, text, 0, tenths});
    }
    int TextWidth(const std::string&, int) override { return 10; }

    // The polylines of a polygon border: every period's line starts on its reference row.
    std::vector<const std::vector<SLvxPoint>*> LinesFromRow(int row) const {
        std::vector<const std::vector<SLvxPoint>*> found;
        for (const auto& p : polylines)
            if (!p.empty() && p.front().y == row && p.size() > 2)
                found.push_back(&p);
        return found;
    }
    // The fill lines of one column, top first.
    std::vector<SLine> Column(int x) const {
        std::vector<SLine> found;
        for (const SLine& l : lines)
            if (l.x == x)
                found.push_back(l);
        std::sort(found.begin(), found.end(),
                  [](const SLine& a, const SLine& b) { return a.y0 < b.y0; });
        return found;
    }

    std::vector<SLvxRect> backgrounds;
    std::vector<SLine> lines;
    std::vector<std::vector<SLvxPoint>> polylines;
    std::vector<SPie> pies;
    std::vector<SText> labels;
    std::vector<SText> symbols;
};

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
constexpr ColorRef kWhite = MakeRgb(255, 255, 255);

// Media 0 … 2 (layer 2 the substrate) in a 1 µm period, the borders flat polygons.
class LayerPictureTest : public testing::Test {
protected:
    void SetUp() override {
        NewStack(in, 3);
        for (int k = 1; k <= 2; ++k)
            SetPolygon(in, k, {{0, 0}, {0.5, 0}, {1, 0}});
        SetShift(in, 1, 4.0);
        SetIndex(&Layer(in, 1), 1.5, 0.0);
        SetIndex(&Layer(in, 2), 2.0, 0.0);
        // A substrate of finite conductivity shows its medium.
        in.CalculationMode() = CALCULATION_SEPARATING;
        in.NormalCalculationMode() = CONDUCTIVITY_FINITE;
    }
    SLvxRect Draw(int first, int last, int width = 300, int height = 200) {
        canvas = CRecordingCanvas();
        SLvxRect rect{0, 0, width, height};
        DrawLayerPicture(in, first, last, canvas, rect);
        return rect;
    }

    CLvxInParams in;
    CRecordingCanvas canvas;
};

TEST(LayerPictureFit, TheFewestPeriodsThatLeaveTheStackRoom) {
    const struct {
        int W, V;
        double H, P;
        SLayerPictureFit fit;
    } cases[] = {
        // 4 periods of stack: w·4 ≤ 200 first at n = 6 (w = 50).
        {300, 200, 4000, 1000, {6, 50, 0}},
        // n = 5: w = 60, (260 − 240)/2 = 10.
        {300, 260, 4000, 1000, {5, 60, 10}},
        // A flat stack fits at once with half the width a period.
        {300, 200, 0, 1000, {2, 150, 100}},
        // ⌈301/2⌉ = 151.
        {301, 400, 1000, 1000, {2, 151, 124}},
        // Never: the periods shrink to one pixel; the margin stays negative.
        {10, 10, 1e6, 1, {10, 1, -499995}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.V << " H " << c.H);
        const SLayerPictureFit fit = FitLayerPicture(c.W, c.V, c.H, c.P);
        EXPECT_EQ(fit.n, c.fit.n);
        EXPECT_EQ(fit.w, c.fit.w);
        EXPECT_EQ(fit.m, c.fit.m);
    }
}

TEST_F(LayerPictureTest, AFourMicronStackFillsThreeHundredByTwoHundredWithSixPeriods) {
    const SLvxRect fitted = Draw(1, 2);
    // m = 0: the stack takes the whole height, s = 200 px / 4000 nm.
    EXPECT_EQ(fitted, (SLvxRect{0, 0, 300, 200}));
    // b_1 on row 0, b_2 on row 0 + trunc(0.05 · 4000) = 200; each drawn as one line per
    // period of w = 50 px from one period left of the picture to past its right edge.
    for (int row : {0, 200}) {
        SCOPED_TRACE(row);
        const auto periods = canvas.LinesFromRow(row);
        ASSERT_EQ(periods.size(), 8u); // X = −50, 0, …, 300
        for (size_t p = 0; p < periods.size(); ++p) {
            const std::vector<SLvxPoint>& line = *periods[p];
            EXPECT_EQ(line.front().x, -50 + 50 * static_cast<int>(p));
            // The nodes (0, 0), (0.5, 0), (1, 0) one pixel right of the period's start.
            ASSERT_EQ(line.size(), 4u);
            EXPECT_EQ(line[1], (SLvxPoint{line[0].x + 1, row}));
            EXPECT_EQ(line[2], (SLvxPoint{line[0].x + 1 + 25, row}));
            EXPECT_EQ(line[3], (SLvxPoint{line[0].x + 1 + 50, row}));
        }
    }
    // Nothing above b_1 is filled (the picture starts below the medium of incidence); layer 1
    // between the two borders, the substrate below b_2.
    EXPECT_EQ(canvas.backgrounds, (std::vector<SLvxRect>{{0, 0, 300, 200}}));
    const auto column = canvas.Column(120);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].y0, 1);
    EXPECT_EQ(column[0].y1, 200);
    EXPECT_EQ(column[0].colour, GetLayerColor(in, 1));
    EXPECT_EQ(column[1].y0, 201);
    EXPECT_EQ(column[1].y1, 200); // the picture ends at b_2: nothing left below
    EXPECT_TRUE(canvas.labels.empty());
    EXPECT_TRUE(canvas.symbols.empty());
}

TEST_F(LayerPictureTest, TheProfileOffsetShiftsTheBorderRight) {
    // A 2 µm stack whose borders do not reach below their lines: n = 3, w = 100, m = 0; b_2 on
    // row trunc(0.1 · 2000) = 200.
    SetShift(in, 1, 2.0);
    const struct {
        double offset;
        bool polygon;
        int firstX; // column heights: the column of the line's first point, trunc(w·φ) with φ
                    // in [0, 1); polygons: the start of the first period, d − 2w with
                    // d = trunc(w·offset), or −w without a shift
    } cases[] = {
        {-0.25, false, 75}, // φ = 0.75
        {0.5, false, 50},       {0.25, false, 25},
        {0.0, false, 0},        {-0.25, true, -25 - 200}, // d = −trunc(25)
        {0.25, true, 25 - 200}, {0.0, true, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << (c.polygon ? " polygon" : " series"));
        if (c.polygon)
            SetPolygon(in, 2, {{0, 0}, {0.5, 0.1}, {1, 0}});
        else
            SetBump(in, 2, 0.1);
        SetOffset(in, 2, c.offset);
        ASSERT_EQ(Draw(1, 2), (SLvxRect{0, 0, 300, 200}));
        // b_2's lines, in the order drawn (b_1 lies on row 0).
        std::vector<const std::vector<SLvxPoint>*> b2;
        for (const auto& p : canvas.polylines)
            if (!p.empty() && p.front().y > 60)
                b2.push_back(&p);
        ASSERT_FALSE(b2.empty());
        EXPECT_EQ(b2.front()->front(), (SLvxPoint{c.firstX, 200}));
        if (!c.polygon) {
            // The column-height line: W + 1 points, the part carried past the right edge a
            // line of its own from column 1.
            size_t points = 0;
            for (const auto* p : b2)
                points += p->size();
            EXPECT_EQ(points, 301u);
            EXPECT_EQ(b2.size(), c.firstX == 0 ? 1u : 2u);
            if (b2.size() == 2) {
                EXPECT_EQ(b2[1]->front().x, 1);
            }
        } else {
            // Polygons step by whole periods.
            for (size_t k = 1; k < b2.size(); ++k)
                EXPECT_EQ(b2[k]->front().x - b2[k - 1]->front().x, 100);
        }
    }
}

TEST_F(LayerPictureTest, APolygonOffsetOfManyPeriodsDrawsAsItsRemainder) {
    // The same 2 µm stack, b_2 a polygon. d = trunc(w · offset) is taken modulo w, keeping its
    // sign: −1000.25 and −0.25 periods both give d = −25 and the first period at −25 − 2w;
    // 49 999 999.25 periods (just under 5 · 10^10 nm, the parameter's limit) gives d = 25 as
    // 0.25 does. The periods follow every w pixels while they start left of W + w/2 = 350.
    SetShift(in, 1, 2.0);
    SetPolygon(in, 2, {{0, 0}, {0.5, 0.1}, {1, 0}});
    const auto starts = [&](double offset) {
        SetOffset(in, 2, offset);
        EXPECT_EQ(Draw(1, 2), (SLvxRect{0, 0, 300, 200}));
        std::vector<int> x;
        for (const auto& p : canvas.polylines)
            if (!p.empty() && p.front().y > 60)
                x.push_back(p.front().x);
        return x;
    };
    const std::vector<int> left = {-225, -125, -25, 75, 175, 275};
    const std::vector<int> right = {-175, -75, 25, 125, 225, 325};
    EXPECT_EQ(starts(-0.25), left);
    EXPECT_EQ(starts(-1000.25), left);
    EXPECT_EQ(starts(0.25), right);
    EXPECT_EQ(starts(49999999.25), right);
}

TEST_F(LayerPictureTest, ColumnHeightsFollowTheSeries) {
    // b_2: y = 0.1 sin 2πx; stack 1 µm + the series' 0.1 below b_2: H = 1100 nm in 300 × 200:
    // n = 2, w = 150, m = trunc((200 − 165)/2) = 17; s = 166 / 1100.
    SetShift(in, 1, 1.0);
    SetSeries(in, 2, {0.0}, {0.1});
    const SLvxRect fitted = Draw(1, 2);
    ASSERT_EQ(fitted, (SLvxRect{0, 17, 300, 183}));
    const double s = 166.0 / 1100.0;
    const int ref = 17 + static_cast<int>(s * 1000.0); // b_1 flat at the top: + 0, then 1 µm
    std::vector<SLvxPoint> line;
    for (const auto& p : canvas.polylines)
        if (p.size() == 301)
            line = p;
    ASSERT_EQ(line.size(), 301u);
    for (int x : {0, 20, 37, 75, 100, 112, 149, 150, 187, 300}) {
        SCOPED_TRACE(x);
        const double u = (x % 150) / 150.0;
        EXPECT_EQ(line[x],
                  (SLvxPoint{x, ref - static_cast<int>(0.1 * std::sin(2 * std::numbers::pi * u) *
                                                       1000.0 * s)}));
    }
}

TEST_F(LayerPictureTest, ASectionDependentBorderDrawsTheKindOfItsCurrentCell) {
    SetShift(in, 1, 2.0);
    MakeSectionDependent(in, 2); // 3 × 3 sections; centre: polygon 4 (0,0) (0.25,0.0625) (0.5,0)
    CBorderParams& b = BorderOfLayer(in, 2);
    SetSeries(in, 2, {0.0}, {0.05}); // the border's own series
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    const auto b2Lines = [&] {
        std::vector<size_t> sizes;
        for (const auto& p : canvas.polylines)
            if (!p.empty() && p.front().y > 60)
                sizes.push_back(p.size());
        return sizes;
    };
    // The central cell's polygon: one line a period (w = 100: from −100 to 300), each from its
    // reference point through the three nodes.
    in.SetCurrentSections(0, 0);
    Draw(1, 2);
    EXPECT_EQ(b2Lines(), (std::vector<size_t>(5, 4)));

    // A section whose cell holds no profile: the border's own series as one line of column
    // heights.
    in.SetCurrentSections(1, 1);
    b.SetSection(2, 2, 3, 3, SECTION_NONE, -1);
    ASSERT_EQ(b.GetSectionKind(2, 2, 3, 3), SECTION_NONE);
    Draw(1, 2);
    EXPECT_EQ(b2Lines(), (std::vector<size_t>{301}));
}

TEST_F(LayerPictureTest, FillsTakeTheLayersColoursAndAConductingSubstrateIsBlack) {
    SetShift(in, 1, 1.5); // w = 100, m = 25: b_1 on row 25, b_2 on 25 + trunc(0.1·1500) = 175
    SetIndex(&Layer(in, 1), 1.0, 0.0);
    const struct {
        int normal;
        ColorRef substrate;
    } cases[] = {{CONDUCTIVITY_PERFECT, kBlack}, {CONDUCTIVITY_FINITE, MediumColor(4.0, 0.0)}};
    for (const auto& c : cases) {
        in.NormalCalculationMode() = c.normal;
        Draw(1, 2);
        const auto column = canvas.Column(40);
        ASSERT_EQ(column.size(), 2u);
        // Vacuum between the borders: white.
        EXPECT_EQ(column[0].colour, kWhite);
        EXPECT_EQ(column[0].y0, 26);
        EXPECT_EQ(column[0].y1, 175);
        // The substrate from below b_2 to the bottom edge.
        EXPECT_EQ(column[1].colour, c.substrate);
        EXPECT_EQ(column[1].y0, 176);
        EXPECT_EQ(column[1].y1, 200);
    }
}

TEST_F(LayerPictureTest, APictureOfTheMediumOfIncidenceKeepsTheBandForTheSketch) {
    SetShift(in, 1, 2.0);
    in.PolarAngle().SetValueIn(25.0, ANGLE_UNIT_DEG);
    // 130 rows below the band: n = 5, w = 60, m = trunc((130 − 120)/2) = 5.
    EXPECT_EQ(Draw(0, 1), (SLvxRect{0, 75, 300, 195}));
    // The band is left out of the background and of the fit.
    ASSERT_EQ(canvas.backgrounds.size(), 1u);
    EXPECT_EQ(canvas.backgrounds[0], (SLvxRect{0, 70, 300, 200}));
    // The medium of incidence from the top edge (the band too) down to b_1 on row 75.
    const auto column = canvas.Column(10);
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(column[0].y0, 0);
    EXPECT_EQ(column[0].y1, 75);
    EXPECT_EQ(column[0].colour, GetLayerColor(in, 0));
    // The sketch inside the band at θ = 25°: c = 63, r = 31; the wedge to (trunc(150 − 13.10),
    // trunc(63 − 28.10)); the ray y = qX + h0 with q = tan 65° = 2.1445, h0 = trunc(63 − 321.68)
    // = −258 enters at X = trunc(268/2.1445 = 124.97) = 124, y = trunc(265.92 − 258) = 7.
    ASSERT_EQ(canvas.pies.size(), 1u);
    EXPECT_EQ(canvas.pies[0].centre, (SLvxPoint{150, 63}));
    EXPECT_EQ(canvas.pies[0].radius, 31);
    EXPECT_EQ(canvas.pies[0].from, (SLvxPoint{150, 32})); // the normal, counter-clockwise to
    EXPECT_EQ(canvas.pies[0].to, (SLvxPoint{136, 34}));   // the ray's side
    EXPECT_EQ(canvas.pies[0].fill, MakeRgb(160, 255, 160));
    const std::vector<std::vector<SLvxPoint>> sketch = {
        {{150, 63}, {150, 10}}, // the normal
        {{124, 7}, {137, 35}},  // the ray to its middle M = (137, 35)
        {{137, 35}, {136, 26}}, // the head: B = M − 8·(0.4211, 0.9070) = (133.63, 27.74)
        {{130, 29}, {137, 35}}, //   ± 3·(0.9070, −0.4211)
        {{137, 35}, {150, 63}}, // on to the surface point
    };
    for (const auto& line : sketch)
        EXPECT_NE(std::find(canvas.polylines.begin(), canvas.polylines.end(), line),
                  canvas.polylines.end())
            << line[0].x << "," << line[0].y << " → " << line[1].x << "," << line[1].y;
    int sketchLines = 0;
    for (const auto& p : canvas.polylines)
        if (p.size() == 2) {
            ++sketchLines;
            for (const SLvxPoint& q : p)
                EXPECT_LT(q.y, 70);
        }
    EXPECT_EQ(sketchLines, 5);
    ASSERT_EQ(canvas.symbols.size(), 1u);
    EXPECT_EQ(canvas.symbols[0].text, "\xCE\xB8");
    EXPECT_EQ(canvas.symbols[0].x, 151); // 0 < θ ≤ 30°
    EXPECT_EQ(canvas.symbols[0].y, 32);  // c − r
    EXPECT_EQ(canvas.symbols[0].tenths, 126);
}

TEST_F(LayerPictureTest, TheSketchBySide) {
    const struct {
        double theta;
        bool wedge;
        SLvxPoint from, to;
        SLvxPoint symbol;
    } cases[] = {
        // Normal incidence: the arrow down the normal, no wedge, θ beside its middle.
        {0.0, false, {}, {}, {151, 36}},
        {1.5, false, {}, {}, {151, 36}},
        {-1.4, false, {}, {}, {151, 36}},
        // From the right: xw = trunc(150 + 21.92) = 171, row trunc(63 − 21.92) = 41; θ at
        // ((171 − 10 + 150)/2, 32) with the recorder's width of 10.
        {-45.0, true, {171, 41}, {150, 32}, {155, 32}},
        // −30° < θ < 0: left of the normal, 149 − 10.
        {-20.0, true, {160, 33}, {150, 32}, {139, 32}},
        // θ > 30°: xw = trunc(150 − 29.13) = 120, at ((120 + 150)/2, 32).
        {70.0, true, {150, 32}, {120, 52}, {135, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theta);
        CRecordingCanvas rec;
        DrawIncidenceIndicator(rec, 70, c.theta, "θ");
        ASSERT_EQ(rec.pies.size(), c.wedge ? 1u : 0u);
        if (c.wedge) {
            EXPECT_EQ(rec.pies[0].from, c.from);
            EXPECT_EQ(rec.pies[0].to, c.to);
        } else {
            // From (150, 10) to its middle (150, 36) and on to the surface point.
            EXPECT_EQ(rec.polylines.front(), (std::vector<SLvxPoint>{{150, 10}, {150, 36}}));
            EXPECT_EQ(rec.polylines.back(), (std::vector<SLvxPoint>{{150, 36}, {150, 63}}));
        }
        ASSERT_EQ(rec.symbols.size(), 1u);
        EXPECT_EQ((SLvxPoint{rec.symbols[0].x, rec.symbols[0].y}), c.symbol);
    }
    // A band too low for the sketch: nothing.
    CRecordingCanvas low;
    DrawIncidenceIndicator(low, 13, 20.0, "θ");
    EXPECT_TRUE(low.polylines.empty() && low.symbols.empty() && low.pies.empty());
}

TEST_F(LayerPictureTest, AStackThatCannotFitSaysSo) {
    SetShift(in, 1, 300.0); // 300 periods high, 200 pixels: even w = 1 does not fit
    const SLvxRect fitted = Draw(1, 2);
    // m = trunc((200 − 300)/2) = −50: the fitted area reaches beyond the picture.
    EXPECT_EQ(fitted, (SLvxRect{0, -50, 300, 250}));
    ASSERT_EQ(canvas.labels.size(), 1u);
    EXPECT_EQ(canvas.labels[0].text, "Border shift is too large");
    EXPECT_EQ(canvas.labels[0].x, 150);
    EXPECT_EQ(canvas.labels[0].y, 100);
    // On the colour of the last region painted: the substrate.
    EXPECT_EQ(canvas.labels[0].background, GetLayerColor(in, 2));
}

TEST_F(LayerPictureTest, AClassicallyRuledTrapezoidBeyondItsAnglesDoesNotExist) {
    SetShift(in, 1, 2.0);
    SetCommonTrapezoid(in, 2); // 45° facets
    in.MeridionalSections() = 3;
    in.GroovedWidth().SetValueIn(10.0, LENGTH_UNIT_MM);
    in.MeridionalRadius().SetValueIn(20.0, LENGTH_UNIT_MM);
    BorderOfLayer(in, 2).ProfileChanging() = PROFILE_CLASSICAL_RULED;
    // Section 1 of 3: the facets turn by asin(10/40)·2/3 = 9.65°: 35.3° and 54.7°.
    in.SetCurrentSections(1, 0);
    Draw(1, 2);
    EXPECT_TRUE(canvas.labels.empty());
    // A radius of 5 mm: asin(1)·2/3 = 60°, the left facet at −15°.
    in.MeridionalRadius().SetValueIn(5.0, LENGTH_UNIT_MM);
    Draw(1, 2);
    ASSERT_EQ(canvas.labels.size(), 1u);
    EXPECT_EQ(canvas.labels[0].text, "Profile doesn't exist");
    EXPECT_EQ(canvas.labels[0].background, kWhite);
    // The picture ends there: the substrate below is not painted.
    for (const auto& l : canvas.lines)
        EXPECT_NE(l.colour, GetLayerColor(in, 2));
    // The same angles in the central section draw the groove.
    in.SetCurrentSections(0, 0);
    Draw(1, 2);
    EXPECT_TRUE(canvas.labels.empty());
}

TEST_F(LayerPictureTest, APictureWithoutWidthOrHeightPaintsOnlyItsBackground) {
    for (const SLvxRect& size : {SLvxRect{0, 0, 0, 200}, SLvxRect{0, 0, 300, 0},
                                 SLvxRect{0, 0, 1, 200}, SLvxRect{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << size.right << "x" << size.bottom);
        for (int first : {0, 1}) {
            canvas = CRecordingCanvas();
            SLvxRect rect = size;
            DrawLayerPicture(in, first, 2, canvas, rect);
            if (size.Width() >= 1 && size.Height() >= 1) {
                EXPECT_FALSE(canvas.lines.empty()); // a column is still a picture
                continue;
            }
            EXPECT_TRUE(canvas.lines.empty());
            EXPECT_TRUE(canvas.polylines.empty());
            EXPECT_TRUE(canvas.labels.empty());
        }
    }
}

TEST_F(LayerPictureTest, NoLayersNoPicture) {
    // No folder selected: the background alone.
    Draw(-1, -1);
    EXPECT_EQ(canvas.backgrounds, (std::vector<SLvxRect>{{0, 0, 300, 200}}));
    EXPECT_TRUE(canvas.lines.empty() && canvas.polylines.empty());
}

TEST(LayerBackgroundTile, NineDarkerPixelsOnLightGrey) {
    const SLvxPoint dark[] = {{2, 0}, {6, 1}, {3, 2}, {0, 3}, {4, 4},
                              {7, 5}, {4, 6}, {1, 7}, {5, 7}};
    int darker = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const bool isDark = std::find(std::begin(dark), std::end(dark),
                                          SLvxPoint{column, row}) != std::end(dark);
            EXPECT_EQ(LayerBackgroundTilePixel(column, row),
                      isDark ? MakeRgb(128, 128, 128) : MakeRgb(192, 192, 192))
                << column << "," << row;
            darker += isDark;
            // The tile repeats.
            EXPECT_EQ(LayerBackgroundTilePixel(column + 16, row - 8),
                      LayerBackgroundTilePixel(column, row));
        }
    EXPECT_EQ(darker, 9);
}

} // namespace
