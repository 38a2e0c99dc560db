#include "gui/core/item_ids.h"

// The names are those of the scanning plan's kind tables.
const SScanParamItem kScanParamItems[kScanParamItemRows] = {
    {1, 3, 11}, // "Incedent beam width"
    {1, 3, 12}, // "Incedent beam height"
    {1, 4, 13}, // "Beam turn"
    {1, 3, 6},  // "Meridional radius"
    {1, 3, 7},  // "Sagittal radius"
    {1, 1, 0},  // "Number of meridional plane sections"
    {1, 1, 1},  // "Number of sagittal plane sections"
    {1, 1, 5},  // "Number of meridional plane waves"
    {1, 1, 6},  // "Number of sagittal plane waves"
    {1, 3, 0},  // "Wave front radius"
    {1, 4, 14}, // "Angular divergence"
    {1, 3, 1},  // "Wavelength"
    {1, 4, 2},  // "Polar angle"
    {1, 4, 3},  // "Azimuth angle"
    {1, 4, 4},  // "Polarization angle"
    {1, 4, 5},  // "Phase difference"
    {1, 4, 10}, // "Deviation angle"
    {1, 1, 2},  // "Constant A.D. or Bragg order number"
    {1, 1, 3},  // "Number of collocation points"
    {1, 1, 4},  // "Maximal number of  +/- terms or orders"
    {2, 3, 0},  // "Vertical shift between borders"
    {2, 2, 1},  // "Real part of refractive index"
    {2, 2, 2},  // "Imaginary part of refractive index"
    {2, 2, 3},  // "Real part of electric permittivity"
    {2, 2, 4},  // "Imaginary part of electric permittivity"
    {2, 3, 5},  // "Upper profile horizontal offset"
    {2, 2, 6},  // "Real part of magnetic permeability"
    {2, 2, 7},  // "Imaginary part of magnetic permeability"
    {1, 3, 8},  // "Period"
    {1, 5, 9},  // "Frequency"
    {3, 3, 8},  // "Trapezoid or sine trapezoid depth"
    {3, 2, 15}, // "Profile scaling coefficient"
    {3, 3, 9},  // "Trapezoid or sine trapezoid ridge"
    {3, 3, 10}, // "Trapezoid or sine trapezoid land"
    {3, 4, 11}, // "Trapezoid left angle"
    {3, 4, 12}, // "Trapezoid right angle"
    {3, 2, 13}, // "Sine trapezoid left frequency"
    {3, 2, 14}, // "Sine trapezoid right frequency"
    {0, 0, 0},  {0, 0, 0},
};

uint32_t PackItemId(uint32_t type, uint32_t subtype, uint32_t index, uint32_t tag) {
    return ((tag & 0xFFu) << 24) | ((type & 0xFu) << 20) | ((subtype & 0xFu) << 16) |
           (index & 0xFFFFu);
}

uint32_t GetScanParamItemId(int row) {
    if (row < 0 || row >= kScanParamItemRows)
        return 0;
    const SScanParamItem& item = kScanParamItems[row];
    return PackItemId(static_cast<uint32_t>(item.type), static_cast<uint32_t>(item.subtype),
                      static_cast<uint32_t>(item.index), 0);
}
