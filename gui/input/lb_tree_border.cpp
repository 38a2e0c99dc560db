// The border and layer-group elements: the border's slot and first layer, the layers and groups
// added under them, their renumbering, copy, selection and the profiles of a new border.
#include "gui/input/border_profile_defaults.h"
#include "gui/input/input_edit.h"
#include "gui/input/lb_tree_detail.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/border_params.h"
#include "model/layer_params.h"

using namespace lb_tree_detail;

namespace {

// The layers directly under `container` take its border slot, each by its index before the
// renumbering moves it. A layer that cannot be given the slot is reported; the others go on.
void BindDirectLayers(CLBTreeElem& container, int slot) {
    for (CLBTreeElem* c = container.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (c->GetType() != CLBTreeElem::kLayerType)
            continue;
        RunReported([&] {
            CLayerParams* layer = static_cast<CLBTreeLayer*>(c)->GetLayerParams();
            if (layer->GetBorderIndex() != slot)
                layer->SetBorder(slot);
        });
    }
}

} // namespace

// ---- CLBTreeBorder

CLBTreeBorder::CLBTreeBorder(SLBTreeContext* context, int slot)
    : CLBTreeElem(context), m_slot(slot) {}

CBorderParams* CLBTreeBorder::GetBorderParams() const {
    return Params(GetContext()).GetBorderPool().GetBorder(m_slot);
}

int CLBTreeBorder::GetFirstLayerIndex() const {
    return FirstLayerOfChildren(*this);
}

int CLBTreeBorder::GetLastLayerIndex() const {
    return LastLayerOfChildren(*this);
}

CLBTreeLayer* CLBTreeBorder::CreateFirstLayer() {
    SLBTreeContext* context = GetContext();
    int index = -1;
    CLayerParams* layer = nullptr;
    if (!RunReported([&] {
            CLayerList& layers = Params(context).GetLayerList();
            index = layers.GetCount();
            // Just before the layer with index n, on a border of its own.
            layer = layers.InsertLayer(index);
        }))
        return nullptr;
    m_slot = layer->GetBorderIndex();
    auto* first = static_cast<CLBTreeLayer*>(
        InsertChildAfter(std::make_unique<CLBTreeLayer>(context, index), nullptr));
    first->InsertTreeItem(NumberedLabel("Layer", index), GetItem(), kLBTreeFirst, true);
    first->SetDefaultValues();
    return first;
}

CLBTreeLayer* CLBTreeBorder::AddLayer() {
    return AppendLayer(*this, m_slot);
}

CLBTreeGroup* CLBTreeBorder::AddGroup() {
    auto* group =
        static_cast<CLBTreeGroup*>(AppendChild(std::make_unique<CLBTreeGroup>(GetContext(), this)));
    group->InsertTreeItem("Layer group", GetItem(), kLBTreeLast, true);
    return group;
}

bool CLBTreeBorder::SetDefaultValues() {
    return RunReported([&] {
        CLvxInParams& in = Params(GetContext());
        SetDefaultTrapezoidProfile(&in, m_slot);
        SetDefaultSineTrapezoidProfile(&in, m_slot);
        ResetBorderPolyProfile(&in, m_slot);
        ResetBorderTrigProfile(&in, m_slot);
        ResetBorderCubicSplineProfile(&in, m_slot);
        CBorderParams* border = GetBorderParams();
        border->FreeSectionProfiles();
        // Every plane section on the common polygon until a section gets a profile of its own.
        border->FillCells(SECTION_POLYGONAL, -1);
        border->ShapeType() = BORDER_SAWTOOTH;
        border->ResizingForScanning() = RESIZE_WHOLE_PROFILE;
    });
}

void CLBTreeBorder::Renumber(int& layerCounter, int& borderCounter) {
    ++borderCounter;
    SetItemText(NumberedLabel("Border", borderCounter));
    BindDirectLayers(*this, m_slot);
    CLBTreeElem::Renumber(layerCounter, borderCounter);
}

bool CLBTreeBorder::CopyTo(CLBTreeElem* target) {
    if (target == nullptr || IsWithin(target, this))
        return false;
    if (target->GetType() != kFolderType && target->GetType() != kGratingType)
        return false;
    CLBTreeBorder* copy = static_cast<CLBTreeFolder*>(target)->AppendBorder();
    if (copy == nullptr)
        return false;
    CLvxInParams& in = Params(GetContext());
    if (!CopyBorderParams(&in, m_slot, copy->GetBorderSlot()))
        return false;
    CLBTreeElem* first = GetFirstChild();
    if (first == nullptr)
        return true;
    if (first->GetType() == kLayerType) {
        // The copy's own first layer takes the values of this border's first layer.
        const auto* copyFirst = static_cast<const CLBTreeLayer*>(copy->GetFirstChild());
        if (!in.CopyLayerParams(static_cast<const CLBTreeLayer*>(first)->GetLayerIndex(),
                                copyFirst->GetLayerIndex(), 0))
            return false;
    } else {
        copy->DeleteDescendants();
        if (!first->CopyTo(copy))
            return false;
    }
    return CopyChildren(*this, copy, 1);
}

void CLBTreeBorder::Select() {
    SLBTreeContext* context = GetContext();
    if (context->params != nullptr) {
        context->params->SetCurrentBorder(m_slot);
        // The border pages start over: no preview of this border drawn yet.
        context->params->SetPreviewShown(0);
    }
    ShowView(context, context->borderViewId);
}

// ---- CLBTreeGroup

CLBTreeGroup::CLBTreeGroup(SLBTreeContext* context, CLBTreeBorder* border)
    : CLBTreeElem(context), m_border(border) {}

int CLBTreeGroup::GetFirstLayerIndex() const {
    return FirstLayerOfChildren(*this);
}

int CLBTreeGroup::GetLastLayerIndex() const {
    return LastLayerOfChildren(*this);
}

CLBTreeGroup* CLBTreeGroup::AddGroup() {
    auto* group = static_cast<CLBTreeGroup*>(
        AppendChild(std::make_unique<CLBTreeGroup>(GetContext(), m_border)));
    group->InsertTreeItem("Layer group", GetItem(), kLBTreeLast, true);
    return group;
}

CLBTreeLayer* CLBTreeGroup::AddLayer() {
    if (m_border == nullptr)
        return nullptr;
    return AppendLayer(*this, m_border->GetBorderSlot());
}

void CLBTreeGroup::Renumber(int& layerCounter, int& borderCounter) {
    if (m_border != nullptr)
        BindDirectLayers(*this, m_border->GetBorderSlot());
    CLBTreeElem::Renumber(layerCounter, borderCounter);
}

bool CLBTreeGroup::CopyTo(CLBTreeElem* target) {
    if (target == nullptr || IsWithin(target, this))
        return false;
    CLBTreeGroup* copy = nullptr;
    if (target->GetType() == kBorderType)
        copy = static_cast<CLBTreeBorder*>(target)->AddGroup();
    else if (target->GetType() == kGroupType)
        copy = static_cast<CLBTreeGroup*>(target)->AddGroup();
    if (copy == nullptr)
        return false;
    return CopyChildren(*this, copy, 0);
}

void CLBTreeGroup::Select() {
    SelectLayerRange(*this);
}
