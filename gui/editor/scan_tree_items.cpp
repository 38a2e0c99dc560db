/*
 * Turns item ids and the plan's layer and border items into the labels, kinds, columns and group
 * lists from which a tree of scannings is built. An id is first split into type, value kind and
 * kind, and the type then decides which of the plan's three name lookups applies. Layer groups and
 * borders are gathered by walking the plan from item to item, and the resulting records feed the
 * label and the listing rule. Nothing is kept between calls, and failed plan lookups go to
 * ReportScanParamsError.
 */
#include "gui/editor/scan_tree_items.h"

#include "gui/core/item_ids.h"
#include "gui/core/scan_params_error.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <cstdio>
#include <cstdlib>

namespace {

template <class... Args> std::string FormatLabel(const char* format, Args... args) {
    // snprintf cuts longer text to 159 characters and still terminates it.
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

} // namespace

std::string Scan2DRootLabel(int scanning) {
    return FormatLabel("2d scanning %i", scanning);
}

std::string ScanRangeLabel(int number) {
    return FormatLabel("Scan range %i", number);
}

std::string ScanLayerGroupLabel(int number, int start, int end, int step) {
    return FormatLabel("Layer group %i (layers %i to %i, step %i)", number, start, end, step);
}

std::string ScanBorderLabel(int number) {
    return FormatLabel("Border %i", number);
}

int ScanningNumberOfLabel(const std::string& label) {
    // The prefix is skipped by length and not compared, so the label must come from
    // Scan2DRootLabel: "2d scanning 3" gives 3.
    if (label.size() <= static_cast<size_t>(kScan2DLabelPrefixLength))
        return 0;
    // As the label was written: a decimal number, nothing to guard beyond its range.
    const long n = std::strtol(label.c_str() + kScan2DLabelPrefixLength, nullptr, 10);
    // strtol saturates on overflow, so a huge number also ends up as 0 here.
    return n < 0 || n > 1000000 ? 0 : static_cast<int>(n);
}

SScanKindOf ScanKindOf(uint32_t itemId) {
    SScanKindOf of;
    of.type = static_cast<int>(ItemIdType(itemId));
    of.valueKind = static_cast<int>(ItemIdSubtype(itemId));
    of.kind = static_cast<int>(ItemIdIndex(itemId));
    return of;
}

bool ScanKindInRange(const SScanKindOf& of) {
    if (of.IsInteger())
        return of.kind >= 0 && of.kind < kScanIntKinds;
    if (of.IsReal())
        return of.kind >= 0 && of.kind < kScanRealKinds;
    if (of.IsLayerOrBorder())
        return of.kind >= 0 && of.kind < kScanLBKinds;
    return false;
}

int ScanParamTablePosition(uint32_t itemId) {
    // The tag is cleared on the searched id because the table's ids are compared without one.
    const uint32_t bare = SetItemIdTag(itemId, 0);
    for (int p = 0; p < kScanParamItemRows; ++p)
        if (kScanParamItems[p].type != 0 && GetScanParamItemId(p) == bare)
            return p;
    return -1;
}

std::string ScanParameterLabel(CScanParams* plan, uint32_t itemId) {
    const SScanKindOf of = ScanKindOf(itemId);
    char name[256] = "";
    bool named = false;
    if (of.IsInteger())
        named = ScanInt_GetKindName(plan, of.kind, name, sizeof name);
    else if (of.IsReal())
        named = ScanReal_GetKindName(plan, of.kind, name, sizeof name);
    else if (of.IsLayerOrBorder())
        named = ScanLB_GetKindName(plan, of.kind, name, sizeof name);
    else
        return {};
    ReportScanParamsError(plan, named);
    // A failed lookup gives an empty label, whatever it left in the buffer.
    return named ? name : "";
}

int ScanLBItemColumn(int kind, int scanning) {
    // Items of a 2D scanning share one column whatever their kind; other items get one column per
    // kind.
    return scanning > 0 ? kScan2DBase + scanning : kScanLBColumnBase + kind;
}

std::vector<SScanLBGroup> ScanLBGroupsOf(CScanParams* plan, int kind) {
    std::vector<SScanLBGroup> groups;
    if (kind < 0 || kind >= kScanLBKinds)
        return groups;
    int number = -1, scanning = -1;
    const bool located = ScanLB_LocateItem(plan, kind, -1, &number, &scanning);
    ReportScanParamsError(plan, located);
    if (!located || number < 0)
        return groups;
    // The plan refuses two items under one key, so the walk from key to key ends; the bound
    // keeps a plan changed behind the plan's functions from sending it round in circles.
    const size_t items = plan->lbItems[kind].size();
    while (groups.size() < items) {
        SScanLBGroup g;
        g.number = number;
        g.scanning = scanning;
        const bool header = ScanLB_GetItemHeader(plan, kind, number, scanning, &g.start, &g.end,
                                                 &g.step, nullptr, nullptr, nullptr, nullptr);
        ReportScanParamsError(plan, header);
        const bool counted = ScanLB_GetRangeCount(plan, kind, number, scanning, &g.ranges);
        ReportScanParamsError(plan, counted);
        // A failed header or range count is reported but does not end the walk; the group is still
        // added.
        groups.push_back(g);
        int next = -1, nextScanning = scanning;
        bool found = false;
        ScanLB_GetNextItemEx(plan, kind, number, &next, &nextScanning, &found);
        if (!found)
            break;
        // Number and scanning advance together, since the header and range count are looked up by
        // both.
        number = next;
        scanning = nextScanning;
    }
    return groups;
}

std::string ScanLBGroupLabel(int kind, const SScanLBGroup& group) {
    if (kind < kScanFirstBorderKind)
        return ScanLayerGroupLabel(group.number, group.start, group.end, group.step);
    return ScanBorderLabel(group.number);
}

bool ScanLBGroupListed(int kind, const SScanLBGroup& group, bool with1DLayerGroups) {
    // A layer group in a 2D scanning is listed even with 0 ranges, whereas a border needs at least
    // one.
    if (kind < kScanFirstBorderKind)
        return group.scanning > 0 || with1DLayerGroups;
    return group.ranges > 0;
}
