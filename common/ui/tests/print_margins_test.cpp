// The page set-up: margins loaded from and saved to the settings, the print rectangle and the
// decoration bands at 600 pixels per inch, and the header and footer drawn into a bitmap and
// checked by their ink.
#include "common/mul_div.h"
#include "common/registry.h"
#include "common/ui/fonts.h"
#include "common/ui/print_margins.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// A settings key of its own per test.
class PrintMarginsTest : public ::testing::Test {
protected:
    lvxtest::TempFolder home;
    lvxtest::ScopedEnv config{"XDG_CONFIG_HOME", home.Path()};
};

struct SLoadCase {
    const char* name;
    std::map<int, uint32_t> stored; // DWORD index -> value
    std::optional<SDeviceMetrics> printer;
    SPrintRect margins; // left, top, right, bottom
    SPrintRect minimum;
    bool header;
    bool footer;
};

// A 600 dpi printer whose sheet is 5100 by 6600 pixels (8.5 by 11 inches) with an unprintable
// border of 100 pixels at the left and 120 at the top and a printable area of 4900 by 6360:
// right and bottom borders of 100 and 120 pixels as well.
SDeviceMetrics Letter600() {
    SDeviceMetrics m;
    m.pixelsPerInchX = m.pixelsPerInchY = 600;
    m.offsetX = 100;
    m.offsetY = 120;
    m.physicalWidth = 5100;
    m.physicalHeight = 6600;
    m.printableWidth = 4900;
    m.printableHeight = 6360;
    return m;
}

TEST_F(PrintMarginsTest, LoadTakesTheStoredMarginsAboveTheMinimaAndTheOptions) {
    using R = CRegistry;
    const SLoadCase cases[] = {
        {"no printer, nothing stored",
         {},
         {},
         {250, 250, 250, 250},
         {250, 250, 250, 250},
         true,
         true},
        {"all four stored",
         {{R::DwordLeftMargin, 1000},
          {R::DwordRightMargin, 750},
          {R::DwordTopMargin, 500},
          {R::DwordBottomMargin, 1250}},
         {},
         {1000, 500, 750, 1250},
         {250, 250, 250, 250},
         true,
         true},
        {"below the minimum: raised",
         {{R::DwordLeftMargin, 100},
          {R::DwordRightMargin, 0},
          {R::DwordTopMargin, 300},
          {R::DwordBottomMargin, 249}},
         {},
         {250, 300, 250, 250},
         {250, 250, 250, 250},
         true,
         true},
        {"three of four: the minima",
         {{R::DwordRightMargin, 900}, {R::DwordTopMargin, 900}, {R::DwordBottomMargin, 900}},
         {},
         {250, 250, 250, 250},
         {250, 250, 250, 250},
         true,
         true},
        {"options 2: footer only",
         {{R::DwordPrintOptions, 2}},
         {},
         {250, 250, 250, 250},
         {250, 250, 250, 250},
         false,
         true},
        {"options 1: header only",
         {{R::DwordPrintOptions, 1}},
         {},
         {250, 250, 250, 250},
         {250, 250, 250, 250},
         true,
         false},
        {"options 0: neither",
         {{R::DwordPrintOptions, 0}},
         {},
         {250, 250, 250, 250},
         {250, 250, 250, 250},
         false,
         false},
        // The minima of the printer: 100 / 600 inch = 167 thousandths at the left, 120 / 600 =
        // 200 at the top; the right one rounded as a whole (167) and again by parts at the end
        // (8500 - 167 - 8167 = 166): the margins keep 167.
        {"a printer", {}, Letter600(), {167, 200, 167, 200}, {167, 200, 166, 200}, true, true},
    };
    for (const SLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home.Path() + "/Brenvik Inc.");
        {
            CRegistry key;
            for (const auto& [index, value] : c.stored)
                ASSERT_TRUE(key.WriteDword(index, value));
        }
        CPrintMargins margins;
        CRegistry key;
        margins.Load(key, c.printer ? &*c.printer : nullptr);
        EXPECT_EQ(margins.GetMargins(), c.margins);
        EXPECT_EQ(margins.GetMinimumMargins(), c.minimum);
        EXPECT_EQ(margins.GetHeader(), c.header);
        EXPECT_EQ(margins.GetFooter(), c.footer);
    }
}

