// The start of the Solver, the same with and without its window: the command line, the
// single-instance rule, the settings and the task server core made from them.
//
//   CSolverStartup startup;
//   switch (startup.Begin(argc, argv)) { ... }      // command line and instance token
//   std::unique_ptr<CTaskServer> server = startup.CreateServer(SolverComputationFactory());
#pragma once

#include "server/app/solver_command_line.h"
#include "server/app/solver_instance.h"
#include "server/solver_settings.h"
#include "server/task_server.h"

#include <memory>
#include <string>

enum class EStartup {
    Run,            // this process is the Solver
    SecondInstance, // another Solver runs: it was asked to come to the front; end quietly
    Failed,         // the instance token cannot be made; GetFailureText() tells why
};

class CSolverStartup {
public:
    // Reads the command line and takes the instance token.
    EStartup Begin(int argc, const char* const* argv);
    // The message of a failed Begin ("Cannot create MMF!", ...), for the caption
    // "Lumavex Solver error".
    const std::string& GetFailureText() const { return m_failure; }

    // After a successful Begin: records this program as "Lumavex Solver Path", loads the
    // settings (storing the defaults that are missing) and makes the task server core titled
    // "Lumavex Solver" with their slots, status sending and results folder. With "stop" on
    // the command line dispatching starts off, so no queued task starts until it is switched
    // on. Throws std::system_error when the server's endpoint cannot be made.
    std::unique_ptr<CTaskServer> CreateServer(TaskComputationFactory factory);

    const CCommandLine& GetCommandLine() const { return m_commandLine; }
    SSolverSettings& Settings() { return m_settings; }
    CSolverInstance& Instance() { return m_instance; }

private:
    CCommandLine m_commandLine;
    CSolverInstance m_instance;
    SSolverSettings m_settings;
    std::string m_failure;
};

// The options of the Solver's task server core for these settings.
STaskServerOptions MakeSolverServerOptions(const SSolverSettings& settings,
                                           TaskComputationFactory factory);
