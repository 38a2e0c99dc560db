// The worker pools of one computation: the items of a grid (sections, or the plane waves of
// one section) handed out through a shared counter to N threads, each with its own CSolveRun as
// progress record and stop flag. The coordinator averages the workers' progress into the
// computation's solver, forwards a stop request at once and turns the first failed item into
// the failure of the whole computation.
#include "solver/worker_pools.h"

#include "common/solv_exception.h"
#include "model/base/mem_manager.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "platform/thread_name.h"
#include "solver/grid_totals.h"
#include "solver/solve_run.h"
#include "solver/stop_exception.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// How often the coordinator looks at the stop request and averages progress while no item
// completes: short enough that a stop reaches the workers well within 100 ms.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

struct PoolState {
    std::mutex lock;
    std::condition_variable done; // an item finished, or the pool must end
    std::condition_variable work; // the stop event for idle workers
    int next = 0;                 // the shared next-item index
    int finished = 0;
    bool stop = false;
};

struct PoolWorkerParams {
    PoolState* state = nullptr;
    SectGrid* items = nullptr;
    int rows = 0;
    int columns = 0;
    CSolveRun* solver = nullptr;
    const FPoolItemSolve* solveItem = nullptr;
};

// How one item ended: result code 0 (solved) or that of CSectParams, with its detail code
// and where the failure was raised.
struct SItemEnd {
    int resultCode = 0;
    int detailCode = 0;
    CSourceLocation origin = CSourceLocation();
};

void WorkerProc(PoolWorkerParams* p) {
    PoolState& st = *p->state;
    const int total = p->rows * p->columns;
    for (;;) {
        int c;
        {
            std::lock_guard<std::mutex> guard(st.lock);
            if (st.stop || st.next >= total)
                return;
            c = st.next++;
        }
        CSectParams& item = *(*p->items)[c / p->columns][c % p->columns];
        CSolverProgress& pr = p->solver->Progress();
        pr.SetStage(1);
        pr.SetStepsInStage(100);
        pr.SetStep(1);
        SItemEnd end;
        if (p->solver->IsStopRequested()) {
            end = {4, 0, CSourceLocation()};
        } else {
            try {
                (*p->solveItem)(item, *p->solver, c / p->columns, c % p->columns);
            } catch (const CSolvException& e) {
                end = {1, e.GetCode(), e.GetOrigin()};
            } catch (const CMemException& e) {
                end = {2, e.GetCode(), e.GetOrigin()};
            } catch (const std::bad_alloc&) {
                // Memory the system refused reaches the task as the memory failure it is.
                end = {2, MEM_OUT_OF_MEMORY, CSourceLocation()};
            } catch (const CLvxException& e) {
                end = {3, e.GetCode(), e.GetOrigin()};
            } catch (const CStopException&) {
                end = {4, 0, CSourceLocation()};
            } catch (...) {
                end = {5, 0, CSourceLocation()};
            }
        }
        // The outcome is published under the pool's lock, with the count of finished items:
        // the coordinator reads every item's flag under the same lock.
        {
            std::lock_guard<std::mutex> guard(st.lock);
            if (end.resultCode != 0) {
                item.ok = 0;
                item.resultCode = end.resultCode;
                item.detailCode = end.detailCode;
                item.origin = end.origin;
            }
            ++st.finished;
        }
        st.done.notify_one();
        if (end.resultCode != 0)
            return;
    }
}

} // namespace

