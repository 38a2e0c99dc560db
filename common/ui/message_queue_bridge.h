// CMessageQueueBridge: the message queue of the wx main thread served by the toolkit's loop.
//
// A GUI program's endpoints belong to its main thread, whose platform::MessageQueue must be
// run for their packets and posted messages to be handled; the main thread runs the wx loop
// instead. The bridge watches the queue's wait descriptor from the wx loop (and from every
// nested loop of a modal dialog, so that the program keeps answering its peers while a dialog
// is open) and handles what is ready whenever it becomes readable, on the main thread,
// between the toolkit's own events.
//
//   CMessageQueueBridge bridge([](int code) { frame->Close(); });   // after wxEntryStart
#pragma once

#include <functional>
#include <memory>

class wxEventLoopSource;

class CMessageQueueBridge {
public:
    // On the main thread, with the wx application set up. `onQuit` is called with the code of
    // a quit taken from the queue (an endpoint's PostQuit); it may be empty.
    explicit CMessageQueueBridge(std::function<void(int)> onQuit = {});
    ~CMessageQueueBridge();
    CMessageQueueBridge(const CMessageQueueBridge&) = delete;
    CMessageQueueBridge& operator=(const CMessageQueueBridge&) = delete;

    // False when the toolkit refused to watch the descriptor.
    bool IsWatching() const { return m_source != nullptr; }
    // Handles what is ready now, as a readable descriptor would (also for tests that drive
    // the loop themselves).
    void DispatchPending();

private:
    class CHandler;
    std::unique_ptr<CHandler> m_handler;
    wxEventLoopSource* m_source = nullptr;
};
