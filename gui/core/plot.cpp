#include "gui/core/plot.h"

#include "common/message_reporter.h"
#include "common/task_records.h"
#include "gui/core/function_key.h"
#include "gui/core/function_units.h"
#include "gui/core/item_ids.h"
#include "gui/core/plottable_function.h"
#include "gui/core/scan_params_error.h"
#include "gui/core/scan_steps.h"
#include "model/lvx_exception.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"

#include <memory>
#include <vector>

struct CPlot::SParameter {
    int parameterClass = FUNCTION_KEY_CLASS_INT;
    int kind = 0;
    int item = 0;
    int range = 0;
};

namespace {

using SParameter = CPlot::SParameter;

// The quantities whose values belong to the transmitted orders (against a scanned parameter
// or the order number, and against the orders' diffraction angle); their angles are those of
// quantity 20, the angles of the reflected orders those of quantity 28.
constexpr int kTransmittedAngleId = 20;
constexpr int kReflectedAngleId = 28;
bool IsTransmittedQuantity(int id) {
    return (id >= 15 && id <= 22) || (id >= 31 && id <= 37);
}

// The state of an order past grazing in the transmitted record's existence flags and in the
// far-field "rayleigh order flag": it has no diffraction angle.
constexpr int kEvanescentOrder = 2;

constexpr const char* kRefusal = "Can't create plot. Please specify correct parameters";

int GroupOf(int parameterClass) {
    switch (parameterClass) {
    case FUNCTION_KEY_CLASS_INT:
        return SCAN_GROUP_INT;
    case FUNCTION_KEY_CLASS_REAL:
        return SCAN_GROUP_REAL;
    case FUNCTION_KEY_CLASS_ITEM:
        return SCAN_GROUP_LB;
    default:
        return SCAN_GROUP_4;
    }
}

// The other parameter named by its node in the scanning-plan tree (its packed item id): type 1
// a global parameter (subtype 1 an integer kind, else a real one), types 2 and 3 layer and
// border parameters, the index the kind.
SParameter OtherFromNode(int otherNode, int otherRange, int otherItem) {
    const uint32_t node = static_cast<uint32_t>(otherNode);
    const int type = static_cast<int>(ItemIdType(node));
    const int subtype = static_cast<int>(ItemIdSubtype(node));
    SParameter other;
    switch (type) {
    case 1:
        other.parameterClass = subtype == 1 ? FUNCTION_KEY_CLASS_INT : FUNCTION_KEY_CLASS_REAL;
        other.kind = static_cast<int>(ItemIdIndex(node));
        break;
    case 2:
    case 3:
        other.parameterClass = FUNCTION_KEY_CLASS_ITEM;
        other.kind = static_cast<int>(ItemIdIndex(node));
        break;
    default:
        break; // no other parameter: an integer-class kind 0
    }
    other.range = otherRange;
    other.item = otherItem;
    return other;
}

// The axis type of a scan parameter's values.
int AxisTypeOf(const SParameter& p) {
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        switch (p.kind) {
        case SCAN_REAL_POLAR_ANGLE:
        case SCAN_REAL_AZIMUTH_ANGLE:
        case SCAN_REAL_POLARIZATION_ANGLE:
        case SCAN_REAL_PHASE_DIFFERENCE:
        case SCAN_REAL_DEVIATION_ANGLE:
        case SCAN_REAL_BEAM_TURN:
        case SCAN_REAL_ANGULAR_DIVERGENCE:
            return AXIS_TYPE_ANGLE;
        case SCAN_REAL_FREQUENCY:
            return AXIS_TYPE_INVERSE_LENGTH;
        default:
            return AXIS_TYPE_LENGTH;
        }
    case FUNCTION_KEY_CLASS_ITEM:
        switch (p.kind) {
        case SCAN_LB_SHIFT:
        case SCAN_LB_PROFILE_OFFSET:
        case SCAN_LB_DEPTH:
        case SCAN_LB_RIDGE:
        case SCAN_LB_LAND:
            return AXIS_TYPE_LENGTH;
        case SCAN_LB_LEFT_ANGLE:
        case SCAN_LB_RIGHT_ANGLE:
            return AXIS_TYPE_ANGLE;
        default:
            return AXIS_TYPE_REAL; // indices, permittivities, frequencies, scaling
        }
    default:
        return AXIS_TYPE_DISCRETE;
    }
}

