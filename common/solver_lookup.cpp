#include "common/solver_lookup.h"

#include "common/solver_identity.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <cstring>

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
