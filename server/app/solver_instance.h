// The single-instance rule of the Solver and the build it publishes.
//
// The version mapping is the token: the first Solver creates it, writes the build text into it
// and holds it until it ends (the platform layer removes the name with its last holder, also
// when that holder crashed). A Solver that finds it, or that learns while creating it that it
// appeared meanwhile (two starts at the same moment), is a second instance: it brings the
// first one's window to the front and ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace platform {
class SharedMapping;
}

// The window message a second instance sends the running Solver's window: come to the front
// (a Solver hidden behind its tray icon stays hidden; one without a window ignores it).
inline constexpr uint32_t kActivateSolverWindow = 0x46A;

enum class EInstanceClaim {
    Claimed,      // this process is the Solver; the mapping holds the build text
    AnotherRuns,  // another Solver holds the mapping
    CannotCreate, // "Cannot create MMF!"
    CannotWrite,  // "Cannot write to MMF!"
};

class CSolverInstance {
public:
    CSolverInstance();
    ~CSolverInstance();
    CSolverInstance(const CSolverInstance&) = delete;
    CSolverInstance& operator=(const CSolverInstance&) = delete;

    // Takes the token once: opens the mapping to learn whether another Solver runs, else
    // creates it with the build text and its zero, the rest of its 1024 bytes zero.
    EInstanceClaim Claim();
    bool IsHeld() const { return m_mapping != nullptr; }
    // Gives the token back (the exit): the name goes with its last holder.
    void Release();

    // The message of a failed claim; empty for Claimed and AnotherRuns.
    static const char* GetFailureText(EInstanceClaim claim);
    // Why the last claim could not create the mapping, as the system tells it; empty when it
    // could.
    std::string GetFailureReason() const;

private:
    std::unique_ptr<platform::SharedMapping> m_mapping;
    std::error_code m_error;
};

// Finds the window titled "Lumavex Solver" and asks it to come to the front. False when there
// is none or it did not answer.
bool BringRunningSolverToFront();