TEST_F(PrintMarginsTest, SaveStoresEachMarginAtItsValueAndTheOptions) {
    CPrintMargins margins;
    {
        CRegistry key;
        margins.Load(key, nullptr);
    }
    margins.SetMargins(SPrintRect{1111, 3333, 2222, 4444});
    margins.SetHeader(false);
    margins.SetFooter(true);
    CRegistry key;
    margins.Save(key);
    const std::pair<int, uint32_t> expected[] = {{CRegistry::DwordLeftMargin, 1111},
                                                 {CRegistry::DwordRightMargin, 2222},
                                                 {CRegistry::DwordTopMargin, 3333},
                                                 {CRegistry::DwordBottomMargin, 4444},
                                                 {CRegistry::DwordPrintOptions, 2}};
    for (const auto& [index, value] : expected) {
        uint32_t read = 0;
        ASSERT_TRUE(key.ReadDword(index, &read)) << CRegistry::GetDwordValueName(index);
        EXPECT_EQ(read, value) << CRegistry::GetDwordValueName(index);
    }
    CPrintMargins back;
    back.Load(key, nullptr);
    EXPECT_EQ(back.GetMargins(), margins.GetMargins());
    EXPECT_FALSE(back.GetHeader());
    EXPECT_TRUE(back.GetFooter());
}

TEST(PrintMargins, BandsAndPrintRectangleAt600PixelsPerInch) {
    const SDeviceMetrics device = MetricsOfSheet(600, 4800, 6600);
    CPrintMargins margins;                           // minima 0
    EXPECT_EQ(margins.GetHeaderHeight(device), 250); // 30 points
    EXPECT_EQ(margins.GetFooterHeight(device), 117); // 14 points: 116.67 rounded
    // Minima of a quarter inch, margins of half an inch: a quarter inch (150 pixels) more on
    // every side, then the bands.
    SDeviceMetrics border = Letter600();
    border.offsetX = border.offsetY = 150;
    border.physicalWidth = 5100;
    border.printableWidth = 4800;
    border.physicalHeight = 6900;
    border.printableHeight = 6600;
    margins.UpdateMinimumMargins(border);
    ASSERT_EQ(margins.GetMinimumMargins(), (SPrintRect{250, 250, 250, 250}));
    margins.SetMargins(SPrintRect{500, 500, 500, 500});
    SPrintInfo info;
    info.drawRect = SPrintRect{0, 0, 4800, 6600};
    EXPECT_EQ(margins.GetPrintRect(device, info), (SPrintRect{150, 400, 4650, 6333}));
    margins.SetHeader(false);
    margins.SetFooter(false);
    EXPECT_EQ(margins.GetHeaderHeight(device), 0);
    EXPECT_EQ(margins.GetPrintRect(device, info), (SPrintRect{150, 150, 4650, 6450}));
    // Margins wider than the page: the edges that crossed come back in order.
    margins.SetMargins(SPrintRect{5000, 250, 5000, 250});
    const SPrintRect crossed = margins.GetPrintRect(device, info);
    EXPECT_EQ(crossed.left, 4800 - 2850);
    EXPECT_EQ(crossed.right, 2850);
}

TEST(PrintMargins, PageSetupMillimetresRoundTripWithoutMovingAMargin) {
    CPrintMargins margins;
    SDeviceMetrics border = MetricsOfSheet(1000, 8000, 10000);
    border.offsetX = border.offsetY = 250;
    border.physicalWidth = 8500;
    border.physicalHeight = 10500;
    margins.UpdateMinimumMargins(border); // minima 250 each
    margins.SetMargins(SPrintRect{500, 250, 1000, 750});
    wxPageSetupDialogData data;
    ToPageSetupData(margins, data);
    EXPECT_EQ(data.GetMarginTopLeft(), wxPoint(13, 6)); // 12.7 and 6.35 mm
    EXPECT_EQ(data.GetMarginBottomRight(), wxPoint(25, 19));
    EXPECT_EQ(data.GetMinMarginTopLeft(), wxPoint(6, 6));
    FromPageSetupData(data, margins);
    EXPECT_EQ(margins.GetMargins(), (SPrintRect{500, 250, 1000, 750})) << "nothing changed";
    data.SetMarginTopLeft(wxPoint(20, 3)); // 787 thousandths; 118, below the minimum
    FromPageSetupData(data, margins);
    EXPECT_EQ(margins.GetMargins(), (SPrintRect{787, 250, 1000, 750}));
}

