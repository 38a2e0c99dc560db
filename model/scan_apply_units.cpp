#include "model/scan_apply_units.h"

#include "model/scan_params.h"

int ScanReal_GetApplyUnit(int kind) {
    switch (kind) {
    case 0:  // wave front radius
    case 1:  // wavelength
    case 6:  // meridional radius
    case 7:  // sagittal radius
    case 8:  // period
    case 11: // beam width
    case 12: // beam height
        return SCAN_UNIT_NM;
    case 9: // frequency
        return SCAN_UNIT_NONE;
    default: // the angles
        return SCAN_UNIT_DEG;
    }
}

int ScanLB_GetApplyUnit(int kind) {
    switch (kind) {
    case 0:  // vertical shift
    case 5:  // profile offset
    case 8:  // depth
    case 9:  // ridge
    case 10: // land
        return SCAN_UNIT_NM;
    case 11: // left angle
    case 12: // right angle
        return SCAN_UNIT_DEG;
    default:
        return SCAN_UNIT_NONE;
    }
}
