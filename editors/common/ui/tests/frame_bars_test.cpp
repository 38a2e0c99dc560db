// The pieces of the editors' resources that both programs build their windows from: the
// commands their menus, toolbars and accelerators carry, the prompts of their own commands
// before the standard ones, and the toolbar pictures, standard or the program's own.
#include "common/ui/menu_resource.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/editor_frame_bars.h"
#include "editors/common/ui/editor_prompts.h"

#include <gtest/gtest.h>

#include <wx/dc.h>
#include <wx/image.h>

namespace {

// Two commands the standard tables have no prompt or picture for; kOwnA must stay the smaller of
// the two, as the order expected below depends on it.
constexpr int kOwnA = 32780;
constexpr int kOwnB = 32790;

TEST(EditorResources, TheCommandsComeOnceEachInOrder) {
    const std::vector<SMenuItem> frameMenu = {
        MenuPopup("&File", {MenuCommand(kCmdFileNew, "&New"), MenuCommand(kCmdFileMru1, "Recent"),
                            MenuSeparator(), MenuCommand(kCmdAppExit, "E&xit")})};
    // The larger id stands first here on purpose: kOwnA still leads the result, so the order isn't
    // the one in which the menus name the commands.
    const std::vector<SMenuItem> context = {MenuCommand(kOwnB, "B"), MenuCommand(kOwnA, "A")};
    // The 0 among the buttons must yield no id, and kCmdFileNew, also in the File menu, must not
    // come a second time.
    const std::vector<SEditorToolBar> bars = {
        {128, "Main", "ToolBar.Main", {kCmdFileNew, 0, kOwnA}}};
    // The 4 is the number of recent files: the single kCmdFileMru1 item stands for four
    // consecutive ids, kCmdFileMru1 to kCmdFileMru1 + 3. kOwnB comes both from the context menu
    // and from the extra commands, yet once in the result.
    const std::vector<int> ids =
        EditorCommands({&frameMenu, &context}, bars, 4, {kCmdNextPane, kOwnB});
    const std::vector<int> expected = {kOwnA,
                                       kOwnB,
                                       kCmdFileNew,
                                       kCmdFileMru1,
                                       kCmdFileMru1 + 1,
                                       kCmdFileMru1 + 2,
                                       kCmdFileMru1 + 3,
                                       kCmdAppExit,
                                       kCmdNextPane};
    EXPECT_EQ(ids, expected);
    // One recent file: no more ids after the first.
    EXPECT_EQ(EditorCommands({&frameMenu}, {}, 1, {}),
              (std::vector<int>{kCmdFileNew, kCmdFileMru1, kCmdAppExit}));
}

TEST(EditorResources, AProgramsOwnPromptComesBeforeTheStandardOne) {
    const SCommandPrompt own[] = {{kOwnA, "Own command\nOwn"},
                                  {kCmdFileNew, "A new table\nNew table"}};
    EXPECT_EQ(CommandPrompt(own, kOwnA), "Own command\nOwn");
    EXPECT_EQ(CommandPrompt(own, kCmdFileNew), "A new table\nNew table");
    EXPECT_EQ(CommandPrompt(own, kCmdFileOpen), StandardCommandPrompt(kCmdFileOpen));
    // The 8 goes to both calls alike, so a recent file's id above the first one reaches the
    // standard prompts with its count unchanged.
    EXPECT_EQ(CommandPrompt(own, kCmdFileMru1 + 5, 8), StandardCommandPrompt(kCmdFileMru1 + 5, 8));
    // A command neither table knows gives an empty prompt, not an error.
    EXPECT_EQ(CommandPrompt(own, kOwnB), "");
}

TEST(EditorResources, AButtonTakesTheStandardPictureElseTheProgramsOwn) {
    bool painted = false;
    // The painter for kCmdFileSave fails the test if it runs at all, which proves that a standard
    // picture is preferred even where the program offers its own.
    const std::map<int, FPicturePainter> painters = {
        {kOwnA, [&painted](wxDC&) { painted = true; }},
        {kCmdFileSave, [](wxDC&) { ADD_FAILURE() << "the standard picture stands first"; }}};
    const wxBitmap own = EditorToolBarPicture(kOwnA, painters);
    EXPECT_TRUE(own.IsOk());
    EXPECT_TRUE(painted);
    EXPECT_TRUE(EditorToolBarPicture(kCmdFileSave, painters).IsOk());
    // With neither a standard picture nor a painter the bitmap is not OK, and a caller can tell by
    // that.
    EXPECT_FALSE(EditorToolBarPicture(kOwnB, painters).IsOk());
}

TEST(EditorResources, TheRowButtonsShowTheirRowsWithAPlusOrACross) {
    const wxImage insert = ToolBarPicture(InsertRowPicture()).ConvertToImage();
    const wxImage remove = ToolBarPicture(DeleteRowPicture()).ConvertToImage();
    ASSERT_TRUE(insert.IsOk());
    ASSERT_TRUE(remove.IsOk());
    // The loops below take their bounds from `insert` alone, so equal sizes must be certain before
    // the same pixels are read from `remove`.
    ASSERT_EQ(insert.GetSize(), remove.GetSize());
    // The rows are the same; the marks beside them are not.
    int same = 0;
    // Both counters count differing pixels: `same` those in columns 0 to 7, `other` those from
    // column 8 on. A difference at x = 3 fails the test, while one at x = 12 is what it looks for.
    int other = 0;
    for (int y = 0; y < insert.GetHeight(); ++y)
        for (int x = 0; x < insert.GetWidth(); ++x) {
            const bool equal = insert.GetRed(x, y) == remove.GetRed(x, y) &&
                               insert.GetGreen(x, y) == remove.GetGreen(x, y) &&
                               insert.GetBlue(x, y) == remove.GetBlue(x, y);
            (x < 8 ? same : other) += equal ? 0 : 1;
        }
    EXPECT_EQ(same, 0);
    EXPECT_GT(other, 0);
}

} // namespace
