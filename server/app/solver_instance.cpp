/*
 * Decides whether this process may be the Solver by holding a named shared mapping, and lets a
 * process that may not do so call the running one's window forward. Claim tries to open the
 * mapping before creating it, and ownership passes to the object only after the build text is
 * written. A creation error is kept for GetFailureReason to put into words.
 */
#include "server/app/solver_instance.h"

#include "common/solver_identity.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

CSolverInstance::CSolverInstance() = default;
CSolverInstance::~CSolverInstance() = default;

EInstanceClaim CSolverInstance::Claim() {
    using solver_identity::kBuildText;
    using solver_identity::kVersionMappingName;
    using solver_identity::kVersionMappingSize;
    // A repeated claim has to stop here: the open below would find this process's own mapping and
    // report another Solver.
    if (m_mapping != nullptr)
        return EInstanceClaim::Claimed;
    if (platform::SharedMapping::Open(kVersionMappingName,
                                      platform::SharedMapping::Access::ReadOnly) != nullptr)
        return EInstanceClaim::AnotherRuns;
    // Between the open above and this creation another Solver may have started: the creation
    // then opens its mapping and says so, and this process is the second instance after all.
    bool existed = false;
    // The reason for an earlier failed creation must not be reported for this one.
    m_error.clear();
    auto mapping = platform::SharedMapping::Create(kVersionMappingName, kVersionMappingSize,
                                                   &existed, &m_error);
    if (mapping == nullptr)
        return EInstanceClaim::CannotCreate;
    // The local handle is dropped on return, so a second instance does not keep the name alive.
    if (existed)
        return EInstanceClaim::AnotherRuns;
    uint8_t* view = mapping->WritableData();
    if (view == nullptr)
        return EInstanceClaim::CannotWrite;
    // A new mapping is zero-filled; the copy is bounded by the block.
    const size_t n = std::min(std::strlen(kBuildText) + 1, mapping->Size());
    // The count includes the terminating zero: a text of 11 characters copies 12 bytes.
    std::memcpy(view, kBuildText, n);
    // Stored last, so that IsHeld stays false after each failed path above.
    m_mapping = std::move(mapping);
    return EInstanceClaim::Claimed;
}

void CSolverInstance::Release() {
    m_mapping.reset();
}

const char* CSolverInstance::GetFailureText(EInstanceClaim claim) {
    switch (claim) {
    case EInstanceClaim::CannotCreate:
        return "Cannot create MMF!";
    case EInstanceClaim::CannotWrite:
        return "Cannot write to MMF!";
    default:
        return "";
    }
}

std::string CSolverInstance::GetFailureReason() const {
    if (!m_error)
        return std::string();
    if (m_error.value() == EPERM)
        return "the shared-memory object of its name belongs to another user";
    return platform::SharedMapping::DescribeError(m_error);
}

bool BringRunningSolverToFront() {
    const platform::EndpointHandle window = platform::FindEndpoint(solver_identity::kWindowTitle);
    if (window == 0)
        return false;
    // The send waits for the answer, so CSolverStartup::Begin sets the send timeout before it
    // calls this.
    return platform::SendWindowMessage(window, kActivateSolverWindow, 0, 0).Ok();
}
