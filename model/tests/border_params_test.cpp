// Borders: the stream form, the section cells, the section profiles with their defaults and
// the selection of a section's profile.

#include "input_fixtures.h"
#include "lvx_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(BorderParams, PlainBorderIs116BytesThenItsProfilesThenCellsThenThreeZeroFlags) {
    CBorderParams b;
    b.Init();
    b.ShapeType() = BORDER_SAWTOOTH;
    b.LeftAngle() = 30;
    b.Depth() = 250;
    b.SintraDepth() = 125;
    b.ProfileChanging() = 1;
    FillPolygon(b.PolyProfile(), 3, "p");
    b.SetSection(0, 0, 1, 1, SECTION_TRIGONOMETRIC, 12);

    const Bytes w = WrittenBytes(b);
    const size_t poly = 16 * 3 + 92 + 1;
    const size_t trig = 8 * 1 + 24;
    const size_t spline = 80 * 3 + 48;
    ASSERT_EQ(w.size(), 116 + poly + trig + spline + 78408 + 3);
    // The value offsets of the description.
    EXPECT_EQ(GetI32(w, 12), BORDER_SAWTOOTH);
    EXPECT_EQ(GetF64(w, 16), 1e-6);   // Scale coeff poly at its minimum
    EXPECT_EQ(GetF64(w, 32), 30.0);   // left angle
    EXPECT_EQ(GetF64(w, 64), 250.0);  // trapezoid depth
    EXPECT_EQ(GetF64(w, 104), 125.0); // sine-trapezoid depth
    EXPECT_EQ(GetI32(w, 112), 1);
    EXPECT_EQ(GetI32(w, 116), 3); // the polygon's point count opens the profiles
    // The central section of a 1 × 1 grating is cell (49, 49).
    const size_t cells = 116 + poly + trig + spline;
    const size_t central = cells + (49 * 99 + 49) * 8;
    EXPECT_EQ(GetI32(w, central), SECTION_TRIGONOMETRIC);
    EXPECT_EQ(GetI32(w, central + 4), 12);
    // Every other cell as a new border has it: polygonal, with the border's own profile.
    EXPECT_EQ(GetI32(w, cells), SECTION_POLYGONAL);
    EXPECT_EQ(GetI32(w, cells + 4), -1);
    EXPECT_EQ(w[w.size() - 3], 0);
    EXPECT_EQ(w[w.size() - 2], 0);
    EXPECT_EQ(w[w.size() - 1], 0);
}

TEST(BorderParams, SectionCellsMapSectionsAroundTheCentre) {
    CBorderParams b;
    // Constructed: every cell polygonal with the border's own profile (slot -1); the cells
    // exist before Init.
    for (int r = 0; r < 99; ++r)
        for (int c = 0; c < 99; ++c) {
            ASSERT_EQ(b.GetCell(r, c)->kind, SECTION_POLYGONAL) << r << ", " << c;
            ASSERT_EQ(b.GetCell(r, c)->index, -1) << r << ", " << c;
        }
    EXPECT_EQ(b.GetSectionKind(0, 0, 1, 1), SECTION_POLYGONAL);
    EXPECT_EQ(b.GetSectionIndex(0, 0, 1, 1), -1);
    // i − ni/2 + 49, truncating: 99 sections fill rows 0 … 98, an even count sits one lower.
    EXPECT_EQ(CBorderParams::SectionRow(0, 99), 0);
    EXPECT_EQ(CBorderParams::SectionRow(98, 99), 98);
    EXPECT_EQ(CBorderParams::SectionRow(37, 99), 37);
    EXPECT_EQ(CBorderParams::SectionRow(0, 4), 47);
    EXPECT_EQ(CBorderParams::SectionColumn(2, 5), 49);
    b.SetSection(98, 0, 99, 99, SECTION_POLYGONAL, 3);
    EXPECT_EQ(b.GetCell(98, 0)->index, 3);
    EXPECT_EQ(b.GetSectionKind(98, 0, 99, 99), SECTION_POLYGONAL);
    // Positions outside the table read as none and are never written.
    b.SetSection(99, 0, 99, 99, SECTION_POLYGONAL, 5);
    b.SetSection(-60, 0, 1, 1, SECTION_POLYGONAL, 5);
    b.SetSection(2147483647, -2147483647, 1, 1, SECTION_POLYGONAL, 5);
    EXPECT_EQ(b.GetSectionKind(99, 0, 99, 99), SECTION_NONE);
    EXPECT_EQ(b.GetSectionIndex(-60, 0, 1, 1), -1);
    EXPECT_EQ(b.GetCell(99, 0), nullptr);
    int written = 0;
    for (int r = 0; r < 99; ++r)
        for (int c = 0; c < 99; ++c)
            written += b.GetCell(r, c)->index != -1;
    EXPECT_EQ(written, 1);
}

