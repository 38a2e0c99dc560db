// Test support of the scanning-plan tree: plans made by the plan's own functions (ranges of the
// global kinds in given columns, layer groups and borders with their ranges), the parameter
// list as a plain table, the tree as text and the plan as its stored bytes.
#pragma once

#include "common/storage.h"
#include "gui/editor/scan_plan_tree.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace scantest {

// The kinds the tests use, with their rows of the parameter list.
inline constexpr int kWavelength = SCAN_REAL_WAVELENGTH;       // row 11
inline constexpr int kPolarAngle = SCAN_REAL_POLAR_ANGLE;      // row 12
inline constexpr int kBeamTurn = SCAN_REAL_BEAM_TURN;          // row 2
inline constexpr int kPeriod = SCAN_REAL_PERIOD;               // row 28
inline constexpr int kIndexRe = SCAN_LB_INDEX_RE;              // row 21, a layer kind
inline constexpr int kDepth = SCAN_LB_DEPTH;                   // row 30, a border kind
inline constexpr int kSections = SCAN_INT_MERIDIONAL_SECTIONS; // row 5, an integer kind
inline constexpr int kRowBeamTurn = 2;
inline constexpr int kRowSections = 5;
inline constexpr int kRowWavelength = 11;
inline constexpr int kRowPolarAngle = 12;
inline constexpr int kRowIndexRe = 21;
inline constexpr int kRowPeriod = 28;
inline constexpr int kRowDepth = 30;

inline int Column2D(int scanning) {
    return kScan2DBase + scanning;
}

// A range of a real kind from start to end by step in a column (the kind's own, or 50 + n).
inline void AddReal(CScanParams& plan, int kind, int column, double start, double end = 0,
                    double step = 0) {
    int count = 0;
    ScanReal_GetRangeCount(&plan, kind, &count);
    ASSERT_TRUE(ScanReal_InsertRange(&plan, kind, start, end == 0 ? start : end, step, 100, 50,
                                     false, false, column, count + 1))
        << plan.errorCode;
}

inline void AddInt(CScanParams& plan, int kind, int column, int start, int end, int step) {
    ASSERT_TRUE(ScanInt_InsertRange(&plan, kind, start, end, step, 100, 50, false, false, column))
        << plan.errorCode;
}

// An item of a layer/border kind (the first item of a kind is always number 1) with `ranges`
// ranges whose starts are `start`, start + 1, ...
inline void AddItem(CScanParams& plan, int kind, int number, int scanning, int ranges = 1,
                    double start = 1) {
    ASSERT_EQ(ScanLB_AddItem(&plan, kind, scanning, number), number);
    for (int r = 0; r < ranges; ++r) {
        int slot = 0;
        ASSERT_TRUE(ScanLB_GetFreeRangeSlot(&plan, kind, number, scanning, &slot));
        ASSERT_TRUE(ScanLB_AddRange(&plan, kind, number, scanning, r + 1));
        const std::string value = std::to_string(start + r);
        ASSERT_TRUE(ScanLB_SetRangeStartText(&plan, kind, number, scanning, slot, value.c_str()));
        ASSERT_TRUE(ScanLB_SetRangeEndText(&plan, kind, number, scanning, slot, value.c_str()));
    }
}

inline double RealStart(CScanParams& plan, int kind, int slot) {
    double start = 0;
    EXPECT_TRUE(ScanReal_GetRange(&plan, kind, slot, &start, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr));
    return start;
}

inline int RealColumn(CScanParams& plan, int kind, int slot) {
    return plan.realTables[kind].ranges[slot].SquareScanIndex;
}

// The item (number, scanning) of a kind; null when the plan has none.
inline const ScanLBItem* ItemOf(const CScanParams& plan, int kind, int number, int scanning) {
    for (const auto& item : plan.lbItems[kind])
        if (item->number == number && item->scanning == scanning)
            return item.get();
    return nullptr;
}

// The plan's stored form without results.
inline std::vector<uint8_t> PlanBytes(CScanParams& plan) {
    CStorage stream;
    Scan_Write(&plan, &stream, false);
    return stream.GetBytes();
}

// The list of parameters as a table of rows.
class CTestParamList : public IScanParamList {
public:
    struct SRow {
        std::string text;
        uint32_t itemId;
    };
    void DeleteAllRows() override {
        rows.clear();
        selected = -1;
    }
    void AppendRow(const std::string& text, uint32_t itemId) override {
        rows.push_back({text, itemId});
    }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    uint32_t GetRowItemId(int row) const override {
        return rows.at(static_cast<size_t>(row)).itemId;
    }
    int GetSelectedRow() const override { return selected; }
    void SelectRow(int row) override { selected = row; }
    int GetTopRow() const override { return top; }

    std::vector<SRow> rows;
    int selected = -1;
    int top = 0;
};

// The tree as text: one line an item, two blanks of indent a level, the label and the image in
// brackets; with `indices` also the index of the item's id after a '#'.
inline std::string Dump(const CScanPlanTree& tree, bool indices = false) {
    std::ostringstream out;
    auto walk = [&](auto&& self, ScanNode node, int depth) -> void {
        for (ScanNode child : tree.GetChildren(node)) {
            out << std::string(static_cast<size_t>(2 * depth), ' ') << tree.GetLabel(child) << " ["
                << tree.GetImage(child) << "]";
            if (indices)
                out << " #" << (tree.GetItemId(child) & 0xFFFF);
            out << "\n";
            self(self, child, depth + 1);
        }
    };
    walk(walk, CScanPlanTree::kTop, 0);
    return out.str();
}

// The node reached from the top along children labelled as the parts of `path` ("a/b/c");
// none when there is no such node.
inline ScanNode Path(const CScanPlanTree& tree, const std::string& path) {
    ScanNode at = CScanPlanTree::kTop;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        ScanNode next = kNoScanNode;
        for (ScanNode child : tree.GetChildren(at))
            if (tree.GetLabel(child) == part) {
                next = child;
                break;
            }
        if (!next)
            return kNoScanNode;
        at = next;
    }
    return at;
}

// The labels from the top down to a node, joined by '/'.
inline std::string PathOf(const CScanPlanTree& tree, ScanNode node) {
    std::string path;
    for (ScanNode at = node; at != kNoScanNode && at != CScanPlanTree::kTop;
         at = tree.GetParent(at))
        path = tree.GetLabel(at) + (path.empty() ? "" : "/" + path);
    return path;
}

} // namespace scantest
