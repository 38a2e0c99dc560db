/*
 * Destroying a step record runs FreeResults, which calls Release on the far-field block before
 * deleting it.
 */
#include "model/step_out_params.h"

CStepOutParams::~CStepOutParams() {
    FreeResults();
}

void CStepOutParams::FreeResults() {
    if (outParams)
        outParams->Release();
    outParams.reset();
    transmittedOrders.reset();
    nearField.reset();
}
