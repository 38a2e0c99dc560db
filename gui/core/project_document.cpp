#include "gui/core/project_document.h"

namespace {

// The user-interface thread alone reaches the document.
IProjectDocument* g_active = nullptr;

} // namespace

void SetActiveProjectDocument(IProjectDocument* document) {
    g_active = document;
}

IProjectDocument* GetActiveProjectDocument() {
    return g_active;
}