// ---- the decoration drawn

// The text boxes where the page decoration puts each text (the owner, title and subtitle in the
// header, the date and page number in the footer), worked out here in the same fonts.
struct SLayout {
    SPrintRect header, footer;
    wxRect owner, title, subtitle, date, page;
    int headerRule = 0, headerRuleWidth = 0, footerRule = 0, footerRuleWidth = 0;
};

wxSize TextSize(wxDC& dc, const std::string& text, const wxFont& font) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(ToWx(text), &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
}

SLayout Expected(const CPrintMargins& margins, const SDeviceMetrics& device, const SPrintInfo& info,
                 const std::string& date, const std::string& page) {
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    const int ppi = device.pixelsPerInchY;
    const wxFont ownerFont = MakeDeviceFont(dc, ppi, "MS Sans Serif", 8);
    const wxFont titleFont = MakeDeviceFont(dc, ppi, "Times New Roman", 12);
    const wxFont smallMono = MakeDeviceFont(dc, ppi, "Courier New", 8);
    const SPrintRect content = margins.GetPrintRect(device, info);
    SLayout l;
    l.header = {content.left, content.top - 250, content.right, content.top};
    l.footer = {content.left, content.bottom, content.right, content.bottom + 117};
    const wxSize owner = TextSize(dc, margins.GetOwnerLine(), ownerFont);
    l.owner = wxRect(l.header.right - owner.x, l.header.top, owner.x, owner.y);
    // The title ends where the owner line starts.
    const wxSize title = TextSize(dc, margins.GetTitle(), titleFont);
    l.title =
        wxRect(l.header.left, l.header.top, std::min(title.x, l.owner.x - l.header.left), title.y);
    // Below the title's line; raised to end above the rule (its top 27 pixels above the band's
    // bottom) where the faces' lines are too tall for the band.
    const int subtitleTop =
        std::min(l.header.top + TextSize(dc, "Hg", titleFont).y + MulDiv(3, ppi, 72),
                 l.header.bottom - 27 - 2 - TextSize(dc, "Hg", smallMono).y);
    const wxSize subtitle = TextSize(dc, margins.GetSubtitle(), smallMono);
    l.subtitle = wxRect(l.header.left, subtitleTop, subtitle.x, subtitle.y);
    const wxSize dateSize = TextSize(dc, date, smallMono);
    l.date = wxRect(l.footer.left, l.footer.bottom - dateSize.y, dateSize.x, dateSize.y);
    const wxSize pageSize = TextSize(dc, page, smallMono);
    l.page =
        wxRect(l.footer.right - pageSize.x, l.footer.bottom - pageSize.y, pageSize.x, pageSize.y);
    // Rules: 3 points (25 pixels) from the band's edge, 3/504 and 2/504 inch wide (4 and 2).
    l.headerRule = l.header.bottom - 25;
    l.headerRuleWidth = 4;
    l.footerRule = l.footer.top + 25;
    l.footerRuleWidth = 2;
    return l;
}

// Ink of a band outside its rule that no text box holds (boxes widened by a pixel for the
// anti-aliased edges).
int StrayInk(const wxImage& image, const SPrintRect& band, int ruleTop, int ruleRows,
             const std::vector<wxRect>& boxes) {
    int stray = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        if (y >= ruleTop && y < ruleTop + ruleRows)
            continue;
        for (int x = band.left; x < band.right; ++x) {
            if (!lvxtest::IsInk(image, x, y))
                continue;
            bool held = false;
            for (const wxRect& b : boxes)
                held = held || wxRect(b).Inflate(1).Contains(x, y);
            stray += held ? 0 : 1;
        }
    }
    return stray;
}

// A rule: every pixel of its rows across the band is ink, and the rows next to it are free of
// ink outside the text boxes.
void ExpectRule(const wxImage& image, const SPrintRect& band, int ruleTop, int rows,
                const char* what) {
    for (int y = ruleTop; y < ruleTop + rows; ++y)
        EXPECT_EQ(lvxtest::CountInk(image, wxRect(band.left, y, band.Width(), 1)), band.Width())
            << what << " row " << y;
    EXPECT_EQ(lvxtest::CountInk(image, wxRect(band.left, ruleTop - 1, band.Width(), 1)), 0)
        << what << " above";
    EXPECT_EQ(lvxtest::CountInk(image, wxRect(band.left, ruleTop + rows, band.Width(), 1)), 0)
        << what << " below";
    EXPECT_EQ(lvxtest::CountInk(image, wxRect(band.right, ruleTop, 20, rows)), 0)
        << what << " ends at the band's right";
    EXPECT_EQ(lvxtest::CountInk(image, wxRect(band.left - 20, ruleTop, 20, rows)), 0)
        << what << " starts at the band's left";
}

