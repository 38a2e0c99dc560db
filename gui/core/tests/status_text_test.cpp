// The status pane's text as the status view edits it: appends, the last line replaced, the
// primitives with their positions, and the line end that always closes the text.
#include "gui/core/status_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct SCase {
    const char* name;
    std::function<void(CStatusText&)> edit;
    std::string expected;
};

TEST(StatusText, EditsGiveTheirTextsAndAlwaysEndWithAnEmptyLine) {
    const SCase cases[] = {
        {"append to an empty text", [](CStatusText& t) { t.AppendText("abc"); }, "abc\n"},
        {"a text with one line break gives two lines",
         [](CStatusText& t) { t.AppendText("Calculation started\nTask name: P1"); },
         "Calculation started\nTask name: P1\n"},
        {"replacing the last line changes only the second",
         [](CStatusText& t) {
             t.AppendText("Calculation started\nStep 1 of 3");
             t.ReplaceLastLine("Step 2 of 3");
         },
         "Calculation started\nStep 2 of 3\n"},
        {"appends stack up line by line",
         [](CStatusText& t) {
             t.AppendText("one");
             t.AppendText("two\n");
             t.AppendText("three");
         },
         "one\ntwo\nthree\n"},
        {"a new text replaces everything",
         [](CStatusText& t) {
             t.AppendText("old");
             t.SetText("new");
         },
         "new\n"},
        {"an empty new text empties the pane",
         [](CStatusText& t) {
             t.AppendText("old");
             t.SetText("");
         },
         ""},
        {"CR LF and a lone CR are one line end each",
         [](CStatusText& t) { t.AppendText("a\r\nb\rc"); }, "a\nb\nc\n"},
        {"the last line of an empty text is replaced by inserting",
         [](CStatusText& t) { t.ReplaceLastLine("x"); }, "x\n"},
        {"negative positions stand for the end",
         [](CStatusText& t) {
             t.SetText("ab");
             t.InsertText("c", -1);
         },
         "ab\nc\n"},
        {"positions past the end are the end",
         [](CStatusText& t) {
             t.SetText("ab");
             t.InsertText("z", 1000);
         },
         "ab\nz\n"},
        {"a range given backwards is the same range",
         [](CStatusText& t) {
             t.SetText("abcdef");
             t.ReplaceRange("X", 4, 1);
         },
         "aXef\n"},
        {"a replacement inside a line keeps the line end",
         [](CStatusText& t) {
             t.SetText("one\ntwo");
             t.ReplaceRange("ONE", 0, 3);
         },
         "ONE\ntwo\n"},
    };
    for (const SCase& c : cases) {
        CStatusText text;
        c.edit(text);
        EXPECT_EQ(text.GetText(), c.expected) << c.name;
    }
}

TEST(StatusText, PositionsByLineCountFromEitherEndAndStayInside) {
    CStatusText text;
    text.SetText("ab\ncdef"); // "ab\ncdef\n": lines "ab", "cdef", ""
    ASSERT_EQ(text.GetLineCount(), 3);
    ASSERT_EQ(text.GetLength(), 8);
    const struct {
        int line, column, position;
    } cases[] = {
        {0, 0, 0},   {0, 2, 2},  {0, 99, 2}, // the column is limited to the line
        {1, 0, 3},   {1, -1, 7}, {1, -2, 6}, // a negative column counts from the line's end
        {-1, 0, 8},  {-2, 0, 3}, {-3, 0, 0}, // a negative line counts from the end
        {-4, 0, 0},                          // still negative: the start
        {3, 0, 8},   {50, 7, 8},             // past the end: the end
        {1, -99, 3},                         // a column before the line's start: its start
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.PositionOf(c.line, c.column), c.position)
            << "line " << c.line << ", column " << c.column;
}

TEST(StatusText, PositionsCountCharactersAndTheCaretFollowsTheChange) {
    CStatusText text;
    text.AppendText("Wellenlänge 500 nm"); // ä is two bytes, one character
    EXPECT_EQ(text.GetLength(), 19);
    EXPECT_EQ(text.GetCaret(), 18);
    text.ReplaceRange("600", 12, 15);
    EXPECT_EQ(text.GetText(), "Wellenlänge 600 nm\n");
    EXPECT_EQ(text.GetCaret(), 15);
    EXPECT_EQ(text.GetLine(0), "Wellenlänge 600 nm");
    // A byte that begins no character is kept as one character, not dropped.
    CStatusText broken;
    broken.SetText(std::string("a\xff") + "b");
    EXPECT_EQ(broken.GetLength(), 4);
}

} // namespace
