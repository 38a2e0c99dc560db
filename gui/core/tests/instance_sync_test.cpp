// What an instance does with another instance's sync packet, answered by a recording reporter,
// seen on a recording Results tab and results store.
#include "gui/core/instance_sync.h"
#include "gui/core/mi_sync_packet.h"

#include "common/message_reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class RecordingShell : public IResultsTab, public ISyncResultsStore {
public:
    explicit RecordingShell(std::string taskName) : m_taskName(std::move(taskName)) {}

    void AddResultItem(const std::string& name) override { calls.push_back("add " + name); }
    void ReloadGraphsItems() override { calls.push_back("reload graphs"); }
    void ReloadGraphs3DItems() override { calls.push_back("reload 3D graphs"); }
    void ReloadOrderReportItems() override { calls.push_back("reload order reports"); }
    void ReloadTablesItems() override { calls.push_back("reload tables"); }

    std::string GetTaskName() const override { return m_taskName; }
    void DetachGraphsFromFile() override { calls.push_back("detach graphs"); }
    void DetachTablesFromFile() override { calls.push_back("detach tables"); }
    void SetOrderSettingsModified() override { calls.push_back("order settings modified"); }

    Calls calls;

private:
    std::string m_taskName;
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
    };
    auto sync = [](int32_t command, const std::string& text) {
        return CMISyncP_CommandAndString(command, text).ToBytes();
    };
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
        {"graphs, No, No", sync(2, "Task 7"), {No, No}, {"Graphs", "3D Graphs"}, {"detach graphs"}},
        {"order settings, Yes",
         sync(3, "Task 7"),
         {Yes},
         {"Settings of order reports"},
         {"reload order reports", "reload right pane"}},
        {"order settings, No",
         sync(3, "Task 7"),
         {No},
         {"Settings of order reports"},
         {"order settings modified", "reload right pane"}},
        {"order settings of another result", sync(3, "Task 8"), {}, {}, {}},
        {"tables, Yes", sync(4, "Task 7"), {Yes}, {"Tables"}, {"reload tables"}},
        {"tables, No", sync(4, "Task 7"), {No}, {"Tables"}, {"detach tables"}},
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
        CScopedMessageReporter scope(&reporter);
        RecordingShell shell("Task 7");

        EXPECT_EQ(OnInstanceSync(c.packet.data(), c.packet.size(), shell, shell,
                                 [&] { shell.calls.push_back("reload right pane"); }),
                  0);

        EXPECT_EQ(shell.calls, c.calls);
        ASSERT_EQ(reporter.shown.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            const SMessageBox& box = reporter.shown[i];
            EXPECT_EQ(box.text, Question(c.asked[i]));
            EXPECT_EQ(box.icon, EMessageIcon::Question);
            EXPECT_EQ(box.buttons, EMessageButtons::YesNo);
        }
        EXPECT_EQ(reporter.badAnswers, 0);
    }
}

} // namespace
