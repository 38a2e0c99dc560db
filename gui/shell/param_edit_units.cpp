/*
 * Carries a unit picked for an edit field over to the project's input. ParamOfUnitField turns the
 * control id into a parameter of the input, the current layer or the current border;
 * ApplyParamEditUnit then checks the unit, sets it and updates the document's modified flag. For
 * the two deviation fields it also keeps the mounting memory in step.
 */
#include "gui/shell/param_edit_units.h"

#include "gui/input/input_document.h"
#include "gui/input/lvx_in_params.h"
#include "model/border_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"

namespace {

constexpr int kBraggDeviationField = 1045;
constexpr int kConstantDeviationField = 1054;

CLayerParams* CurrentLayer(CLvxInParams& in) {
    const int layer = in.GetCurrentLayer();
    return layer < 0 ? nullptr : in.GetLayerList().GetLayer(layer);
}

CBorderParams* CurrentBorder(CLvxInParams& in) {
    const int slot = in.GetCurrentBorder();
    return slot < 0 ? nullptr : in.GetBorderPool().GetBorder(slot);
}

} // namespace

CRealData* ParamOfUnitField(CLvxInParams& in, int controlId) {
    switch (controlId) {
    case 1019:
        return &in.Period();
    case 1024:
        return &in.Wavelength();
    case 1025:
        return &in.GroovedWidth();
    case 1027:
        return &in.BeamWidth();
    case 1029:
        return &in.GrooveHeight();
    case 1031:
        return &in.BeamHeight();
    case 1032:
        return &in.WaveFrontRadius();
    case 1033:
        return &in.AngularDivergence();
    case 1034:
        return &in.MeridionalRadius();
    case 1035:
        return &in.PolarizationAngle();
    case 1037:
        return &in.SagittalRadius();
    case 1039:
        return &in.PhaseDifference();
    case 1042:
        return &in.PolarAngle();
    case 1043:
        return &in.AzimuthAngle();
    case 1332:
        return &in.BeamTurn();
    // Both deviation fields lead to one shared angle, which is why each mounting's own unit and
    // value are kept apart in the mounting memory.
    case kBraggDeviationField:
    case kConstantDeviationField:
        return &in.DeviationAngle();
    default:
        break;
    }
    // Handled ahead of the border lookup, so the two layer fields work without a current border.
    if (controlId == 1028 || controlId == 1093) {
        CLayerParams* layer = CurrentLayer(in);
        if (!layer)
            return nullptr;
        // The cast gives both branches the common type CRealData*, which the conditional operator
        // needs.
        return controlId == 1028 ? static_cast<CRealData*>(&layer->ProfileOffset())
                                 : &layer->Shift();
    }
    CBorderParams* border = CurrentBorder(in);
    if (!border)
        return nullptr;
    switch (controlId) {
    case 1059:
        return &border->LeftAngle();
    case 1060:
        return &border->RightAngle();
    case 1061:
        return &border->RidgeWidth();
    case 1062:
        return &border->BottomWidth();
    case 1063:
        return &border->Depth();
    case 1071:
        return &border->SintraRidgeWidth();
    case 1072:
        return &border->SintraBottomWidth();
    case 1073:
        return &border->SintraDepth();
    default:
        return nullptr;
    }
}

bool ApplyParamEditUnit(IInputDocument* doc, int controlId, int unitId) {
    if (!doc)
        return false;
    CLvxInParams& in = doc->GetInParams();
    CRealData* param = ParamOfUnitField(in, controlId);
    if (!param)
        return false;
    // The model checks the unit first, so a refused one changes neither the memory nor the
    // parameter.
    param->CheckUnit(unitId);
    auto& memory = in.GetMountingMemory();
    if (controlId == kBraggDeviationField)
        memory.braggUnit = unitId;
    else if (controlId == kConstantDeviationField)
        memory.constantDeviationUnit = unitId;
    const int before = param->GetUnit();
    param->SetUnit(unitId);
    // Picking the unit already in use leaves the document unmodified, yet the function still
    // returns true: the result says that a parameter was found, not that something changed.
    if (param->GetUnit() != before)
        doc->SetModifiedFlag(true);
    // Read after SetUnit, so the remembered number belongs to the new unit; read earlier, it would
    // pair the old number with the unit stored above.
    if (controlId == kBraggDeviationField)
        memory.braggDeviation = param->GetValue();
    else if (controlId == kConstantDeviationField)
        memory.constantDeviation = param->GetValue();
    return true;
}
