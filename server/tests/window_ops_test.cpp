// The operations the Solver's window calls on the owner thread: moving, deleting and renaming
// tasks with the clients' notices, pausing and resuming running tasks (all their computations
// wait), stopping a paused task, and the progress tick with its rows and status records.
#include "server/tests/solve_fixture.h"

using namespace servertest;

namespace {

// Drives the owner-thread operations through Invoke while a scripted computation runs elsewhere.
// The two atomics link the sides: the test reads the report count to see whether computing goes
// on, and sets the release flag to let the computation end normally.
class WindowOpsTest : public SolveFixture {
protected:
    // A solve that reports progress until it is stopped or `release` is set, counting its
    // reports in `reports`.
    void ReportUntilReleased() {
        script->onSolveCall = [this](SFakeSolve& call) {
            while (!*call.stop && !release) {
                // A paused task is held inside this call, so the count below stands still during a
                // pause. Stop and release are looked at only between reports, so a held
                // computation sees neither until it is let go.
                call.progress();
                ++reports;
                std::this_thread::sleep_for(1ms);
            }
        };
    }
    // Whether the progress reports stand still for a while, once the report in hand has
    // ended (which takes longer on a busy machine).
    bool Frozen() {
        // Two phases. First the count must read the same twice, 30 ms apart, which lets a report
        // already under way finish; then it must hold for another 80 ms. For example 100, 103, 103
        // ends the first phase, and 103 again after the 80 ms gives true. A count that keeps
        // changing gives false after about 2 s.
        int before = reports.load();
        const auto settleEnd = std::chrono::steady_clock::now() + 2s;
        for (;;) {
            std::this_thread::sleep_for(30ms);
            const int now = reports.load();
            if (now == before)
                break;
            if (std::chrono::steady_clock::now() >= settleEnd)
                return false;
            before = now;
        }
        std::this_thread::sleep_for(80ms);
        return reports.load() == before;
    }
    // Whether the progress reports go on (a running computation may wait some time for a
    // processor).
    bool Moves() {
        const int before = reports.load();
        return WaitFor([&] { return reports.load() != before; });
    }

    std::atomic<bool> release{false};
    std::atomic<int> reports{0};
};

// Dispatching is switched off first, so the three tasks stay in the queue and their order can be
// checked without one of them starting.
TEST_F(WindowOpsTest, QueuedTasksMoveWithWrapAroundAndDeleteWithANotice) {
    Start();
    server->Invoke([](CTaskServer& s) {
        s.SetDispatching(false);
        return 0;
    });
    EXPECT_FALSE(server->Invoke([](CTaskServer& s) { return s.IsDispatching(); }));
    for (const char* name : {"a", "b", "c"})
        Submit(name);
    // A task is queued just after its read notification.
    ASSERT_TRUE(WaitFor([&] { return QueuedIds().size() == 3; }));
    const std::vector<int32_t> ids = QueuedIds();
    const int32_t a = ids[0], b = ids[1], c = ids[2];
    // The lists belong to the owner thread, so the move runs there; the id and direction are
    // copied into the call.
    auto move = [&](int32_t id, bool up) {
        return server->Invoke([=](CTaskServer& s) { return s.MoveQueuedTask(id, up); });
    };
    EXPECT_TRUE(move(a, true)); // the first moves up to the end
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{b, c, a}));
    EXPECT_TRUE(move(a, false)); // the last moves down to the head
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{a, b, c}));
    // Away from the ends a move is a plain swap with the neighbour: a, b, c becomes a, c, b.
    EXPECT_TRUE(move(b, false));
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{a, c, b}));
    // An id that is not in the queue is refused.
    EXPECT_FALSE(move(999, true));

    EXPECT_TRUE(server->Invoke([=](CTaskServer& s) { return s.DeleteQueuedTask(c); }));
    auto removed = client.WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->id, c);
    EXPECT_EQ(removed->taskName, "c");
    EXPECT_EQ(removed->window, server->Handle());
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{a, b}));
    // Two tasks are left and so are two mapping ids: the deleted task's id went with it.
    EXPECT_EQ(server->Server().Lists().GetMapIDs().size(), 2u);
    // Deleting the same task again fails, as it is no longer queued.
    EXPECT_FALSE(server->Invoke([=](CTaskServer& s) { return s.DeleteQueuedTask(c); }));
}