TEST(BorderParams, FirstRequestMakesAllPolygonalSectionProfilesWithTheirDefaults) {
    CBorderParams b;
    b.Init();
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_EQ(b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName), 0);
    CPolyProfile* p500 = b.GetSectionPolyProfile(500);
    EXPECT_TRUE(b.IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_TRIGONOMETRIC));

    CPolyProfile* plane = b.GetSectionPolyProfile(0);
    ASSERT_EQ(plane->SegmentCount().GetValue(), 2);
    EXPECT_EQ(Element(plane->X(), 0), 0.0);
    EXPECT_EQ(Element(plane->X(), 1), 1.0);
    EXPECT_EQ(Element(plane->Y(), 1), 0.0);
    EXPECT_EQ(plane->AbsolutePlane().GetValue(), 1);
    EXPECT_EQ(plane->TotalPointCount().GetValue(), 2);
    EXPECT_STREQ(plane->FileName().GetString(), kAbsolutePlaneProfileFileName);
    EXPECT_EQ(plane->RandomizationStep().GetStoredValue(), 0.0);

    ASSERT_EQ(p500->SegmentCount().GetValue(), 4);
    const double x[4] = {0, 0.375, 0.625, 1};
    const double y[4] = {0, 0.0625, 0.25, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Element(p500->X(), k), x[k]);
        EXPECT_EQ(Element(p500->Y(), k), y[k]);
    }
    EXPECT_EQ(p500->AbsolutePlane().GetValue(), 0);
    EXPECT_EQ(p500->TotalPointCount().GetValue(), 4);
    EXPECT_STREQ(p500->FileName().GetString(), kDefaultProfileFileName);
    // A default polygon is 181 bytes.
    EXPECT_EQ(WrittenBytes(*p500).size(), 181u);

    // Only block 0 carries another name; then a loaded profile raises the count.
    EXPECT_EQ(b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName), 1);
    p500->FileName().SetString("loaded.ggp");
    EXPECT_EQ(b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName), 501);
    EXPECT_EQ(b.CountSectionProfiles(SECTION_NONE, kDefaultProfileFileName), 0);
    // Later requests return the same blocks.
    EXPECT_EQ(b.GetSectionPolyProfile(500), p500);
}

TEST(BorderParams, DefaultSeriesIsOneSineAndTwoCosines) {
    CBorderParams b;
    b.Init();
    CTrigProfile* t = b.GetSectionTrigProfile(1089);
    ASSERT_EQ(t->SineCount().GetValue(), 1);
    ASSERT_EQ(t->CosineCount().GetValue(), 2);
    EXPECT_EQ(Element(t->SineCoefficients(), 0), 0.07);
    EXPECT_EQ(Element(t->CosineCoefficients(), 0), 0.0001);
    EXPECT_EQ(Element(t->CosineCoefficients(), 1), -0.0001);
    EXPECT_EQ(WrittenBytes(*t).size(), 73u);
    EXPECT_EQ(b.CountSectionProfiles(SECTION_TRIGONOMETRIC, kDefaultProfileFileName), 0);
}