// The square-scan index the layer/border functions are given: the scanning's column, and 0
// (the item of the 1D scanning) for a 1D range.
int ItemColumn(int scanning) {
    return scanning > 0 ? kScan2DBase + scanning : 0;
}

// The axis unit of the parameter's present scan unit; integer kinds have none.
int ArgumentUnitOf(CScanParams* plan, const SParameter& p, int scanning) {
    int unit = 0;
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        ReportScanParamsError(plan, ScanReal_GetUnit(plan, p.kind, &unit));
        break;
    case FUNCTION_KEY_CLASS_ITEM:
        ReportScanParamsError(plan, ScanLB_GetUnit(plan, p.kind, p.item, scanning, &unit));
        break;
    default:
        return AXIS_UNIT_NONE;
    }
    return AxisUnitFromParamUnit(unit);
}

// A range's start and step width. Integer kinds keep their integers: their steps are
// start + i step computed in integers.
struct SRangeValues {
    double start = 0;
    double step = 0;
    int intStart = 0;
    int intStep = 0;
    bool integer = false;

    double ValueAt(int i) const {
        if (integer)
            return static_cast<double>(static_cast<int64_t>(intStart) +
                                       static_cast<int64_t>(i) * intStep);
        return start + i * step;
    }
};

SRangeValues RangeOf(CScanParams* plan, const SParameter& p, int scanning) {
    SRangeValues r;
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        ReportScanParamsError(plan, ScanReal_GetRange(plan, p.kind, p.range, &r.start, nullptr,
                                                      &r.step, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr));
        break;
    case FUNCTION_KEY_CLASS_ITEM:
        ReportScanParamsError(plan,
                              ScanLB_GetRange(plan, p.kind, p.item, p.range, &r.start, nullptr,
                                              &r.step, nullptr, nullptr, nullptr, nullptr,
                                              ItemColumn(scanning), nullptr, nullptr));
        break;
    default:
        r.integer = true;
        ReportScanParamsError(plan, ScanInt_GetRange(plan, p.kind, p.range, &r.intStart, nullptr,
                                                     &r.intStep, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr));
        break;
    }
    return r;
}

int StepCountOf(CScanParams* plan, const SParameter& p, int scanning) {
    int steps = 0;
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        ReportScanParamsError(plan,
                              ScanReal_GetRangeStepCount(plan, p.kind, p.range, &steps, nullptr));
        break;
    case FUNCTION_KEY_CLASS_ITEM:
        ReportScanParamsError(plan, ScanLB_GetRangeStepCount(plan, p.kind, p.item, scanning,
                                                             p.range, &steps, nullptr));
        break;
    default:
        ReportScanParamsError(plan,
                              ScanInt_GetRangeStepCount(plan, p.kind, p.range, &steps, nullptr));
        break;
    }
    return steps;
}

// The record of a step of the parameter's range in a 1D scanning, or null.
CStepOutParams* StepOf(CScanParams* plan, const SParameter& p, int scanning, int step) {
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        return ScanReal_FindStepOut(plan, p.kind, p.range, step);
    case FUNCTION_KEY_CLASS_ITEM:
        return ScanLB_FindStepOut(plan, p.kind, p.item, p.range, step, ItemColumn(scanning));
    default:
        return ScanInt_FindStepOut(plan, p.kind, p.range, step);
    }
}

// The record of 2D scanning `scanning` at which the parameter stands at `step` of its range
// and the other one at `otherStep` of its range (`total` and `before` its steps in the
// scanning and before that range), or null.
CStepOutParams* Step2DOf(CScanParams* plan, const SParameter& p, int step, const SParameter& other,
                         int otherStep, int total, int before, int scanning) {
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        return ScanReal_FindStepOut2D(plan, p.kind, p.range, step, other.range, otherStep, total,
                                      before, scanning, other.item);
    case FUNCTION_KEY_CLASS_ITEM:
        return ScanLB_FindStepOut2D(plan, p.kind, p.item, p.range, step, other.range, otherStep,
                                    total, before, scanning, other.item);
    default:
        return ScanInt_FindStepOut2D(plan, p.kind, p.range, step, other.range, otherStep, total,
                                     before, scanning, other.item);
    }
}

