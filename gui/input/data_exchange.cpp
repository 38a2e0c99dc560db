/*
 * Carries a failed field out of an exchange routine by exception and turns it into a false result.
 */
#include "gui/input/data_exchange.h"

IParamEditField* CDataExchange::PrepareParamEdit(int controlId) {
    m_prepared = controlId;
    return FindParamEdit(controlId);
}

void CDataExchange::Fail() {
    m_failed = true;
    m_failedControl = m_prepared;
    OnFail(m_prepared);
    throw SFailure{};
}

bool RunDataExchange(CDataExchange& dx, const std::function<void(CDataExchange*)>& routine) {
    try {
        routine(&dx);
    } catch (const CDataExchange::SFailure&) {
        return false;
    }
    // Also false when the routine itself swallowed the SFailure.
    return !dx.HasFailed();
}