// The default spline's coefficients describe a closed C² curve through the four default
// nodes, parametrised by chord length: checked here from the stored coefficients alone.
TEST(BorderParams, DefaultSplineIsAClosedSmoothCurveThroughTheNodes) {
    CBorderParams b;
    b.Init();
    CCubicSplineProfile* c = b.GetSectionSplineProfile(0);
    ASSERT_EQ(c->NodeCount().GetValue(), 4);
    const double x[4] = {0, 0.375, 0.625, 1};
    const double y[4] = {0, 0.0625, 0.25, 0};
    double h[3];
    for (int k = 0; k < 3; ++k)
        h[k] = std::hypot(x[k + 1] - x[k], y[k + 1] - y[k]);
    // Value, slope and second derivative of segment k at s.
    auto eval = [&](CRealBufParam& a, CRealBufParam& bb, CRealBufParam& cc, CRealBufParam& d, int k,
                    double s, int derivative) {
        const double A = Element(a, k), B = Element(bb, k), C = Element(cc, k), D = Element(d, k);
        if (derivative == 0)
            return A + s * (B + s * (C + s * D));
        if (derivative == 1)
            return B + s * (2 * C + s * 3 * D);
        return 2 * C + 6 * D * s;
    };
    // The coefficients are stored rounded to 13 decimals.
    const double tol = 1e-11;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Element(c->NodeX(), k), x[k]);
        EXPECT_EQ(Element(c->NodeY(), k), y[k]);
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Interpolation and continuity of value, slope and curvature at the segment ends.
        EXPECT_NEAR(eval(c->XA(), c->XB(), c->XC(), c->XD(), k, 0, 0), x[k], tol);
        EXPECT_NEAR(eval(c->YA(), c->YB(), c->YC(), c->YD(), k, 0, 0), y[k], tol);
        EXPECT_NEAR(eval(c->XA(), c->XB(), c->XC(), c->XD(), k, h[k], 0), x[k + 1], tol);
        EXPECT_NEAR(eval(c->YA(), c->YB(), c->YC(), c->YD(), k, h[k], 0), y[k + 1], tol);
        const int next = (k + 1) % 3; // the last segment joins the first one period on
        for (int d = 1; d <= 2; ++d) {
            EXPECT_NEAR(eval(c->XA(), c->XB(), c->XC(), c->XD(), k, h[k], d),
                        eval(c->XA(), c->XB(), c->XC(), c->XD(), next, 0, d), 1e-9);
            EXPECT_NEAR(eval(c->YA(), c->YB(), c->YC(), c->YD(), k, h[k], d),
                        eval(c->YA(), c->YB(), c->YC(), c->YD(), next, 0, d), 1e-9);
        }
    }
    EXPECT_STREQ(c->FileName().GetString(), kDefaultProfileFileName);
}

TEST(BorderParams, SectionProfileIndicesOutsideTheListAreRefused) {
    CBorderParams b;
    b.Init();
    EXPECT_EQ(LvxCode([&] { b.GetSectionPolyProfile(1090); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { b.GetSectionTrigProfile(-1); }), LVX_SYSTEM_ERROR);
    // A cell index from a file that lies beyond the list fails instead of indexing past it.
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    b.SetSection(0, 0, 1, 1, SECTION_CUBIC_SPLINE, 5000);
    EXPECT_EQ(LvxCode([&] { b.ResolveSectionSplineProfile(0, 0, 1, 1); }), LVX_SYSTEM_ERROR);
    CBorderParams never;
    EXPECT_EQ(LvxCode([&] { never.GetSectionPolyProfile(0); }), LVX_REGISTRATION);
}

TEST(BorderParams, ResolveSelectsTheSectionProfileOrTheOwnOne) {
    CBorderParams b;
    b.Init();
    FillPolygon(b.PolyProfile(), 6, "mine.ggp");
    b.SetSection(1, 0, 3, 1, SECTION_POLYGONAL, 9);
    b.SetSection(1, 0, 3, 1, SECTION_POLYGONAL, 9);
    // Type 7: always the own polygon, whatever the cell says.
    b.ShapeType() = BORDER_POLYGONAL;
    EXPECT_EQ(b.ResolveSectionPolyProfile(1, 0, 3, 1, true), &b.PolyProfile());
    EXPECT_EQ(b.PolyProfile().SegmentCount().GetValue(), 6);
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_POLYGONAL));
    // Type 9: the cell's section profile.
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    EXPECT_EQ(b.ResolveSectionPolyProfile(1, 0, 3, 1, false), b.GetSectionPolyProfile(9));
    EXPECT_EQ(b.ResolveSectionTrigProfile(1, 0, 3, 1), b.GetSectionTrigProfile(9));
    // Type 9 on a cell without index: the own polygon, untouched without reset ...
    EXPECT_EQ(b.ResolveSectionPolyProfile(0, 0, 3, 1, false), &b.PolyProfile());
    EXPECT_STREQ(b.PolyProfile().FileName().GetString(), "mine.ggp");
    EXPECT_EQ(b.ResolveSectionSplineProfile(0, 0, 3, 1), &b.SplineProfile());
    // ... and set back to the default polygon with it.
    b.PolyProfile().WasRandomized() = 1;
    b.PolyProfile().RmsRoughness() = 0.3;
    EXPECT_EQ(b.ResolveSectionPolyProfile(0, 0, 3, 1, true), &b.PolyProfile());
    EXPECT_EQ(b.PolyProfile().SegmentCount().GetValue(), 4);
    EXPECT_EQ(Element(b.PolyProfile().X(), 2), 0.625);
    EXPECT_EQ(b.PolyProfile().WasRandomized().GetValue(), 0);
    EXPECT_EQ(b.PolyProfile().RmsRoughness().GetStoredValue(), 0.0);
    EXPECT_STREQ(b.PolyProfile().FileName().GetString(), kDefaultProfileFileName);
}

