#include "model/plot_quantity_caption.h"

// Constant data, complete before any code runs and never destroyed while the program runs.
const PlotQuantityCaption PlotQuantityCaptions[kPlotQuantityCount] = {
    // scalar results
    {0, "Energy balance"},
    {1, "Energy balance (TE)"},
    {2, "Energy balance (TM)"},
    {3, "Absorption"},
    {4, "Absorption (TE)"},
    {5, "Absorption (TM)"},
    {6, "Reflected energy"},
    {7, "Reflected energy (TE)"},
    {8, "Reflected energy (TM)"},
    {9, "Transmited energy"},
    {10, "Transmited energy (TE)"},
    {11, "Transmited energy (TM)"},
    {12, "Phase of incident radiation"},
    {13, "Condition number"},
    {14, "Critical angles parameter"},
    // one transmitted order
    {15, "Efficiency"},
    {16, "Phase (TE)"},
    {17, "Phase (TM)"},
    {18, "Amplitude (TE)"},
    {19, "Amplitude (TM)"},
    {20, "Diffraction angle"},
    {21, "Efficiency (TE)"},
    {22, "Efficiency (TM)"},
    // one reflected order
    {23, "Efficiency"},
    {24, "Phase (TE)"},
    {25, "Phase (TM)"},
    {26, "Amplitude (TE)"},
    {27, "Amplitude (TM)"},
    {28, "Diffraction angle"},
    {29, "Efficiency (TE)"},
    {30, "Efficiency (TM)"},
    // transmitted orders against their diffraction angle
    {31, "Efficiency"},
    {32, "Phase (TE)"},
    {33, "Phase (TM)"},
    {34, "Amplitude (TE)"},
    {35, "Amplitude (TM)"},
    {36, "Efficiency (TE)"},
    {37, "Efficiency (TM)"},
    // reflected orders against their diffraction angle
    {38, "Efficiency"},
    {39, "Phase (TE)"},
    {40, "Phase (TM)"},
    {41, "Amplitude (TE)"},
    {42, "Amplitude (TM)"},
    {43, "Efficiency (TE)"},
    {44, "Efficiency (TM)"},
};

const char* PlotQuantity_GetCaption(int type) {
    if (type < 0 || type >= kPlotQuantityCount)
        return "";
    return PlotQuantityCaptions[type].caption;
}
