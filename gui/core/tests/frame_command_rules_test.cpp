// The main frame's enabling and check rules, command by command, in the states that tell them
// apart: the tab shown, the task state, the results tree's selection and open result, the
// instances running, the Restore-input flag, the results tab's answers and the command-state
// map.
#include "gui/core/frame_command_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

// Tables of frame states are put through GetFrameCommandUpdate, and the answer is compared with
// what the command should show. State and Selected build a state from a tab plus an edit, so a row
// names just what differs from an idle frame. ExpectCase then tells three answers apart: enabled,
// disabled, or not decided by these rules, and for a decided command it also compares the check
// mark. The tab numbers below are the values the rules see in the state.
constexpr int kGeneral = 0;
constexpr int kLayers = 1;
constexpr int kResults = 2;

// A state built from an idle frame on a tab, changed by `edit`.
using FEdit = std::function<void(SFrameCommandState&)>;

// The edit runs last, so it can override what is set here, as the rows with 0 or 2 running
// instances do.
SFrameCommandState State(int tab, const FEdit& edit = {}) {
    SFrameCommandState s;
    s.tab = tab;
    // One instance is the normal state; deleting results is refused for 0 and for 2.
    s.runningInstances = 1;
    // The default edit is empty, and calling an empty std::function would throw.
    if (edit)
        edit(s);
    return s;
}

// The selected result of the Results tab, open.
SFrameCommandState Selected(const FEdit& edit = {}) {
    // The caller's edit runs after the selection is made and can undo part of it, such as closing
    // the result. Capturing it by reference is fine because State calls the lambda before
    // returning.
    return State(kResults, [&](SFrameCommandState& s) {
        s.resultSelected = true;
        s.resultOpen = true;
        if (edit)
            edit(s);
    });
}

// Solving and checking are separate flags, and the rows test them separately because a rule could
// overlook one of them.
const FEdit kSolving = [](SFrameCommandState& s) { s.solving = true; };
const FEdit kChecking = [](SFrameCommandState& s) { s.checking = true; };

// The third value stands for a command that the rules leave to others, which is different from a
// disabled one.
enum EExpect { kDisabled, kEnabled, kNotDecided };

// The state is held by value, but its command-state map is only pointed to, so that map has to
// outlive the row.
struct SCase {
    const char* what;
    int command;
    SFrameCommandState state;
    EExpect expect;
    // Leaving this out is itself an expectation: the rule must give no check mark at all. An
    // unchecked command needs an explicit false.
    std::optional<bool> check = std::nullopt;
};

// Failures do not end the test, so the remaining rows of a table are still checked.
void ExpectCase(const SCase& c) {
    const SCommandUpdate update = GetFrameCommandUpdate(c.command, c.state);
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(c.command) + ")");
    // For an undecided command the enabled and check values are not looked at.
    if (c.expect == kNotDecided) {
        EXPECT_FALSE(update.decided);
        return;
    }
    EXPECT_TRUE(update.decided);
    EXPECT_EQ(update.enabled, c.expect == kEnabled);
    // Compares two optionals: an absent value equals only another absent one, so "no check mark"
    // and "unchecked" do not pass for each other.
    EXPECT_EQ(update.check, c.check);
}

