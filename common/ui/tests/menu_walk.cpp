/*
 * Chooses the items of a live wxWidgets menu bar one at a time and records what each one visibly
 * caused. Menus are first flattened into a list of ids and paths. For each enabled item the walk
 * then takes a snapshot of texts, windows and message count, sends the command straight to the
 * frame, and compares a second snapshot with the first. Enabled state and check marks are asked
 * for through update events, so the frame's handlers answer as they do for a real menu. Modal
 * answers are queued before a command and dropped after it, which keeps items independent of one
 * another.
 */
#include "common/ui/tests/menu_walk.h"

#include "common/ui/tests/gui_test_support.h"

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace lvxtest {

namespace {

using namespace std::chrono_literals;

// More than any item opens one after another: a cancelled question ends its command.
constexpr int kModalAnswers = 4;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Depth first, so menu order is kept. A submenu only lengthens the path and gets no entry itself:
// "File" becomes "File > Import", and its leaf is stored as "File > Import > CSV".
void CollectItems(wxMenu* menu, const std::string& path, std::vector<SMenuCommandItem>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const std::string here = path + " > " + Utf8(item->GetItemLabelText());
        if (wxMenu* sub = item->GetSubMenu()) {
            CollectItems(sub, here, items);
            continue;
        }
        items.push_back({item->GetId(), here});
    }
}

// The check marks of every checkable item, as the update events give them now.
std::string CheckMarks(wxFrame* frame, wxMenuBar* bar) {
    std::string marks;
    for (const SMenuCommandItem& item : MenuCommandItems(bar)) {
        wxMenuItem* menuItem = bar->FindItem(item.id);
        if (menuItem == nullptr || !menuItem->IsCheckable())
            continue;
        wxUpdateUIEvent update(item.id);
        update.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(update);
        // A handler that called Check() on the event decides; without one, the mark stored in the
        // menu item counts.
        const bool checked = update.GetSetChecked() ? update.GetChecked() : menuItem->IsChecked();
        marks += item.path + (checked ? " on\n" : " off\n");
    }
    return marks;
}

// The shown top-level windows and their titles.
std::vector<std::pair<wxWindow*, std::string>> TopLevels() {
    std::vector<std::pair<wxWindow*, std::string>> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown())
            windows.emplace_back(window, Utf8(window->GetLabel()));
    return windows;
}

// A dialog's title and its texts, as a person reads it.
std::string Describe(wxDialog* dialog) {
    std::string text = Utf8(dialog->GetTitle());
    for (wxStaticText* label : ChildrenOf<wxStaticText>(dialog)) {
        const std::string line = Utf8(label->GetLabel());
        if (!line.empty())
            text += " | " + line;
    }
    return text;
}

} // namespace

std::vector<SMenuCommandItem> MenuCommandItems(wxMenuBar* bar) {
    std::vector<SMenuCommandItem> items;
    if (bar == nullptr)
        return items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        CollectItems(bar->GetMenu(i), Utf8(wxMenuItem::GetLabelText(bar->GetMenuLabel(i))), items);
    return items;
}

bool IsMenuItemEnabled(wxFrame* frame, wxMenuBar* bar, int id) {
    wxMenuItem* item = bar != nullptr ? bar->FindItem(id) : nullptr;
    wxUpdateUIEvent update(id);
    update.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(update);
    // The handler's answer wins over the item's stored flag, and it counts even when the bar is
    // null or lacks the id. Without an answer, a missing item is reported as disabled.
    if (update.GetSetEnabled())
        return update.GetEnabled();
    return item != nullptr && item->IsEnabled();
}

SMenuWalkResult WalkMenus(const SMenuWalk& walk) {
    SMenuWalkResult result;
    wxMenuBar* bar = walk.bar != nullptr ? walk.bar : walk.frame->GetMenuBar();
    if (bar == nullptr) {
        result.failures.push_back("no menu bar");
        return result;
    }
    const auto state = [&] {
        return CheckMarks(walk.frame, bar) + (walk.state ? walk.state() : std::string());
    };
    // The list holds copied ids and paths, not item pointers, so a command may rebuild the menus
    // during the walk; the item is looked up again by id below.
    for (const SMenuCommandItem& item : MenuCommandItems(bar)) {
        if (walk.skip.count(item.id) != 0)
            continue;
        if (!IsMenuItemEnabled(walk.frame, bar, item.id)) {
            result.disabled.push_back(item.path);
            continue;
        }
        if (walk.prepare) {
            walk.prepare(item.id);
            Pump(30ms);
        }
        const std::string before = state();
        const auto windowsBefore = TopLevels();
        const size_t messagesBefore = walk.messages ? walk.messages() : 0;
        std::vector<std::string> opened;
        // Answers left from earlier would be used up first, so the queue is emptied before the new
        // ones go in.
        ForgetModalScript();
        for (int i = 0; i < kModalAnswers; ++i)
            AnswerNextModal(wxID_CANCEL, [&opened](wxDialog* d) { opened.push_back(Describe(d)); });

        wxMenuItem* menuItem = bar->FindItem(item.id);
        // The flush gets the name out before the command runs, so a crash or hang can be tied to
        // its item.
        if (std::getenv("LVX_WALK_TRACE") != nullptr)
            std::printf("walk: %s\n", item.path.c_str()), std::fflush(stdout);
        wxCommandEvent command(wxEVT_MENU, item.id);
        command.SetEventObject(menuItem != nullptr ? menuItem->GetMenu() : nullptr);
        // A checkable command carries the state the item would change to: 0 when it is on now, 1
        // when it is off.
        if (menuItem != nullptr && menuItem->IsCheckable())
            command.SetInt(menuItem->IsChecked() ? 0 : 1);
        walk.frame->GetEventHandler()->ProcessEvent(command);
        Pump(150ms);
        // The unused answers refer to this iteration's `opened`, so they must not outlive it.
        ForgetModalScript();

        std::vector<std::string> did;
        for (const std::string& dialog : opened) {
            did.push_back("dialog \"" + dialog + "\"");
            result.modals.emplace_back(item.path, dialog);
        }
        const auto windowsAfter = TopLevels();
        for (const auto& [window, title] : windowsAfter) {
            bool known = false;
            // Windows are matched by pointer, not title, so a main window that only changes its
            // title is not taken for a new one.
            for (const auto& old : windowsBefore)
                known = known || old.first == window;
            if (known)
                continue;
            did.push_back("window \"" + title + "\"");
            // Gone before the next item: its own close, as a person closes it.
            window->Close(true);
        }
        if (windowsAfter.size() < windowsBefore.size())
            did.push_back("a window closed");
        if (walk.messages && walk.messages() != messagesBefore)
            did.push_back("a message");
        if (const std::string after = state(); after != before) {
            did.push_back("a state");
            if (std::getenv("LVX_WALK_TRACE") != nullptr)
                std::printf("walk: before\n%s\nwalk: after\n%s\n", before.c_str(), after.c_str());
        }
        // Restoring comes after the last comparison; done earlier, it could undo the very change
        // that shows the item worked.
        Pump(50ms);
        if (walk.restore)
            walk.restore();

        std::string text = item.path + ":";
        for (const std::string& d : did)
            text += " " + d;
        result.chosen.push_back(text);
        if (did.empty())
            result.failures.push_back(item.path + ": enabled, but nothing happened");
    }
    return result;
}

} // namespace lvxtest
