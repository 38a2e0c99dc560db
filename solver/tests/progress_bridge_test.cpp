// The progress bridge between the whole-stack kernel solver and the computation's progress
// record: events count stages, step events steps, an announced stage of n steps shows n + 1,
// and a stop request reaches the kernel at its next progress event.

#include "solver/my_multilayer_solver.h"
#include "solver/solver_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressBridge, EventsCountStagesAndSteps) {
    CSolverProgress record;
    CmyMultilayerSolver kernel;
    kernel.SetSolver(&record);
    MultilayerSolver& base = kernel; // the kernel calls through its own hooks
    base.OnStageSteps(49);
    EXPECT_EQ(record.GetStepsInStage(), 50);
    EXPECT_EQ(record.GetStep(), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(base.OnProgress(2, k, 0), 0);
    EXPECT_EQ(record.GetStage(), 3);
    EXPECT_EQ(record.GetStep(), 1);
    for (int k = 0; k < 5; ++k)
        base.OnStep();
    EXPECT_EQ(record.GetStep(), 6);
    base.OnProgress(7, 0, 0);
    EXPECT_EQ(record.GetStage(), 4);
    EXPECT_EQ(record.GetStep(), 1);
}

TEST(ProgressBridge, StopReachesTheNextEvent) {
    CSolverProgress record;
    CmyMultilayerSolver kernel;
    kernel.SetSolver(&record);
    EXPECT_EQ(kernel.OnProgress(1, 0, 0), 0);
    kernel.AbortFlagAddress()->store(1); // what the stop request writes
    EXPECT_EQ(kernel.OnProgress(1, 1, 0), 1);
}

TEST(ProgressBridge, UnboundCountsNothing) {
    CmyMultilayerSolver kernel;
    kernel.OnStep();
    kernel.OnStageSteps(3);
    EXPECT_EQ(kernel.OnProgress(0, 0, 0), 0);
}

} // namespace
