/*
 * Carries the Solver from its command line to a ready task server. Begin must come first: it fills
 * the switches that CreateServer reads and takes the instance token. CreateServer then loads the
 * settings, turns them into server options and builds the server from those.
 */
#include "server/app/solver_startup.h"

#include "common/log_session.h"
#include "common/solver_identity.h"
#include "platform/endpoint.h"
#include "platform/known_folders.h"

#include <chrono>

namespace {
constexpr const char* kLog = "Solver";
}

EStartup CSolverStartup::Begin(int argc, const char* const* argv) {
    m_commandLine.Parse(argc, argv);
    const EInstanceClaim claim = m_instance.Claim();
    switch (claim) {
    case EInstanceClaim::Claimed:
        return EStartup::Run;
    case EInstanceClaim::AnotherRuns:
        // The running Solver answers at once from its loop; a hung one must not hold this
        // process, which has nothing else to do.
        platform::SetSendTimeout(std::chrono::seconds(2));
        // The result is not needed: whether or not the window answered, this process ends as the
        // second instance.
        BringRunningSolverToFront();
        LVX_LOG_MESSAGE(kLog, "Another Solver runs; this one ends");
        return EStartup::SecondInstance;
    default:
        m_failure = CSolverInstance::GetFailureText(claim);
        // The system's reason follows in brackets, as in "Cannot create MMF! (the shared-memory
        // object of its name belongs to another user)"; without one the message stands alone.
        if (const std::string reason = m_instance.GetFailureReason(); !reason.empty())
            m_failure += " (" + reason + ")";
        return EStartup::Failed;
    }
}

STaskServerOptions MakeSolverServerOptions(const SSolverSettings& settings,
                                           TaskComputationFactory factory) {
    STaskServerOptions options;
    options.title = solver_identity::kWindowTitle;
    options.resultsFolder = settings.resultsFolder;
    options.slots = static_cast<int>(settings.solversAmount);
    options.statusSending = settings.sendStatus;
    options.computationFactory = std::move(factory);
    return options;
}

std::unique_ptr<CTaskServer> CSolverStartup::CreateServer(TaskComputationFactory factory) {
    WriteSolverProgramPath(platform::ProgramFile());
    // Loaded into the member, not a local: CHeadlessSolver keeps a reference to it through
    // Settings() and saves it at the close, so this object must outlive the loop.
    m_settings = LoadSolverSettings();
    auto server =
        std::make_unique<CTaskServer>(MakeSolverServerOptions(m_settings, std::move(factory)));
    // Before the loop runs, so that no queued task can start.
    if (!m_commandLine.run)
        server->SetDispatching(false);
    return server;
}