FunctionKey KeyOf(const SParameter& p, int id, int scanning, int orderOrStep, int variant,
                  int fixedStep) {
    switch (p.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL:
        return PackFunctionKeyReal(id, p.kind, scanning, p.range, orderOrStep, variant, fixedStep);
    case FUNCTION_KEY_CLASS_ITEM:
        return PackFunctionKeyItem(id, p.kind, p.item, scanning, p.range, orderOrStep, variant,
                                   fixedStep);
    default:
        return PackFunctionKeyInt(id, p.kind, scanning, p.range, orderOrStep, variant, fixedStep);
    }
}

// The state of an order in the record the order range came from; 0 when it cannot be read.
int OrderState(CStepOutParams& record, bool transmitted, int order) {
    if (transmitted)
        return record.transmittedOrders ? record.transmittedOrders->Exists(order) : 0;
    try {
        return record.outParams ? record.outParams->OrderFlag().GetAt(order).GetValue() : 0;
    } catch (const CLvxException&) {
        return 0;
    }
}

} // namespace

void CPlot::BuildForRealScan(CScanParams* plan, int id, int kind, int range, int otherRange,
                             int otherItem, int otherNode, int orderOrStep, int variant,
                             int scanning, int fixedStep) {
    SParameter own;
    own.parameterClass = FUNCTION_KEY_CLASS_REAL;
    own.kind = kind;
    own.range = range;
    Build(plan, own, id, otherRange, otherItem, otherNode, orderOrStep, variant, scanning,
          fixedStep);
}

void CPlot::BuildForIntScan(CScanParams* plan, int id, int kind, int range, int otherRange,
                            int otherItem, int otherNode, int orderOrStep, int variant,
                            int scanning, int fixedStep) {
    SParameter own;
    own.parameterClass = FUNCTION_KEY_CLASS_INT;
    own.kind = kind;
    own.range = range;
    Build(plan, own, id, otherRange, otherItem, otherNode, orderOrStep, variant, scanning,
          fixedStep);
}

void CPlot::BuildForItemScan(CScanParams* plan, int id, int kind, int item, int range,
                             int otherRange, int otherItem, int otherNode, int orderOrStep,
                             int variant, int scanning, int fixedStep) {
    SParameter own;
    own.parameterClass = FUNCTION_KEY_CLASS_ITEM;
    own.kind = kind;
    own.item = item;
    own.range = range;
    Build(plan, own, id, otherRange, otherItem, otherNode, orderOrStep, variant, scanning,
          fixedStep);
}

void CPlot::Build(CScanParams* plan, const SParameter& own, int id, int otherRange, int otherItem,
                  int otherNode, int orderOrStep, int variant, int scanning, int fixedStep) {
    ReleasePoints();
    firstKey = secondKey = 0;
    m_other = SPlotOtherParameter();
    if (plan == nullptr)
        return;
    int valueKind = AXIS_TYPE_REAL;
    int unit = AXIS_UNIT_NONE;
    FindPlottableFunction(id, &valueKind, &unit);
    yType = valueKind;
    const SParameter other = OtherFromNode(otherNode, otherRange, otherItem);

    if (variant == PLOT_VS_ORDER || variant == PLOT_VS_ANGLE) {
        bool refused = false;
        BuildOrders(plan, own, other, id, unit, orderOrStep, variant, scanning, fixedStep,
                    &refused);
        if (refused)
            return;
    } else {
        BuildAlongParameter(plan, own, other, id, unit, orderOrStep, scanning, fixedStep);
    }

    // The keys name this parameter and the other one (an integer-class kind 0, range 0 when
    // there is none); a function along the other parameter at a fixed step of this one is
    // filed under the other parameter's key, both carrying the fixed step + 1.
    m_other.item = otherItem;
    SParameter stored;
    stored.parameterClass = m_other.parameterClass;
    stored.kind = m_other.kind;
    stored.item = m_other.item;
    stored.range = m_other.range;
    if (fixedStep == -1) {
        firstKey = KeyOf(own, id, scanning, orderOrStep, variant, -1);
        secondKey = KeyOf(stored, id, scanning, orderOrStep, variant, -1);
    } else {
        secondKey = KeyOf(own, id, scanning, orderOrStep, variant, fixedStep + 1);
        firstKey = KeyOf(stored, id, scanning, orderOrStep, variant, fixedStep + 1);
    }
}

