/*
 * Creates and releases the parameter objects that copies of a task share. AllocParams fills the
 * members only once initialisation has succeeded, and FreeParams empties the objects before
 * letting go of them, so other copies then see emptied objects.
 */
#include "server/task.h"

#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_params.h"
#include "platform/shared_mapping.h"
#include "server/solve_in_params.h"

CTask::CTask() = default;

CTask::~CTask() = default;

int CTask::AllocParams() {
    auto input = std::make_shared<CSolveInParams>();
    auto results = std::make_shared<COutParams>();
    auto transmitted = std::make_shared<COutParamsForTransmittedOrders>();
    auto plan = std::make_shared<CScanParams>();
    auto nearField = std::make_shared<CNearFieldParams>();
    input->Init();
    try {
        results->Init();
    } catch (...) {
        // The input is already initialised here and is still held only by a local, so it is
        // released before the error travels on.
        input->Release();
        throw;
    }
    m_input = std::move(input);
    m_results = std::move(results);
    m_transmittedOrders = std::move(transmitted);
    m_scanPlan = std::move(plan);
    m_nearField = std::move(nearField);
    return 1;
}

int CTask::FreeParams() {
    if (m_input != nullptr)
        m_input->Release();
    if (m_results != nullptr)
        m_results->Release();
    if (m_transmittedOrders != nullptr)
        m_transmittedOrders->Free();
    if (m_nearField != nullptr)
        m_nearField->Free();
    if (m_scanPlan != nullptr)
        Scan_Reset(m_scanPlan.get());
    m_input.reset();
    m_results.reset();
    m_transmittedOrders.reset();
    m_scanPlan.reset();
    m_nearField.reset();
    m_blob.clear();
    // clear alone would keep the vector's capacity.
    m_blob.shrink_to_fit();
    return 1;
}
