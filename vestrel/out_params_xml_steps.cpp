// The Step elements of the result file: the task without scanning, the one-dimensional ranges
// of the real, integer and border/layer kinds, and the two-dimensional scannings.
#include "common/task_records.h"
#include "model/in_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "reports/step_in_params.h"
#include "vestrel/out_params_xml_saver.h"
#include "vestrel/result_xml_values.h"

#include <climits>
#include <vector>

namespace {

// A precision of 18 decimals for the values of border and layer kinds: their ranges are
// stored in the table's unit and the users' scripts read them back at full precision.
constexpr int kLBValueDecimals = 18;

// The column the ranges of a border or layer item lie in.
int ColumnOfItem(int kind, int scanning) {
    return scanning == 0 ? kScanLBColumnBase + kind : kScan2DBase + scanning;
}

std::string ShortName(CScanParams* plan, int group, int kind) {
    char name[64] = "";
    switch (group) {
    case SCAN_GROUP_REAL:
        ScanReal_GetKindShortName(plan, kind, name, sizeof name);
        break;
    case SCAN_GROUP_INT:
        ScanInt_GetKindShortName(plan, kind, name, sizeof name);
        break;
    case SCAN_GROUP_LB:
        ScanLB_GetKindShortName(plan, kind, name, sizeof name);
        break;
    default:
        break;
    }
    return name;
}

// One range of a scanned parameter, in the plan's unit for its kind.
struct SRangeSegment {
    int item = 0; // border and layer kinds: the item's number
    int scanning = 0;
    int range = 0;
    double start = 0, end = 0, step = 0;       // integer kinds: their integers as reals
    int intStart = 0, intEnd = 0, intStep = 0; // integer kinds
    int N = 0, L = 0;
    bool lOwn = false;
    int steps = 0;
    int column = 0;
};

bool ReadRealSegment(CScanParams* plan, int kind, int range, SRangeSegment* s) {
    bool nOwn = false;
    int number = 0;
    s->range = range;
    return ScanReal_GetRange(plan, kind, range, &s->start, &s->end, &s->step, &s->N, &s->L, &nOwn,
                             &s->lOwn, &s->column, &number) &&
           ScanReal_GetRangeStepCount(plan, kind, range, &s->steps, &s->column);
}

bool ReadIntSegment(CScanParams* plan, int kind, int range, SRangeSegment* s) {
    bool nOwn = false;
    int number = 0;
    s->range = range;
    if (!ScanInt_GetRange(plan, kind, range, &s->intStart, &s->intEnd, &s->intStep, &s->N, &s->L,
                          &nOwn, &s->lOwn, &s->column, &number) ||
        !ScanInt_GetRangeStepCount(plan, kind, range, &s->steps, &s->column))
        return false;
    s->start = s->intStart;
    s->end = s->intEnd;
    s->step = s->intStep;
    return true;
}

bool ReadLBSegment(CScanParams* plan, int kind, int number, int scanning, int range,
                   SRangeSegment* s) {
    bool nOwn = false, used = false;
    int rangeNumber = 0;
    s->item = number;
    s->scanning = scanning;
    s->range = range;
    return ScanLB_GetRange(plan, kind, number, range, &s->start, &s->end, &s->step, &s->N, &s->L,
                           &nOwn, &s->lOwn, ColumnOfItem(kind, scanning), &rangeNumber, &used) &&
           ScanLB_GetRangeStepCount(plan, kind, number, scanning, range, &s->steps, &s->column);
}

// A parameter of a two-dimensional scanning: its kind and its ranges in the column, in the
// order in which the Solver walks them (ranges in index order; for a border or layer kind the
// items of the scanning in the plan's order, each with its ranges).
struct SColumnParameter {
    bool present = false;
    int group = 0;
    int kind = 0;
    std::vector<SRangeSegment> segments;
    int64_t total = 0; // steps over all segments
};

void CollectSegments(CScanParams* plan, int column, SColumnParameter* p) {
    p->segments.clear();
    p->total = 0;
    auto take = [&](const SRangeSegment& s) {
        if (s.steps <= 0)
            return;
        p->segments.push_back(s);
        p->total += s.steps;
    };
    int count = 0;
    switch (p->group) {
    case SCAN_GROUP_REAL:
        if (ScanReal_GetRangeCount(plan, p->kind, &count))
            for (int r = 0; r < count; ++r) {
                SRangeSegment s;
                if (ReadRealSegment(plan, p->kind, r, &s) && s.column == column)
                    take(s);
            }
        break;
    case SCAN_GROUP_INT:
        if (ScanInt_GetRangeCount(plan, p->kind, &count))
            for (int r = 0; r < count; ++r) {
                SRangeSegment s;
                if (ReadIntSegment(plan, p->kind, r, &s) && s.column == column)
                    take(s);
            }
        break;
    case SCAN_GROUP_LB: {
        int number = -1, scanning = 0;
        if (!ScanLB_GetFirstItem(plan, p->kind, &number, &scanning))
            break;
        for (;;) {
            if (ColumnOfItem(p->kind, scanning) == column &&
                ScanLB_CountScanningRanges(plan, p->kind, number, scanning, &count))
                for (int r = 0; r < count; ++r) {
                    SRangeSegment s;
                    if (ReadLBSegment(plan, p->kind, number, scanning, r, &s))
                        take(s);
                }
            int next = -1;
            if (!ScanLB_GetNextItem(plan, p->kind, number, &next, &scanning))
                break;
            number = next;
        }
        break;
    }
    default:
        break;
    }
}

// Whether the kind has a range in the column.
bool KindInColumn(CScanParams* plan, int group, int kind, int column) {
    SColumnParameter p;
    p.group = group;
    p.kind = kind;
    CollectSegments(plan, column, &p);
    return !p.segments.empty();
}

// The two parameters of a two-dimensional scanning, found as the Solver finds them when it
// lays out the column's step records: the first kind with ranges in the column in the order
// real, integer, border/layer, then the next other kind. The records of the column hold every
// step of the first parameter combined with every step of the second, the second varying
// fastest.
void FindColumnParameters(CScanParams* plan, int column, SColumnParameter* first,
                          SColumnParameter* second) {
    const int families[3][2] = {{SCAN_GROUP_REAL, kScanRealKinds},
                                {SCAN_GROUP_INT, kScanIntKinds},
                                {SCAN_GROUP_LB, kScanLBKinds}};
    SColumnParameter* next = first;
    for (const auto& family : families)
        for (int kind = 0; kind < family[1] && next != nullptr; ++kind) {
            if (next == second && first->group == family[0] && first->kind == kind)
                continue;
            if (!KindInColumn(plan, family[0], kind, column))
                continue;
            next->present = true;
            next->group = family[0];
            next->kind = kind;
            CollectSegments(plan, column, next);
            next = next == first ? second : nullptr;
        }
}

// One scanned parameter of a step: where its value comes from in the plan.
struct SStepParameter {
    int group = 0;
    int kind = 0;
    int item = -1;        // border and layer kinds: the item's number
    int range = 0;        // the range index (of the item, for border and layer kinds)
    int step = 0;         // the step index within the range, from 0
    int scannedValue = 0; // integer kinds: start + step × step width
};

SStepParameter StepParameter(int group, int kind, const SRangeSegment& s, int step) {
    SStepParameter p;
    p.group = group;
    p.kind = kind;
    p.item = group == SCAN_GROUP_LB ? s.item : -1;
    p.range = s.range;
    p.step = step;
    p.scannedValue =
        static_cast<int>(static_cast<int64_t>(s.intStart) + static_cast<int64_t>(step) * s.intStep);
    return p;
}

// The numbers a step was computed with and its default number of terms, from the step's scan
// context by the reports' reconstruction of the step input, which applies the rule of the task
// server (a range without numbers of its own takes the task input's).
struct SShownCounts {
    int32_t currentN = 0;
    int32_t currentL = 0;
    int32_t defaultL = 0;
};

SShownCounts CountTerms(CScanParams* plan, const CInParams* input, int column,
                        const SStepParameter* parameters, int count) {
    CTaskResult context;
    context.contextCount = count;
    for (int i = 0; i < count; ++i) {
        context.group[i] = parameters[i].group;
        context.parameter[i] = parameters[i].kind;
        context.item[i] = parameters[i].item;
        context.range[i] = parameters[i].range;
        context.step[i] = parameters[i].step;
    }
    const SStepTermCounts counts = ComputeStepTermCounts(context, plan, input, column);
    return {counts.current.N, counts.current.L, counts.withoutOwnL.L};
}

} // namespace

