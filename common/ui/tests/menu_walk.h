// The menus walk of a program's main window: every item of its menu bar that is enabled now is
// chosen as a person chooses it, and each must do something a person notices: open a window
// (a modal dialog, a message box, another top-level window), or change a state the program
// shows (a check mark, a pane, a title: what the probe's `state` describes). An item that does
// none of these is a failure, named by its menu path.
//
// Every modal dialog an item opens is answered Cancel without being shown (so a question stops
// the command there), every top-level window it opens is closed before the next item, and
// items a walk must not choose (Exit) are skipped by id. A program whose new part lands keeps
// its walk passing as long as the part's items do something.
//
//   lvxtest::SMenuWalk walk;
//   walk.frame = frame;
//   walk.state = [&] { return DescribeFrame(frame); };
//   walk.messages = [&] { return reporter.shown.size(); };
//   walk.skip = {exitId};
//   const lvxtest::SMenuWalkResult result = lvxtest::WalkMenus(walk);
//   EXPECT_EQ(result.failures, std::vector<std::string>{});
#pragma once

#include <wx/frame.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

class wxMenuBar;

namespace lvxtest {

// One command item of a menu bar: its toolkit id and where it is ("File > Import > CSV").
struct SMenuCommandItem {
    int id = 0;
    std::string path;
};
// Every command item of the bar, submenus walked, in menu order (separators left out).
std::vector<SMenuCommandItem> MenuCommandItems(wxMenuBar* bar);

struct SMenuWalk {
    // The main window: it gets the items' update and command events, as from its menus.
    wxFrame* frame = nullptr;
    // The menu bar to walk; null: the frame's.
    wxMenuBar* bar = nullptr;
    // A text of the states the program shows beyond the menus' check marks and the top-level
    // windows (which the walk looks at itself); compared before and after each item.
    std::function<std::string()> state;
    // How many messages the program has shown so far (through a reporter that records them
    // instead of opening a box; null when every box is a modal dialog).
    std::function<size_t()> messages;
    // Toolkit ids of items not to choose.
    std::set<int> skip;
    // Run after each item, before the next: puts back what an item changed that would stand in
    // the way of the others (may be null).
    std::function<void()> restore;
    // Run before each item (its toolkit id), before the state is taken: what a person does
    // before choosing it (selects a row, zooms in); may be null.
    std::function<void(int id)> prepare;
};

struct SMenuWalkResult {
    // The items chosen, with what they did ("Help > About...: window \"About Lumavex\"").
    std::vector<std::string> chosen;
    // The items left disabled.
    std::vector<std::string> disabled;
    // The titles of the modal dialogs each item opened, by path.
    std::vector<std::pair<std::string, std::string>> modals;
    // Items that did nothing a person notices.
    std::vector<std::string> failures;
};

// Whether the item is enabled now, as its menu would show it when opened.
bool IsMenuItemEnabled(wxFrame* frame, wxMenuBar* bar, int id);

SMenuWalkResult WalkMenus(const SMenuWalk& walk);

} // namespace lvxtest
