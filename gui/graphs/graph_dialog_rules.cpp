/*
 * Decides which argument rows a graph may offer, produces default graph names and keeps the text
 * of a name field that shows a placeholder. For the offers, one search walks the scan plan's
 * computed steps, and the 2D and 3D callers differ only in the verdict they pass for each step
 * record. The names come from counters shared by all callers in the process, combined with a
 * caller-supplied test for names already taken. The name field is independent of both and tracks
 * whether its text is still the default.
 */
#include "gui/graphs/graph_dialog_rules.h"

#include "common/number_text.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"

namespace {

// How a step record counts for the search.
enum class EStepVerdict { Skip, Offer, Bad };

// The square-scan index of an item's one-dimensional ranges is 50 + the item's scanning.
constexpr int kSquareScanBase = 50;

// The argument row of a scannable parameter's value kind.
int ArgumentRowOf(int valueKind) {
    // The results are positions in kGraphArgumentRows, so that table's first four entries must
    // keep their order. Any other kind falls to row 3, the one without a unit.
    switch (valueKind) {
    case kItemSubtypeLength:
        return 0;
    case kItemSubtypeAngle:
        return 1;
    case kItemSubtypeFrequency:
        return 2;
    default:
        return 3;
    }
}

// Visits the computed steps of every scanned non-integer parameter in the table's order; the
// first step whose verdict is Offer offers the parameter's row (and ends that parameter's
// search), Bad ends the whole search. False when it ended on Bad.
template <class FVerdict>
bool SearchOfferedRows(CScanParams* plan, SGraphArgumentOffer& offer, FVerdict verdict) {
    // A row already offered doesn't shorten the walk: later parameters of the same kind are still
    // searched, because one of their steps may yet give Bad.
    for (int row = 0; row < kScanParamItemsUsed; ++row) {
        const SScanParamItem& entry = kScanParamItems[row];
        if (entry.subtype == kItemSubtypeInteger)
            continue;
        const int target = ArgumentRowOf(entry.subtype);
        // True: the search of this parameter ends (offered); *bad set: the whole search ends.
        bool bad = false;
        // Returning true stops the loops below through `done`, for Offer and Bad alike; `bad`
        // tells the two apart afterwards. A missing record counts as Skip.
        auto visit = [&](CStepOutParams* record) {
            if (record == nullptr)
                return false;
            switch (verdict(*record)) {
            case EStepVerdict::Offer:
                offer.offered[static_cast<size_t>(target)] = true;
                return true;
            case EStepVerdict::Bad:
                bad = true;
                return true;
            case EStepVerdict::Skip:
                return false;
            }
            return false;
        };
        bool done = false;
        if (entry.type == kItemTypeGlobal) {
            int ranges = 0;
            ScanReal_GetRangeCount(plan, entry.index, &ranges);
            for (int r = 0; r < ranges && !done; ++r) {
                int steps = 0, column = 0;
                if (!ScanReal_GetRangeStepCount(plan, entry.index, r, &steps, &column))
                    continue;
                for (int s = 0; s < steps && !done; ++s)
                    done = visit(ScanReal_FindStepOut(plan, entry.index, r, s));
            }
        } else if (entry.type == kItemTypeLayer || entry.type == kItemTypeBorder) {
            // The item number and its scanning are filled in together by the iteration calls and
            // must stay paired, since both select the ranges and steps read below.
            int number = -1, scanning = 0;
            bool more = ScanLB_GetFirstItem(plan, entry.index, &number, &scanning);
            while (more && !done) {
                int ranges = 0;
                ScanLB_GetRangeCount(plan, entry.index, number, scanning, &ranges);
                for (int r = 0; r < ranges && !done; ++r) {
                    int steps = 0, column = 0;
                    if (!ScanLB_GetRangeStepCount(plan, entry.index, number, scanning, r, &steps,
                                                  &column))
                        continue;
                    for (int s = 0; s < steps && !done; ++s)
                        done = visit(ScanLB_FindStepOut(plan, entry.index, number, r, s,
                                                        kSquareScanBase + scanning));
                }
                // The current number is an input of the call, so the next one arrives in a
                // separate variable and replaces it afterwards.
                int next = -1;
                more = ScanLB_GetNextItem(plan, entry.index, number, &next, &scanning);
                number = next;
            }
        }
        if (bad)
            return false;
    }
    return true;
}

void OfferFixedRows(SGraphArgumentOffer& offer) {
    offer.offered[kDiscreteArgumentRow] = true;
    offer.offered[kDiffractionAngleArgumentRow] = true;
}

// The counters of the default names, per (Y, X) and per (Y, X, Z); one program run.
int g_counters2D[kGraphValueRowCount][kGraphArgumentRowCount];
// Static storage starts both tables at zero, so the first name of each combination carries (0).
int g_counters3D[kGraphValueRowCount][kGraphArgumentRowCount][kGraphArgumentRowCount];

bool InValueRows(int row) {
    return row >= 0 && row < kGraphValueRowCount;
}
bool InArgumentRows(int row) {
    return row >= 0 && row < kGraphArgumentRowCount;
}

} // namespace