// Follows one task through the queue, the computation and the solved list, renaming it at each
// place. The id stays the same, and each rename must bring the client a notice with the new name.
TEST_F(WindowOpsTest, RenamesReachTheClientWhereverTheTaskIs) {
    ReportUntilReleased();
    Start();
    server->Invoke([](CTaskServer& s) {
        s.SetDispatching(false);
        return 0;
    });
    Submit("first");
    ASSERT_TRUE(WaitFor([&] { return QueuedIds().size() == 1; }));
    const int32_t id = QueuedIds().at(0);
    auto rename = [&](const std::string& name) {
        return server->Invoke([=](CTaskServer& s) { return s.RenameTask(id, name); });
    };
    // The wait takes the notice out of the received list, so each call checks a fresh one. A
    // failed ASSERT leaves only this lambda; the test itself goes on.
    auto renamed = [&](const std::string& name) {
        auto r = client.WaitReply(TASK_RENAMED_NOTIFICATION);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, id);
        EXPECT_EQ(r->taskName, name);
    };
    // Queued.
    EXPECT_TRUE(rename("queued name"));
    renamed("queued name");
    // Reads the stored task as well, since a correct notice alone would not show that the queue
    // entry had changed.
    CTask queued;
    ASSERT_TRUE(server->Server().Lists().toSolve.GetAt(0, &queued));
    EXPECT_EQ(queued.GetTaskName(), "queued name");

    // Running: it goes on computing while and after it is renamed.
    server->Invoke([](CTaskServer& s) {
        s.SetDispatching(true);
        return 0;
    });
    // The first report proves that the task has left the queue and is computing, so the next
    // rename meets a running task.
    ASSERT_TRUE(WaitFor([&] { return reports.load() > 0; }));
    EXPECT_TRUE(rename("running name"));
    renamed("running name");
    // The rename must not leave the task paused, and the reports must still advance.
    EXPECT_FALSE(server->Invoke([=](CTaskServer& s) { return s.IsTaskPaused(id); }));
    EXPECT_TRUE(Moves());
    release = true;
    auto done = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->taskName, "running name");

    // Solved, then deleted: its output mapping goes with it.
    EXPECT_TRUE(rename("solved name"));
    renamed("solved name");
    EXPECT_TRUE(server->Invoke([=](CTaskServer& s) { return s.DeleteSolvedTask(id); }));
    auto removed = client.WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->taskName, "solved name");
    // Opening the output by the name from the ready notice must now fail; the error code only
    // receives the reason and is not checked.
    std::error_code e;
    EXPECT_EQ(platform::SharedMapping::Open(done->outputName,
                                            platform::SharedMapping::Access::ReadOnly, &e),
              nullptr);
    EXPECT_TRUE(server->Server().Lists().GetMapIDs().empty());
    // After the deletion the id is in none of the lists, so the rename is refused.
    EXPECT_FALSE(rename("gone"));
}

TEST_F(WindowOpsTest, APausedTaskWaitsAtItsProgressReportsUntilResumedOrStopped) {
    ReportUntilReleased();
    Start();
    Submit("paused");
    ASSERT_TRUE(WaitFor([&] { return reports.load() > 0; }));
    // Asked for only after a report has come in, when the task is sure to be running.
    const int32_t id = RunningId();
    auto pause = [&](bool paused) {
        return server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, paused); });
    };
    EXPECT_TRUE(pause(true));
    EXPECT_TRUE(server->Invoke([=](CTaskServer& s) { return s.IsTaskPaused(id); }));
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(pause(false));
    EXPECT_TRUE(Moves());
    // A stop of a paused task lets it go first, so that it ends.
    EXPECT_TRUE(pause(true));
    // Makes sure the computation is really being held before the stop is sent; otherwise the stop
    // could reach it while it still runs freely.
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(server->Invoke([=](CTaskServer& s) { return s.StopRunningTask(id); }));
    // The release flag is never set here, so the output can come only through the stop. If the
    // task stayed paused, this wait would run out.
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 2s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
    // The task has ended, so its id can no longer be paused.
    EXPECT_FALSE(server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, true); }));
}

// The same rule as for a stop from the window, but the stop arrives as the client's packet.
// Nothing in the test resumes the task, so the server has to do it.
TEST_F(WindowOpsTest, AStopTaskRequestResumesAPausedTask) {
    ReportUntilReleased();
    Start();
    Submit("paused");
    ASSERT_TRUE(WaitFor([&] { return reports.load() > 0; }));
    const int32_t id = RunningId();
    EXPECT_TRUE(server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, true); }));
    SendStop(client);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 2s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
}

