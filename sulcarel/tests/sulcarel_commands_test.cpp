// The rule of Sulcarel's main window commands as a table over what the window knows: no
// document, each profile type, the profile ready or not yet, the picture's tool mode and its
// nodes, and where the keyboard focus is.
#include "sulcarel/sulcarel_commands.h"

#include <gtest/gtest.h>

namespace {

SSulcarelCommandContext Open(int type, bool ready = true) {
    SSulcarelCommandContext context;
    context.openDocuments = 1;
    context.type = type;
    context.profileReady = ready;
    return context;
}

SSulcarelCommandState StateOf(int command, const SSulcarelCommandContext& context) {
    SSulcarelCommandState state;
    EXPECT_TRUE(GetSulcarelCommandState(command, context, state)) << command;
    return state;
}

// Enabled (E) or not (-) with: no document, then a ready document of type 0, 1, 2, 3, 4.
TEST(SulcarelCommandRule, EnablingOverTheDocumentAndItsType) {
    struct SRow {
        int command;
        const char* states;
    } table[] = {
        {kCmdArrow, "-EEEEE"},
        {kCmdHand, "-EEEEE"},
        {kCmdZoom, "-EEEEE"},
        {kCmdScissors, "----E-"},
        {kCmdShowNodes, "----E-"},
        {kCmdNormalSize, "-EEEEE"},
        {kCmdDeleteRow, "---EEE"},
        {kCmdInsertRow, "---EEE"},
        {kCmdConvertToPolygon, "-EEEEE"},
        {kCmdConvertToTrig, "-E--E-"},
        {kCmdRandomize, "-EEEEE"},
        {kCmdRandomizeCorrelation, "----E-"},
        {kCmdConvertToSpline, "----E-"},
        {kCmdExportExcel, "EEEEEE"},
        {kCmdExportCsv, "EEEEEE"},
        {kCmdImportCsv, "EEEEEE"},
        {kCmdImportExcel, "EEEEEE"},
        {kCmdEditCopy, "-EEEEE"},
        {kCmdEditPaste, "-EEEEE"},
        {kCmdHelpTopics, "EEEEEE"},
        {kCmdContextHelp, "EEEEEE"},
        {kCmdHelp, "EEEEEE"},
    };
    for (const SRow& row : table) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(StateOf(row.command, SSulcarelCommandContext()).enabled, row.states[0] == 'E');
        for (int type = 0; type <= 4; ++type)
            EXPECT_EQ(StateOf(row.command, Open(type)).enabled, row.states[type + 1] == 'E')
                << "type " << type;
    }
}

TEST(SulcarelCommandRule, TheToolsAreCheckedByThePicturesMode) {
    // The tool whose button is pressed in each mode 0 … 8.
    const int pressed[9] = {kCmdArrow, kCmdHand,  kCmdHand,     kCmdArrow, kCmdArrow,
                            kCmdArrow, kCmdArrow, kCmdScissors, kCmdZoom};
    for (int mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        SSulcarelCommandContext context = Open(3);
        context.pictureMode = mode;
        for (int tool : {kCmdArrow, kCmdHand, kCmdScissors, kCmdZoom}) {
            const SSulcarelCommandState state = StateOf(tool, context);
            EXPECT_TRUE(state.checkable);
            EXPECT_EQ(state.checked, tool == pressed[mode]) << tool;
        }
    }
    // Without a document every tool is released, whatever the mode was.
    SSulcarelCommandContext none;
    none.pictureMode = 8;
    for (int tool : {kCmdArrow, kCmdHand, kCmdScissors, kCmdZoom}) {
        const SSulcarelCommandState state = StateOf(tool, none);
        EXPECT_FALSE(state.enabled);
        EXPECT_TRUE(state.checkable);
        EXPECT_FALSE(state.checked);
    }
}

TEST(SulcarelCommandRule, ScissorsWaitForTheProfileAndCutPolygonsAlone) {
    // Before the table is set up: enabled, and the mark left as it is.
    for (int type : {0, 3, 5}) {
        SSulcarelCommandContext context = Open(type, false);
        context.pictureMode = kPictureScissors;
        const SSulcarelCommandState state = StateOf(kCmdScissors, context);
        EXPECT_TRUE(state.enabled) << type;
        EXPECT_FALSE(state.checkable) << type;
    }
    // Ready: a polygon in the scissors mode is checked, any other type disabled and released.
    SSulcarelCommandContext polygon = Open(3);
    polygon.pictureMode = kPictureScissors;
    EXPECT_TRUE(StateOf(kCmdScissors, polygon).checked);
    SSulcarelCommandContext spline = Open(4);
    spline.pictureMode = kPictureScissors;
    const SSulcarelCommandState state = StateOf(kCmdScissors, spline);
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.checkable);
    EXPECT_FALSE(state.checked);
}

TEST(SulcarelCommandRule, ShowNodesIsThePolygonsFlagAndPrintingWantsThePicturesFocus) {
    for (int type = 0; type <= 4; ++type) {
        SSulcarelCommandContext context = Open(type);
        context.showNodes = true;
        const SSulcarelCommandState state = StateOf(kCmdShowNodes, context);
        EXPECT_TRUE(state.checkable);
        EXPECT_EQ(state.checked, type == 3) << type;
    }
    for (int command : {kCmdFilePrint, kCmdFilePrintPreview}) {
        SSulcarelCommandContext context = Open(0);
        EXPECT_FALSE(StateOf(command, context).enabled);
        context.pictureHasFocus = true;
        EXPECT_TRUE(StateOf(command, context).enabled);
        context.profileReady = false;
        EXPECT_FALSE(StateOf(command, context).enabled);
    }
}

TEST(SulcarelCommandRule, TheFrameworksCommandsAreNotTheRules) {
    SSulcarelCommandState state;
    for (int command : {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdAppAbout, kCmdFileMru1})
        EXPECT_FALSE(GetSulcarelCommandState(command, Open(0), state)) << command;
}

} // namespace
