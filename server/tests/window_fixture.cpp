/*
 * Answers the window's questions from queues filled in advance and runs the task server, the
 * message bridge and the frame together on the test's thread. Start has to come before the calls
 * that use the server or the frame. After that nothing moves unless the loop is pumped: a pump
 * round also empties the bridge, and the waiting helpers look at the client's received list
 * between rounds. The shut-down flag is set by the frame's callback and kept in the fixture, so it
 * can still be read once the frame has gone.
 */
#include "server/tests/window_fixture.h"

#include "common/ui/tests/gui_test_support.h"
#include "platform/message_queue.h"

using namespace std::chrono_literals;

namespace {

// Two cases end as nullopt, and so as Cancel: an empty queue, and a queued nullopt, which lets a
// test cancel one question and answer the next.
template <class T> std::optional<T> TakeFront(std::deque<std::optional<T>>& answers) {
    if (answers.empty())
        return std::nullopt;
    std::optional<T> a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace

// ---- scripted dialogs

bool CScriptedDialogs::AskCloseChoices(SCloseDialogAnswer& answer) {
    asked.push_back("close");
    lastClosePreset = answer;
    // Runs before the answer is taken, so the callback can still queue the answer to this very
    // question.
    if (whileAsking)
        whileAsking();
    auto a = TakeFront(closeAnswers);
    if (!a)
        return false;
    answer = *a;
    return true;
}

bool CScriptedDialogs::AskYesNo(const std::string& text, const std::string&) {
    asked.push_back("yesno:" + text);
    if (whileAsking)
        whileAsking();
    if (yesNoAnswers.empty())
        return false;
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return yes;
}

bool CScriptedDialogs::AskSaveTaskName(std::string& name) {
    asked.push_back("save:" + name);
    auto a = TakeFront(saveAnswers);
    if (!a)
        return false;
    name = *a;
    return true;
}

bool CScriptedDialogs::AskRenameTask(std::string& name) {
    asked.push_back("rename:" + name);
    if (whileAsking)
        whileAsking();
    auto a = TakeFront(renameAnswers);
    if (!a)
        return false;
    name = *a;
    return true;
}

bool CScriptedDialogs::AskOptions(SOptionsAnswer& options, bool editable) {
    asked.push_back("options");
    // Recorded before the answer is known, so a cancelled question counts too and entry i belongs
    // to the i-th options question.
    threadsEditable.push_back(editable);
    if (whileAsking)
        whileAsking();
    auto a = TakeFront(optionsAnswers);
    if (!a)
        return false;
    options = *a;
    return true;
}

void CScriptedDialogs::ShowMessage(const std::string& text, const std::string&, EMessageIcon) {
    messages.push_back(text);
}

// ---- the fixture

SolverWindowTest::SolverWindowTest() : client(std::make_unique<CTestClient>()) {}

SolverWindowTest::~SolverWindowTest() {
    if (m_frame && !m_shutDown) {
        // Whatever still runs is dropped, as a forced close would.
        m_server->CloseTasks(SCloseChoices{}, nullptr);
        m_frame->Destroy();
    }
    // The frame holds references to the server, the settings and the dialogs, so it should be gone
    // before they are.
    PumpUntil([this] { return !m_frame; }, 2s); // a closed frame goes at idle time
    // Reverse order of use: the hook calls into the bridge, so it goes first, and the server goes
    // last.
    m_bridgePump.reset();
    m_bridge.reset();
    m_server.reset();
}

void SolverWindowTest::Start(int slots, bool dispatching) {
    STaskServerOptions o;
    o.title.clear();
    o.slots = slots;
    o.sendTimeout = 2000ms;
    o.computationFactory = FakeFactory(script);
    m_server = std::make_unique<CTaskServer>(o);
    m_server->SetDispatching(dispatching);
    m_bridge = std::make_unique<CMessageQueueBridge>();
    m_bridgePump = std::make_unique<lvxtest::CPumpHook>([this] {
        if (m_bridge != nullptr)
            m_bridge->DispatchPending();
    });
    settings.solversAmount = static_cast<uint32_t>(slots);
    // A wx top-level window is deleted through Destroy, not by its creator; the weak reference
    // turns null when that happens.
    m_frame = new CMainFrame(*m_server, settings, dialogs, m_news, false);
    m_frame->SetOnShutDown([this] { m_shutDown = true; });
    m_frame->ShowAtStart(false);
    Pump(20ms);
}

void SolverWindowTest::Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

bool SolverWindowTest::PumpUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    return lvxtest::PumpUntil(done, timeout);
}

std::optional<CTaskReply>
SolverWindowTest::WaitReply(uint64_t kind, std::chrono::milliseconds timeout, CTestClient* from) {
    CTestClient& c = from != nullptr ? *from : *client;
    std::optional<CTaskReply> reply;
    PumpUntil(
        [&] {
            // Takes the oldest packet of the kind and leaves the others for later waits. An
            // unreadable record is also removed and ends the wait, so nullopt means either that or
            // a time-out.
            for (auto it = c.received.begin(); it != c.received.end(); ++it) {
                if (it->kind != kind)
                    continue;
                CStorage s;
                if (!it->data.empty())
                    s.Load(it->data.data(), static_cast<int>(it->data.size()));
                CTaskReply r;
                const bool ok = r.Read(&s);
                c.received.erase(it);
                if (ok)
                    reply = r;
                return true;
            }
            return false;
        },
        timeout);
    return reply;
}

int32_t SolverWindowTest::Submit(const std::string& name, uint16_t clientType,
                                 const std::vector<uint8_t>& blob,
                                 const std::vector<std::vector<uint8_t>>& blocks,
                                 CTestClient* from) {
    CTestClient& c = from != nullptr ? *from : *client;
    const std::string mapName = UniqueMappingName("window");
    std::vector<std::vector<uint8_t>> all = blocks;
    if (all.empty())
        all = {DefaultInputBytes(), EmptyPlanBytes()};
    // The mask names these two contents whatever the caller passes, so blocks given by a test must
    // begin with them; the extra blob goes last.
    uint16_t mask = CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN;
    if (!blob.empty()) {
        all.push_back(blob);
        mask |= CONTENT_EXTRA;
    }
    m_inputs.push_back(MakeInputMapping(mapName, all));
    CTaskRequest r = MakeRequest(c.Handle(), name, TASK_ACTION_SOLVE, mapName, mask, clientType);
    // Read before sending, because the counter's present value is the id returned for the new
    // task. Another submission in between would make it wrong.
    const int32_t id = m_server->GetTaskCounter();
    EXPECT_TRUE(c.Send(m_server->Handle(), NEW_TASK, r).Ok());
    auto read = WaitReply(READ_NOTIFICATION, std::chrono::seconds(10), &c);
    EXPECT_TRUE(read && read->transferResult.ok == 1);
    return id;
}

std::vector<std::string> SolverWindowTest::Names(EViewList list) {
    std::vector<std::string> names;
    for (const STaskRow& row : View().List(list).Rows())
        names.push_back(row.columns.empty() ? std::string() : row.columns[0]);
    return names;
}

bool SolverWindowTest::CloseFrame() {
    m_frame->Close();
    Pump(10ms);
    return m_shutDown;
}