TEST(BorderParams, SectionDependentBorderRoundTripsWithItsSectionProfiles) {
    CBorderParams a;
    a.Init();
    a.ShapeType() = BORDER_SECTION_DEPENDENT;
    a.SetSection(3, 4, 5, 9, SECTION_CUBIC_SPLINE, 17);
    FillPolygon(*a.GetSectionPolyProfile(3), 8, "third");
    a.GetSectionSplineProfile(17)->FileName().SetString("s17");
    const Bytes w = WrittenBytes(a);
    // The polygon and spline lists are written, the series list is not.
    CBorderParams plain;
    plain.Init();
    // Polygons: the absolute plane (2 points, a 32-letter name), 1088 defaults of 181 bytes
    // and block 3 with 8 points named "third"; splines: 1089 defaults of 4 nodes with the
    // 25-letter name, block 17 named "s17".
    const size_t poly = (16 * 2 + 92 + 32) + 181 * 1088 + (16 * 8 + 92 + 5);
    const size_t spline = (80 * 4 + 48 + 25) * 1089 + (80 * 4 + 48 + 3);
    EXPECT_EQ(w.size(), WrittenBytes(plain).size() + poly + spline);

    CBorderParams b;
    b.Init();
    b.GetSectionTrigProfile(0); // made before the read: the stream's zero flag removes it
    CStorage s;
    LoadBytes(s, w);
    b.Read(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_TRUE(b.IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_TRIGONOMETRIC));
    EXPECT_TRUE(b.IsSectionKindMade(SECTION_CUBIC_SPLINE));
    EXPECT_EQ(b.GetSectionKind(3, 4, 5, 9), SECTION_CUBIC_SPLINE);
    EXPECT_EQ(b.GetSectionIndex(3, 4, 5, 9), 17);
    EXPECT_EQ(b.GetSectionPolyProfile(3)->SegmentCount().GetValue(), 8);
    EXPECT_EQ(b.CountSectionProfiles(SECTION_CUBIC_SPLINE, kDefaultProfileFileName), 18);
    EXPECT_EQ(WrittenBytes(b), w);

    b.FreeSectionProfiles();
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_POLYGONAL));
    EXPECT_FALSE(b.IsSectionKindMade(SECTION_CUBIC_SPLINE));
    EXPECT_EQ(b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName), 0);
    // Freed and asked for again: the defaults are back.
    EXPECT_EQ(b.GetSectionPolyProfile(3)->SegmentCount().GetValue(), 4);
}

TEST(BorderParams, MadeFlagOtherThanZeroOrOneAndCutStreamsAreRefused) {
    CBorderParams a;
    a.Init();
    Bytes w = WrittenBytes(a);
    Bytes two = w;
    two[w.size() - 2] = 2; // the series flag
    for (const Bytes& bad : {two, Bytes(w.begin(), w.end() - 1), Bytes(w.begin(), w.begin() + 200),
                             Bytes(w.begin(), w.begin() + 100)}) {
        CBorderParams b;
        b.Init();
        CStorage s;
        LoadBytes(s, bad);
        EXPECT_EQ(LvxCode([&] { b.Read(&s); }), LVX_ILLEGAL_FORMAT);
    }
}

TEST(BorderParams, CopyIsDeepAndIndependent) {
    auto src = std::make_unique<CBorderParams>();
    src->Init();
    src->ShapeType() = BORDER_SECTION_DEPENDENT;
    src->Depth() = 99;
    src->SetSection(0, 0, 1, 1, SECTION_POLYGONAL, 2);
    FillPolygon(*src->GetSectionPolyProfile(2), 3, "two");
    CBorderParams copy(*src);
    const Bytes before = WrittenBytes(copy);
    EXPECT_EQ(before, WrittenBytes(*src));
    EXPECT_NE(copy.GetSectionPolyProfile(2), src->GetSectionPolyProfile(2));
    src->Release();
    src.reset();
    EXPECT_EQ(WrittenBytes(copy), before);
    EXPECT_EQ(copy.GetSectionIndex(0, 0, 1, 1), 2);
}

