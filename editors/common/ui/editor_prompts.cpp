/*
 * Finds the text for a command id. CommandPrompt searches the program's own table first and falls
 * back to StandardCommandPrompt, which tests the recent-file range and then a fixed switch.
 */
#include "editors/common/ui/editor_prompts.h"

#include "editors/common/framework_commands.h"

std::string StandardCommandPrompt(int commandId, int recentFileCount) {
    // The recent files are a run of ids whose length is known only at run time, so they are tested
    // before the switch. With a count of 4 the ids kCmdFileMru1 to kCmdFileMru1 + 3 match and the
    // next one does not; with 0 none does.
    if (commandId >= kCmdFileMru1 && commandId < kCmdFileMru1 + recentFileCount)
        return "Open this document";
    switch (commandId) {
    case kCmdFileNew:
        return "Create a new document\nNew";
    case kCmdFileOpen:
        return "Open an existing document\nOpen";
    case kCmdFileClose:
        return "Close the active document\nClose";
    case kCmdFileSave:
        return "Save the active document\nSave";
    case kCmdFileSaveAs:
        return "Save the active document with a new name\nSave As";
    case kCmdFilePrint:
        return "Print the active document\nPrint";
    case kCmdFilePrintPreview:
        return "Print preview\nPrint Preview";
    case kCmdFilePrintSetup:
        return "Change the printer and printing options\nPrint Setup";
    case kCmdEditCopy:
        return "Copy the selection to the Clipboard\nCopy";
    case kCmdEditPaste:
        return "Paste the Clipboard contents\nPaste";
    case kCmdWindowSplit:
        return "Split the active window into panes\nSplit";
    case kCmdNextPane:
        return "Switch to the next window pane\nNext Pane";
    case kCmdPreviousPane:
        return "Switch back to the previous window pane\nPrevious Pane";
    case kCmdViewToolBar:
        return "Show or hide the toolbar\nToggle ToolBar";
    case kCmdViewStatusBar:
        return "Show or hide the status bar\nToggle StatusBar";
    case kCmdHelpTopics:
        return "List Help topics\nHelp Topics";
    case kCmdContextHelp:
        return "Display help for clicked on buttons, menus and windows\nHelp";
    case kCmdHelp:
        return "Display help for current task or command\nHelp";
    case kCmdAppAbout:
        return "Display program information, version number and copyright\nAbout";
    case kCmdAppExit:
        return "Quit the application; prompts to save documents\nExit";
    default:
        return "";
    }
}

std::string CommandPrompt(std::span<const SCommandPrompt> own, int commandId, int recentFileCount) {
    // The first entry with the id wins, so a later duplicate is never reached. An entry may also
    // replace a standard prompt, even with an empty text. The text must not be null, since a
    // std::string is built from it.
    for (const SCommandPrompt& p : own)
        if (p.id == commandId)
            return p.text;
    return StandardCommandPrompt(commandId, recentFileCount);
}
