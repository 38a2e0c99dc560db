#include "model/layer_list.h"

#include "common/storage.h"
#include "model/block_stream_size.h"
#include "model/border_pool.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"
#include "model/scalar_params.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

CLayerNode* NewNode() {
    auto* node = new (std::nothrow) CLayerNode;
    if (!node)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return node;
}

} // namespace

CLayerList::~CLayerList() {
    Clear();
}

int CLayerList::GetCount() const {
    return m_count ? m_count->GetValue() : 0;
}

CLayerNode* CLayerList::GetNode(int k) const {
    if (IsEmpty() || k < 0 || k >= GetCount() || static_cast<size_t>(k) >= m_nodes.size())
        throw CLvxException(LVX_SYSTEM_ERROR);
    return m_nodes[static_cast<size_t>(k)];
}

CLayerParams* CLayerList::GetLayer(int k) const {
    if (k == 0) {
        if (!m_top)
            throw CLvxException(LVX_SYSTEM_ERROR);
        return m_top.get();
    }
    return &GetNode(k - 1)->layer;
}

// ---- ring

void CLayerList::LinkBefore(CLayerNode* node, CLayerNode* x) {
    node->next = x;
    node->prev = x->prev;
    x->prev->next = node;
    x->prev = node;
}

void CLayerList::Unlink(CLayerNode* node) {
    // The list is taken apart from its ends (Clear from the back, a rebuild from the front):
    // look there first.
    if (!m_nodes.empty() && m_nodes.back() == node)
        m_nodes.pop_back();
    else if (!m_nodes.empty() && m_nodes.front() == node)
        m_nodes.erase(m_nodes.begin());
    else if (auto at = std::find(m_nodes.begin(), m_nodes.end(), node); at != m_nodes.end())
        m_nodes.erase(at);
    if (node->next == node) {
        m_tail = nullptr;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        if (m_tail == node)
            m_tail = node->prev;
    }
    node->next = node->prev = nullptr;
}

CLayerNode* CLayerList::InsertAt(int position) {
    if (!m_count)
        throw CLvxException(LVX_SYSTEM_ERROR);
    if (IsEmpty()) {
        if (position != 0)
            throw CLvxException(LVX_SYSTEM_ERROR);
        CLayerNode* node = NewNode();
        try {
            m_nodes.reserve(1);
            m_count->SetValue(1);
        } catch (const std::bad_alloc&) {
            delete node;
            throw CLvxException(LVX_SYSTEM_ERROR);
        } catch (...) {
            delete node;
            throw;
        }
        m_nodes.assign(1, node);
        node->next = node->prev = node;
        m_tail = node;
        return node;
    }
    const int n = GetCount();
    if (position < 0 || position > n)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // The count's range is checked before anything is linked, so that a full list stays as
    // it is and its count keeps matching its nodes.
    m_count->CheckRange(static_cast<int64_t>(n) + 1);
    CLayerNode* node = NewNode();
    try {
        m_nodes.insert(m_nodes.begin() + position, node);
    } catch (const std::bad_alloc&) {
        delete node;
        throw CLvxException(LVX_SYSTEM_ERROR);
    }
    if (position == 0) {
        LinkBefore(node, First());
    } else if (position == n) {
        LinkBefore(node, First());
        m_tail = node;
    } else {
        LinkBefore(node, m_nodes[static_cast<size_t>(position) + 1]);
    }
    m_count->Increment();
    return node;
}

CLayerParams* CLayerList::FinishInsert(CLayerNode* node, bool newBorder, int slot) {
    CLayerParams& layer = node->layer;
    try {
        layer.Init();
        layer.SetBorderPool(m_pool);
        if (newBorder)
            layer.NewBorder();
        else
            layer.SetBorder(slot);
    } catch (...) {
        layer.Release();
        const bool only = node->next == node;
        Unlink(node);
        delete node;
        // An insertion into an empty list set the count to 1, which stays; otherwise the
        // count goes back down (it was raised within its range, so this cannot fail).
        if (!only)
            m_count->Decrement();
        throw;
    }
    return &layer;
}

CLayerParams* CLayerList::InsertLayer(int position) {
    if (position < 1)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return FinishInsert(InsertAt(position - 1), true, -1);
}

CLayerParams* CLayerList::InsertLayerWithBorder(int position, int slot) {
    if (position < 1)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return FinishInsert(InsertAt(position - 1), false, slot);
}

void CLayerList::RemoveNode(CLayerNode* node) {
    const bool found =
        node != nullptr && std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
    if (!found)
        throw CLvxException(LVX_SYSTEM_ERROR);
    if (node->next == node)
        throw CLvxException(LVX_OUT_OF_RANGE);
    m_count->CheckRange(static_cast<int64_t>(GetCount()) - 1);
    node->layer.Release();
    Unlink(node);
    delete node;
    m_count->Decrement();
}