class PrintDecorationTest : public ::testing::Test {
protected:
    const SDeviceMetrics device = MetricsOfSheet(600, 4800, 1500); // 8 inches wide
    CPrintMargins margins;
    SPrintInfo info;

    PrintDecorationTest() {
        SDeviceMetrics border = device;
        border.offsetX = border.offsetY = 150; // minima of a quarter inch
        border.physicalWidth += 300;
        border.physicalHeight += 300;
        margins.UpdateMinimumMargins(border);
        margins.SetMargins(SPrintRect{500, 500, 500, 500});
        margins.SetTitle("Efficiency of the blazed grating");
        margins.SetSubtitle("Solved at: 05/03/24, 10:15:00");
        margins.SetDate(1700000000);
        info.drawRect = DrawRectOf(device);
        info.currentPage = 2;
        info.fromPage = 1;
        info.toPage = 3;
    }

    wxImage Draw() {
        return lvxtest::Render(wxSize(device.printableWidth, device.printableHeight),
                               [this](wxDC& dc) {
                                   margins.PrintHeader(dc, device, info);
                                   margins.PrintFooter(dc, device, info);
                               });
    }

    static std::string DateText(std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        char text[128];
        return std::string(text, std::strftime(text, sizeof text, "%x %X", &local));
    }
};

TEST_F(PrintDecorationTest, HeaderAndFooterPutEachTextAndRuleInItsPlaceAndNothingElse) {
    const wxImage page = Draw();
    lvxtest::SaveScreenshot(page, "print_header_footer");
    const SLayout l = Expected(margins, device, info, DateText(1700000000), "Page 2 of 3");
    ASSERT_EQ(l.header.top, 150);
    ASSERT_EQ(l.footer.bottom, 1500 - 150);

    ExpectRule(page, l.header, l.headerRule - l.headerRuleWidth / 2, l.headerRuleWidth,
               "header rule");
    ExpectRule(page, l.footer, l.footerRule - l.footerRuleWidth / 2, l.footerRuleWidth,
               "footer rule");
    // Each text has ink in its box...
    const std::pair<const char*, wxRect> texts[] = {{"owner line", l.owner},
                                                    {"title", l.title},
                                                    {"subtitle", l.subtitle},
                                                    {"date", l.date},
                                                    {"page", l.page}};
    for (const auto& [what, box] : texts) {
        EXPECT_GT(box.width, 100) << what;
        EXPECT_GT(lvxtest::CountInk(page, box), box.width / 4) << what;
    }
    // ... the owner line ends at the band's right edge and the title starts at its left ...
    const wxRect ownerInk = lvxtest::InkBounds(page, l.owner);
    EXPECT_GE(ownerInk.GetRight(), l.header.right - 12);
    const wxRect titleInk = lvxtest::InkBounds(page, l.title);
    EXPECT_LE(titleInk.x, l.header.left + 12);
    EXPECT_GT(l.subtitle.y, l.title.GetBottom()) << "the subtitle is below the title";
    EXPECT_LT(l.subtitle.GetBottom(), l.headerRule - 2) << "and above the rule";
    // ... and there is no other ink in the bands, nor outside them.
    EXPECT_EQ(StrayInk(page, l.header, l.headerRule - 2, 4, {l.owner, l.title, l.subtitle}), 0);
    EXPECT_EQ(StrayInk(page, l.footer, l.footerRule - 1, 2, {l.date, l.page}), 0);
    const int all = lvxtest::CountInk(page, wxRect(0, 0, page.GetWidth(), page.GetHeight()));
    const int inBands =
        lvxtest::CountInk(page, l.header.ToWx()) + lvxtest::CountInk(page, l.footer.ToWx());
    EXPECT_EQ(all, inBands) << "ink outside the header and footer bands";
}