CXmlNode COutParamsXMLSaver::AppendStep() {
    return AppendElement(m_stepContainer, "Step");
}

void COutParamsXMLSaver::WriteNoScanningStep() {
    CXmlNode step = AppendStep();
    SetAttribute(step, "Scanning_parameter", "no scanning");
    // The single point is kept as the one step of a wavelength range.
    WriteStepResults(ScanReal_FindStepOut(m_scanParams, SCAN_REAL_WAVELENGTH, 0, 0), step);
}

void COutParamsXMLSaver::WriteRealKindSteps(int kind) {
    CScanParams* plan = m_scanParams;
    int count = 0;
    if (!ScanReal_GetRangeCount(plan, kind, &count))
        return;
    const int ngen = m_state->inParams->CollocationPoints().GetValue();
    const std::string name = ShortName(plan, SCAN_GROUP_REAL, kind);
    for (int r = 0; r < count; ++r) {
        SRangeSegment s;
        if (!ReadRealSegment(plan, kind, r, &s))
            continue;
        if (s.column >= kScan2DBase) {
            Write2DSteps(s.column, SCAN_GROUP_REAL, kind, -1, r);
            continue;
        }
        for (int i = 0; i < s.steps; ++i) {
            const SStepParameter p = StepParameter(SCAN_GROUP_REAL, kind, s, i);
            const SShownCounts counts = CountTerms(plan, m_state->inParams, s.column, &p, 1);
            CXmlNode step = AppendStep();
            SetAttribute(step, "Scanning_parameter", name);
            SetAttribute(step, "Scan_range_start_value", ResultFixed(s.start, 12));
            SetAttribute(step, "Scan_range_end_value", ResultFixed(s.end, 6));
            SetAttribute(step, "Scan_range_step_value", ResultFixed(s.step, 6));
            SetAttribute(step, "Step_number", ResultInt(i + 1));
            SetAttribute(step, "Scanning_parameter_value", ResultFixed(s.start + i * s.step, 12));
            SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
            SetAttribute(step, "Current_number_of_collocation_points", ResultInt(counts.currentN));
            SetAttribute(step, "Default_Maximal_number_of_accountable_terms_orderss",
                         ResultInt(counts.defaultL));
            SetAttribute(step, "Current_Maximal_number_of_accountable_terms_orderss",
                         ResultInt(counts.currentL));
            WriteStepResults(ScanReal_FindStepOut(plan, kind, r, i), step);
        }
    }
}

