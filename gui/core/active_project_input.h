// The input of the active project, for the windows that work on it without a document of
// their own (the section navigator of the pictures).
//
// The project document provides it: when it becomes the active document it registers a
// source that answers its own input (GetActiveProjectDoc()->GetInParams()), and it takes the
// source back when it goes. Tests register an input of their own for a scope.
//
//   CScopedActiveProjectInput scope([&] { return &document.GetInParams(); });
//   if (CLvxInParams* in = GetActiveProjectInput()) in->SetCurrentSections(1, 0);
#pragma once

#include <functional>

class CLvxInParams;

// What answers the active project's input: null while there is no active project.
using FActiveProjectInput = std::function<CLvxInParams*()>;

// Registers the source (empty: none) and returns the one it replaced. User-interface thread
// only.
FActiveProjectInput SetActiveProjectInputSource(FActiveProjectInput source);
// The input of the active project; null without a source or an active project.
CLvxInParams* GetActiveProjectInput();

// A source for a scope; the previous one comes back with the scope's end.
class CScopedActiveProjectInput {
public:
    explicit CScopedActiveProjectInput(FActiveProjectInput source);
    ~CScopedActiveProjectInput();
    CScopedActiveProjectInput(const CScopedActiveProjectInput&) = delete;
    CScopedActiveProjectInput& operator=(const CScopedActiveProjectInput&) = delete;

private:
    FActiveProjectInput m_previous;
};