void RunWorkerPool(SectGrid& items, int rows, int columns, int workers, CSolveRun& solver,
                   const CInParams& in, bool bySection, const FPoolItemSolve& solveItem) {
    const int total = rows * columns;
    const int n = std::max(1, workers);
    PoolState st;
    std::vector<std::unique_ptr<CSolveRun>> copies;
    std::vector<PoolWorkerParams> params(n);
    std::vector<std::thread> threads;
    copies.reserve(n);
    CSolverProgress& main = solver.Progress();
    for (int i = 0; i < n; ++i) {
        copies.push_back(std::make_unique<CSolveRun>());
        CSolveRun& c = *copies.back();
        params[i] = {&st, &items, rows, columns, &c, &solveItem};
        main.SetStages(EstimateStageCount(in));
        c.Progress().SetStages(EstimateStageCount(in));
        for (CSolverProgress* pr : {&main, &c.Progress()}) {
            pr->SetStage(1);
            pr->SetStepsInStage(100);
            pr->SetStep(1);
        }
        c.Progress().SetSections(main.GetSections());
        c.Progress().SetPlaneWaves(main.GetPlaneWaves());
        c.Progress().SetPlaneWave(1);
        c.SetWorkerSettings(solver.GetAlgorithm(), solver.GetCacheFlag(),
                            solver.GetNearFieldName());
        c.SetPauseGate(solver.GetPauseGate());
    }
    if (bySection)
        main.SetSection(1);

    auto endPool = [&] {
        {
            std::lock_guard<std::mutex> guard(st.lock);
            st.stop = true;
        }
        for (auto& c : copies)
            c->RequestStop();
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    };
    // A worker that cannot be started (std::system_error) fails the computation; those
    // already running are stopped and joined first, so none outlives the items and records it
    // works on. The room is reserved first: a thread is never dropped while it runs.
    threads.reserve(n);
    try {
        for (int i = 0; i < n; ++i) {
            PoolWorkerParams* worker = &params[i];
            threads.push_back(solver.StartWorker([worker] {
                platform::NameThisThread("lvx-pool");
                WorkerProc(worker);
            }));
        }
    } catch (...) {
        endPool();
        throw;
    }

    bool going = true;
    bool stopSeen = false;
    CSectParams* failed = nullptr;
    int seen = 0;
    {
        std::unique_lock<std::mutex> guard(st.lock);
        while (seen < total && going) {
            st.done.wait_for(guard, kPollInterval, [&] { return st.finished > seen; });
            if (st.finished > seen) {
                seen = st.finished;
                for (int c = 0; c < total && !failed; ++c) {
                    CSectParams& it = *items[c / columns][c % columns];
                    if (!it.ok)
                        failed = &it;
                }
                if (failed)
                    going = false;
            }
            if (bySection)
                main.SetSection(seen + 1);
            else
                main.SetPlaneWave(seen + 1);
            if (solver.IsStopRequested()) {
                stopSeen = true;
                going = false;
            }
            // Averaged progress of the workers that have a grid.
            int64_t sums[4] = {0, 0, 0, 0};
            int counted = 0;
            for (auto& c : copies) {
                const CSolverProgress& pr = c->Progress();
                if (pr.GetSections() > 0) {
                    sums[0] += pr.GetStage();
                    sums[1] += pr.GetStages();
                    sums[2] += pr.GetStepsInStage();
                    sums[3] += pr.GetStep();
                    ++counted;
                }
            }
            if (counted > 0) {
                main.SetStage(static_cast<int32_t>(sums[0] / counted));
                main.SetStages(static_cast<int32_t>(sums[1] / counted));
                main.SetStepsInStage(static_cast<int32_t>(sums[2] / counted));
                main.SetStep(static_cast<int32_t>(sums[3] / counted));
            }
        }
    }
    if (stopSeen) {
        // Forward the stop to the workers' kernel solves before they are joined.
        for (auto& c : copies)
            c->RequestStop();
    }
    endPool();
    if (going)
        return;
    if (solver.IsStopRequested())
        throw CStopException();
    switch (failed ? failed->resultCode : 4) {
    case 1:
        throw CSolvException(failed->detailCode, failed->origin);
    case 2:
        throw CMemException(failed->detailCode, failed->origin);
    case 3:
        throw CLvxException(failed->detailCode, failed->origin);
    case 4:
        throw CStopException();
    default:
        throw std::runtime_error("a plane section or plane wave failed with an unknown error");
    }
}