// Start, Check and New need an idle frame on an input tab, while Stop needs the opposite of idle
// and accepts the Results tab. Opening needs idleness only, and saving goes by the tab, so it
// stays enabled while solving.
TEST(FrameCommandRules, TaskCommands) {
    const SCase cases[] = {
        {"Start on the General tab", 32775, State(kGeneral), kEnabled},
        {"Start on the Layers tab", 32775, State(kLayers), kEnabled},
        {"Start on the Results tab", 32775, State(kResults), kDisabled},
        {"Start while solving", 32775, State(kGeneral, kSolving), kDisabled},
        {"Start while checking", 32775, State(kGeneral, kChecking), kDisabled},
        {"Check on the General tab", 32792, State(kGeneral), kEnabled},
        {"Check on the Results tab", 32792, State(kResults), kDisabled},
        {"Check while solving", 32792, State(kLayers, kSolving), kDisabled},
        {"Check while checking", 32792, State(kLayers, kChecking), kDisabled},
        {"Stop while solving", 32790, State(kResults, kSolving), kEnabled},
        {"Stop while checking", 32790, State(kGeneral, kChecking), kEnabled},
        {"Stop when idle", 32790, State(kGeneral), kDisabled},
        {"Open when idle", 57601, State(kResults), kEnabled},
        {"Open while solving", 57601, State(kGeneral, kSolving), kDisabled},
        {"Open while checking", 57601, State(kGeneral, kChecking), kDisabled},
        {"New on the General tab", 57600, State(kGeneral), kEnabled},
        {"New while solving", 57600, State(kGeneral, kSolving), kDisabled},
        {"New while checking", 57600, State(kLayers, kChecking), kDisabled},
        {"New on the Results tab", 57600, State(kResults), kDisabled},
        {"New from Restore input on the Results tab", 57600,
         State(kResults, [](SFrameCommandState& s) { s.restoringInput = true; }), kEnabled},
        {"New from Restore input while solving", 57600,
         State(kResults,
               [](SFrameCommandState& s) {
                   // The flag lifts the tab's refusal of New, as the row before shows, but not the
                   // refusal while solving; both flags together prove that.
                   s.restoringInput = true;
                   s.solving = true;
               }),
         kDisabled},
        {"Save on the General tab, solving", 57603, State(kGeneral, kSolving), kEnabled},
        {"Save on the Results tab", 57603, State(kResults), kDisabled},
        {"Save as on the Results tab", 57604, State(kResults), kDisabled},
        {"Export to XML on the Layers tab", 32879, State(kLayers), kEnabled},
        {"Export to XML on the Results tab", 32879, State(kResults), kDisabled},
    };
    for (const SCase& c : cases)
        ExpectCase(c);
}

// Separates the conditions of the result commands: the tab, a selection, an open result, an idle
// task and the number of instances.
TEST(FrameCommandRules, ResultCommands) {
    const FEdit twoInstances = [](SFrameCommandState& s) { s.runningInstances = 2; };
    // A refusing row generally keeps the other conditions met, so one condition explains the
    // refusal: the rows off the Results tab still set the selected or open flag. Deleting stays
    // enabled while solving although restoring input does not, and "Obtain from" needs the tab but
    // no selection.
    const SCase cases[] = {
        {"Restore input of the selection", 32795, Selected(), kEnabled},
        {"Restore input without selection", 32795, State(kResults), kDisabled},
        {"Restore input while checking", 32795, Selected(kChecking), kDisabled},
        {"Restore input while solving", 32795, Selected(kSolving), kDisabled},
        {"Restore input off the Results tab", 32795,
         State(kGeneral, [](SFrameCommandState& s) { s.resultSelected = true; }), kDisabled},
        {"Delete results, one instance", 32810, Selected(), kEnabled},
        {"Delete results while solving", 32810, Selected(kSolving), kEnabled},
        {"Delete results, two instances", 32810, Selected(twoInstances), kDisabled},
        {"Delete results, the table unreadable", 32810,
         Selected([](SFrameCommandState& s) { s.runningInstances = 0; }), kDisabled},
        {"Delete results without selection", 32810, State(kResults), kDisabled},
        {"Far-field text report", 32819, Selected(), kEnabled},
        {"Near-field text report, no open result", 32821,
         Selected([](SFrameCommandState& s) { s.resultOpen = false; }), kDisabled},
        {"Input workbook report", 32824, Selected(), kEnabled},
        {"Near-field workbook report off the Results tab", 32822,
         State(kGeneral, [](SFrameCommandState& s) { s.resultOpen = true; }), kDisabled},
        {"Copy to, no open result", 32817,
         Selected([](SFrameCommandState& s) { s.resultOpen = false; }), kDisabled},
        {"Copy to", 32817, Selected(), kEnabled},
        {"Obtain from without selection", 32818, State(kResults), kEnabled},
        {"Obtain from on the General tab", 32818, State(kGeneral), kDisabled},
        {"Select All of the text report shown", 32882,
         State(kResults, [](SFrameCommandState& s) { s.textReportShown = true; }), kEnabled},
        {"Select All on the Results tab without the text report", 32882, State(kResults),
         kDisabled},
        {"Select All on the Layers tab", 32882, State(kLayers), kDisabled},
        {"to the report view, anywhere", 32814, State(kGeneral, kSolving), kEnabled},
    };
    for (const SCase& c : cases)
        ExpectCase(c);
}

