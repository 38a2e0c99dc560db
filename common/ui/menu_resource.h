// Menus described as data, as the programs' menu resources list them, and built on the toolkit
// with the program's toolkit ids (CToolkitIdTable) and each command's status-bar prompt.
//
// A command's prompt is one text "status-bar prompt\ntool tip": the part before the line break
// is the help text of its menu item, the part after it the tip of its toolbar button.
//
//   const std::vector<SMenuItem> bar = {
//       MenuPopup("&File", {MenuCommand(57600, "&New\tCtrl+N"), MenuSeparator(),
//                           MenuCommand(57665, "E&xit")})};
//   frame->SetMenuBar(MakeMenuBar(bar, ProgramIds(), PromptOf));
#pragma once

#include <functional>
#include <string>
#include <vector>

class CToolkitIdTable;
class wxMenu;
class wxMenuBar;

enum class EMenuItemKind { Command, Check, Separator, Popup };

struct SMenuItem {
    EMenuItemKind kind = EMenuItemKind::Command;
    int id = 0; // the command id (Command and Check)
    std::string text;
    std::vector<SMenuItem> popup;
};

SMenuItem MenuCommand(int id, const char* text);
// An item that shows a check mark while its command's state is on.
SMenuItem MenuCheck(int id, const char* text);
SMenuItem MenuSeparator();
SMenuItem MenuPopup(const char* text, std::vector<SMenuItem> items);

// A command's prompt ("prompt\ntool tip", or "" for none).
using FCommandPrompt = std::function<std::string(int commandId)>;
// The part of a prompt before its line break, and the part after it ("" when it has none).
std::string PromptStatusText(const std::string& prompt);
std::string PromptToolTip(const std::string& prompt);

// The items as a menu, with toolkit ids and the prompts' status texts as help.
wxMenu* MakeMenu(const std::vector<SMenuItem>& items, const CToolkitIdTable& ids,
                 const FCommandPrompt& prompt);
// A menu bar of the popups of `menus`.
wxMenuBar* MakeMenuBar(const std::vector<SMenuItem>& menus, const CToolkitIdTable& ids,
                       const FCommandPrompt& prompt);
// Every command id of the items, popups included, in order.
std::vector<int> MenuCommands(const std::vector<SMenuItem>& items);
