// Builders shared by the task-server tests: scanning-plan items and ranges, and grating inputs
// with a stack of layers.
#pragma once

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"

#include <vector>

namespace servertest {

// An item of a layer/border kind with the given number, scanning and layer interval (the
// plan's own builder numbers the first item 1, whatever was asked for).
inline ScanLBItem* AddItem(CScanParams& plan, int kind, int number, int scanning = 0,
                           int start = -1, int end = -1, int step = 0) {
    ScanLB_AddItem(&plan, kind, scanning, number);
    ScanLBItem* item = plan.lbItems[kind].back().get();
    item->number = number;
    item->intervalStart = start < 0 ? number : start;
    item->intervalEnd = end < 0 ? item->intervalStart : end;
    item->intervalStep = step;
    return item;
}

// A range of the item (number, scanning) in its column.
inline bool AddItemRange(CScanParams& plan, int kind, int number, int scanning, double start,
                         double end, double step, int N = 100, int L = 50, bool nOwn = false,
                         bool lOwn = false) {
    const int column = scanning == 0 ? kScanLBColumnBase + kind : kScan2DBase + scanning;
    return ScanLB_InsertRange(&plan, kind, number, start, end, step, N, L, nOwn, lOwn, column, 1);
}

// An initialised input whose stack has `media` layers (0 … media − 1), layers 1 … media − 1
// each with a border of its own, or sharing the border of the layer named in shareWith (-1:
// its own). Every layer takes its optical constants as given (custom refractive index 1 + 0i).
// The light falls at normal incidence (a new block holds every value at its minimum, which for
// the angles is a grazing −89.9999°).
class CStack {
public:
    explicit CStack(int media, const std::vector<int>& shareWith = {}) {
        in.Init();
        in.PolarAngle() = 0;
        in.AzimuthAngle() = 0;
        CLayerList& list = in.GetLayerList();
        // Init made one node, the list's last, outside the stack; insert before it.
        for (int k = 1; k < media; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            const int share = i < shareWith.size() ? shareWith[i] : -1;
            if (share < 0)
                list.InsertLayer(k);
            else
                list.InsertLayerWithBorder(k, list.GetLayer(share)->GetBorderIndex());
        }
        for (int k = 0; k <= list.GetCount(); ++k) {
            CLayerParams* layer = list.GetLayer(k);
            layer->UseCustomRI() = 1;
            layer->RefractiveIndexRe() = 1;
            layer->RefractiveIndexIm() = 0;
            layer->PermeabilityRe() = 1;
        }
    }
    CLayerParams* Layer(int k) { return in.GetLayerList().GetLayer(k); }
    CBorderParams* Border(int number) {
        return in.GetBorderPool().GetAt(in.GetBorderIndexByNumber(number));
    }

    CInParams in;
};

} // namespace servertest
