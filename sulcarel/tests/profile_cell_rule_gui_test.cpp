// Sulcarel's rule on the report list, as a person meets it: a click on a cell the profile's
// shape fixes opens no editor, a click on any other value cell does.
#include "common/ui/tests/gui_test_support.h"
#include "editors/common/ui/tests/table_edit_fixture.h"
#include "sulcarel/profile_cell_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Profile types and subtypes as the document numbers them.
constexpr int kTrapezoidal = 0, kSineTrapezoidal = 1, kTrigonometric = 2, kPolygonal = 3,
              kCubicSpline = 4;
constexpr int kCommon = 0, kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;

using namespace std::chrono_literals;

struct SShape {
    const char* name;
    int type;
    int subtype;
    int rows;
    int valueColumns;
    std::string open; // a row: 'e' its value cells open an editor, '-' they do not
};

TEST(ProfileCellRuleOnTheList, FixedRowsOpenNoEditorAndTheOthersDo) {
    const SShape shapes[] = {
        {"lamellar", kTrapezoidal, kLamellar, 5, 1, "--eee"},
        {"triangular", kTrapezoidal, kTriangular, 5, 1, "ee--e"},
        {"sawtooth", kTrapezoidal, kSawtooth, 5, 1, "ee--e"},
        {"sinusoidal", kSineTrapezoidal, kSinusoidal, 5, 1, "----e"},
        {"common trapezoid", kTrapezoidal, kCommon, 5, 1, "eeeee"},
        {"trigonometric", kTrigonometric, 0, 3, 2, "eee"},
        {"polygon", kPolygonal, 0, 4, 2, "-ee-"},
        {"cubic spline", kCubicSpline, 0, 5, 2, "-eee-"},
    };
    for (const SShape& s : shapes) {
        SCOPED_TRACE(s.name);
        std::vector<int> widths = {60};
        widths.insert(widths.end(), s.valueColumns, 90);
        lvxtest::CTableEditFixture t(widths, s.rows, {300, 200});
        t.List()->SetCellRule([&](int row, int) {
            return CanEditProfileCell(s.type, s.subtype, row, t.List()->GetItemCount());
        });
        std::string got;
        for (int row = 0; row < s.rows; ++row) {
            char mark = '?';
            for (int column = 0; column <= s.valueColumns; ++column) {
                const bool opened = t.ClickCell(row, column);
                if (column == 0) {
                    EXPECT_FALSE(opened) << "the label column of row " << row;
                    continue;
                }
                const char m = opened ? 'e' : '-';
                EXPECT_TRUE(mark == '?' || mark == m) << "row " << row << " differs by column";
                mark = m;
                if (opened) {
                    t.PressKey(WXK_ESCAPE);
                    lvxtest::Pump(10ms);
                }
            }
            got += mark;
        }
        EXPECT_EQ(got, s.open);
    }
}

} // namespace
