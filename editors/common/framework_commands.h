// The command ids of the document framework's standard commands, as the editors' menus,
// toolbars and accelerators have always carried them (the window layer maps them onto toolkit
// ids, common/ui/toolkit_id_table.h). Both editors and every test of their windows name the
// commands by these.
#pragma once

inline constexpr int kCmdFileNew = 57600;
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdFileClose = 57602;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdFileSaveAs = 57604;
inline constexpr int kCmdFilePrintSetup = 57606;
inline constexpr int kCmdFilePrint = 57607;
inline constexpr int kCmdFilePrintPreview = 57609;
inline constexpr int kCmdFileMru1 = 57616; // the recent files follow, one id each
inline constexpr int kCmdEditCopy = 57634;
inline constexpr int kCmdEditCut = 57635;
inline constexpr int kCmdEditPaste = 57637;
inline constexpr int kCmdEditUndo = 57643;
inline constexpr int kCmdWindowSplit = 57653;
inline constexpr int kCmdAppAbout = 57664;
inline constexpr int kCmdAppExit = 57665;
inline constexpr int kCmdHelpTopics = 57667;
inline constexpr int kCmdContextHelp = 57669;
inline constexpr int kCmdHelp = 57670;
inline constexpr int kCmdNextPane = 57680;
inline constexpr int kCmdPreviousPane = 57681;
inline constexpr int kCmdViewToolBar = 59392;
inline constexpr int kCmdViewStatusBar = 59393;

// What a command's rule answers: whether it is enabled and, for a switch or a tool, whether
// its mark is set (`checkable` false leaves the mark as it is, or the command has none).
struct SEditorCommandState {
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};
