/*
 * Keeps one process-wide callback that answers the active project's input, lets callers swap it,
 * and puts the previous callback back when a scope ends.
 */
#include "gui/core/active_project_input.h"

#include <utility>

namespace {

FActiveProjectInput& Source() {
    static FActiveProjectInput source;
    return source;
}

} // namespace

FActiveProjectInput SetActiveProjectInputSource(FActiveProjectInput source) {
    FActiveProjectInput previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

CLvxInParams* GetActiveProjectInput() {
    const FActiveProjectInput& source = Source();
    return source ? source() : nullptr;
}

CScopedActiveProjectInput::CScopedActiveProjectInput(FActiveProjectInput source)
    : m_previous(SetActiveProjectInputSource(std::move(source))) {}

// Scopes must end in reverse order, since each reinstates what its own constructor replaced.
CScopedActiveProjectInput::~CScopedActiveProjectInput() {
    SetActiveProjectInputSource(std::move(m_previous));
}
