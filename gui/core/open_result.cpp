#include "gui/core/open_result.h"

#include "model/scan_params.h"

namespace {
IOpenResult* g_openResult = nullptr;
} // namespace

void SetOpenResult(IOpenResult* result) {
    g_openResult = result;
}

IOpenResult* GetOpenResult() {
    return g_openResult;
}

double GetOpenPeriodMicrometres() {
    return g_openResult ? g_openResult->GetPeriod() * 1e6 : 1.0;
}

double GetOpenWavelengthMicrometres() {
    return g_openResult ? g_openResult->GetWavelength() * 1e6 : 1.0;
}

CScanParams* GetOpenScanParams() {
    return g_openResult ? g_openResult->GetScanParams() : nullptr;
}

bool IsOpenResultScanned() {
    const CScanParams* plan = GetOpenScanParams();
    return plan && !Scan_GetNoScanning(plan);
}

CScopedOpenResult::CScopedOpenResult(IOpenResult* result) : m_previous(g_openResult) {
    g_openResult = result;
}

CScopedOpenResult::~CScopedOpenResult() {
    g_openResult = m_previous;
}
