#include "common/ui/message_queue_bridge.h"

#include "platform/message_queue.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

class CMessageQueueBridge::CHandler : public wxEventLoopSourceHandler {
public:
    explicit CHandler(std::function<void(int)> onQuit)
        : m_queue(platform::MessageQueue::ForThisThread()), m_onQuit(std::move(onQuit)) {}

    void OnReadWaiting() override { Dispatch(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    void Dispatch() {
        // A handler that itself waits in a nested loop (a send to a peer answers from inside
        // it) must not be entered twice.
        if (m_busy)
            return;
        m_busy = true;
        int code = 0;
        const bool quit = m_queue->DispatchPending(&code);
        m_busy = false;
        if (quit && m_onQuit)
            m_onQuit(code);
    }

    int Fd() const { return m_queue->WaitFd(); }

private:
    std::shared_ptr<platform::MessageQueue> m_queue;
    std::function<void(int)> m_onQuit;
    bool m_busy = false;
};

CMessageQueueBridge::CMessageQueueBridge(std::function<void(int)> onQuit)
    : m_handler(std::make_unique<CHandler>(std::move(onQuit))) {
    m_source = wxEventLoopBase::AddSourceForFD(m_handler->Fd(), m_handler.get(),
                                               wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
}

CMessageQueueBridge::~CMessageQueueBridge() {
    delete m_source; // stops watching before the handler goes
}

void CMessageQueueBridge::DispatchPending() {
    m_handler->Dispatch();
}