const SGraphAxisRow kGraphArgumentRows[kGraphArgumentRowCount] = {
    {"Length (A/nm/mkm/mm/m/relative)", 0, "length"},
    {"Angle (deg/radian/grad)", 1, "angle"},
    {"1/length (1/mm)", 2, "inverse length"},
    {"Real (no measurement unit)", 3, "real"},
    {"Discrete", 4, "discrete"},
    {"Difraction angle (deg/radian/grad)", 5, "difraction angle"},
};

// The number in the second field is not the row's position here: row 0 holds 3 and row 1 holds 1.
const SGraphAxisRow kGraphValueRows[kGraphValueRowCount] = {
    {"Real (no measurement unit)", 3, "Real"},
    {"Angle (deg/radian/grad)", 1, "Angle"},
};

SGraphArgumentOffer OfferedGraphArguments(CScanParams* plan) {
    SGraphArgumentOffer offer;
    OfferFixedRows(offer);
    // Without a plan, or with scanning switched off, only the two fixed rows remain on offer.
    if (plan == nullptr || Scan_GetNoScanning(plan) != 0)
        return offer;
    SearchOfferedRows(plan, offer, [](const CStepOutParams& record) {
        return record.status.ok != 0 ? EStepVerdict::Offer : EStepVerdict::Skip;
    });
    return offer;
}

SGraphArgumentOffer OfferedGraph3DArguments(CScanParams* plan) {
    SGraphArgumentOffer offer;
    if (plan != nullptr && Scan_GetNoScanning(plan) == 0) {
        const bool sound = SearchOfferedRows(plan, offer, [](const CStepOutParams& record) {
            // Only steps with exactly two contexts take part. The first such step settles its
            // parameter: a good one offers the row and leaves the parameter's later steps unread,
            // a failed one ends everything.
            if (record.status.contextCount != 2)
                return EStepVerdict::Skip;
            return record.status.ok != 0 ? EStepVerdict::Offer : EStepVerdict::Bad;
        });
        if (!sound) {
            // Starting afresh drops the rows that earlier parameters had already offered; the
            // fixed rows are left out too, so the caller gets just the flag.
            offer = SGraphArgumentOffer();
            offer.resultsBad = true;
            return offer;
        }
    }
    OfferFixedRows(offer);
    return offer;
}

FGraphNameTaken HasGraphOf(const CLvxTaskParams* store) {
    // The pointer is captured, not the store, so the store must outlive the returned function.
    // With a null store no name counts as taken.
    return
        [store](const std::string& name) { return store != nullptr && store->HasGraph(name) != 0; };
}

std::string NextDefaultGraphName(int yRow, int xRow, const FGraphNameTaken& taken) {
    if (!InValueRows(yRow) || !InArgumentRows(xRow))
        return std::string();
    // The reference makes each increment last between calls. With rows 0 and 0 the first try is
    // "Real vs. length (0)"; if that is taken, (1) is returned and the next call starts at (2),
    // whether or not the caller used the name.
    int& counter = g_counters2D[yRow][xRow];
    for (;;) {
        std::string name = FormatC("%s vs. %s (%i)", kGraphValueRows[yRow].shortName,
                                   kGraphArgumentRows[xRow].shortName, counter);
        ++counter;
        if (!taken || !taken(name))
            return name;
    }
}

std::string NextDefaultGraph3DName(int yRow, int xRow, int zRow, const FGraphNameTaken& taken) {
    if (!InValueRows(yRow) || !InArgumentRows(xRow) || !InArgumentRows(zRow))
        return std::string();
    int& counter = g_counters3D[yRow][xRow][zRow];
    for (;;) {
        std::string name = FormatC("%s vs. %s vs. %s (%i)", kGraphValueRows[yRow].shortName,
                                   kGraphArgumentRows[xRow].shortName,
                                   kGraphArgumentRows[zRow].shortName, counter);
        ++counter;
        // An empty `taken` accepts the first candidate. Otherwise the loop runs until the test
        // rejects a name as taken no longer, so it must eventually return false.
        if (!taken || !taken(name))
            return name;
    }
}

// Numbering restarts at 0 for every combination; names still in use are then passed over by the
// `taken` test.
void ResetDefaultGraphNameCounters() {
    for (auto& y : g_counters2D)
        for (int& c : y)
            c = 0;
    for (auto& y : g_counters3D)
        for (auto& x : y)
            for (int& c : x)
                c = 0;
}

void CGraphNameField::Open() {
    m_text = kDefaultText;
    m_default = true;
}

const std::string& CGraphNameField::OnSetFocus() {
    // Only the placeholder is cleared; a name the user entered stays for editing.
    if (m_default)
        m_text.clear();
    return m_text;
}

const std::string& CGraphNameField::OnKillFocus() {
    if (m_default)
        m_text = kDefaultText;
    return m_text;
}

void CGraphNameField::OnChange(const std::string& text) {
    m_text = text;
    // Emptying the field makes it default again, so losing focus brings the placeholder back. Text
    // equal to the placeholder leaves the flag as it was, so showing the placeholder isn't
    // mistaken for an entered name.
    if (text.empty())
        m_default = true;
    else if (text != kDefaultText)
        m_default = false;
}