// Each answer of the results tab is switched on alone, to show which of them enables which
// command.
TEST(FrameCommandRules, GraphAndTableCommandsAskTheResultsTab) {
    // Takes a pointer to a member so that a row can name the one answer it sets. The result is
    // selected and open as well, so a refusal cannot come from a missing selection.
    auto with = [](bool SResultsTabAnswers::*answer) {
        return Selected([answer](SFrameCommandState& s) { s.results.*answer = true; });
    };
    // For Add, any one of the three kinds is enough, but a selection is needed too. Being able to
    // add a graph must not enable Remove, and a modified result enables Save without anything else
    // to save.
    const SCase cases[] = {
        {"Add: a graph", 32800, with(&SResultsTabAnswers::canAddGraph), kEnabled},
        {"Add: a table", 32800, with(&SResultsTabAnswers::canAddTable), kEnabled},
        {"Add: a 3D graph", 32800, with(&SResultsTabAnswers::canAddGraph3D), kEnabled},
        {"Add: nothing", 32800, Selected(), kDisabled},
        {"Add: a graph but no selection", 32800,
         State(kResults, [](SFrameCommandState& s) { s.results.canAddGraph = true; }), kDisabled},
        {"Remove: a 3D graph", 32801, with(&SResultsTabAnswers::canRemoveGraph3D), kEnabled},
        {"Remove: a table", 32801, with(&SResultsTabAnswers::canRemoveTable), kEnabled},
        {"Remove: an addable graph only", 32801, with(&SResultsTabAnswers::canAddGraph), kDisabled},
        {"Restore: tables", 32803, with(&SResultsTabAnswers::canLoadTables), kEnabled},
        {"Restore: 3D graphs", 32803, with(&SResultsTabAnswers::canLoadGraphs3D), kEnabled},
        {"Restore: nothing", 32803, Selected(), kDisabled},
        {"Save: 3D graphs", 32802, with(&SResultsTabAnswers::canSaveGraphs3D), kEnabled},
        {"Save: the result modified", 32802, with(&SResultsTabAnswers::selectedResultModified),
         kEnabled},
        {"Save: nothing", 32802, Selected(), kDisabled},
        {"Save: modified, on the General tab", 32802,
         State(kGeneral,
               [](SFrameCommandState& s) {
                   // Both flags would enable Save on the Results tab, so the refusal here is the
                   // tab's doing.
                   s.resultSelected = true;
                   s.results.selectedResultModified = true;
               }),
         kDisabled},
    };
    for (const SCase& c : cases)
        ExpectCase(c);
}

