/*
 * Keeps the queues in which tasks wait between threads, and the records that tie a task to its
 * client window. A change to a list is made under that list's mutex, which also covers building
 * the event and copying the observer pointer; the news goes out once the lock is released. Tasks
 * are handed out by copy or by move, so apart from the callbacks run under the lock nobody holds a
 * reference into the deque. The window records have a mutex of their own, so changing a list and
 * changing a record are two separate steps.
 */
#include "server/task_lists.h"

#include <algorithm>
#include <utility>

void CTaskList::SetObserver(ITaskListObserver* observer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = observer;
}

// Called with the list's lock held. It copies the id and name out of the task, so the event stays
// valid after the task is moved away or destroyed.
STaskListEvent CTaskList::Event(ETaskListChange change, int position, const CTask& task) const {
    STaskListEvent e;
    e.list = m_kind;
    e.change = change;
    e.position = position;
    e.taskId = task.id;
    e.taskName = task.GetTaskName();
    return e;
}

// Runs without the lock, so the observer comes in as an argument copied earlier under the lock;
// reading m_observer here would race with SetObserver.
void CTaskList::Notify(const STaskListEvent& event, ITaskListObserver* observer) const {
    if (observer != nullptr)
        observer->OnTaskListChanged(event);
}

void CTaskList::AddTail(const CTask& task) {
    STaskListEvent e;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(task);
        // The position is that of the new tail: with three tasks already waiting, the size is now
        // 4 and the event says 3.
        e = Event(ETaskListChange::Added, static_cast<int>(m_tasks.size()) - 1, task);
        observer = m_observer;
    }
    Notify(e, observer);
}

bool CTaskList::RemoveAt(int position, CTask* task) {
    STaskListEvent e;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (position < 0 || position >= static_cast<int>(m_tasks.size()))
            return false;
        // The task is moved out before the erase destroys its element. The event is then built
        // from `taken` before that is moved on to the caller, while its name is still there.
        CTask taken = std::move(m_tasks[static_cast<size_t>(position)]);
        m_tasks.erase(m_tasks.begin() + position);
        e = Event(ETaskListChange::Removed, position, taken);
        observer = m_observer;
        if (task != nullptr)
            *task = std::move(taken);
    }
    Notify(e, observer);
    return true;
}

bool CTaskList::RemoveHead(CTask* task) {
    return RemoveAt(0, task);
}

bool CTaskList::RemoveFirst(const Predicate& accept, CTask* task) {
    STaskListEvent e;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The predicate runs with the mutex held, and std::mutex is not recursive, so a predicate
        // must not call back into the same list.
        auto it = std::find_if(m_tasks.begin(), m_tasks.end(), accept);
        if (it == m_tasks.end())
            return false;
        // Worked out before the erase, which invalidates the iterator.
        const int position = static_cast<int>(it - m_tasks.begin());
        CTask taken = std::move(*it);
        m_tasks.erase(it);
        e = Event(ETaskListChange::Removed, position, taken);
        observer = m_observer;
        if (task != nullptr)
            *task = std::move(taken);
    }
    Notify(e, observer);
    return true;
}

bool CTaskList::RemoveById(int32_t id, CTask* task) {
    return RemoveFirst([id](const CTask& t) { return t.id == id; }, task);
}

std::vector<CTask> CTaskList::RemoveAll() {
    std::vector<CTask> all;
    std::vector<STaskListEvent> events;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CTask& t : m_tasks) {
            // Each news names the head of what is left.
            events.push_back(Event(ETaskListChange::Removed, 0, t));
            // Moved only after its event has been built, because the event copies the name from
            // the task.
            all.push_back(std::move(t));
        }
        m_tasks.clear();
        observer = m_observer;
    }
    // The news starts after the whole list has been cleared, so an observer that reads the list on
    // the first event does not find the remaining tasks still there.
    for (const STaskListEvent& e : events)
        Notify(e, observer);
    return all;
}

// The position is a snapshot: another thread may change the list as soon as the lock is released.
// Use RemoveFirst to find and take a task in one step.
int CTaskList::FindFirst(const Predicate& accept) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_tasks.begin(), m_tasks.end(), accept);
    return it == m_tasks.end() ? -1 : static_cast<int>(it - m_tasks.begin());
}

