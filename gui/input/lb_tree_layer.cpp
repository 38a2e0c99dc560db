// The layer element: its index in the layer list, its renumbering, copy, selection and the
// values of a new layer.
#include "gui/input/input_edit.h"
#include "gui/input/lb_tree_detail.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/layer_params.h"
#include "model/units.h"

using namespace lb_tree_detail;

CLBTreeLayer::CLBTreeLayer(SLBTreeContext* context, int index)
    : CLBTreeElem(context), m_index(index) {}

CLayerParams* CLBTreeLayer::GetLayerParams() const {
    return Params(GetContext()).GetLayerList().GetLayer(m_index);
}

void CLBTreeLayer::Renumber(int& layerCounter, int&) {
    ++layerCounter;
    if (ILBTreeDocument* document = GetContext()->document)
        document->SetLayerMapEntry(m_index, layerCounter);
    m_index = layerCounter;
    SetItemText(NumberedLabel("Layer", m_index));
}

bool CLBTreeLayer::CopyTo(CLBTreeElem* target) {
    if (target == nullptr)
        return false;
    CLBTreeLayer* copy = nullptr;
    if (target->GetType() == kBorderType)
        copy = static_cast<CLBTreeBorder*>(target)->AddLayer();
    else if (target->GetType() == kGroupType)
        copy = static_cast<CLBTreeGroup*>(target)->AddLayer();
    if (copy == nullptr)
        return false;
    // The copy keeps the border of its new place.
    return Params(GetContext()).CopyLayerParams(m_index, copy->GetLayerIndex(), 0);
}

void CLBTreeLayer::Select() {
    SLBTreeContext* context = GetContext();
    if (context->params != nullptr)
        context->params->SetCurrentLayer(m_index);
    ShowView(context, context->layerViewId);
}

bool CLBTreeLayer::SetDefaultValues() {
    CLayerParams* layer = nullptr;
    // A lossy medium of index 1 + 10i until the person gives the layer its own.
    if (!RunReported([&] {
            layer = GetLayerParams();
            layer->RefractiveIndexRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
            layer->RefractiveIndexIm().SetValueIn(10.0, REAL_UNIT_PLAIN);
        }))
        return false;
    if (!UpdatePermittivityFromIndex(layer))
        return false;
    return RunReported([&] {
        const CLvxInParams& in = Params(GetContext());
        layer->PermeabilityRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
        layer->PermeabilityIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
        // A fifth of the period, in the unit the period is shown in, and never below the
        // thinnest layer the shift allows.
        const int unit = in.Period().GetUnit();
        CRealParam& shift = layer->Shift();
        const double lowest = CLayerParams::GetTable()[CLayerParams::kShift].type.minimum *
                              shift.GetFormat()->GetScale(shift.GetBaseUnit(), unit);
        double thickness = in.Period().GetValue() / 5.0;
        if (thickness <= lowest)
            thickness = lowest;
        shift.SetValueIn(thickness, unit);
        shift.SetUnit(LENGTH_UNIT_NM);
        layer->UseCustomRI() = 1;
        layer->UseCustomPermittivity() = 0;
        layer->FileName().SetString("none");
        layer->InterpolationType() = 1;
        layer->ProfileOffset().SetValue(0.0);
        layer->OpticalConstantSign() = 0;
    });
}