// Every cell as the border gives it, row by row.
std::vector<SSectionCell> Cells(const CBorderParams& b) {
    std::vector<SSectionCell> cells;
    for (int r = 0; r < CBorderParams::kSectionTableSize; ++r)
        for (int c = 0; c < CBorderParams::kSectionTableSize; ++c)
            cells.push_back(*b.GetCell(r, c));
    return cells;
}

bool SameCells(const std::vector<SSectionCell>& a, const std::vector<SSectionCell>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
               return x.kind == y.kind && x.index == y.index;
           });
}

TEST(BorderParams, ACellTableIsKeptOnlyWhileItsCellsDiffer) {
    // The 9801 cells of equal value are that value alone (a border read from a project of
    // thousands must not take 78 KB each); the stream form is the same either way.
    CBorderParams b;
    b.Init();
    EXPECT_FALSE(b.HasCellTable());
    b.SetCell(3, 4, SECTION_POLYGONAL, -1);
    EXPECT_FALSE(b.HasCellTable()) << "a cell set to the value all have";
    b.FillCells(SECTION_POLYGONAL, -1);
    EXPECT_FALSE(b.HasCellTable());
    const std::vector<SSectionCell> uniform(CBorderParams::kCellCount,
                                            SSectionCell{SECTION_POLYGONAL, -1});
    EXPECT_TRUE(SameCells(Cells(b), uniform));
    const Bytes uniformBytes = WrittenBytes(b);

    b.SetCell(10, 20, SECTION_TRIGONOMETRIC, 7);
    b.SetSection(0, 0, 1, 1, SECTION_CUBIC_SPLINE, 2); // the central cell (49, 49)
    EXPECT_TRUE(b.HasCellTable());
    std::vector<SSectionCell> varied = uniform;
    varied[10 * 99 + 20] = SSectionCell{SECTION_TRIGONOMETRIC, 7};
    varied[49 * 99 + 49] = SSectionCell{SECTION_CUBIC_SPLINE, 2};
    EXPECT_TRUE(SameCells(Cells(b), varied));

    // Read back, each form as it was; a copy has cells of its own.
    CStorage stream;
    b.Write(&stream);
    CBorderParams read;
    read.Init();
    read.Read(&stream);
    EXPECT_TRUE(read.HasCellTable());
    EXPECT_TRUE(SameCells(Cells(read), varied));
    CBorderParams copy(b);
    copy.SetCell(10, 20, SECTION_POLYGONAL, -1);
    EXPECT_TRUE(SameCells(Cells(b), varied));
    EXPECT_EQ(copy.GetCell(10, 20)->kind, SECTION_POLYGONAL);

    CStorage uniformStream;
    uniformStream.Write(uniformBytes.data(), 1, static_cast<int>(uniformBytes.size()));
    read.Read(&uniformStream);
    EXPECT_FALSE(read.HasCellTable());
    EXPECT_TRUE(SameCells(Cells(read), uniform));
    EXPECT_EQ(WrittenBytes(read), uniformBytes);
    b.FillCells(SECTION_POLYGONAL, -1);
    EXPECT_FALSE(b.HasCellTable());
    EXPECT_EQ(WrittenBytes(b), uniformBytes);
    copy.Release();
    read.Release();
    b.Release();
}

TEST(BorderParams, ProfileTypeTextsOfReportsAndFiles) {
    EXPECT_STREQ(GetBorderProfileTypeInfo(BORDER_LAMELLAR)->reportText, "Lammelar");
    EXPECT_STREQ(GetBorderProfileTypeInfo(BORDER_SINUSOIDAL)->fileTypeText,
                 "Sinusoidal sine trapezoidal type");
    EXPECT_EQ(GetBorderProfileTypeInfo(BORDER_CUBIC_SPLINE)->fileGroup, 4);
    EXPECT_EQ(GetBorderProfileTypeInfo(BORDER_SECTION_DEPENDENT)->fileTypeText, nullptr);
    EXPECT_EQ(GetBorderProfileTypeInfo(10), nullptr);
}

} // namespace
