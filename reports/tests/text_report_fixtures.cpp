/*
 * Builds the inputs and scanning plans that the text report tests start from, and compares report
 * texts line by line. The Add helpers only put ranges into a plan; the step records come from
 * CreateAndStampRecords, which has to run after them because it walks the ranges present at that
 * time. Stamp2D fills the records of a two-parameter scanning and needs them created beforehand.
 * ContainsInOrder works on the output of Lines, so it matches whole lines.
 */
#include <gtest/gtest.h>

#include "text_report_fixtures.h"

#include "model/layer_params.h"

// Starts from the single node that Init leaves and inserts media - 1 more: for media = 4 the
// insert positions are 1, 2 and 3. Every value a step depends on is then set explicitly.
std::unique_ptr<CInParams> MakeGrating(int media) {
    auto in = std::make_unique<CInParams>();
    in->Init();
    CLayerList& list = in->GetLayerList();
    // Init holds one node, which stays the list's last (outside the stack); insert before it.
    for (int k = 1; k < media; ++k)
        list.InsertLayer(k);
    in->Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
    in->Period().SetValueIn(1000, LENGTH_UNIT_NM);
    in->Frequency().SetValue(1000);
    // Init leaves every value at the minimum of its range; the angles go to normal incidence.
    in->PolarAngle().SetValueIn(0, ANGLE_UNIT_DEG);
    in->AzimuthAngle().SetValueIn(0, ANGLE_UNIT_DEG);
    in->PhaseDifference().SetValueIn(0, ANGLE_UNIT_DEG);
    in->BeamTurn().SetValueIn(0, ANGLE_UNIT_DEG);
    in->DeviationAngle().SetValueIn(0, ANGLE_UNIT_DEG);
    in->BeamWidth().SetValueIn(10, LENGTH_UNIT_MM);
    in->BeamHeight().SetValueIn(10, LENGTH_UNIT_MM);
    in->CollocationPoints().SetValue(100);
    in->GreenTerms().SetValue(20);
    in->MeridionalSections().SetValue(1);
    in->SagittalSections().SetValue(1);
    in->WaveFrontMeridionalSections().SetValue(1);
    in->WaveFrontSagittalSections().SetValue(1);
    // The bound is inclusive, so the node at index GetCount() gets its values too and none stays
    // at the minimums left by Init.
    for (int k = 0; k <= list.GetCount(); ++k) {
        CLayerParams& layer = *list.GetLayer(k);
        layer.UseCustomRI().SetValue(1);
        // Layer 0 is the air on top; the layers below share the index 1.5.
        layer.RefractiveIndexRe().SetValue(k == 0 ? 1.0 : 1.5);
        layer.RefractiveIndexIm().SetValue(0.0);
        layer.PermeabilityRe().SetValue(1.0);
        layer.Shift().SetValueIn(100, LENGTH_UNIT_NM);
        // Layer 0 gets no trapezoid. The sizes fill the period exactly: at 45 degrees each side
        // covers as much width as the depth, so 300 + 300 + 2 * 200 = 1000 nm.
        if (k >= 1)
            SetTrapezoid(*in, k, 200, 300, 300, 45, 45);
    }
    return in;
}

// Write is not a const method, hence the cast. The size is known only after writing, so the vector
// is allocated between Write and CopyTo.
std::vector<unsigned char> BytesOf(const CInParams& in) {
    CStorage s(8192);
    const_cast<CInParams&>(in).Write(&s);
    std::vector<unsigned char> bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    return bytes;
}

