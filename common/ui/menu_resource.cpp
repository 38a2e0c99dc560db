/*
 * Turns nested lists of menu entries into wxWidgets menus and collects the command ids they hold.
 * MakeMenuBar and MakeMenu walk the entries, translating command ids through the id table and
 * taking help texts from the prompt callback. MenuCommands walks the same tree but returns the ids
 * untranslated.
 */
#include "common/ui/menu_resource.h"

#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"

#include <wx/menu.h>

SMenuItem MenuCommand(int id, const char* text) {
    return {EMenuItemKind::Command, id, text, {}};
}

SMenuItem MenuCheck(int id, const char* text) {
    return {EMenuItemKind::Check, id, text, {}};
}

SMenuItem MenuSeparator() {
    return {EMenuItemKind::Separator, 0, "", {}};
}

SMenuItem MenuPopup(const char* text, std::vector<SMenuItem> items) {
    return {EMenuItemKind::Popup, 0, text, std::move(items)};
}

std::string PromptStatusText(const std::string& prompt) {
    return prompt.substr(0, prompt.find('\n'));
}

std::string PromptToolTip(const std::string& prompt) {
    const size_t newline = prompt.find('\n');
    return newline == std::string::npos ? std::string() : prompt.substr(newline + 1);
}

// Calls itself for popups. The new menu belongs to the caller until it is attached to a menu bar
// or a parent menu, which then deletes it.
wxMenu* MakeMenu(const std::vector<SMenuItem>& items, const CToolkitIdTable& ids,
                 const FCommandPrompt& prompt) {
    auto* menu = new wxMenu;
    for (const SMenuItem& item : items) {
        switch (item.kind) {
        case EMenuItemKind::Separator:
            menu->AppendSeparator();
            break;
        case EMenuItemKind::Popup:
            menu->AppendSubMenu(MakeMenu(item.popup, ids, prompt), ToWx(item.text));
            break;
        case EMenuItemKind::Command:
        case EMenuItemKind::Check:
            // An empty callback must not be called, as std::function would throw; the help text is
            // then empty.
            menu->Append(ids.ToToolkit(item.id), ToWx(item.text),
                         ToWx(PromptStatusText(prompt ? prompt(item.id) : std::string())),
                         item.kind == EMenuItemKind::Check ? wxITEM_CHECK : wxITEM_NORMAL);
            break;
        }
    }
    return menu;
}

wxMenuBar* MakeMenuBar(const std::vector<SMenuItem>& menus, const CToolkitIdTable& ids,
                       const FCommandPrompt& prompt) {
    auto* bar = new wxMenuBar;
    // Only the text and the popup of a top entry are used; its kind is not looked at.
    for (const SMenuItem& top : menus)
        bar->Append(MakeMenu(top.popup, ids, prompt), ToWx(top.text));
    return bar;
}

// Popups are expanded where they stand and add no id of their own; an id listed twice is returned
// twice.
std::vector<int> MenuCommands(const std::vector<SMenuItem>& items) {
    std::vector<int> commands;
    for (const SMenuItem& item : items) {
        if (item.kind == EMenuItemKind::Popup) {
            const std::vector<int> inner = MenuCommands(item.popup);
            commands.insert(commands.end(), inner.begin(), inner.end());
        } else if (item.kind != EMenuItemKind::Separator) {
            commands.push_back(item.id);
        }
    }
    return commands;
}
