// CStepOutParams: the result record of one step of a scanning plan.
//
// The step's outcome and scan position (status), its far-field results, its transmitted
// orders and its near field, and the incidence of the step. The plan keeps these records in
// one array per column; each record owns its three result objects, any of which may be absent.
// A step that failed has the ok flag of its status cleared.
#pragma once

#include "common/task_records.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"

#include <memory>

class CStepOutParams {
public:
    // The status in the initial state of a CTaskResult, no result objects, angles 0.
    CStepOutParams() = default;
    // Releases and deletes the result objects.
    ~CStepOutParams();
    // A record owns its results: it moves, it is not copied.
    CStepOutParams(CStepOutParams&&) noexcept = default;
    CStepOutParams& operator=(CStepOutParams&&) noexcept = default;
    CStepOutParams(const CStepOutParams&) = delete;
    CStepOutParams& operator=(const CStepOutParams&) = delete;

    // Releases the far-field block and deletes the three result objects; they are absent
    // afterwards. The status and the angles stay.
    void FreeResults();

    // Whether the step was computed, the failure category and value when not, and the scan
    // context of the step (kind group, kind, item, range and step index of each scanned
    // parameter).
    CTaskResult status;
    std::unique_ptr<COutParams> outParams;
    std::unique_ptr<COutParamsForTransmittedOrders> transmittedOrders;
    std::unique_ptr<CNearFieldParams> nearField;
    // The incidence of the step in radians, as the Solver sets it: the polar angle (for a
    // solved step the diffraction angle of the zeroth reflected order), the azimuth angle with
    // its sign reversed, the polarization angle and the phase difference.
    double polarAngle = 0;
    double minusAzimuth = 0;
    double polarizationAngle = 0;
    double phaseDifference = 0;
};
