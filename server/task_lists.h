// The Solver's task lists: where every accepted task waits between the threads that handle it.
//
//   ToCheck        tasks waiting for a check          user interface appends, check threads take
//   Checked        checks done, answer not yet sent   check threads append, user interface takes
//   ToSolve        tasks waiting for a thread slot    user interface ("Tasks to solve")
//   FinishedTasks  thread ended, not yet taken back   solver threads append, user interface takes
//   Solved         waiting for the client's OUTPUT_READ  user interface ("Solved tasks")
//
// Each list is first in, first out unless an operation says otherwise, and guards itself: every
// operation runs under the list's own lock, so a list shared between threads (ToCheck, Checked,
// FinishedTasks) needs nothing more, and a compound step ("find the first task of this window
// and take it out") is one call. The CMapID records tell which client window each accepted task
// belongs to, in order of acceptance.
//
// The lists are the model of the Solver's window: an observer set on a list hears of every
// change after it is made, on the thread that made it, with no lock of the list held (the
// observer may read the list; a window hands the news to its own thread). Positions in the
// news are those right after the change.
#pragma once

#include "server/task.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

enum class ETaskList { ToCheck, Checked, ToSolve, FinishedTasks, Solved };

enum class ETaskListChange {
    Added,   // a task appended at `position`
    Removed, // the task that stood at `position` taken out
    Moved,   // the task at `oldPosition` now stands at `position`
    Changed, // the task at `position` changed in place (name, outcome, mapping)
};

struct STaskListEvent {
    ETaskList list = ETaskList::ToSolve;
    ETaskListChange change = ETaskListChange::Added;
    int position = -1;
    int oldPosition = -1; // Moved only
    int32_t taskId = -1;
    std::string taskName;
};

class ITaskListObserver {
public:
    virtual ~ITaskListObserver() = default;
    virtual void OnTaskListChanged(const STaskListEvent& event) = 0;
};

class CTaskList {
public:
    using Predicate = std::function<bool(const CTask&)>;

    explicit CTaskList(ETaskList kind) : m_kind(kind) {}
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    ETaskList GetKind() const { return m_kind; }
    // Null: no observer. The observer must outlive its registration.
    void SetObserver(ITaskListObserver* observer);

    void AddTail(const CTask& task);
    // Take the head, the first task with an id, the task at a position, or the first task a
    // predicate accepts; false (and *task unchanged) when there is none. task may be null.
    bool RemoveHead(CTask* task = nullptr);
    bool RemoveById(int32_t id, CTask* task = nullptr);
    bool RemoveAt(int position, CTask* task = nullptr);
    bool RemoveFirst(const Predicate& accept, CTask* task = nullptr);
    // Every task, head first; the list is empty afterwards (one Removed news per task, from
    // the head).
    std::vector<CTask> RemoveAll();

    // Position of the first task with that id, or that a predicate accepts; -1 for none.
    int Find(int32_t id) const;
    int FindFirst(const Predicate& accept) const;
    // A copy of the task at a position; false outside the list.
    bool GetAt(int position, CTask* task) const;
    // Copies of every task, head first.
    std::vector<CTask> GetAll() const;
    // How many tasks a predicate accepts.
    int Count(const Predicate& accept) const;
    int GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }

    // Moves the task at `from` to stand at `to` (both inside the list): the Up and Down of
    // "Tasks to solve". False when either lies outside.
    bool Move(int from, int to);
    // Renames the task at a position; false outside the list.
    bool Rename(int position, const std::string& name);
    // Changes the task at a position in place; false outside the list.
    bool Update(int position, const std::function<void(CTask&)>& change);

private:
    void Notify(const STaskListEvent& event, ITaskListObserver* observer) const;
    STaskListEvent Event(ETaskListChange change, int position, const CTask& task) const;

    const ETaskList m_kind;
    mutable std::mutex m_mutex;
    std::deque<CTask> m_tasks;
    ITaskListObserver* m_observer = nullptr;
};

// All lists of the server and the CMapID records.
class CTaskLists {
public:
    CTaskLists() = default;
    CTaskLists(const CTaskLists&) = delete;
    CTaskLists& operator=(const CTaskLists&) = delete;

    CTaskList toCheck{ETaskList::ToCheck};
    CTaskList checked{ETaskList::Checked};
    CTaskList toSolve{ETaskList::ToSolve};
    CTaskList finishedTasks{ETaskList::FinishedTasks};
    CTaskList solved{ETaskList::Solved};

    CTaskList& Get(ETaskList kind);
    // The same observer on all five lists.
    void SetObserver(ITaskListObserver* observer);

    void AddMapID(int32_t taskId, uint64_t clientWindow);
    // Removes the first record with that task id; false when there is none.
    bool RemoveMapID(int32_t taskId);
    // The first record of a client window; false when there is none.
    bool FindMapIDByWindow(uint64_t clientWindow, CMapID* record) const;
    std::vector<CMapID> GetMapIDs() const;

    // Forgetting a task: its CMapID goes and its parameter objects are freed.
    void ForgetTask(CTask& task);

private:
    mutable std::mutex m_mapMutex;
    std::vector<CMapID> m_mapIDs;
};