int CTaskList::Find(int32_t id) const {
    return FindFirst([id](const CTask& t) { return t.id == id; });
}

bool CTaskList::GetAt(int position, CTask* task) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (position < 0 || position >= static_cast<int>(m_tasks.size()))
        return false;
    if (task != nullptr)
        *task = m_tasks[static_cast<size_t>(position)];
    return true;
}

std::vector<CTask> CTaskList::GetAll() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<CTask>(m_tasks.begin(), m_tasks.end());
}

int CTaskList::Count(const Predicate& accept) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), accept));
}

int CTaskList::GetCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_tasks.size());
}

bool CTaskList::Move(int from, int to) {
    STaskListEvent e;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int n = static_cast<int>(m_tasks.size());
        if (from < 0 || from >= n || to < 0 || to >= n)
            return false;
        // Nothing changes, so this succeeds without any news.
        if (from == to)
            return true;
        CTask moving = std::move(m_tasks[static_cast<size_t>(from)]);
        m_tasks.erase(m_tasks.begin() + from);
        // `to` is an index into the list after the removal, so the task ends at `to` in both
        // directions. Moving 0 to 2 in A B C D leaves B C D after the erase and B C A D after the
        // insert.
        m_tasks.insert(m_tasks.begin() + to, std::move(moving));
        e = Event(ETaskListChange::Moved, to, m_tasks[static_cast<size_t>(to)]);
        e.oldPosition = from;
        observer = m_observer;
    }
    Notify(e, observer);
    return true;
}

bool CTaskList::Update(int position, const std::function<void(CTask&)>& change) {
    STaskListEvent e;
    ITaskListObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (position < 0 || position >= static_cast<int>(m_tasks.size()))
            return false;
        CTask& t = m_tasks[static_cast<size_t>(position)];
        // Runs under the lock, so the callback must not call this list. The event is built
        // afterwards and therefore carries a new name if the callback set one.
        change(t);
        e = Event(ETaskListChange::Changed, position, t);
        observer = m_observer;
    }
    Notify(e, observer);
    return true;
}

bool CTaskList::Rename(int position, const std::string& name) {
    return Update(position, [&name](CTask& t) { t.SetTaskName(name); });
}

CTaskList& CTaskLists::Get(ETaskList kind) {
    switch (kind) {
    case ETaskList::ToCheck:
        return toCheck;
    case ETaskList::Checked:
        return checked;
    case ETaskList::ToSolve:
        return toSolve;
    case ETaskList::FinishedTasks:
        return finishedTasks;
    // Leaves the switch for the final return, which gives the function a result on every path.
    case ETaskList::Solved:
        break;
    }
    return solved;
}

// Each list is locked in turn, not all together, so during the call some lists may already report
// to the new observer while others still use the old one.
void CTaskLists::SetObserver(ITaskListObserver* observer) {
    for (CTaskList* list : {&toCheck, &checked, &toSolve, &finishedTasks, &solved})
        list->SetObserver(observer);
}

void CTaskLists::AddMapID(int32_t taskId, uint64_t clientWindow) {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    m_mapIDs.push_back(CMapID{taskId, clientWindow});
}

bool CTaskLists::RemoveMapID(int32_t taskId) {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    auto it = std::find_if(m_mapIDs.begin(), m_mapIDs.end(),
                           [taskId](const CMapID& r) { return r.taskId == taskId; });
    if (it == m_mapIDs.end())
        return false;
    m_mapIDs.erase(it);
    return true;
}

// Records are appended in AddMapID, so the first match is the oldest record still held for that
// window.
bool CTaskLists::FindMapIDByWindow(uint64_t clientWindow, CMapID* record) const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    auto it = std::find_if(m_mapIDs.begin(), m_mapIDs.end(), [clientWindow](const CMapID& r) {
        return r.clientWindow == clientWindow;
    });
    if (it == m_mapIDs.end())
        return false;
    if (record != nullptr)
        *record = *it;
    return true;
}

std::vector<CMapID> CTaskLists::GetMapIDs() const {
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_mapIDs;
}

// Takes the task out of no list; the caller must have done that. A record that is already gone
// does no harm, as the result of RemoveMapID is ignored.
void CTaskLists::ForgetTask(CTask& task) {
    RemoveMapID(task.id);
    task.FreeParams();
}
