// The task lists as the Solver's threads share them and its window observes them.
#include "server/task_lists.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "model/in_params.h"
#include "server/solve_in_params.h"

namespace {

// Makes a task without parameter objects, which is enough for the list operations. An empty name
// is replaced by one built from the id, so Task(9) is named "Task 9".
CTask Task(int32_t id, const std::string& name = "", uint64_t window = 0) {
    CTask t;
    t.id = id;
    t.SetTaskName(name.empty() ? "Task " + std::to_string(id) : name);
    t.clientWindow = window;
    return t;
}

// Returns the ids in list order, so one comparison checks both the content and the order of a
// list.
std::vector<int32_t> Ids(const CTaskList& list) {
    std::vector<int32_t> ids;
    for (const CTask& t : list.GetAll())
        ids.push_back(t.id);
    return ids;
}

// Records every piece of news, and checks that the list can be read while hearing it.
class Recorder : public ITaskListObserver {
public:
    // The list is optional and not owned; it must outlive its recorder's use. Without it only the
    // events are kept.
    explicit Recorder(CTaskList* list = nullptr) : m_list(list) {}
    void OnTaskListChanged(const STaskListEvent& e) override {
        // The event arrives by reference, so a copy is kept for the checks. The vectors have no
        // lock, so the tests use a recorder from one thread only.
        events.push_back(e);
        if (m_list != nullptr)
            countsSeen.push_back(m_list->GetCount());
    }
    std::vector<STaskListEvent> events;
    // Runs parallel to events when a list was given: entry i is the list's length as seen while
    // event i was being told.
    std::vector<int> countsSeen;

private:
    CTaskList* m_list;
};

TEST(TaskList, FirstInFirstOutAndTakingByIdOrPredicate) {
    CTaskList list(ETaskList::ToSolve);
    for (int id : {10, 11, 12, 13})
        list.AddTail(Task(id, "", id == 12 ? 77 : 0));
    CTask t;
    ASSERT_TRUE(list.RemoveHead(&t));
    EXPECT_EQ(t.id, 10);
    ASSERT_TRUE(list.RemoveById(13, &t));
    EXPECT_EQ(t.id, 13);
    // Only 11 and 12 are left here; 11 has window 0 and is passed over, although it is nearer the
    // head.
    ASSERT_TRUE(list.RemoveFirst([](const CTask& x) { return x.clientWindow == 77; }, &t));
    EXPECT_EQ(t.id, 12);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{11}));
    EXPECT_FALSE(list.RemoveById(99, &t));
    // A removal that finds nothing leaves the caller's task as it was.
    EXPECT_EQ(t.id, 12);
    EXPECT_EQ(list.Find(11), 0);
    EXPECT_EQ(list.Find(12), -1);
    ASSERT_TRUE(list.RemoveHead());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.RemoveHead(&t));
}

TEST(TaskList, UpDownRenameAndCountByName) {
    CTaskList list(ETaskList::ToSolve);
    for (int id : {1, 2, 3})
        list.AddTail(Task(id, id == 2 ? "same" : "other"));
    list.AddTail(Task(4, "same"));
    EXPECT_EQ(list.Count([](const CTask& t) { return t.GetTaskName() == "same"; }), 2);
    // The arguments are the old position and the position after the move: 1, 2, 3, 4 becomes 1, 3,
    // 2, 4.
    EXPECT_TRUE(list.Move(2, 1)); // Up
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3, 2, 4}));
    // The tasks in between close up and keep their order; the two ends are not swapped.
    EXPECT_TRUE(list.Move(0, 3));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 2, 4, 1}));
    EXPECT_FALSE(list.Move(0, 4));
    EXPECT_FALSE(list.Move(-1, 0));
    // Takes a position, not an id: position 1 holds task 2 after the moves above.
    EXPECT_TRUE(list.Rename(1, "renamed"));
    CTask t;
    ASSERT_TRUE(list.GetAt(1, &t));
    EXPECT_EQ(t.GetTaskName(), "renamed");
    EXPECT_FALSE(list.Rename(4, "x"));
    EXPECT_FALSE(list.GetAt(4, &t));
}