TEST_F(PrintDecorationTest, AnOwnerLineWiderThanTheBandIsDrawnAloneFromTheLeft) {
    margins.SetOwnerLine(std::string(300, 'W'));
    const wxImage page = Draw();
    const SLayout l = Expected(margins, device, info, DateText(1700000000), "Page 2 of 3");
    const wxRect ink = lvxtest::InkBounds(page, l.header.ToWx());
    EXPECT_LE(ink.x, l.header.left + 12) << "drawn from the left";
    EXPECT_GE(ink.GetRight(), l.header.right - 12) << "across the band, cut at its end";
    EXPECT_LT(ink.GetRight(), l.header.right) << "and not beyond";
    // Nothing under the owner line's row but the rule: no title, no subtitle.
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    const int ownerRow = TextSize(dc, "W", MakeDeviceFont(dc, 600, "MS Sans Serif", 8)).y;
    EXPECT_EQ(
        lvxtest::CountInk(page, wxRect(l.header.left, l.header.top + ownerRow + 1, l.header.Width(),
                                       l.headerRule - 2 - (l.header.top + ownerRow + 1))),
        0);
}

TEST_F(PrintDecorationTest, SetTitlesWithANullSubtitleTitlesTheHeaderAndLeavesTheSubtitleBlank) {
    // Where the fixture's subtitle stood, up to the owner line.
    const SLayout before = Expected(margins, device, info, DateText(1700000000), "Page 2 of 3");
    const wxRect subtitleRow(before.header.left, before.subtitle.y,
                             before.owner.x - before.header.left, before.subtitle.height);
    // A view that printed before leaves its texts; the owner line is set again, and the header
    // switched on (a header switched off would leave the band empty).
    margins.SetOwnerLine("An owner line of somebody else");
    margins.SetHeader(false);
    margins.SetTitles("Echelle 79 lines per mm", nullptr);
    EXPECT_TRUE(margins.GetHeader());
    EXPECT_EQ(margins.GetTitle(), "Echelle 79 lines per mm");
    EXPECT_EQ(margins.GetSubtitle(), "");
    EXPECT_EQ(margins.GetOwnerLine().rfind("Lumavex 6.7.1", 0), 0u) << margins.GetOwnerLine();

    const wxImage page = Draw();
    lvxtest::SaveScreenshot(page, "print_header_titles");
    const SLayout l = Expected(margins, device, info, DateText(1700000000), "Page 2 of 3");
    EXPECT_GT(lvxtest::CountInk(page, l.title), l.title.width / 4) << "the title";
    EXPECT_GT(lvxtest::CountInk(page, l.owner), l.owner.width / 4) << "the owner line";
    EXPECT_EQ(lvxtest::CountInk(page, subtitleRow), 0) << "no subtitle";
    EXPECT_EQ(StrayInk(page, l.header, l.headerRule - 2, 4, {l.owner, l.title}), 0);

    // A null title as well: only the owner line and the rule are left in the band.
    margins.SetTitles(nullptr, "Solved at: 05/03/24, 10:15:00");
    EXPECT_EQ(margins.GetTitle(), "");
    const wxImage second = Draw();
    const SLayout m = Expected(margins, device, info, DateText(1700000000), "Page 2 of 3");
    EXPECT_GT(lvxtest::CountInk(second, m.subtitle), m.subtitle.width / 4) << "the subtitle";
    EXPECT_EQ(StrayInk(second, m.header, m.headerRule - 2, 4, {m.owner, m.subtitle}), 0)
        << "no title";
}

TEST(PrintMargins, DeviceFontsArePointsOfTheDeviceNotOfTheScreen) {
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    const auto line = [&](const wxFont& f) { return TextSize(dc, "Hg", f).y; };
    const int at600 = line(MakeDeviceFont(dc, 600, "Times New Roman", 12));
    const int at300 = line(MakeDeviceFont(dc, 300, "Times New Roman", 12));
    const int screen = line(MakeFont("Times New Roman", 12));
    // A 12-point line at 600 pixels per inch is 100 pixels times the face's line factor
    // (about 1.15): the screen's line scaled by 600 / its resolution, and twice the 300 one.
    EXPECT_NEAR(at600, 2.0 * at300, 0.03 * at600);
    EXPECT_NEAR(at600, screen * 600.0 / dc.GetPPI().y, 0.04 * at600);
    EXPECT_GT(at600, 100);
    EXPECT_LT(at600, 140);
}

} // namespace
