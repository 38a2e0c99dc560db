// CLayerList: the layers of one input block, and LayerIterator, the walk over them.
//
// The list holds the top layer apart and the other layers in a ring of nodes, doubly linked;
// the input parameter "number of borders" is its count member and always equals the number
// of nodes. Numbering: layer 0 is the top layer, the medium of incidence; layer k ≥ 1 is node
// k − 1 counted from the first node. The stack of media is layers 0 … count − 1: layer 0 and
// layer count − 1 are the semi-infinite top and bottom media, the border held by layer k
// (1 ≤ k ≤ count − 1) lies between layers k − 1 and k, so the stack has count − 1 borders.
// The last node (layer count) and its border take no part in the stack; the layer tree
// inserts new layers just before it. With a count of 1 the stack is the top layer alone.
//
// Stream form (the layer part of the input block's stream):
//   the border pool (border_pool.h)
//   the top layer (84 + n bytes)
//   count (int32)
//   per node from the first to the last: its border slot (int32), then the layer
// Read replaces the whole list and pool, or nothing: a stream refused half-way (count
// outside 1 … 100000: CLvxException 3; a damaged pool, a cut stream, a layer naming a slot
// not in use or naming a slot more often than its reference count allows: 1) leaves the
// list, its top layer and the pool as they were.
#pragma once

#include "model/layer_params.h"

#include <memory>
#include <vector>

class CBorderPool;
class CIntParam;
class CStorage;

struct CLayerNode {
    CLayerNode* next = nullptr; // the last node's next is the first node
    CLayerNode* prev = nullptr; // the first node's prev is the last node
    CLayerParams layer;
};

class CLayerList {
public:
    CLayerList() = default;
    // Deletes the nodes and the top layer without releasing them (their parameters free their
    // own storage; border references are the pool's business).
    ~CLayerList();
    CLayerList(const CLayerList&) = delete;
    CLayerList& operator=(const CLayerList&) = delete;

    // Value of the count member (0 without one).
    int GetCount() const;
    bool IsEmpty() const { return m_tail == nullptr; }
    CLayerNode* First() const { return m_tail ? m_tail->next : nullptr; }
    CLayerNode* Last() const { return m_tail; }
    // Node k from 0 at the first node; CLvxException 6 when empty or k outside 0 … count − 1.
    CLayerNode* GetNode(int k) const;
    // k = 0: the top layer; k ≥ 1: the layer of node k − 1 (with the failures of GetNode).
    CLayerParams* GetLayer(int k) const;
    CLayerParams* GetTopLayer() const { return m_top.get(); }
    CBorderPool* GetPool() const { return m_pool; }

    // A new node with a constructed, not yet initialised layer, placed at 0-based position p:
    // first (p = 0), last (p = count) or before node p; the count rises by one. CLvxException
    // 6 for any other position (or p ≠ 0 on an empty list), 3 when the count would pass its
    // maximum; the list is then unchanged.
    CLayerNode* InsertAt(int position);
    // 1-based position: CLvxException 6 below 1; InsertAt(position − 1), then the layer is
    // initialised, bound to the pool and given a new border. A failure after the insertion
    // takes the node out again.
    CLayerParams* InsertLayer(int position);
    // The same, the layer holding the border of `slot` (one more reference to it).
    CLayerParams* InsertLayerWithBorder(int position, int slot);
    // Takes one node out: releases its layer (dropping its border reference), unlinks and
    // deletes it and lowers the count by one. CLvxException 6 for a node not in this list,
    // 3 for the only node (the count cannot go below 1); the list is then unchanged.
    void RemoveNode(CLayerNode* node);

    // Clear, then the count member is stored.
    void Attach(CIntParam* countMember);
    // CLvxException 6 without count member or pool. Stores the pool, Attach, inserts layer 1
    // with a new border, then creates and initialises the top layer. A failure leaves the
    // list empty.
    void Init(CIntParam* countMember, CBorderPool* pool);
    // Deletes every node with its layer, destroyed and not released; the count member keeps
    // its value.
    void Clear();
    // Releases every node's layer in list order, deletes the nodes and forgets the count
    // member, then releases and deletes the top layer.
    void Release();

    void Write(CStorage* stream);
    void Read(CStorage* stream);

private:
    // Links a node before node x.
    static void LinkBefore(CLayerNode* node, CLayerNode* x);
    // Takes a node out of the ring (it is not deleted).
    void Unlink(CLayerNode* node);
    CLayerParams* FinishInsert(CLayerNode* node, bool newBorder, int slot);

    CLayerNode* m_tail = nullptr;
    // The nodes by 0-based position, so that finding layer k takes no walk of the ring (a
    // project of 20,000 borders looks its layers up one by one as it is read).
    std::vector<CLayerNode*> m_nodes;
    CIntParam* m_count = nullptr;
    std::unique_ptr<CLayerParams> m_top;
    CBorderPool* m_pool = nullptr;
};

// Walks the layers of a list: with the flag set the top layer first, then the layer of every
// node from the first to the last; without it only the node layers. An empty list yields
// nothing, not even the top layer.
//
//   for (LayerIterator it(list, true); it.HasMore(); it.Next())
//       it.GetItem()->UpdateSizes();
class LayerIterator {
public:
    LayerIterator(const CLayerList& list, bool withTop);

    bool HasMore() const { return m_current != nullptr && !m_done; }
    // The current item: the top layer while the walk stands on it, else the node's layer.
    CLayerParams* GetItem() const;
    void Next();

private:
    CLayerParams* m_top;
    CLayerNode* m_first;
    CLayerNode* m_current;
    bool m_onTop;
    bool m_done = false;
};