void SetTrapezoid(CInParams& in, int layer, double depth, double ridge, double land, double left,
                  double right) {
    // The layer must already be in the list, since its border is reached through it.
    CBorderParams& b = *in.GetLayerList().GetLayer(layer)->GetBorder();
    b.ShapeType().SetValue(BORDER_TRAPEZOIDAL);
    b.Depth().SetValueIn(depth, LENGTH_UNIT_NM);
    b.RidgeWidth().SetValueIn(ridge, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(land, LENGTH_UNIT_NM);
    b.LeftAngle().SetValueIn(left, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(right, ANGLE_UNIT_DEG);
}

// Appends the range: the count taken before the insertion is the new range's index from 0, while
// the insert position counts from 1. A first range goes to position 1 and returns 0. The column
// equals the kind. Failures are only recorded, as fatal assertions are not possible in a function
// that returns a value.
int AddRealRange(CScanParams& plan, int kind, int unit, double start, double end, double step,
                 int N, int L, bool nOwn, bool lOwn) {
    EXPECT_TRUE(ScanReal_SetUnit(&plan, kind, unit));
    int count = 0;
    ScanReal_GetRangeCount(&plan, kind, &count);
    EXPECT_TRUE(
        ScanReal_InsertRange(&plan, kind, start, end, step, N, L, nOwn, lOwn, kind, count + 1));
    return count;
}

// Unlike the real kinds, the insertion takes no position, and the column is shifted by
// kScanIntColumnBase.
int AddIntRange(CScanParams& plan, int kind, int start, int end, int step, int N, int L, bool nOwn,
                bool lOwn) {
    int count = 0;
    ScanInt_GetRangeCount(&plan, kind, &count);
    EXPECT_TRUE(ScanInt_InsertRange(&plan, kind, start, end, step, N, L, nOwn, lOwn,
                                    kScanIntColumnBase + kind));
    return count;
}

int AddLBRange(CScanParams& plan, int kind, int number, int unit, double start, double end,
               double step, int N, int L, bool nOwn, bool lOwn) {
    // The first item of a kind is always numbered 1; a test that scans another number adds
    // item 1 first (without ranges it has no steps).
    if (plan.lbItems[kind].empty() && number != 1)
        ScanLB_AddItem(&plan, kind, 0, 1);
    // The item is added under scanning 0, the one-dimensional one, and has to get exactly the
    // number asked for, because the calls below address it by that number.
    const int item = ScanLB_AddItem(&plan, kind, 0, number);
    EXPECT_EQ(item, number);
    // A negative unit means a quantity without one, such as a refractive index.
    if (unit >= 0) {
        EXPECT_TRUE(ScanLB_SetUnit(&plan, kind, number, 0, unit));
    }
    // Ranges are counted per item, so the returned index starts from 0 for each item number.
    int count = 0;
    ScanLB_GetRangeCount(&plan, kind, number, 0, &count);
    EXPECT_TRUE(ScanLB_InsertRange(&plan, kind, number, start, end, step, N, L, nOwn, lOwn,
                                   kScanLBColumnBase + kind, count + 1));
    return count;
}

namespace {

// Fills the first context slot only. Real and integer kinds pass -1 as the item, and scanning 0
// marks the record as one-dimensional. The range and step numbers of the record are left as they
// are.
void Stamp1D(CStepOutParams* r, int group, int kind, int item) {
    ASSERT_NE(r, nullptr);
    r->status.contextCount = 1;
    r->status.group[0] = group;
    r->status.parameter[0] = kind;
    r->status.item[0] = item;
    r->status.scan2D[0] = 0;
}

} // namespace

void CreateAndStampRecords(CScanParams& plan) {
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    for (int k = 0; k < kScanRealKinds; ++k) {
        int count = 0;
        ScanReal_GetRangeCount(&plan, k, &count);
        for (int j = 0; j < count; ++j) {
            int steps = 0, column = 0;
            ScanReal_GetRangeStepCount(&plan, k, j, &steps, &column);
            ScanReal_GetRangeScanIndex(&plan, k, j, &column);
            // Columns from kScan2DBase upwards belong to two-parameter scannings, whose records
            // need two context slots and are left to Stamp2D.
            if (column >= kScan2DBase)
                continue;
            for (int s = 0; s < steps; ++s)
                Stamp1D(ScanReal_FindStepOut(&plan, k, j, s), SCAN_GROUP_REAL, k, -1);
        }
    }
    for (int k = 0; k < kScanIntKinds; ++k) {
        int count = 0;
        ScanInt_GetRangeCount(&plan, k, &count);
        for (int j = 0; j < count; ++j) {
            int steps = 0, column = 0;
            ScanInt_GetRangeStepCount(&plan, k, j, &steps, &column);
            ScanInt_GetRangeScanIndex(&plan, k, j, &column);
            if (column >= kScan2DBase)
                continue;
            for (int s = 0; s < steps; ++s)
                Stamp1D(ScanInt_FindStepOut(&plan, k, j, s), SCAN_GROUP_INT, k, -1);
        }
    }
    for (int k = 0; k < kScanLBKinds; ++k)
        for (const auto& item : plan.lbItems[k]) {
            // Layer and border items carry the number of their scanning themselves, so the column
            // need not be asked for; anything but 0 is two-parameter.
            if (item->scanning != 0)
                continue;
            for (int r = 0; r < item->table.count; ++r) {
                int steps = 0, column = 0;
                ScanLB_GetRangeStepCount(&plan, k, item->number, 0, r, &steps, &column);
                for (int s = 0; s < steps; ++s)
                    Stamp1D(ScanLB_FindStepOut(&plan, k, item->number, r, s, kScanLBColumnBase + k),
                            SCAN_GROUP_LB, k, item->number);
            }
        }
}

void Stamp2D(CScanParams& plan, int n, int group1, int kind1, int item1, int steps1, int group2,
             int kind2, int item2, int steps2) {
    const int column = kScan2DBase + n;
    // Guards the indexing below: the column must hold exactly one record per pair of steps.
    ASSERT_EQ(plan.stepCounts[column], steps1 * steps2);
    for (int s1 = 0; s1 < steps1; ++s1)
        for (int s2 = 0; s2 < steps2; ++s2) {
            // The second parameter runs fastest. With 2 by 3 steps the pair (1, 2) is record 1 * 3
            // + 2 = 5, the last of six.
            CTaskResult& s = plan.stepOuts[column][s1 * steps2 + s2].status;
            s.contextCount = 2;
            s.group[0] = group1;
            s.parameter[0] = kind1;
            s.item[0] = item1;
            s.range[0] = 0;
            s.step[0] = s1;
            s.group[1] = group2;
            s.parameter[1] = kind2;
            s.item[1] = item2;
            s.range[1] = 0;
            s.step[1] = s2;
            s.scan2D[0] = s.scan2D[1] = n;
        }
}

// The result has at least one element. A text ending in a newline gives an empty last line, so
// "a\n" becomes "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find('\n', from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return lines;
}

::testing::AssertionResult ContainsInOrder(const std::string& text,
                                           const std::vector<std::string>& expected) {
    const std::vector<std::string> lines = Lines(text);
    // The position only moves forward, which is what enforces the order.
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure()
                   << "line \"" << want << "\" missing (or out of order) in:\n"
                   << text;
        // Steps past the matched line, so a line expected twice has to occur twice.
        ++at;
    }
    return ::testing::AssertionSuccess();
}