TEST_F(WindowOpsTest, PausingAParallelScanHoldsEveryWorker) {
    std::atomic<int> finished{0};
    script->onSolveCall = [&](SFakeSolve& call) {
        // Each call ends by itself after 40 reports, at least 40 ms, so the scan needs no release
        // flag and a pause can fall in the middle of it.
        for (int i = 0; i < 40 && !*call.stop; ++i) {
            call.progress();
            ++reports;
            std::this_thread::sleep_for(1ms);
        }
        ++finished;
    };
    // Three slots for nine solve calls, so calls run side by side and others are still to come
    // when the pause begins.
    Start(3);
    SSubmit s;
    s.name = "scan";
    s.blocks = WavelengthTask(9);
    Submit(s);
    // The nine calls make 9 x 40 = 360 reports in all, so a pause soon after the fourth falls well
    // before the end.
    ASSERT_TRUE(WaitFor([&] { return reports.load() > 3; }));
    const int32_t id = RunningId();
    EXPECT_TRUE(server->Invoke([=](CTaskServer& t) { return t.SetTaskPaused(id, true); }));
    EXPECT_TRUE(Frozen());
    // Taken once the reports stand still. A call lasts little more than 40 ms, so a worker that
    // had escaped the pause would probably finish one within the next 80 ms and raise the count.
    const int finishedWhilePaused = finished.load();
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(finished.load(), finishedWhilePaused);
    EXPECT_TRUE(server->Invoke([=](CTaskServer& t) { return t.SetTaskPaused(id, false); }));
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 1);
    // After the resume all nine calls have run to their end, none lost or repeated through the
    // pause.
    EXPECT_EQ(finished.load(), 9);
}

// One STATUS_INFO record, read.
std::optional<CStatusReport> WaitStatus(CTestClient& client, std::chrono::milliseconds timeout) {
    // A time-out and an unreadable record both come back as nullopt.
    auto packet = client.Wait(STATUS_INFO, timeout);
    if (!packet)
        return std::nullopt;
    CStorage s;
    s.Load(packet->data.data(), static_cast<int>(packet->data.size()));
    CStatusReport r;
    if (!r.Read(&s))
        return std::nullopt;
    return r;
}

TEST_F(WindowOpsTest, TheTickShowsEachRunningTaskAndQueuesItsStatus) {
    ReportUntilReleased();
    // These numbers return in the row and the record below: stage 2 of 5, section 2 of 4, plane
    // wave 1 of 3. The last pair gives the percentage, 3 x 100 / 7 = 42.86, cut to 42.
    script->progress = STaskProgress{5, 2, 4, 2, 3, 1, 7, 3};
    Start();
    Submit("watched");
    ASSERT_TRUE(WaitFor([&] { return reports.load() > 0; }));
    const int32_t id = RunningId();
    // Besides returning the rows, a tick sends the client a status record, so the packets pile up
    // as the test ticks.
    auto tick = [&] { return server->Invoke([](CTaskServer& s) { return s.OnProgressTick(); }); };

    std::vector<SSolvingRow> rows = tick();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].taskId, id);
    EXPECT_EQ(rows[0].taskName, "watched");
    EXPECT_EQ(rows[0].threads, "1");
    // Started within the last second or two.
    EXPECT_TRUE(rows[0].elapsed == "00:00:00" || rows[0].elapsed == "00:00:01") << rows[0].elapsed;
    EXPECT_EQ(rows[0].estimated, ""); // only every fifth tick
    EXPECT_EQ(rows[0].stage, "Section 2 of 4, plane wave 1 of 3, stage 2 of 5, 42%");
    EXPECT_FALSE(rows[0].paused);
    auto status = WaitStatus(client, 2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->window, server->Handle());
    EXPECT_EQ(status->reserved, 0);
    EXPECT_EQ(status->steps, -1);
    EXPECT_EQ(status->sections, 4);
    EXPECT_EQ(status->section, 2);
    EXPECT_EQ(status->planeWaves, 3);
    EXPECT_EQ(status->stages, 5);
    EXPECT_EQ(status->stage, 2);
    EXPECT_EQ(status->percent, 42);
    EXPECT_EQ(status->paused, 0);
    EXPECT_EQ(status->stopping, 0);

    // One tick has been made already, so these are the second to the fourth and still carry no
    // estimate.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tick()[0].estimated, "");
    // The fifth: nothing done to go by yet, so the elapsed time + 5 s; then kept in between.
    const std::string estimate = tick()[0].estimated;
    // Two values are accepted because the elapsed time may be 0 or 1 s by now: 0 + 5 or 1 + 5.
    EXPECT_TRUE(estimate == "00:00:05" || estimate == "00:00:06") << estimate;
    EXPECT_EQ(tick()[0].estimated, estimate);
    // Collects and drops the records of the earlier ticks. Otherwise the next wait would return
    // one of those, made before the pause.
    client.Pump(50ms);
    client.received.clear();

    // Paused: the row says so and the record carries the flag.
    server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, true); });
    rows = tick();
    EXPECT_EQ(rows[0].stage, "Paused");
    EXPECT_TRUE(rows[0].paused);
    status = WaitStatus(client, 2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->paused, 1);

    // With status sending off the rows come and no record is sent.
    server->Invoke([](CTaskServer& s) {
        s.SetStatusSending(false);
        return 0;
    });
    EXPECT_EQ(tick().size(), 1u);
    // Absence can only be shown by waiting, so the time-out is kept short.
    EXPECT_FALSE(WaitStatus(client, 100ms));
    server->Invoke([](CTaskServer& s) {
        s.SetStatusSending(true);
        return 0;
    });
    // The resume has to come before the release: a held computation does not get back to its loop
    // to see the flag.
    server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, false); });
    release = true;
    ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
    EXPECT_TRUE(tick().empty()); // no running task: the tick only counts
}

