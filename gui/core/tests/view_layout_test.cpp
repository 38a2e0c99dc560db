// The geometry of the form views' resizer and of the parameter edit field, without windows:
// the creation strings of the templates, the parts' rectangles, the unit menu and captions, and
// which controls follow a growing pane.
#include "gui/core/param_edit_layout.h"
#include "gui/core/resizer_layout.h"

#include <gtest/gtest.h>

namespace {

// ---- creation strings

struct SParseCase {
    const char* text;
    SParamEditFormat format;
};

SParamEditFormat MakeFormat(int label, int edit, int unit, int spinMin, int spinMax, int group,
                            int spin, const char* labelText, const char* unitName, int symbol,
                            const char* symbolText) {
    return {label, edit,      unit,     spinMin, spinMax,   group,
            spin,  labelText, unitName, symbol,  symbolText};
}

TEST(ParamEditString, TemplateExamplesAndEdgeCases) {
    const SParseCase cases[] = {
        {",25,45,15,0,0,1,0,Wavelength,nm,10,(l)",
         MakeFormat(25, 45, 15, 0, 0, 1, 0, "Wavelength", "nm", 10, "(l)")},
        // Trailing blanks stay part of the label.
        {",75,25,0,10,10000,0,1,Number of collocation points  ,none",
         MakeFormat(75, 25, 0, 10, 10000, 0, 1, "Number of collocation points  ", "none", 0, "")},
        // Ends with a separator: the unit name is empty, the later fields keep their defaults.
        {",60,40,0,0,49,0,2,Meridional,",
         MakeFormat(60, 40, 0, 0, 49, 0, 2, "Meridional", "", 0, "")},
        {",0,60,30,1,1,3,0,No,1/mm", MakeFormat(0, 60, 30, 1, 1, 3, 0, "No", "1/mm", 0, "")},
        // A numeric field cut right after its separator is 0; the fields after keep defaults.
        {",40,", MakeFormat(40, 0, 30, 0, 100, 0, 1, "", "", 0, "")},
        // The last field present runs to the end; no separator after it.
        {",40", MakeFormat(40, 30, 30, 0, 100, 0, 1, "", "", 0, "")},
        {"", MakeFormat(0, 30, 30, 0, 100, 0, 1, "", "", 0, "")},
        // Another separator, blanks and signs, and reading stopping at a letter.
        {";  -5; +7x;3;;", MakeFormat(-5, 7, 3, 0, 0, 0, 1, "", "", 0, "")},
        // Kept as 16-bit signed numbers.
        {",70000", MakeFormat(4464, 30, 30, 0, 100, 0, 1, "", "", 0, "")},
    };
    for (const SParseCase& c : cases)
        EXPECT_EQ(ParseParamEditString(c.text), c.format) << '"' << c.text << '"';
}

TEST(ParamEditString, PartsFollowThePercentagesAndTheSpinFlag) {
    EXPECT_EQ(ParamEditParts(ParseParamEditString(",25,45,15,0,0,1,0,Wavelength,nm,10,(l)")),
              kParamEditLabel | kParamEditUnit | kParamEditSymbol);
    EXPECT_EQ(ParamEditParts(ParseParamEditString(",0,60,30,1,1,3,0,No,1/mm")), kParamEditUnit);
    EXPECT_EQ(ParamEditParts(ParseParamEditString(",75,25,0,10,10000,0,1,N,none")),
              kParamEditLabel | kParamEditSpin);
    EXPECT_EQ(ParamEditParts(ParseParamEditString("")),
              kParamEditUnit | kParamEditSpin); // label 0, unit 30, spin wanted by default
}

// ---- geometry

TEST(ParamEditGeometry, PartsSitSideBySideInTheControl) {
    const SParamEditFormat format = ParseParamEditString(",25,45,15,0,0,1,0,Wavelength,nm,10,(l)");
    const SParamEditGeometry g = ParamEditGeometry(format, 200, 20, 2);
    EXPECT_EQ(g.label, (SLvxRect{0, 2, 50, 20}));
    EXPECT_EQ(g.symbol, (SLvxRect{50, 0, 70, 18}));
    EXPECT_EQ(g.frame, (SLvxRect{70, 0, 160, 20}));
    EXPECT_EQ(g.unit, (SLvxRect{170, 2, 200, 20}));
    EXPECT_EQ(g.edit, (SLvxRect{72, 2, 158, 18}));
    EXPECT_EQ(g.gap, (SLvxRect{160, 0, 170, 20})) << "right clicks between edit and unit";

    // A spin takes the 16-pixel strip at the frame's right; no unit caption: a 1-pixel gap.
    const SParamEditGeometry s =
        ParamEditGeometry(ParseParamEditString(",75,25,0,10,10000,0,1,N,none"), 201, 21, 2);
    EXPECT_EQ(s.frame, (SLvxRect{151, 0, 201, 21})); // 201 * 75 / 100 = 150.75 rounds to 151
    EXPECT_EQ(s.spin, (SLvxRect{183, 2, 199, 19}));
    EXPECT_EQ(s.edit.right, s.spin.left);
    EXPECT_EQ(s.gap, (SLvxRect{0, 0, 1, 1}));
}

TEST(ParamEditGeometry, SpinStartsInTheMiddleRoundedDown) {
    EXPECT_EQ(ParamEditSpinStart(10, 10000), 5005);
    EXPECT_EQ(ParamEditSpinStart(0, 49), 24);
    EXPECT_EQ(ParamEditSpinStart(-3, 0), -2);
    EXPECT_EQ(ParamEditSpinStart(-5, 0), -3);
}

// ---- units

TEST(ParamEditUnits, GroupsMenusAndCaptions) {
    struct SGroupCase {
        int group;
        uint32_t mask;
        std::vector<std::string> menu;
    };
    const SGroupCase groups[] = {
        {0, 0, {}},
        {1, 0xEF, {"A", "nm", "mkm", "mm", "m", "1/d", "1/wavelength"}},
        {2, 0x700, {"deg", "grad", "radian"}},
        {3, 0x800, {}}, // a single unit is not offered
        {4, 0x10EF, {"A", "nm", "mkm", "mm", "m", "1/d", "1/wavelength", "rel"}},
        {5, 0x1000, {}},
        {6, 0x2000, {}},
        {7, 0, {}},
        {-1, 0, {}},
    };
    for (const SGroupCase& c : groups) {
        EXPECT_EQ(ParamEditGroupMask(c.group), c.mask) << c.group;
        std::vector<std::string> menu;
        for (int slot : ParamEditMenuSlots(c.mask))
            menu.push_back(ParamEditUnitName(slot));
        EXPECT_EQ(menu, c.menu) << c.group;
    }
    EXPECT_EQ(ParamEditMenuSlots(0x700), (std::vector<int>{8, 9, 10})) << "commands 1008 to 1010";
    EXPECT_STREQ(ParamEditUnitName(4), "cm");
    EXPECT_STREQ(ParamEditUnitName(14), "eV");
    EXPECT_STREQ(ParamEditUnitName(15), "");
    EXPECT_STREQ(ParamEditUnitName(32), "");

    SUnitCaption caption{"nm", false};
    ASSERT_TRUE(ParamEditUnitCaption(0xEF, "1/wavelength", caption));
    EXPECT_EQ(caption.text, "1/l");
    EXPECT_TRUE(caption.symbolFont);
    EXPECT_EQ(ParamEditCaptionUnit(caption), "1/wavelength");
    ASSERT_TRUE(ParamEditUnitCaption(0xEF, "1/d", caption));
    EXPECT_EQ(caption.text, "1/d");
    EXPECT_FALSE(caption.symbolFont);
    // Not among the mask's units: the caption stays.
    EXPECT_FALSE(ParamEditUnitCaption(0xEF, "deg", caption));
    EXPECT_FALSE(ParamEditUnitCaption(0xEF, "cm", caption));
    EXPECT_EQ(caption.text, "1/d");
    // A single-unit group still shows its unit, without a menu.
    ASSERT_TRUE(ParamEditUnitCaption(0x800, "1/mm", caption));
    EXPECT_EQ(caption.text, "1/mm");
    // "1/l" in the text font is just that text.
    EXPECT_EQ(ParamEditCaptionUnit({"1/l", false}), "1/l");
}

// ---- resizer

TEST(ResizerLayout, GrowthMovesAndStretchesByFlag) {
    CResizerLayout layout;
    EXPECT_EQ(layout.Add(EResizerItemKind::Window, {10, 10, 110, 90}, kAnchorReference),
              CResizerLayout::Reference);
    struct SItemCase {
        EResizerItemKind kind;
        int flags;
        SLvxRect rect;
        SLvxRect grown; // after 30 more pixels across and 20 more down
    };
    const SItemCase items[] = {
        {EResizerItemKind::Window, kAnchorMoveRight, {120, 10, 180, 30}, {150, 10, 210, 30}},
        {EResizerItemKind::Window, kAnchorStretchRight, {10, 100, 110, 120}, {10, 100, 140, 120}},
        {EResizerItemKind::Window,
         kAnchorMoveDown | kAnchorStretchRight,
         {10, 130, 60, 150},
         {10, 150, 90, 170}},
        {EResizerItemKind::Window,
         kAnchorStretchRight | kAnchorStretchDown,
         {0, 0, 20, 20},
         {0, 0, 50, 40}},
        // 2 | 8: the left edge moves by the growth, the right edge by twice the growth.
        {EResizerItemKind::Window,
         kAnchorMoveRight | kAnchorStretchRight,
         {120, 40, 180, 60},
         {150, 40, 240, 60}},
        {EResizerItemKind::ParamEdit, kAnchorMoveRight, {120, 70, 200, 90}, {150, 70, 230, 90}},
    };
    for (const SItemCase& c : items)
        EXPECT_EQ(layout.Add(c.kind, c.rect, c.flags), CResizerLayout::Anchored);
    // Flags 0 only count into the bounds; a parameter edit with flag 1 is ignored entirely.
    EXPECT_EQ(layout.Add(EResizerItemKind::Window, {0, 0, 5, 5}, 0), CResizerLayout::BoundsOnly);
    EXPECT_EQ(layout.Add(EResizerItemKind::ParamEdit, {0, 0, 900, 900}, kAnchorReference),
              CResizerLayout::Ignored);
    EXPECT_EQ(layout.Bounds(), (SLvxRect{0, 0, 200, 150}));
    EXPECT_EQ(layout.ReferenceRect(), (SLvxRect{10, 10, 110, 90}));
    layout.EnsureMinSize(220, 160); // the form's own size
    EXPECT_EQ(layout.Bounds(), (SLvxRect{0, 0, 220, 160}));

    SLvxRect reference;
    std::vector<SLvxRect> placed;
    // A pane smaller than the form: no growth, every control stays.
    ASSERT_TRUE(layout.Layout(100, 100, 10, 10, reference, placed));
    EXPECT_EQ(reference, (SLvxRect{10, 10, 110, 90}));
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i], items[i].rect) << i;
    // The same place again: nothing to do.
    EXPECT_FALSE(layout.Layout(150, 120, 10, 10, reference, placed));

    ASSERT_TRUE(layout.Layout(250, 180, 10, 10, reference, placed));
    EXPECT_EQ(reference, (SLvxRect{10, 10, 140, 110}));
    ASSERT_EQ(placed.size(), std::size(items));
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i], items[i].grown) << i;

    // Scrolled by 5 pixels up: everything keeps its place relative to the reference.
    ASSERT_TRUE(layout.Layout(250, 180, 10, 5, reference, placed));
    EXPECT_EQ(reference, (SLvxRect{10, 5, 140, 105}));
    EXPECT_EQ(placed[0], items[0].grown.Offset(0, -5));
}

TEST(ResizerLayout, NothingWithoutAReferenceAndEachResizerPlacesItsFirstTime) {
    CResizerLayout none;
    none.Add(EResizerItemKind::Window, {0, 0, 10, 10}, kAnchorMoveRight);
    SLvxRect reference;
    std::vector<SLvxRect> placed;
    EXPECT_FALSE(none.Layout(500, 500, 0, 0, reference, placed));
    EXPECT_TRUE(placed.empty());

    // Two forms whose references land on the same rectangle are both laid out.
    CResizerLayout a, b;
    for (CResizerLayout* l : {&a, &b}) {
        l->Add(EResizerItemKind::Window, {0, 0, 100, 100}, kAnchorReference);
        l->Add(EResizerItemKind::Window, {100, 0, 120, 20}, kAnchorMoveRight);
        ASSERT_TRUE(l->Layout(130, 100, 0, 0, reference, placed));
        EXPECT_EQ(placed[0], (SLvxRect{110, 0, 130, 20}));
    }
    a.ForgetReference();
    EXPECT_FALSE(a.Layout(140, 100, 0, 0, reference, placed));
}

} // namespace