void CPlot::BuildOrders(CScanParams* plan, const SParameter& own, const SParameter& other, int id,
                        int unit, int step, int variant, int scanning, int fixedStep,
                        bool* refused) {
    xType = variant == PLOT_VS_ORDER ? AXIS_TYPE_DISCRETE : AXIS_TYPE_DIFFRACTION_ANGLE;
    CStepOutParams* record = nullptr;
    if (scanning == 0) {
        record = StepOf(plan, own, scanning, step);
    } else {
        int total = 0, before = 0;
        CountScanningSteps(plan, GroupOf(other.parameterClass), other.kind, other.item, other.range,
                           scanning, true, &total, &before);
        // A step of a 2D scanning needs a step of the other parameter: -1 (what the 3D
        // graphs pass) would make the lookup take another step's record as this one's.
        if (fixedStep < 0 || fixedStep >= total) {
            ReportMessage(kRefusal, "Lumavex", EMessageIcon::Information);
            *refused = true;
            return;
        }
        record = Step2DOf(plan, own, step, other, fixedStep, total, before, scanning);
        zType = xType;
    }
    if (record == nullptr || !record->status.ok)
        return;

    const bool transmitted = IsTransmittedQuantity(id);
    int first = 0, last = -1;
    if (transmitted) {
        if (!record->transmittedOrders ||
            !record->transmittedOrders->GetExistingRange(&first, &last)) {
            first = 0;
            last = -1;
        }
    } else {
        if (!record->outParams)
            return;
        first = record->outParams->GetMinReflectedOrder();
        last = record->outParams->GetMaxReflectedOrder();
    }
    if (variant == PLOT_VS_ANGLE) {
        // Orders past grazing have no diffraction angle: drop them from both ends.
        while (first < last && OrderState(*record, transmitted, first) == kEvanescentOrder)
            ++first;
        while (last > first && OrderState(*record, transmitted, last) == kEvanescentOrder)
            --last;
    }
    if (first > last)
        return;

    const int count = last - first + 1;
    auto points = std::make_shared<SFunctionPoints>(
        count, unit, variant == PLOT_VS_ANGLE ? AXIS_UNIT_DEG : AXIS_UNIT_NONE, AXIS_UNIT_NONE);
    for (int i = 0; i < count; ++i) {
        const int order = first + i;
        SFunctionPoint& point = points->points[static_cast<size_t>(i)];
        bool valid =
            GetPlottableValue(this, record, static_cast<unsigned>(id), &point.y, unit, order);
        if (variant == PLOT_VS_ORDER) {
            point.x = order;
        } else {
            const int angleId = transmitted ? kTransmittedAngleId : kReflectedAngleId;
            valid =
                GetPlottableValue(this, record, angleId, &point.x, AXIS_UNIT_DEG, order) && valid;
        }
        point.SetInvalid(!valid);
    }
    SetPoints(points);
    if (scanning != 0)
        SetGrid(std::make_shared<SFunctionGrid>(count, 1));
}

