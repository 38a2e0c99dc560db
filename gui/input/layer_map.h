// CLayerMap: the layer map of the project document, which the layer tree fills when it
// renumbers its layers (ILBTreeDocument, lb_tree_context.h).
//
// Entry i holds the new index of the layer that had index i, or −1 when the tree no longer
// names that layer. Entries exist for the indices 0 … n − 1, n being "number of borders" when
// the map was reset; the layer with index n keeps its place and is not in the map.
//
//   map.Reset(in.BorderCount());       // ResetLayerMap
//   map.Set(0, 0);                     // SetLayerMapEntry, per layer the tree names
//   map.Apply(in);                     // ApplyLayerReorder
#pragma once

#include <span>
#include <vector>

class CLvxInParams;

class CLayerMap {
public:
    // count entries (none for a count below 1), each −1.
    void Reset(int count);
    // map[index] := value; an index outside the entries is ignored.
    void Set(int index, int value);
    // The layers of `in` reordered by the map (CLvxInParams::ApplyLayerMap, which reports a
    // refused map and changes nothing then), then, inside one status-pane block, the mountings
    // and the echelle and blaze candidates re-evaluated; at last every entry i := i for the
    // new layer count. False when the map was refused.
    bool Apply(CLvxInParams& in);

    std::span<const int> GetEntries() const { return m_entries; }

private:
    std::vector<int> m_entries;
};
