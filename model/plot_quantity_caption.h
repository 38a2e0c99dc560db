// The short captions of the 45 plottable quantities of the graphs.
//
// Entry i holds type i: 0 … 14 the scalar results, 15 … 22 a quantity of one transmitted
// order, 23 … 30 of one reflected order, 31 … 37 the transmitted orders against their
// diffraction angle, 38 … 44 the reflected orders against their diffraction angle.
#pragma once

#include <cstdint>

struct PlotQuantityCaption {
    int32_t type;
    const char* caption;
};

constexpr int kPlotQuantityCount = 45;

extern const PlotQuantityCaption PlotQuantityCaptions[kPlotQuantityCount];

// The caption of plottable quantity type, for types that come from outside (stored graphs):
// "" for a type outside 0 … 44.
const char* PlotQuantity_GetCaption(int type);