void CPlot::BuildAlongParameter(CScanParams* plan, const SParameter& own, const SParameter& other,
                                int id, int unit, int order, int scanning, int fixedStep) {
    xType = AxisTypeOf(own);
    const int argumentUnit = ArgumentUnitOf(plan, own, scanning);
    const SRangeValues range = RangeOf(plan, own, scanning);
    // The first step's record tells a range of a 1D scanning (its record names one scanned
    // parameter) from one of a 2D scanning.
    const CStepOutParams* first = StepOf(plan, own, scanning, 0);
    if (scanning == 0 || (first != nullptr && first->status.contextCount == 1)) {
        const int count = StepCountOf(plan, own, scanning);
        auto points = std::make_shared<SFunctionPoints>(count, unit, argumentUnit, AXIS_UNIT_NONE);
        for (int i = 0; i < count; ++i) {
            SFunctionPoint& point = points->points[static_cast<size_t>(i)];
            point.x = range.ValueAt(i);
            CStepOutParams* record = StepOf(plan, own, scanning, i);
            point.SetInvalid(
                !GetPlottableValue(this, record, static_cast<unsigned>(id), &point.y, unit, order));
        }
        SetPoints(points);
        return;
    }

    const SRangeValues otherValues = RangeOf(plan, other, scanning);
    const int otherGroup = GroupOf(other.parameterClass);
    if (fixedStep == -1 || other.range == -1 || scanning < 1) {
        // The whole 2D scanning: a grid of this range's steps by the other range's steps.
        m_other.kind = other.kind;
        m_other.parameterClass = other.parameterClass;
        m_other.range = other.range;
        m_other.item = other.item;
        m_other.step =
            static_cast<int>(otherValues.integer ? otherValues.intStep : otherValues.step);
        zType = AxisTypeOf(other);
        const int thirdUnit = ArgumentUnitOf(plan, other, scanning);
        const int p = StepCountOf(plan, own, scanning);
        const int q = StepCountOf(plan, other, scanning);
        int total = 0, before = 0;
        CountScanningSteps(plan, otherGroup, other.kind, other.item, other.range, scanning, true,
                           &total, &before);
        const int64_t count = static_cast<int64_t>(p) * q;
        if (p < 0 || q < 0 || count > kScanMaxSteps)
            return;
        auto points = std::make_shared<SFunctionPoints>(static_cast<int>(count), unit, argumentUnit,
                                                        thirdUnit);
        for (int j = 0; j < q; ++j)
            for (int i = 0; i < p; ++i) {
                SFunctionPoint& point = points->points[static_cast<size_t>(j) * p + i];
                point.x = range.ValueAt(i);
                point.z = otherValues.ValueAt(j);
                CStepOutParams* record = Step2DOf(plan, own, i, other, j, total, before, scanning);
                point.SetInvalid(!GetPlottableValue(this, record, static_cast<unsigned>(id),
                                                    &point.y, unit, order));
                point.secondFlags = record != nullptr && HasBalanceWarning(*record) ? 1 : 0;
            }
        SetPoints(points);
        SetGrid(std::make_shared<SFunctionGrid>(p, q));
        return;
    }

    // A curve along the other parameter with this one held at fixedStep: one point per step of
    // the other range, for a real other parameter of all its ranges in the scanning in order.
    m_other.kind = other.kind;
    m_other.parameterClass = other.parameterClass;
    m_other.range = other.range;
    m_other.item = other.item;
    xType = AxisTypeOf(other);
    const int otherUnit = ArgumentUnitOf(plan, other, scanning);
    struct SStep {
        SParameter range;
        int step;
        int total;
        int before;
        double x;
    };
    std::vector<SStep> steps;
    const auto addRange = [&](const SParameter& r) {
        const SRangeValues values = RangeOf(plan, r, scanning);
        const int n = StepCountOf(plan, r, scanning);
        int total = 0, before = 0;
        CountScanningSteps(plan, otherGroup, r.kind, r.item, r.range, scanning, true, &total,
                           &before);
        for (int k = 0; k < n && static_cast<int>(steps.size()) < kScanMaxSteps; ++k)
            steps.push_back({r, k, total, before, values.ValueAt(k)});
    };
    if (other.parameterClass == FUNCTION_KEY_CLASS_REAL) {
        int count = 0;
        ReportScanParamsError(plan, ScanReal_GetRangeCount(plan, other.kind, &count));
        for (int r = 0; r < count; ++r) {
            int column = -1;
            ReportScanParamsError(plan, ScanReal_GetRangeScanIndex(plan, other.kind, r, &column));
            if (column != kScan2DBase + scanning)
                continue;
            SParameter each = other;
            each.range = r;
            addRange(each);
        }
    } else {
        addRange(other);
    }
    auto points = std::make_shared<SFunctionPoints>(static_cast<int>(steps.size()), unit, otherUnit,
                                                    AXIS_UNIT_NONE);
    for (size_t i = 0; i < steps.size(); ++i) {
        const SStep& s = steps[i];
        SFunctionPoint& point = points->points[i];
        point.x = s.x;
        CStepOutParams* record =
            Step2DOf(plan, own, fixedStep, s.range, s.step, s.total, s.before, scanning);
        point.SetInvalid(
            !GetPlottableValue(this, record, static_cast<unsigned>(id), &point.y, unit, order));
    }
    SetPoints(points);
}
