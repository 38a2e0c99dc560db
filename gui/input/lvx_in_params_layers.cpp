// The layer copy and the reordering of the layer list after the tree was rearranged.
#include "common/storage.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/unit_copy.h"

#include <vector>

namespace {

// The values of layer `from` onto layer `to` through the layer's byte form (the border slot is
// not part of it), then the display units.
void CopyLayerValues(CLayerParams& to, CLayerParams& from) {
    if (&to == &from)
        return;
    CStorage stream(CStorage::kDefaultBlockSize);
    from.Write(&stream);
    stream.Rewind();
    to.Read(&stream);
    CopyRealUnits(to, from);
}

// Layer src onto layer dst of `in`; with shareBorder 1 and neither index 0 (layer 0 has no
// border), dst takes one reference to the border of src and drops its own.
void CopyLayerInto(CInParams& in, int src, int dst, int shareBorder) {
    if (src == dst)
        return;
    const CLayerList& layers = in.GetLayerList();
    CLayerParams* from = layers.GetLayer(src);
    CLayerParams* to = layers.GetLayer(dst);
    CopyLayerValues(*to, *from);
    if (shareBorder == 1 && src != 0 && dst != 0)
        to->SetBorder(from->GetBorderIndex());
}

// Every layer of a list by index, 0 … count, in one walk.
std::vector<CLayerParams*> LayersByIndex(const CLayerList& layers) {
    std::vector<CLayerParams*> all;
    all.reserve(static_cast<size_t>(layers.GetCount()) + 1);
    for (LayerIterator it(layers, true); it.HasMore(); it.Next())
        all.push_back(it.GetItem());
    return all;
}

// The layer part (border pool and layers) of `from` into `to`, replacing all of it or, on a
// failure, nothing; then the display units, which the byte form does not carry.
void CopyLayerPart(CInParams& to, CInParams& from) {
    CStorage stream(CStorage::kDefaultBlockSize);
    from.GetLayerList().Write(&stream);
    stream.Rewind();
    to.GetLayerList().Read(&stream);
    CopyLayerUnits(to, from);
}

// The number of kept layers k when the non-negative entries of `map` are exactly 0 … k − 1 and
// layer 0 is kept; CLvxException 3 otherwise.
int KeptLayers(std::span<const int> map) {
    const int n = static_cast<int>(map.size());
    std::vector<int> source(map.size(), -1);
    int kept = 0;
    for (int l = 0; l < n; ++l) {
        const int to = map[static_cast<size_t>(l)];
        if (to < -1 || to >= n)
            throw CLvxException(LVX_OUT_OF_RANGE);
        if (to < 0)
            continue;
        if (source[static_cast<size_t>(to)] != -1)
            throw CLvxException(LVX_OUT_OF_RANGE);
        source[static_cast<size_t>(to)] = l;
        ++kept;
    }
    for (int t = 0; t < kept; ++t)
        if (source[static_cast<size_t>(t)] == -1)
            throw CLvxException(LVX_OUT_OF_RANGE);
    if (n == 0 || map[0] < 0)
        throw CLvxException(LVX_OUT_OF_RANGE);
    return kept;
}

} // namespace

bool CLvxInParams::CopyLayerParams(int src, int dst, int shareBorder) {
    return RunReported([&] { CopyLayerInto(*this, src, dst, shareBorder); });
}

bool CLvxInParams::ApplyLayerMap(const int* map) {
    return ApplyLayerMap(std::span<const int>(map, static_cast<size_t>(GetLayerList().GetCount())));
}

bool CLvxInParams::ApplyLayerMap(std::span<const int> map) {
    return RunReported([&] {
        const int n = GetLayerList().GetCount();
        if (static_cast<int>(map.size()) != n)
            throw CLvxException(LVX_OUT_OF_RANGE);
        const int kept = KeptLayers(map);
        // Nothing moves and nothing goes (a tree just read renumbers to the order it was read
        // in): the list stays as it is, without the copies of the layer part below, which
        // hold every border in its byte form.
        bool same = kept == n;
        for (int l = 0; same && l < n; ++l)
            same = map[static_cast<size_t>(l)] == l;
        if (same)
            return;

        // The new list is built apart, on a copy of the layer part, and takes the place of the
        // present one only once it is complete: a failure half-way leaves the project's layers,
        // borders and reference counts as they were.
        CInParams scratch;
        scratch.Init();
        CopyLayerPart(scratch, *this);
        CLayerList& layers = scratch.GetLayerList();
        const std::vector<CLayerParams*> old = LayersByIndex(layers);
        std::vector<int> source(static_cast<size_t>(kept), -1);
        for (int l = 0; l < n; ++l)
            if (map[static_cast<size_t>(l)] >= 0)
                source[static_cast<size_t>(map[static_cast<size_t>(l)])] = l;

        // Behind the old layers come the kept layers 1 … k − 1 in their new order, each on the
        // border of its old layer, then the layer with index n on its own; layer 0 takes the
        // values of the layer mapped to it, and the old nodes go, first to last, each
        // dropping its border reference. Layer 0 has no border: a layer that comes from it
        // takes the border of the layer with index n, the border every new layer starts on.
        // Every step adds at the end or removes at the front of the list, so a list of any
        // length is rebuilt in one pass; one that cannot take the extra layers fails inside
        // the build with the count's range error.
        const int lastSlot = old[static_cast<size_t>(n)]->GetBorderIndex();
        for (int t = 1; t <= kept; ++t) {
            const int l = t < kept ? source[static_cast<size_t>(t)] : n;
            CLayerParams& from = *old[static_cast<size_t>(l)];
            CLayerParams* to = layers.InsertLayerWithBorder(
                layers.GetCount() + 1, l == 0 ? lastSlot : from.GetBorderIndex());
            CopyLayerValues(*to, from);
        }
        CopyLayerValues(*old[0], *old[static_cast<size_t>(source[0])]);
        for (int l = 1; l <= n; ++l)
            layers.RemoveNode(layers.First());

        CopyLayerPart(*this, scratch);
    });
}
