// CAbortFlagSlot: where a computation keeps the address of the abort flag of the kernel solve
// that is running for it, so that a stop request from another thread reaches the kernel.
//
// The stage driver publishes the flag's address before the whole-stack solve and clears it
// afterwards (before the solver object that owns the flag is destroyed); the computation's
// stop request writes 1 through it. The three exclude each other, so a request never writes
// through an address that is being cleared or that belongs to a solver already gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class CAbortFlagSlot {
public:
    CAbortFlagSlot() = default;
    CAbortFlagSlot(const CAbortFlagSlot&) = delete;
    CAbortFlagSlot& operator=(const CAbortFlagSlot&) = delete;

    void Publish(std::atomic<uint8_t>* flag) {
        std::lock_guard<std::mutex> guard(lock);
        address = flag;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        address = nullptr;
    }
    // Writes 1 into the published flag; false when none is published.
    bool RequestStop() {
        std::lock_guard<std::mutex> guard(lock);
        if (address == nullptr)
            return false;
        address->store(1, std::memory_order_relaxed);
        return true;
    }
    bool IsPublished() {
        std::lock_guard<std::mutex> guard(lock);
        return address != nullptr;
    }

private:
    std::mutex lock;
    std::atomic<uint8_t>* address = nullptr;
};
