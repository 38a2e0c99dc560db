// CSolverProgress: the progress record of one computation.
//
// The solving thread (or a pool worker on its own copy) advances these counters while the
// border, stack and plane-wave solves run; the Solver's status timer and the pool coordinators
// read them from other threads without any lock. Each counter is therefore a relaxed atomic
// 32-bit value: a reader always sees a whole value, and may combine values of different moments
// (the display tolerates that). Only one thread writes a record, so the read-modify-write
// operations below are a load and a store, not locked instructions.
//
// The initial values are those of a new computation: one stage of one step, nothing solved.
#pragma once

#include <atomic>
#include <cstdint>

class CSolverProgress {
public:
    CSolverProgress() = default;
    CSolverProgress(const CSolverProgress&) = delete;
    CSolverProgress& operator=(const CSolverProgress&) = delete;

    int32_t GetStages() const { return stages.load(std::memory_order_relaxed); }
    int32_t GetStage() const { return stage.load(std::memory_order_relaxed); }
    int32_t GetSection() const { return section.load(std::memory_order_relaxed); }
    int32_t GetSections() const { return sections.load(std::memory_order_relaxed); }
    int32_t GetStepsInStage() const { return stepsInStage.load(std::memory_order_relaxed); }
    int32_t GetStep() const { return step.load(std::memory_order_relaxed); }
    int32_t GetPlaneWaves() const { return planeWaves.load(std::memory_order_relaxed); }
    int32_t GetPlaneWave() const { return planeWave.load(std::memory_order_relaxed); }

    void SetStages(int32_t v) { stages.store(v, std::memory_order_relaxed); }
    void SetStage(int32_t v) { stage.store(v, std::memory_order_relaxed); }
    void SetSection(int32_t v) { section.store(v, std::memory_order_relaxed); }
    void SetSections(int32_t v) { sections.store(v, std::memory_order_relaxed); }
    void SetStepsInStage(int32_t v) { stepsInStage.store(v, std::memory_order_relaxed); }
    void SetStep(int32_t v) { step.store(v, std::memory_order_relaxed); }
    void SetPlaneWaves(int32_t v) { planeWaves.store(v, std::memory_order_relaxed); }
    void SetPlaneWave(int32_t v) { planeWave.store(v, std::memory_order_relaxed); }

    // stage += n, step += n: the writer's own increments.
    void AddStage(int32_t n = 1) { SetStage(GetStage() + n); }
    void AddSteps(int32_t n) { SetStep(GetStep() + n); }

private:
    // Number of stages of the current section solve and the current one, counted from 1.
    std::atomic<int32_t> stages{1};
    std::atomic<int32_t> stage{0};
    // Current plane section (from 1) and the number of sections: 0 none set up, -1 set up but
    // not started.
    std::atomic<int32_t> section{0};
    std::atomic<int32_t> sections{0};
    // Steps of the current stage and the current step: percent = step · 100 / steps.
    std::atomic<int32_t> stepsInStage{1};
    std::atomic<int32_t> step{0};
    // Plane waves of the wave front (-1 before the solve starts) and the current one, from 1.
    std::atomic<int32_t> planeWaves{0};
    std::atomic<int32_t> planeWave{0};
};
