/*
 * Maps a scan kind to the plan unit its values are applied in, with one plain switch for real
 * kinds and one for layer and border kinds.
 */
#include "model/scan_apply_units.h"

#include "model/scan_params.h"

int ScanReal_GetApplyUnit(int kind) {
    switch (kind) {
    case SCAN_REAL_WAVE_FRONT_RADIUS:
    case SCAN_REAL_WAVELENGTH:
    case SCAN_REAL_MERIDIONAL_RADIUS:
    case SCAN_REAL_SAGITTAL_RADIUS:
    case SCAN_REAL_PERIOD:
    case SCAN_REAL_BEAM_WIDTH:
    case SCAN_REAL_BEAM_HEIGHT:
        return SCAN_UNIT_NM;
    case SCAN_REAL_FREQUENCY:
        return SCAN_UNIT_NONE;
    default: // the angles
        return SCAN_UNIT_DEG;
    }
}

int ScanLB_GetApplyUnit(int kind) {
    switch (kind) {
    case SCAN_LB_SHIFT:
    case SCAN_LB_PROFILE_OFFSET:
    case SCAN_LB_DEPTH:
    case SCAN_LB_RIDGE:
    case SCAN_LB_LAND:
        return SCAN_UNIT_NM;
    case SCAN_LB_LEFT_ANGLE:
    case SCAN_LB_RIGHT_ANGLE:
        return SCAN_UNIT_DEG;
    // Unlisted kinds get no unit here, whereas the switch above falls back to degrees.
    default:
        return SCAN_UNIT_NONE;
    }
}