void COutParamsXMLSaver::WriteIntKindSteps(int kind) {
    CScanParams* plan = m_scanParams;
    int count = 0;
    if (!ScanInt_GetRangeCount(plan, kind, &count))
        return;
    const int ngen = m_state->inParams->CollocationPoints().GetValue();
    const std::string name = ShortName(plan, SCAN_GROUP_INT, kind);
    for (int r = 0; r < count; ++r) {
        SRangeSegment s;
        if (!ReadIntSegment(plan, kind, r, &s))
            continue;
        // A range of a two-dimensional column takes part in a scanning of two parameters (its
        // step records name two scanned parameters).
        if (s.column >= kScan2DBase) {
            Write2DSteps(s.column, SCAN_GROUP_INT, kind, -1, r);
            continue;
        }
        for (int i = 0; i < s.steps; ++i) {
            const SStepParameter p = StepParameter(SCAN_GROUP_INT, kind, s, i);
            const SShownCounts counts = CountTerms(plan, m_state->inParams, s.column, &p, 1);
            CXmlNode step = AppendStep();
            SetAttribute(step, "Scanning_parameter", name);
            SetAttribute(step, "Scanning_parameter_value", ResultInt(p.scannedValue));
            SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
            SetAttribute(step, "Current_number_of_collocation_points", ResultInt(counts.currentN));
            SetAttribute(step, "Default_Maximal_number_of_accountable_terms_orderss",
                         ResultInt(counts.defaultL));
            SetAttribute(step, "Current_Maximal_number_of_accountable_terms_orderss",
                         ResultInt(counts.currentL));
            WriteStepResults(ScanInt_FindStepOut(plan, kind, r, i), step);
        }
    }
}