TEST(FrameCommandRules, ViewToolsFollowTheCommandStateMap) {
    // Maps a command to its state. An entry of 1 or 5 counts as available, and a missing entry as
    // unavailable.
    const std::map<int, int> rotateAndTree = {{32779, 1}, {32794, 1}, {32785, 1}, {32878, 5}};
    const std::map<int, int> nothing;
    // Stores the address of the map, not a copy, so the maps are named variables that live as long
    // as the rows; a temporary would dangle by the time the rows are checked.
    auto map = [](const std::map<int, int>& states, const FEdit& edit = {}) {
        return State(kLayers, [&](SFrameCommandState& s) {
            s.commandStates = &states;
            if (edit)
                edit(s);
        });
    };
    // A refused tool such as Move is also unchecked, while an available Rotate gets no check
    // value, so that the view's own mark survives. Zoom extents and the item commands carry none
    // in either state. A state without any map refuses like an empty one, and solving or checking
    // overrides an entry that is present.
    const SCase cases[] = {
        {"Rotate available: its check mark left to the view", 32779, map(rotateAndTree), kEnabled},
        {"Move unavailable: unchecked", 32780, map(rotateAndTree), kDisabled, false},
        {"No tool, no entry: unchecked", 32782, map(nothing), kDisabled, false},
        {"Zoom without a map", 32781, State(kGeneral), kDisabled, false},
        {"Zoom extents available", 32794, map(rotateAndTree), kEnabled},
        {"Zoom extents absent", 32794, map(nothing), kDisabled},
        {"New layer available", 32785, map(rotateAndTree), kEnabled},
        {"New layer group, a non-zero entry", 32878, map(rotateAndTree), kEnabled},
        {"New layer while solving", 32785, map(rotateAndTree, kSolving), kDisabled},
        {"New layer group while checking", 32878, map(rotateAndTree, kChecking), kDisabled},
        {"Delete item absent", 32783, map(rotateAndTree), kDisabled},
        {"Clone item absent", 32784, map(nothing), kDisabled},
        {"New folder absent", 32786, map(nothing), kDisabled},
    };
    for (const SCase& c : cases)
        ExpectCase(c);
}

// These commands are enabled on every tab tried here and during solving; the flags decide the
// check mark alone.
TEST(FrameCommandRules, SwitchesAreAlwaysThereAndCheckedWhenOn) {
    // Switches on one toolbar flag and leaves the others off, so a command that read a neighbour's
    // flag would fail.
    auto shown = [](int bar) {
        return State(kGeneral, [bar](SFrameCommandState& s) { s.toolBarShown[bar] = true; });
    };
    // The flags 0 to 4 belong to 59392, 32789, 32788, 32804 and 32791, which is not the order of
    // the numbers. A hidden row shows another bar instead of none, and the footer row turns the
    // header on, so mixed-up flags are noticed. The pane and help commands are no switches and
    // expect no check value.
    const SCase cases[] = {
        {"Main toolbar shown", 59392, shown(0), kEnabled, true},
        {"Main toolbar hidden", 59392, shown(1), kEnabled, false},
        {"Picture toolbar shown", 32789, shown(1), kEnabled, true},
        {"Grating toolbar shown", 32788, shown(2), kEnabled, true},
        {"Grating toolbar hidden", 32788, shown(3), kEnabled, false},
        {"Graphs & Tables toolbar shown", 32804, shown(3), kEnabled, true},
        {"Calculations & Results toolbar shown", 32791, shown(4), kEnabled, true},
        {"Calculations & Results toolbar hidden", 32791, shown(0), kEnabled, false},
        {"Status bar", 59393,
         State(kResults, [](SFrameCommandState& s) { s.statusBarShown = true; }), kEnabled, true},
        {"Status pane hidden", 32771, State(kGeneral, kSolving), kEnabled, false},
        {"Status pane shown", 32771,
         State(kGeneral, [](SFrameCommandState& s) { s.statusPaneShown = true; }), kEnabled, true},
        {"Header on", 32858, State(kResults, [](SFrameCommandState& s) { s.headerOn = true; }),
         kEnabled, true},
        {"Footer off", 32859, State(kResults, [](SFrameCommandState& s) { s.headerOn = true; }),
         kEnabled, false},
        {"Indirect painting on", 32881,
         State(kResults, [](SFrameCommandState& s) { s.indirectPainting = true; }), kEnabled, true},
        {"Upper pane", 32776, State(kResults, kSolving), kEnabled},
        {"Next pane", 32777, State(kGeneral), kEnabled},
        {"Previous pane", 32778, State(kLayers), kEnabled},
        {"Indexelle while solving", 32772, State(kGeneral, kSolving), kEnabled},
        {"Sulcarel", 32773, State(kResults), kEnabled},
        {"Help topics", 32827, State(kResults), kEnabled},
    };
    for (const SCase& c : cases)
        ExpectCase(c);
}

