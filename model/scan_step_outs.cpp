// The plan's own lifetime and its step records: construction, copies, reset, the creation and
// release of the records and the lookups by column and index.
#include "common/storage.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/scan_detail.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"

#include <new>

using namespace scan_detail;

namespace {

// A deep copy of a step record. The output block is a parameter block, which copies only
// through its byte form.
void CopyRecord(CStepOutParams& to, const CStepOutParams& from) {
    // Blocks missing in `from` are skipped, not reset in `to`, so `to` should be a newly made
    // record, as CopyPlan passes.
    to.status = from.status;
    to.polarAngle = from.polarAngle;
    to.minusAzimuth = from.minusAzimuth;
    to.polarizationAngle = from.polarizationAngle;
    to.phaseDifference = from.phaseDifference;
    if (from.outParams) {
        CStorage stream(CStorage::kDefaultBlockSize);
        // Writing a block changes nothing of it but the lengths of arrays whose counts moved.
        from.outParams->Write(&stream);
        auto copy = std::make_unique<COutParams>();
        copy->Init();
        // Writing leaves the stream at its end; without the rewind, Read would not start at the
        // bytes just written.
        stream.Rewind();
        copy->Read(&stream);
        // Handed over only once Read has finished, so an exception on the way leaves no half-read
        // block in the record.
        to.outParams = std::move(copy);
    }
    if (from.transmittedOrders)
        to.transmittedOrders =
            std::make_unique<COutParamsForTransmittedOrders>(*from.transmittedOrders);
    if (from.nearField)
        to.nearField = std::make_unique<CNearFieldParams>(*from.nearField);
}

// Lists the members by hand, as the move assignment does: a member added to CScanParams must be
// added to both or it is lost in copies or moves.
void CopyPlan(CScanParams& to, const CScanParams& from) {
    to.period = from.period;
    to.wavelength = from.wavelength;
    for (int k = 0; k < kScanRealKinds; ++k)
        to.realTables[k] = from.realTables[k];
    for (int k = 0; k < kScanIntKinds; ++k)
        to.intTables[k] = from.intTables[k];
    // The lists own their items through unique pointers, so each item is cloned and the two plans
    // share none.
    for (int k = 0; k < kScanLBKinds; ++k) {
        to.lbItems[k].clear();
        for (const auto& item : from.lbItems[k])
            to.lbItems[k].push_back(std::make_unique<ScanLBItem>(*item));
    }
    // Must come before the flags are copied, because it sets readOnly to 0; the other way round, a
    // copy would lose that flag.
    Scan_FreeStepOuts(&to);
    for (int c = 0; c < kScanColumns; ++c) {
        const int n = from.stepCounts[c];
        if (n <= 0 || !from.stepOuts[c])
            continue;
        auto records = std::make_unique<CStepOutParams[]>(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            CopyRecord(records[i], from.stepOuts[c][i]);
        // The array and its count are stored together after all records are copied. If a copy
        // throws, the column stays empty and the unfinished array is released.
        to.stepOuts[c] = std::move(records);
        to.stepCounts[c] = n;
    }
    to.errorCode = from.errorCode;
    to.readOnly = from.readOnly;
    to.singleStep = from.singleStep;
    to.noScanning = from.noScanning;
    to.defaultN = from.defaultN;
    to.defaultL = from.defaultL;
}

} // namespace

CScanParams::CScanParams() {
    ResetPlanTables(this);
}

CScanParams::CScanParams(const CScanParams& source) {
    // No ResetPlanTables is needed first, since CopyPlan overwrites the tables.
    CopyPlan(*this, source);
}

CScanParams::CScanParams(CScanParams&& source) {
    ResetPlanTables(this);
    *this = std::move(source);
}

CScanParams& CScanParams::operator=(const CScanParams& source) {
    if (this != &source) {
        CScanParams copy(source); // a failing copy leaves this plan as it was
        *this = std::move(copy);
    }
    return *this;
}

CScanParams& CScanParams::operator=(CScanParams&& source) {
    if (this != &source) {
        // Releases this plan's own records and items before those of the source are taken over.
        Scan_Reset(this);
        for (int k = 0; k < kScanLBKinds; ++k) {
            lbItems[k] = std::move(source.lbItems[k]);
            // A moved-from container is only promised to be valid, so clearing it makes sure the
            // source's list is empty.
            source.lbItems[k].clear();
        }
        for (int c = 0; c < kScanColumns; ++c) {
            stepOuts[c] = std::move(source.stepOuts[c]);
            stepCounts[c] = source.stepCounts[c];
            // Moving the pointer leaves it null but does not touch the count. Zeroing it keeps the
            // rule that a column without an array has count 0, on which loops over the records
            // rely.
            source.stepCounts[c] = 0;
        }
        period = source.period;
        wavelength = source.wavelength;
        for (int k = 0; k < kScanRealKinds; ++k)
            realTables[k] = source.realTables[k];
        for (int k = 0; k < kScanIntKinds; ++k)
            intTables[k] = source.intTables[k];
        errorCode = source.errorCode;
        readOnly = source.readOnly;
        singleStep = source.singleStep;
        noScanning = source.noScanning;
        defaultN = source.defaultN;
        defaultL = source.defaultL;
        // The source has given up its records, so its flag is cleared just as Scan_FreeStepOuts
        // would do. Its tables were copied, so it keeps its ranges.
        source.readOnly = 0;
    }
    return *this;
}

CScanParams::~CScanParams() {
    Scan_FreeStepOuts(this);
}

bool Scan_Reset(CScanParams* plan) {
    plan->readOnly = 0;
    plan->singleStep = 0;
    plan->noScanning = 0;
    ResetPlanTables(plan);
    for (auto& list : plan->lbItems)
        list.clear();
    Scan_FreeStepOuts(plan);
    // Cleared last, so the plan ends without an error whatever the calls above may have stored.
    plan->errorCode = SCAN_NO_ERROR;
    return true;
}

bool Scan_FreeStepOuts(CScanParams* plan) {
    // FreeResults runs on the records while the array and its count are still intact; only then
    // are both dropped. Columns without an array are passed over, so a second call does no harm.
    for (int c = 0; c < kScanColumns; ++c) {
        if (plan->stepOuts[c])
            for (int i = 0; i < plan->stepCounts[c]; ++i)
                plan->stepOuts[c][i].FreeResults();
        plan->stepOuts[c].reset();
        plan->stepCounts[c] = 0;
    }
    // Dropping the records also lifts readOnly. A caller that wants to keep the flag has to set it
    // again afterwards.
    plan->readOnly = 0;
    return true;
}

namespace {

// Adds the steps of the used slots of a table in a column; `present` tells whether any
// range lies there. 0 or the code that refuses a range.
int AddTableSteps(const ScanRealTable& t, int column, bool lbRule, int64_t* sum, bool* present) {
    // The flag is raised but never lowered, and the sum is added to, so that several tables can be
    // collected into one pair of variables, as the LB lists need.
    for (const ScanRange& r : t.ranges)
        if (r.used && r.SquareScanIndex == column)
            *present = true;
    int64_t n = 0;
    const int refused = TableStepsInColumn(t, column, kScanRanges, lbRule, &n);
    *sum += n;
    return refused;
}

// The number of records of a column: the product, over the kinds present in it, of the kind's
// steps there. 0 or the refusing code.
int ColumnRecordCount(const CScanParams* plan, int column, int64_t* count) {
    int64_t product = 1;
    // Tells an empty column from a product of 1; without it the starting value would give each
    // unused column one record.
    bool anyKind = false;
    auto take = [&](int64_t sum, bool present) {
        // A kind with no range in the column is left out of the product, as its sum of 0 would
        // wipe out the others. A real kind with 5 steps and an integer kind with 3 give 5 * 3 = 15
        // records.
        if (!present)
            return 0;
        anyKind = true;
        product *= sum;
        // Tested after each factor, so the product that enters the next multiplication is never
        // above kScanMaxSteps.
        return product > kScanMaxSteps ? static_cast<int>(SCAN_ERR_VALUES) : 0;
    };
    for (const ScanRealTable& t : plan->realTables) {
        int64_t sum = 0;
        bool present = false;
        if (const int refused = AddTableSteps(t, column, false, &sum, &present))
            return refused;
        if (const int refused = take(sum, present))
            return refused;
    }
    for (const ScanIntTable& t : plan->intTables) {
        int64_t sum = 0;
        bool present = false;
        for (const ScanIntRange& r : t.ranges) {
            // Unused slots and other columns are skipped before counting, so values left in them
            // cannot get this column refused.
            if (!r.used || r.SquareScanIndex != column)
                continue;
            present = true;
            int n = 0;
            if (const int refused = IntStepCount(r.start, r.end, r.step, &n))
                return refused;
            sum += n;
        }
        if (const int refused = take(sum, present))
            return refused;
    }
    // The items of one list add up and form a single factor: items with 4 and 6 steps contribute
    // 10, not 24. That is why `take` is called after the inner loop.
    for (const auto& list : plan->lbItems) {
        int64_t sum = 0;
        bool present = false;
        for (const auto& item : list)
            if (const int refused = AddTableSteps(item->table, column, true, &sum, &present))
                return refused;
        if (const int refused = take(sum, present))
            return refused;
    }
    *count = anyKind ? product : 0;
    return 0;
}

} // namespace

bool Scan_CreateStepOuts(CScanParams* plan) {
    // The old records go first, so they are lost even when the plan is then refused.
    Scan_FreeStepOuts(plan);
    int64_t counts[kScanColumns] = {};
    int64_t total = 0;
    // All columns are counted before anything is allocated. The limit holds for their sum too, so
    // two columns that each pass alone can still be refused together.
    for (int c = 0; c < kScanColumns; ++c) {
        if (const int refused = ColumnRecordCount(plan, c, &counts[c]))
            return Fail(plan, refused);
        total += counts[c];
        // Every record is a full computation and owns its result blocks.
        if (total > kScanMaxSteps)
            return Fail(plan, SCAN_ERR_VALUES);
    }
    try {
        for (int c = 0; c < kScanColumns; ++c) {
            if (counts[c] == 0)
                continue;
            // The count fits the narrower type because of the limit checked above.
            const int n = static_cast<int>(counts[c]);
            auto records = std::make_unique<CStepOutParams[]>(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                records[i].outParams = std::make_unique<COutParams>();
                records[i].outParams->Init();
                records[i].transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
                records[i].nearField = std::make_unique<CNearFieldParams>();
            }
            // A column is stored only when all its records are complete. If a later one fails, the
            // handlers free the columns already stored, so the plan ends with all its records or
            // none.
            plan->stepOuts[c] = std::move(records);
            plan->stepCounts[c] = n;
        }
    } catch (const std::bad_alloc&) {
        Scan_FreeStepOuts(plan);
        return Fail(plan, SCAN_ERR_OUT_CREATION);
    } catch (const CLvxException&) {
        Scan_FreeStepOuts(plan);
        return Fail(plan, SCAN_ERR_OUT_CREATION);
    } catch (const CMemException&) {
        Scan_FreeStepOuts(plan);
        return Fail(plan, SCAN_ERR_OUT_CREATION);
    }
    return true;
}

CStepOutParams* Scan_GetStepOut(CScanParams* plan, int column, int step) {
    // This lookup also writes: both scan2D fields become 1 for a column from kScan2DBase up, such
    // as 53, and 0 below it.
    CStepOutParams* record = RecordAt(plan, column, step);
    if (record)
        record->status.scan2D[0] = record->status.scan2D[1] = column >= kScan2DBase ? 1 : 0;
    return record;
}

namespace scan_detail {

CTaskResult* StatusOf(CStepOutParams* record) {
    return &record->status;
}

// A bad column and a bad index give different codes, and a column without records counts as a bad
// index. The index is 64 bits wide so that the products from Record2D are compared with the count
// before any narrowing.
CStepOutParams* RecordAt(CScanParams* plan, int column, int64_t index) {
    if (column < 0 || column >= kScanColumns) {
        Fail(plan, SCAN_ERR_UNKNOWN);
        return nullptr;
    }
    if (!plan->stepOuts[column] || index < 0 || index >= plan->stepCounts[column]) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    return &plan->stepOuts[column][index];
}

bool IsFirstQuantity(const CScanParams* plan, int column, int group, int kind) {
    if (column < 0 || column >= kScanColumns || !plan->stepOuts[column] ||
        plan->stepCounts[column] < 1)
        return false;
    // The group is compared as well because each family numbers its kinds from 0. Only record 0 is
    // read, and Scan_CreateStepOuts does not fill these fields, so they must be set before the
    // answer means anything.
    const CTaskResult& s = plan->stepOuts[column][0].status;
    return s.parameter[0] == kind && s.group[0] == group;
}

// Only the second parameter's total enters the index. With own step 2 of 5 and other step 3 of 4,
// own first gives 2 * 4 + 3 = 11, and other first gives 3 * 5 + 2 = 17.
CStepOutParams* Record2D(CScanParams* plan, int column, bool ownIsFirst, int64_t ownIndex,
                         int64_t ownTotal, int64_t otherIndex, int64_t otherTotal) {
    if (ownIndex < 0 || otherIndex < 0 || otherTotal < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    // Every step of the first parameter is combined with every step of the second, the
    // second varying fastest: record = s1 * T2 + s2.
    const int64_t index =
        ownIsFirst ? ownIndex * otherTotal + otherIndex : otherIndex * ownTotal + ownIndex;
    return RecordAt(plan, column, index);
}

} // namespace scan_detail
