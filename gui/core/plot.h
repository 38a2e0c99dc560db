// CPlot: a graph function whose points are read from the stored step results of a task's
// scanning plan, with one builder per class of the scanned parameter the function runs along.
//
// A builder is told which plottable quantity to draw (plottable_function.h), which scan range
// of which parameter, how to draw it and, for a 2D scanning, which step of the other parameter
// to hold fixed:
//   variant 0  the quantity against the scanned parameter: a curve over the range's steps (1D
//              scanning); over a whole 2D scanning a grid of this range's steps (P, along x)
//              by the other range's steps (Q, along z), stored row by row (point j P + i), with
//              each point's balance warning; at a fixed step of this parameter, a curve along
//              the other parameter's steps;
//   variant 1  the orders of one step against the order number;
//   variant 2  the same against the orders' diffraction angles (degrees), the evanescent
//              orders at either end left out.
// It fills the axis types, the points (bit 0 of a point's flags marks a step without a value),
// for 2D scannings the grid dimensions, the other parameter and the two function keys. The
// plan is read, never changed (its lookups stamp the scan context into the records); every
// failing plan call is reported by ReportScanParamsError and the build goes on.
//
// A project computed without scanning is built with the real builder for kind 1 (wavelength),
// range 0, step 0, where the plan keeps its single result.
#pragma once

#include "gui/core/function.h"

class CScanParams;

// The scanning's other parameter as a builder found it; all 0 when there is none.
struct SPlotOtherParameter {
    int kind = 0;
    int parameterClass = 0; // FunctionKeyClass: 0 integer, 1 real, 3 layer/border
    int range = 0;
    int item = 0;
    int step = 0;
};

class CPlot : public CFunction {
public:
    // Arguments of every builder:
    //   id           plottable quantity 0..44
    //   kind, range  the scan range of the parameter the user chose (the item builder also
    //                takes the layer or border number)
    //   otherRange, otherItem  range and layer/border number of the 2D scanning's other
    //                parameter (0 when there is none)
    //   otherNode    packed tree item id of the other parameter's node in the scanning-plan
    //                tree: type 1 (subtype 1 integer, else real) or 2, 3 (layer/border),
    //                index the kind
    //   orderOrStep  the diffraction order for variant 0, the step for variants 1 and 2
    //   variant      0, 1 or 2 (above)
    //   scanning     the 2D scanning number, 0 for a 1D scanning
    //   fixedStep    the step of the other parameter to hold fixed, or -1
    // An order function of a 2D scanning whose fixed step is below 0 or not below the other
    // parameter's step count shows "Can't create plot. Please specify correct parameters" and
    // leaves the function without points and keys.
    void BuildForRealScan(CScanParams* plan, int id, int kind, int range, int otherRange,
                          int otherItem, int otherNode, int orderOrStep, int variant, int scanning,
                          int fixedStep);
    void BuildForIntScan(CScanParams* plan, int id, int kind, int range, int otherRange,
                         int otherItem, int otherNode, int orderOrStep, int variant, int scanning,
                         int fixedStep);
    void BuildForItemScan(CScanParams* plan, int id, int kind, int item, int range, int otherRange,
                          int otherItem, int otherNode, int orderOrStep, int variant, int scanning,
                          int fixedStep);

    const SPlotOtherParameter& GetOtherParameter() const { return m_other; }

    // A scan parameter and range as the builders pass them around (plot.cpp).
    struct SParameter;

private:
    void Build(CScanParams* plan, const SParameter& own, int id, int otherRange, int otherItem,
               int otherNode, int orderOrStep, int variant, int scanning, int fixedStep);
    void BuildOrders(CScanParams* plan, const SParameter& own, const SParameter& other, int id,
                     int unit, int step, int variant, int scanning, int fixedStep, bool* refused);
    void BuildAlongParameter(CScanParams* plan, const SParameter& own, const SParameter& other,
                             int id, int unit, int order, int scanning, int fixedStep);

    SPlotOtherParameter m_other;
};
