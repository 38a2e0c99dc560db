// What an instance does with another instance's sync packet, answered by a recording reporter,
// seen on a recording Results tab and on the results store.
#include "gui/core/instance_sync.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"

#include "common/message_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The Results tab, recording the calls the shell makes on it.
class RecordingTab : public IResultsTab {
public:
    void AddResultItem(const std::string& name) override { calls.push_back("add " + name); }
    void ReloadGraphsItems() override { calls.push_back("reload graphs"); }
    void ReloadGraphs3DItems() override { calls.push_back("reload 3D graphs"); }
    void ReloadOrderReportItems() override { calls.push_back("reload order reports"); }
    void ReloadTablesItems() override { calls.push_back("reload tables"); }

    // The tab's methods and the test's right-pane callback append to this one list, so the order
    // between them is compared too.
    Calls calls;
};

// What a No did to the store: items detached from their files (list modified, stored names
// empty), order settings marked modified.
enum EStoreEffect : unsigned {
    // Each effect has a bit of its own, tested with & after the call. A case that names no effect
    // expects the store to stay unmodified.
    kNoEffect = 0,
    kGraphsDetached = 1,
    kTablesDetached = 2,
    kOrdersModified = 4,
};

std::string Question(const std::string& what) {
    return what + " have been updated from another interface.\nLoad new version?";
}

TEST(InstanceSync, ActsOnTheCommandsOfAnotherInstance) {
    constexpr auto Yes = EMessageAnswer::Yes;
    constexpr auto No = EMessageAnswer::No;
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        std::vector<EMessageAnswer> answers;
        std::vector<std::string> asked; // the subjects of the questions, in order
        Calls calls;
        unsigned effect = kNoEffect;
    };
    auto sync = [](int32_t command, const std::string& text) {
        return CMISyncP_CommandAndString(command, text).ToBytes();
    };
    // The store's saved task is "Task 7", so graphs or order settings for "Task 8" raise no
    // question; command 1 adds whatever name it carries. For graphs, the 3D question follows only
    // a No to the first, and only a second No detaches them. For order settings the right pane
    // reloads after either answer. The last three packets are written out by hand: one lacks the
    // closing zero, one starts with 2 instead of 1, and one is shorter than its first number. All
    // three must be ignored.
    const std::vector<Case> cases = {
        {"a result added elsewhere", sync(1, "Task 8"), {}, {}, {"add Task 8"}},
        {"graphs of another result", sync(2, "Task 8"), {}, {}, {}},
        {"names are compared with case", sync(2, "task 7"), {}, {}, {}},
        {"graphs, Yes", sync(2, "Task 7"), {Yes}, {"Graphs"}, {"reload graphs"}},
        {"graphs, No, then 3D graphs Yes",
         sync(2, "Task 7"),
         {No, Yes},
         {"Graphs", "3D Graphs"},
         {"reload 3D graphs"}},
        {"graphs, No, No",
         sync(2, "Task 7"),
         {No, No},
         {"Graphs", "3D Graphs"},
         {},
         kGraphsDetached},
        {"order settings, Yes",
         sync(3, "Task 7"),
         {Yes},
         {"Settings of order reports"},
         {"reload order reports", "reload right pane"}},
        {"order settings, No",
         sync(3, "Task 7"),
         {No},
         {"Settings of order reports"},
         {"reload right pane"},
         kOrdersModified},
        {"order settings of another result", sync(3, "Task 8"), {}, {}, {}},
        {"tables, Yes", sync(4, "Task 7"), {Yes}, {"Tables"}, {"reload tables"}},
        {"tables, No", sync(4, "Task 7"), {No}, {"Tables"}, {}, kTablesDetached},
        {"an unknown command", sync(5, "Task 7"), {}, {}, {}},
        {"command 0", sync(0, "Task 7"), {}, {}, {}},
        {"the empty packet", CMISyncPacket().ToBytes(), {}, {}, {}},
        {"a text without its zero", {1, 0, 0, 0, 1, 0, 0, 0, 'T'}, {}, {}, {}},
        {"kind 2", {2, 0, 0, 0, 1, 0, 0, 0, 0}, {}, {}, {}},
        {"three bytes", {1, 0, 0}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingMessageReporter reporter;
        reporter.answers.assign(c.answers.begin(), c.answers.end());
        // Declared after the reporter it points to, so it is destroyed first and never outlasts
        // it.
        CScopedMessageReporter scope(&reporter);
        RecordingTab tab;
        // This instance shows "Task 7" with a graph and a table it saved before.
        CLvxTaskParams store;
        ASSERT_EQ(store.AddSavedTaskName("Task 7"), RESULT_OK);
        CFunctionSet graph;
        graph.SetName("Efficiency");
        ASSERT_EQ(store.AddGraph(graph), 1);
        // The saved names have to be filled in beforehand, or the emptying that a No causes could
        // not be told from the starting state.
        store.GetGraphAt(0).SetSavedName("Efficiency");
        ASSERT_EQ(store.AddTable(CTable::MakeNew("Table 1")), 1);
        store.GetTableAt(0).SetSavedName("Table 1");

        // The result is 0 for every packet, acted on or ignored, so a case can be judged only by
        // the tab, the questions and the store.
        EXPECT_EQ(OnInstanceSync(c.packet.data(), c.packet.size(), store, tab,
                                 [&] { tab.calls.push_back("reload right pane"); }),
                  0);

        EXPECT_EQ(tab.calls, c.calls);
        // A wrong number of questions must end the test here, because the loop below indexes
        // `shown` by the size of `asked`.
        ASSERT_EQ(reporter.shown.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            const SMessageBox& box = reporter.shown[i];
            EXPECT_EQ(box.text, Question(c.asked[i]));
            EXPECT_EQ(box.icon, EMessageIcon::Question);
            EXPECT_EQ(box.buttons, EMessageButtons::YesNo);
        }
        EXPECT_EQ(reporter.badAnswers, 0);
        // Graphs, tables and order settings are checked in every case, so a change to the wrong
        // one shows as well. For "tables, No" the tables must read modified 1 with an empty saved
        // name, while the graphs keep 0 and "Efficiency".
        const bool graphs = (c.effect & kGraphsDetached) != 0;
        EXPECT_EQ(store.AreGraphsModified(), graphs ? 1 : 0);
        EXPECT_EQ(store.GetGraphs()[0].GetSavedName(), graphs ? "" : "Efficiency");
        const bool tables = (c.effect & kTablesDetached) != 0;
        EXPECT_EQ(store.AreTablesModified(), tables ? 1 : 0);
        EXPECT_EQ(store.GetTables()[0].GetSavedName(), tables ? "" : "Table 1");
        EXPECT_EQ(store.IsOrderSettingsModified(), (c.effect & kOrdersModified) ? 1 : 0);
    }
}

} // namespace