TEST_F(WindowOpsTest, StagesBeforeTheProgressAndWhileStopping) {
    struct Case {
        const char* name;
        int32_t sections;
        bool stop;
        const char* stage;
        bool record;
    };
    // The section count picks the state: 0 gives "Not available", -1 an empty stage, and neither
    // sends a record. With 3 sections the stop decides the text, and a record is sent.
    const Case cases[] = {
        {"not set up", 0, false, "Not available", false},
        {"set up, not started", -1, false, "", false},
        {"stopping", 3, true, "Trying to stop...", true},
    };
    std::atomic<bool> stopSeen{false};
    // Notes the stop but leaves only on release, so the task stays in its stopping state while the
    // tick is checked. It makes no progress reports either.
    script->onSolveCall = [&](SFakeSolve& call) {
        // A computation that takes its time to notice a stop.
        while (!release) {
            if (*call.stop)
                stopSeen = true;
            std::this_thread::sleep_for(1ms);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the flag set; without this the new computation would end at once.
        release = false;
        script->progress.sections = c.sections;
        Start();
        Submit(c.name);
        // Waits for the count of solve calls, since this computation makes no reports to wait for.
        ASSERT_TRUE(WaitFor([&] { return script->solves.load() > 0; }));
        const int32_t id = RunningId();
        if (c.stop) {
            server->Invoke([=](CTaskServer& s) { return s.StopRunningTask(id); });
            ASSERT_TRUE(WaitFor([&] { return stopSeen.load(); }));
        }
        auto rows = server->Invoke([](CTaskServer& s) { return s.OnProgressTick(); });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].stage, c.stage);
        // A record that is due gets 2 s to arrive; for one that must not come, 100 ms of silence
        // is enough.
        auto status = WaitStatus(client, c.record ? 2000ms : 100ms);
        EXPECT_EQ(status.has_value(), c.record);
        if (status) {
            EXPECT_EQ(status->stopping, 1);
        }
        release = true;
        ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
        // The server goes before the count is reset, so no computation of this case can still
        // touch the script. Clearing the packets keeps them from being taken for the next case's.
        server.reset();
        script->solves = 0;
        client.received.clear();
    }
}

TEST_F(WindowOpsTest, StatusRecordsComeAboutOnceASecond) {
    ReportUntilReleased();
    // The last pair gives the percentage expected below: 1 x 100 / 4 = 25.
    script->progress = STaskProgress{3, 1, 2, 1, 1, 1, 4, 1};
    Start(1, 1000ms); // the server ticks itself, as without a window
    Submit("timed");
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    for (int i = 0; i < 3; ++i) {
        auto status = WaitStatus(client, 3s);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->percent, 25);
        EXPECT_EQ(status->sections, 2);
        // This is the time of receipt on the test's thread, so it includes delays in delivery and
        // scheduling.
        arrivals.push_back(std::chrono::steady_clock::now());
    }
    // Three arrivals give two gaps. The limits leave room for such delays around 1000 ms, yet
    // still catch ticks at double speed (500 ms) or a skipped one (2000 ms).
    for (int i = 1; i < 3; ++i) {
        const auto gap = arrivals[i] - arrivals[i - 1];
        EXPECT_GT(gap, 700ms);
        EXPECT_LT(gap, 1400ms);
    }
    release = true;
    ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
}

} // namespace
