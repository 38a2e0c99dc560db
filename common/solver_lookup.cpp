#include "common/solver_lookup.h"

#include "common/solver_identity.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/shared_mapping.h"

#include <cstring>
#include <unistd.h>

bool FindSolver(uint64_t& solverWindow) {
    solverWindow = platform::FindEndpoint(solver_identity::kWindowTitle);
    if (solverWindow == 0)
        return false;
    auto mapping = platform::SharedMapping::Open(solver_identity::kVersionMappingName,
                                                 platform::SharedMapping::Access::ReadOnly);
    if (!mapping)
        return false;
    // The build text with its terminating zero, byte by byte, within the mapping.
    const size_t n = std::strlen(solver_identity::kBuildText) + 1;
    return mapping->Size() >= n &&
           std::memcmp(mapping->Data(), solver_identity::kBuildText, n) == 0;
}

bool IsSolverAlive(uint64_t solverWindow) {
    if (solverWindow == 0)
        return false;
    // The low 32 bits of an endpoint handle are its owner's process id.
    const auto pid = static_cast<int32_t>(solverWindow & 0xffffffffu);
    if (platform::HasProcessEnded(pid))
        return false;
    platform::Peer peer;
    peer.uid = static_cast<uint32_t>(::getuid());
    peer.pid = pid;
    return platform::IsEndpointOfPeer(solverWindow, peer);
}