TEST(TaskList, TheObserverHearsEveryChangeWithPositionsAfterIt) {
    CTaskList list(ETaskList::Solved);
    Recorder r(&list);
    list.SetObserver(&r);
    list.AddTail(Task(1, "a"));
    list.AddTail(Task(2, "b"));
    list.AddTail(Task(3, "c"));
    list.Move(2, 0);
    list.Rename(1, "a2");
    list.RemoveById(2);
    list.Update(0, [](CTask& t) { t.outcome.ok = 0; });
    list.RemoveAll();

    struct Expected {
        ETaskListChange change;
        int position;
        int oldPosition;
        int32_t id;
        const char* name;
        int count;
    };
    // After three additions the order is 1, 2, 3 and the move makes it 3, 1, 2. That is why the
    // rename at position 1 hits task 1 and task 2 is removed from position 2. RemoveAll tells one
    // removal per task, each at position 0, and both see a count of 0 because the list is already
    // empty when the news goes out.
    const Expected expected[] = {
        {ETaskListChange::Added, 0, -1, 1, "a", 1},    {ETaskListChange::Added, 1, -1, 2, "b", 2},
        {ETaskListChange::Added, 2, -1, 3, "c", 3},    {ETaskListChange::Moved, 0, 2, 3, "c", 3},
        {ETaskListChange::Changed, 1, -1, 1, "a2", 3}, {ETaskListChange::Removed, 2, -1, 2, "b", 2},
        {ETaskListChange::Changed, 0, -1, 3, "c", 2},  {ETaskListChange::Removed, 0, -1, 3, "c", 0},
        {ETaskListChange::Removed, 0, -1, 1, "a2", 0},
    };
    ASSERT_EQ(r.events.size(), std::size(expected));
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.events[i].list, ETaskList::Solved);
        EXPECT_EQ(r.events[i].change, expected[i].change);
        EXPECT_EQ(r.events[i].position, expected[i].position);
        EXPECT_EQ(r.events[i].oldPosition, expected[i].oldPosition);
        EXPECT_EQ(r.events[i].taskId, expected[i].id);
        EXPECT_EQ(r.events[i].taskName, expected[i].name);
        EXPECT_EQ(r.countsSeen[i], expected[i].count);
    }

    // A failed operation tells nothing; without an observer nothing is told.
    const size_t before = r.events.size();
    // The list is empty after RemoveAll, so both this and the rename fail and must stay silent.
    list.RemoveHead();
    list.Rename(0, "x");
    list.SetObserver(nullptr);
    list.AddTail(Task(9));
    EXPECT_EQ(r.events.size(), before);
}

TEST(TaskList, ThreadsAppendingWhileTheUserInterfaceTakesLoseNothing) {
    // Check threads put finished checks into Checked while the user interface takes them.
    CTaskList checked(ETaskList::Checked);
    constexpr int kPerThread = 2000;
    std::atomic<int> producersDone{0};
    auto produce = [&](int base) {
        for (int i = 0; i < kPerThread; ++i)
            checked.AddTail(Task(base + i));
        ++producersDone;
    };
    // The two threads use ids 0 to 1999 and 100000 to 101999, which never meet, so an id that is
    // already in the set means that a task was handed out twice.
    std::thread a(produce, 0), b(produce, 100000);
    std::set<int32_t> taken;
    CTask t;
    // The producers are looked at before the list. In the other order, a last task could arrive
    // between seeing an empty list and seeing both producers done, and it would be left behind.
    while (producersDone.load() < 2 || !checked.IsEmpty()) {
        if (checked.RemoveHead(&t)) {
            EXPECT_TRUE(taken.insert(t.id).second) << t.id;
        }
    }
    a.join();
    b.join();
    EXPECT_EQ(taken.size(), 2u * kPerThread);
}

TEST(TaskLists, MapIdsAreKeptInOrderAndForgettingATaskRemovesItsRecord) {
    CTaskLists lists;
    lists.AddMapID(0, 0x1000);
    lists.AddMapID(1, 0x2000);
    lists.AddMapID(2, 0x1000);
    CMapID r;
    ASSERT_TRUE(lists.FindMapIDByWindow(0x1000, &r));
    // Tasks 0 and 2 share this window; the earlier record wins.
    EXPECT_EQ(r.taskId, 0);
    EXPECT_FALSE(lists.FindMapIDByWindow(0x3000, &r));

    CTask t = Task(0, "", 0x1000);
    t.AllocParams();
    // The copy shares the parameter objects, so it can show that ForgetTask empties them, while
    // only the task passed in loses its pointers.
    CTask copy = t;
    lists.ForgetTask(t);
    EXPECT_FALSE(t.HasParams());
    EXPECT_FALSE(copy.GetInput()->IsInitialized());
    EXPECT_EQ(lists.GetMapIDs(), (std::vector<CMapID>{{1, 0x2000}, {2, 0x1000}}));
    // The record is removed by task id, not by window, so the second task of the same window is
    // now found.
    ASSERT_TRUE(lists.FindMapIDByWindow(0x1000, &r));
    EXPECT_EQ(r.taskId, 2);
    EXPECT_FALSE(lists.RemoveMapID(0));
    EXPECT_TRUE(lists.RemoveMapID(2));
    EXPECT_EQ(lists.GetMapIDs(), (std::vector<CMapID>{{1, 0x2000}}));
}

TEST(TaskLists, OneObserverWatchesAllFiveListsAndTellsThemApart) {
    CTaskLists lists;
    Recorder r;
    lists.SetObserver(&r);
    const ETaskList kinds[] = {ETaskList::ToCheck, ETaskList::Checked, ETaskList::ToSolve,
                               ETaskList::FinishedTasks, ETaskList::Solved};
    int id = 0;
    for (ETaskList k : kinds) {
        EXPECT_EQ(lists.Get(k).GetKind(), k);
        lists.Get(k).AddTail(Task(id++));
    }
    ASSERT_EQ(r.events.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(r.events[i].list, kinds[i]);
}

} // namespace
