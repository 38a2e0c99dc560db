// CStepTermCounts: the numbers of collocation points and of ±terms that the result file shows
// for a step of the scanning plan.
//
// The Solver computes every step with its own N and L, derived from the task input's N
// ("General number of collocation points") and L ("number of Green function (or its normal
// derivatives) terms") by the rule of term_count_rule.h, once per scanned parameter of the
// step. The result file shows what the step was computed with (the "Current" numbers: the
// rule with the ranges' own-L flags) and what it would have been without an own L (the
// "Default" number of terms: the same rule with every own-L flag ignored).
//
// For the separating solver ("calculation mode" 0) the rule of the kinds that change which
// orders propagate needs the number of propagating orders once the step's values are set. It
// is counted on a private copy of the task input, made through the input's byte form the first
// time it is needed and put back from that form after every count; the task input itself is
// never changed.
#pragma once

#include <cstdint>
#include <memory>

class CInParams;
class CScanParams;
class CStorage;

// One scanned parameter of a step.
struct SScanStepParameter {
    int group = 0;  // ScanGroup: 1 real, 2 integer, 3 border or layer
    int kind = 0;   // within the group
    int item = 0;   // border or layer kinds: the item's number
    int column = 0; // the plan column of the step (SquareScanIndex)
    int range = 0;  // the range index (of the item, for border and layer kinds)
    int step = 0;   // the step index within the range, from 0
    int rangeN = 0; // the range's N (the plan's default N when the range has none of its own)
    int rangeL = 0; // the range's L (likewise)
    bool lOwn = false;
    int scannedValue = 0; // integer kinds: start + step × step width
};

struct SStepTermCounts {
    int32_t currentN = 0; // the N the step was computed with
    int32_t currentL = 0; // the L the step was computed with
    int32_t defaultL = 0; // L with every own-L flag ignored
};

class CStepTermCounts {
public:
    // input and plan are not owned and must outlive the object; input is only read (its byte
    // form is taken when orders have to be counted).
    CStepTermCounts(CInParams* input, CScanParams* plan);
    ~CStepTermCounts();
    CStepTermCounts(const CStepTermCounts&) = delete;
    CStepTermCounts& operator=(const CStepTermCounts&) = delete;

    // The counts of a step of `count` (1 or 2) parameters, parameter 0 first.
    SStepTermCounts Count(const SScanStepParameter* parameters, int count);

private:
    // The number of propagating orders of the task input, counted once.
    int OrdersBefore();
    // The private copy of the input, made or put back from the byte form; null when it cannot
    // be made.
    CInParams* FreshCopy();
    // Sets the parameter's value on the copy; a value the parameter refuses leaves it as is.
    void ApplyValue(CInParams& copy, const SScanStepParameter& p);
    // CountPropagatingOrders of the copy; `fallback` when the kernel refuses.
    static int CountOrders(const CInParams& copy, int fallback);

    CInParams* m_input;
    CScanParams* m_plan;
    int m_ordersBefore = 0;
    bool m_ordersBeforeKnown = false;
    std::unique_ptr<CStorage> m_snapshot;
    std::unique_ptr<CInParams> m_copy;
    bool m_copyFailed = false;
};
