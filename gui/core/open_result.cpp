/*
 * Answers questions about the open result through one file-wide pointer and, when that is null,
 * the active document. The other queries all go through GetOpenResult, so a change of document or
 * registration shows at the next call.
 */
#include "gui/core/open_result.h"

#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "model/scan_params.h"

namespace {
IOpenResult* g_openResult = nullptr;
} // namespace

void SetOpenResult(IOpenResult* result) {
    g_openResult = result;
}

IOpenResult* GetOpenResult() {
    if (g_openResult != nullptr)
        return g_openResult;
    CProjectDoc* document = GetActiveProjectDoc();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

double GetOpenPeriodMicrometres() {
    const IOpenResult* result = GetOpenResult();
    return result ? result->GetPeriod() * 1e6 : 1.0;
}

double GetOpenWavelengthMicrometres() {
    const IOpenResult* result = GetOpenResult();
    return result ? result->GetWavelength() * 1e6 : 1.0;
}

CScanParams* GetOpenScanParams() {
    IOpenResult* result = GetOpenResult();
    return result ? result->GetScanParams() : nullptr;
}

bool IsOpenResultScanned() {
    const CScanParams* plan = GetOpenScanParams();
    return plan && !Scan_GetNoScanning(plan);
}

// Nested scopes must end in reverse order, since each puts back the pointer it found. A null
// result uncovers the document's store for the scope.
CScopedOpenResult::CScopedOpenResult(IOpenResult* result) : m_previous(g_openResult) {
    g_openResult = result;
}

CScopedOpenResult::~CScopedOpenResult() {
    g_openResult = m_previous;
}
