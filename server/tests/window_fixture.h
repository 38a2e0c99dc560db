// The Solver's window in the test process, on the suite's window test support
// (common/ui/tests/gui_test_support.h: the wx application set up once for the test program,
// the pumping, the modal dialogs answered by script): the task server core on the test's (main)
// thread with a scripted computation, its message queue bridged into the wx loop, the frame and
// view over it, scripted answers of the Solver's own questions, and a test client. Tests drive
// the frame's and view's commands directly and pump the loop until what they wait for has
// happened.
#pragma once

#include "common/storage.h"
#include "common/ui/message_queue_bridge.h"
#include "common/ui/tests/gui_test_support.h"
#include "server/app/window/main_frame.h"
#include "server/app/window/solver_dialogs.h"
#include "server/app/window/solver_view.h"
#include "server/tests/fake_computation.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Dialog answers given in advance, and a record of every question asked.
class CScriptedDialogs : public ISolverDialogs {
public:
    bool AskCloseChoices(SCloseDialogAnswer& answer) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskSaveTaskName(std::string& name) override;
    bool AskRenameTask(std::string& name) override;
    bool AskOptions(SOptionsAnswer& options, bool threadsEditable) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     EMessageIcon icon) override;
    void ShowAbout() override { asked.push_back("about"); }
    void ShowHelp(const char* topic) override { helpTopics.push_back(topic); }

    // Answers, taken from the front; an empty queue answers Cancel (or No).
    std::deque<std::optional<SCloseDialogAnswer>> closeAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::string>> renameAnswers;
    std::deque<std::optional<SOptionsAnswer>> optionsAnswers;
    // Run while a question is open, as if the world went on meanwhile.
    std::function<void()> whileAsking;

    std::vector<std::string> asked;    // "close", "yesno:<text>", "save:<name>", ...
    std::vector<std::string> messages; // the texts shown
    std::vector<std::string> helpTopics;
    std::vector<bool> threadsEditable; // per options question
    SCloseDialogAnswer lastClosePreset;
};

class SolverWindowTest : public ::testing::Test {
protected:
    SolverWindowTest();
    ~SolverWindowTest() override;

    // Makes the server (with `slots` slots, dispatching as given) and the frame.
    void Start(int slots = 1, bool dispatching = true);
    // lvxtest::PumpUntil, the bridge's queue included: until `done` holds; false after the
    // time-out.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Pump(std::chrono::milliseconds duration);
    // The next packet of `kind` the client receives, pumping meanwhile.
    std::optional<CTaskReply>
    WaitReply(uint64_t kind, std::chrono::milliseconds timeout = std::chrono::seconds(10),
              CTestClient* from = nullptr);
    // Submits a solve task of the client type and waits for its READ_NOTIFICATION; its id.
    int32_t Submit(const std::string& name, uint16_t clientType = CLIENT_INTERACTIVE,
                   const std::vector<uint8_t>& blob = {},
                   const std::vector<std::vector<uint8_t>>& blocks = {},
                   CTestClient* from = nullptr);
    // The names of a list's rows, top first.
    std::vector<std::string> Names(EViewList list);
    CSolverGUIView& View() { return m_frame->View(); }
    CMainFrame& Frame() { return *m_frame; }
    CTaskServer& Server() { return *m_server; }
    // Closes the frame as its close box would; true when it shut down.
    bool CloseFrame();
    // The frame has shut down (it may be gone already).
    bool IsShutDown() const { return m_shutDown; }

    CSolverTestHome home;
    std::shared_ptr<SFakeScript> script = std::make_shared<SFakeScript>();
    CScriptedDialogs dialogs;
    SSolverSettings settings;
    std::unique_ptr<CTestClient> client;

private:
    CTaskListNews m_news; // outlives the server's threads
    std::unique_ptr<CTaskServer> m_server;
    std::unique_ptr<CMessageQueueBridge> m_bridge;
    std::unique_ptr<lvxtest::CPumpHook> m_bridgePump; // the bridge served in every pump round
    wxWeakRef<CMainFrame> m_frame;                    // null once the closed frame is gone
    bool m_shutDown = false;
    std::vector<std::unique_ptr<platform::SharedMapping>> m_inputs;
};