// Draws the borders of the forwarded range, 32828 to 32914: which commands the tab is asked about,
// which have rules of their own inside it, and which are left undecided.
TEST(FrameCommandRules, TheResultsTreesCommandsAskTheResultsTabAndOthersGoOn) {
    // Counts the questions over all rows. The callbacks hold a reference to it, so it must stay
    // alive until the last row has been checked.
    int asked = 0;
    // Builds a tab that agrees to one command and refuses the others, so a wrongly forwarded
    // number gets a refusal.
    auto tabSays = [&asked](int yes) {
        return [&asked, yes](SFrameCommandState& s) {
            s.resultsCommandEnabled = [&asked, yes](int command) {
                ++asked;
                return command == yes;
            };
        };
    };
    // Agreement from the tab must not matter where the command has its own rule: 32878 stays
    // disabled for want of a map entry, and 32858 takes its check mark from the header flag.
    // Forwarded commands are unchecked whether enabled or not. With no callback in the state the
    // command is refused instead of the empty function being called.
    const SCase cases[] = {
        {"the first of the range, enabled by the tab", 32828, State(kResults, tabSays(32828)),
         kEnabled, false},
        {"the last of the range, refused by the tab", 32914, State(kResults, tabSays(32828)),
         kDisabled, false},
        {"a graph switch of the range", 32860, State(kResults, tabSays(32860)), kEnabled, false},
        {"on the General tab", 32828, State(kGeneral, tabSays(32828)), kDisabled, false},
        {"without a results tab", 32900, State(kResults), kDisabled, false},
        // Rows of their own inside the range.
        {"Use header", 32858, State(kResults, tabSays(32858)), kEnabled, false},
        {"New layer group", 32878, State(kResults, tabSays(32878)), kDisabled},
        {"Print of the 3D graph", 32911, State(kResults, tabSays(32911)), kNotDecided},
        {"Print preview of the 3D graph", 32912, State(kResults, tabSays(32912)), kNotDecided},
        // The views' and the application's commands.
        {"Print", 57607, State(kGeneral), kNotDecided},
        {"the recent files", 57616, State(kGeneral), kNotDecided},
        {"Copy", 57634, State(kResults), kNotDecided},
        {"Undo", 57643, State(kGeneral), kNotDecided},
        {"Page setup", 57605, State(kGeneral, kSolving), kNotDecided},
        {"About", 57664, State(kGeneral), kNotDecided},
        {"Add 3D graph", 121, State(kResults), kNotDecided},
        {"below the range", 32827 - 1, State(kResults, tabSays(32826)), kNotDecided},
        {"above the range", 32915, State(kResults, tabSays(32915)), kNotDecided},
    };
    // Only the first three rows reach the callback, for 32828, 32914 and 32860. The row on the
    // General tab is refused without asking, and the commands with rules of their own or outside
    // the range do not ask either, which gives the 3 below.
    for (const SCase& c : cases)
        ExpectCase(c);
    // The tab was asked about the forwarded commands on the Results tab only.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(IsForwardedResultsCommand(32828));
    EXPECT_TRUE(IsForwardedResultsCommand(32861));
    // The numbers from 32858 to 32912 lie inside the range but are excluded from it; the last two,
    // 32827 and 32915, are its neighbours on either side. A new command with its own rule inside
    // the range needs the same exclusion.
    for (int own : {32858, 32859, 32878, 32879, 32881, 32882, 32911, 32912, 32827, 32915})
        EXPECT_FALSE(IsForwardedResultsCommand(own)) << own;
}

} // namespace