void COutParamsXMLSaver::WriteLBKindSteps(int kind) {
    CScanParams* plan = m_scanParams;
    int number = -1, scanning = 0;
    if (!ScanLB_GetFirstItem(plan, kind, &number, &scanning))
        return;
    const int ngen = m_state->inParams->CollocationPoints().GetValue();
    const std::string name = ShortName(plan, SCAN_GROUP_LB, kind);
    const bool layerKind = kind < kScanFirstBorderKind;
    for (;;) {
        int first = 0, last = 0, every = 0;
        ScanLB_GetItemHeader(plan, kind, number, scanning, &first, &last, &every, nullptr, nullptr,
                             nullptr, nullptr);
        int count = 0;
        if (ScanLB_GetRangeCount(plan, kind, number, scanning, &count))
            for (int r = 0; r < count; ++r) {
                SRangeSegment s;
                if (!ReadLBSegment(plan, kind, number, scanning, r, &s))
                    continue;
                if (scanning != 0) {
                    Write2DSteps(ColumnOfItem(kind, scanning), SCAN_GROUP_LB, kind, number, r);
                    continue;
                }
                for (int i = 0; i < s.steps; ++i) {
                    const SStepParameter p = StepParameter(SCAN_GROUP_LB, kind, s, i);
                    const SShownCounts counts =
                        CountTerms(plan, m_state->inParams, ColumnOfItem(kind, 0), &p, 1);
                    CXmlNode step = AppendStep();
                    SetAttribute(step, "Scanning_parameter", name);
                    SetAttribute(step, "Scanning_parameter_value",
                                 ResultFixed(s.start + i * s.step, kLBValueDecimals));
                    SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
                    SetAttribute(step, "Current_number_of_collocation_points",
                                 ResultInt(counts.currentN));
                    SetAttribute(step, "Default_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.defaultL));
                    SetAttribute(step, "Current_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.currentL));
                    if (layerKind) {
                        SetAttribute(step, "Start_layer", ResultInt(first));
                        SetAttribute(step, "End_layer", ResultInt(last));
                        SetAttribute(step, "Step", ResultInt(every));
                    } else {
                        SetAttribute(step, "Border_number", ResultInt(number));
                    }
                    WriteStepResults(
                        ScanLB_FindStepOut(plan, kind, number, r, i, ColumnOfItem(kind, 0)), step);
                }
            }
        int next = -1;
        if (!ScanLB_GetNextItem(plan, kind, number, &next, &scanning))
            break;
        number = next;
    }
}

// Two-dimensional Steps. Their attribute spellings and step numbering are those of the result
// files already in use, which scripts read: the first parameter's step number counts from 1
// when it is a real kind and from 0 when it is a border or layer kind, the second's always
// from 0, and the second parameter's value is spelled "Scanning_parameter_value_2",
// "Scanning_parameter_2_value" or "Scanning_parameter2_value" by the branch. They are kept as
// they are.
void COutParamsXMLSaver::Write2DSteps(int column, int group, int kind, int item, int range) {
    CScanParams* plan = m_scanParams;
    SColumnParameter first, second;
    FindColumnParameters(plan, column, &first, &second);
    // A scanning is written once, from its first parameter; the ranges of the second write
    // nothing.
    if (!first.present || first.group != group || first.kind != kind || !second.present)
        return;
    // Where the range lies among the first parameter's steps of the column.
    int64_t base1 = 0;
    const SRangeSegment* own = nullptr;
    for (const SRangeSegment& s : first.segments) {
        if (s.range == range && (first.group != SCAN_GROUP_LB || s.item == item)) {
            own = &s;
            break;
        }
        base1 += s.steps;
    }
    if (own == nullptr)
        return;

    const int ngen = m_state->inParams->CollocationPoints().GetValue();
    const std::string name1 = ShortName(plan, first.group, first.kind);
    const std::string name2 = ShortName(plan, second.group, second.kind);
    int itemFirst = 0, itemLast = 0, itemStep = 0;
    if (first.group == SCAN_GROUP_LB && first.kind < kScanFirstBorderKind)
        ScanLB_GetItemHeader(plan, first.kind, own->item, own->scanning, &itemFirst, &itemLast,
                             &itemStep, nullptr, nullptr, nullptr, nullptr);

    // The six attributes of one parameter's range, its value and its step number.
    auto rangeGroup = [&](CXmlNode step, const char* suffix, const std::string& name,
                          const SRangeSegment& s, int index, int number) {
        const std::string sfx = suffix;
        SetAttribute(step, ("Scanning_parameter_" + sfx).c_str(), name);
        SetAttribute(step, ("Scan_range_start_value_" + sfx).c_str(), ResultFixed(s.start, 6));
        SetAttribute(step, ("Scan_range_end_value_" + sfx).c_str(), ResultFixed(s.end, 6));
        SetAttribute(step, ("Scan_range_step_value_" + sfx).c_str(), ResultFixed(s.step, 6));
        SetAttribute(step, ("Step_number_" + sfx).c_str(), ResultInt(number));
        SetAttribute(step, ("Scanning_parameter_value_" + sfx).c_str(),
                     ResultFixed(s.start + index * s.step, 6));
    };

    for (int i = 0; i < own->steps; ++i) {
        int64_t base2 = 0;
        for (const SRangeSegment& s2 : second.segments) {
            for (int j = 0; j < s2.steps; ++j) {
                const SStepParameter p[2] = {StepParameter(first.group, first.kind, *own, i),
                                             StepParameter(second.group, second.kind, s2, j)};
                const SShownCounts counts = CountTerms(plan, m_state->inParams, column, p, 2);
                CXmlNode step = AppendStep();
                switch (first.group) {
                case SCAN_GROUP_REAL:
                    rangeGroup(step, "1", name1, *own, i, i + 1);
                    rangeGroup(step, "2", name2, s2, j, j);
                    SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
                    SetAttribute(step, "Current_number_of_collocation_points",
                                 ResultInt(counts.currentN));
                    break;
                case SCAN_GROUP_INT:
                    SetAttribute(step, "Scanning_parameter_1", name1);
                    SetAttribute(step, "Scanning_parameter_value_1", ResultInt(p[0].scannedValue));
                    if (second.group == SCAN_GROUP_INT) {
                        SetAttribute(step, "Scanning_parameter_2", name2);
                        SetAttribute(step, "Scanning_parameter_2_value",
                                     ResultInt(p[1].scannedValue));
                    } else if (second.group == SCAN_GROUP_REAL) {
                        rangeGroup(step, "2", name2, s2, j, j);
                    } else {
                        SetAttribute(step, "Scanning_parameter_2", name2);
                        SetAttribute(step, "Scanning_parameter2_value",
                                     ResultFixed(s2.start + j * s2.step, 6));
                    }
                    SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
                    SetAttribute(step, "Current_number_of_collocation_points",
                                 ResultInt(counts.currentN));
                    SetAttribute(step, "Default_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.defaultL));
                    SetAttribute(step, "Current_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.currentL));
                    break;
                default:
                    rangeGroup(step, "1", name1, *own, i, i);
                    rangeGroup(step, "2", name2, s2, j, j);
                    SetAttribute(step, "Default_number_of_collocation_points", ResultInt(ngen));
                    SetAttribute(step, "Current_number_of_collocation_points",
                                 ResultInt(counts.currentN));
                    SetAttribute(step, "Default_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.defaultL));
                    SetAttribute(step, "Current_Maximal_number_of_accountable_terms_orderss",
                                 ResultInt(counts.currentL));
                    if (first.kind < kScanFirstBorderKind) {
                        SetAttribute(step, "Start_layer", ResultInt(itemFirst));
                        SetAttribute(step, "End_layer", ResultInt(itemLast));
                        SetAttribute(step, "Step", ResultInt(itemStep));
                    } else {
                        SetAttribute(step, "Border_number", ResultInt(own->item));
                    }
                    break;
                }
                // The record of the pair: (first's step over the column) x T2 + second's step.
                const int64_t index = (base1 + i) * second.total + base2 + j;
                CStepOutParams* record =
                    index <= INT_MAX ? Scan_GetStepOut(plan, column, static_cast<int>(index))
                                     : nullptr;
                WriteStepResults(record, step);
            }
            base2 += s2.steps;
        }
    }
}