// ---- life cycle

void CLayerList::Attach(CIntParam* countMember) {
    Clear();
    m_count = countMember;
}

void CLayerList::Init(CIntParam* countMember, CBorderPool* pool) {
    if (!countMember || !pool)
        throw CLvxException(LVX_SYSTEM_ERROR);
    m_pool = pool;
    Attach(countMember);
    try {
        InsertLayer(1);
        m_top.reset(new (std::nothrow) CLayerParams);
        if (!m_top)
            throw CLvxException(LVX_SYSTEM_ERROR);
        m_top->Init();
    } catch (...) {
        Release();
        throw;
    }
}

void CLayerList::Clear() {
    while (m_tail) {
        CLayerNode* node = m_tail;
        Unlink(node);
        delete node;
    }
    m_nodes.clear();
}

void CLayerList::Release() {
    for (LayerIterator it(*this, false); it.HasMore(); it.Next())
        it.GetItem()->Release();
    Clear();
    m_count = nullptr;
    if (m_top) {
        m_top->Release();
        m_top.reset();
    }
}

// ---- stream form

void CLayerList::Write(CStorage* stream) {
    if (!m_pool || !m_top)
        throw CLvxException(LVX_SYSTEM_ERROR);
    m_pool->Write(stream);
    m_top->Write(stream);
    ParamWriteInt(stream, GetCount());
    for (LayerIterator it(*this, false); it.HasMore(); it.Next()) {
        ParamWriteInt(stream, it.GetItem()->GetBorderIndex());
        it.GetItem()->Write(stream);
    }
}

void CLayerList::Read(CStorage* stream) {
    if (!m_count || !m_pool || !m_top)
        throw CLvxException(LVX_SYSTEM_ERROR);

    // The pool, the top layer and the nodes are read into scratch objects and take the
    // place of the present ones only when the whole layer part has been read.
    CBorderPool pool;
    pool.Read(stream);

    CLayerParams top;
    top.Init();
    ReadTablePartExactly(top, stream);

    if (stream->GetRemaining() < 4)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    int32_t count = 0;
    ParamReadInt(stream, count);
    m_count->CheckRange(count);
    if (static_cast<int64_t>(count) * (4 + CLayerParams::kMinStreamBytes) > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);

    // Every layer reference was counted with the pool: a layer naming a slot not in use, or
    // more layers naming a slot than it has references, would later release a border that
    // another layer still holds.
    std::vector<int> uses(static_cast<size_t>(pool.GetCapacity()), 0);
    std::vector<std::unique_ptr<CLayerNode>> nodes;
    nodes.reserve(static_cast<size_t>(count));
    std::vector<CLayerNode*> index;
    index.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (stream->GetRemaining() < 4)
            throw CLvxException(LVX_ILLEGAL_FORMAT);
        int32_t slot = -1;
        ParamReadInt(stream, slot);
        if (slot >= 0 && (pool.GetRefCount(slot) == 0 || ++uses[slot] > pool.GetRefCount(slot)))
            throw CLvxException(LVX_ILLEGAL_FORMAT);
        std::unique_ptr<CLayerNode> node(NewNode());
        node->layer.Init();
        ReadTablePartExactly(node->layer, stream);
        node->layer.SetBorderPool(m_pool);
        node->layer.AssignBorderIndex(slot);
        nodes.push_back(std::move(node));
    }

    // The top layer object stays the same; it takes the values read.
    CStorage topValues;
    top.Write(&topValues);
    m_top->Read(&topValues);

    // From here on nothing fails: the old layers drop their references, the pools change
    // places (the old one goes with the scratch pool) and the new nodes are linked in order.
    for (LayerIterator it(*this, false); it.HasMore(); it.Next())
        it.GetItem()->Release();
    Clear();
    m_pool->Swap(pool);
    for (auto& owned : nodes) {
        CLayerNode* node = owned.release();
        index.push_back(node);
        if (!m_tail) {
            node->next = node->prev = node;
        } else {
            LinkBefore(node, m_tail->next);
        }
        m_tail = node;
    }
    m_nodes = std::move(index);
    m_count->SetValue(count);
}

// ---- LayerIterator

LayerIterator::LayerIterator(const CLayerList& list, bool withTop)
    : m_top(list.GetTopLayer()), m_first(list.First()), m_current(m_first),
      m_onTop(withTop && m_first && m_top) {}

CLayerParams* LayerIterator::GetItem() const {
    if (!HasMore())
        return nullptr;
    return m_onTop ? m_top : &m_current->layer;
}

void LayerIterator::Next() {
    if (!HasMore())
        return;
    if (m_onTop) {
        m_onTop = false;
        return;
    }
    m_current = m_current->next;
    if (m_current == m_first)
        m_done = true;
}
