// Task records: the parameter objects a task owns and shares between its copies, the blob each
// copy keeps to itself, and the input's extension block as clients send it.
#include "server/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/storage.h"
#include "common/wire.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "server/local_exception.h"
#include "server/solve_in_params.h"

namespace {

TEST(Task, NewTaskHasTheRecordDefaults) {
    CTask t;
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.slot, -1);
    EXPECT_EQ(t.returnInputs, 1);
    EXPECT_EQ(t.parallelFlag, 1);
    EXPECT_EQ(t.nearFieldFlag, 1);
    EXPECT_EQ(t.cacheFlag, 0);
    EXPECT_EQ(t.outcome, CTaskResult());
    EXPECT_FALSE(t.HasParams());
    EXPECT_EQ(t.GetBlobLength(), 0);
    EXPECT_TRUE(t.GetTaskName().empty());
}

TEST(Task, AllocParamsCreatesTheFiveObjectsReadyForUse) {
    CTask t;
    EXPECT_EQ(t.AllocParams(), 1);
    ASSERT_NE(t.GetInput(), nullptr);
    ASSERT_NE(t.GetResults(), nullptr);
    ASSERT_NE(t.GetTransmittedOrders(), nullptr);
    ASSERT_NE(t.GetScanPlan(), nullptr);
    ASSERT_NE(t.GetNearField(), nullptr);
    EXPECT_TRUE(t.GetInput()->IsInitialized());
    EXPECT_TRUE(t.GetResults()->IsInitialized());
    EXPECT_EQ(t.GetInput()->BorderCount().GetValue(), 1);
    EXPECT_EQ(Scan_CountAllRanges(t.GetScanPlan()), 0);
    // The object is there, but its storage for the orders is not set up yet.
    EXPECT_FALSE(t.GetTransmittedOrders()->IsAllocated());
    // The parameters are released explicitly; destroying a task is not relied on to empty them.
    EXPECT_EQ(t.FreeParams(), 1);
}

TEST(Task, CopiesShareTheParameterObjectsAndKeepTheirOwnBlob) {
    auto original = std::make_unique<CTask>();
    original->AllocParams();
    original->SetTaskName("Lumavex Problem 7");
    original->SetBlob({1, 2, 3});
    original->GetInput()->Wavelength() = 632.8;

    // The copy points at the same five objects, so what is changed through one task is seen
    // through the other. The blob and the name are held by each task itself.
    CTask copy(*original);
    EXPECT_EQ(copy.GetInput(), original->GetInput());
    EXPECT_EQ(copy.GetScanPlan(), original->GetScanPlan());
    EXPECT_EQ(copy.GetTaskName(), "Lumavex Problem 7");
    copy.SetBlob({9});
    EXPECT_EQ(original->GetBlob(), (std::vector<uint8_t>{1, 2, 3}));

    // Destroying the first value without FreeParams leaves the objects to the copy.
    original.reset();
    EXPECT_DOUBLE_EQ(copy.GetInput()->Wavelength().GetValue(), 632.8);

    CTask assigned;
    // The target starts with a longer blob, so the single 9 below shows that assignment replaces
    // the bytes.
    assigned.SetBlob({5, 5});
    assigned = copy;
    EXPECT_EQ(assigned.GetBlob(), (std::vector<uint8_t>{9}));
    EXPECT_EQ(assigned.GetInput(), copy.GetInput());
    copy.FreeParams();
}

TEST(Task, ACopyWithAnEmptyBlobStaysEmptyAndCopiesDieInAnyOrder) {
    auto a = std::make_unique<CTask>();
    a->AllocParams();
    auto b = std::make_unique<CTask>(*a);
    // A copy of a copy, so three tasks refer to the same objects. The first copy goes first, then
    // the original after freeing them, and this one last, when it refers to objects already
    // emptied. The test passes if no destructor fails.
    auto c = std::make_unique<CTask>(*b);
    EXPECT_EQ(c->GetBlobLength(), 0);
    b.reset();
    a->FreeParams();
    a.reset();
    c.reset();
}

TEST(Task, FreeParamsReleasesAtOnceAndLeavesNoCopyWithFreedMemory) {
    CTask holder;
    holder.AllocParams();
    // The plan gets a range so that the count of 0 below shows it was emptied and was not empty
    // from the start.
    ScanReal_InsertRange(holder.GetScanPlan(), 1, 500, 600, 50, 100, 50, false, false, 1, 1);
    holder.SetBlob({7, 7, 7});
    CTask other(holder);

    holder.FreeParams();
    EXPECT_FALSE(holder.HasParams());
    EXPECT_EQ(holder.GetInput(), nullptr);
    EXPECT_EQ(holder.GetBlobLength(), 0);
    // The other copy still points at live objects, now emptied.
    ASSERT_NE(other.GetInput(), nullptr);
    EXPECT_FALSE(other.GetInput()->IsInitialized());
    EXPECT_FALSE(other.GetResults()->IsInitialized());
    EXPECT_EQ(Scan_CountAllRanges(other.GetScanPlan()), 0);
    EXPECT_EQ(other.GetBlobLength(), 3);
    // Freeing twice is harmless.
    holder.FreeParams();
}

TEST(Task, CountersCopyTheirValues) {
    CTask t;
    t.currentStep = 3;
    ++t.doneCounter;
    ++t.doneCounter;
    // The copy takes the values at this moment; the later change to the original does not reach
    // it.
    CTask c(t);
    EXPECT_EQ(c.currentStep, 3);
    EXPECT_EQ(c.doneCounter, 2);
    t.currentStep = 4;
    EXPECT_EQ(c.currentStep, 3);
}

TEST(LocalException, CarriesCategoryAndValue) {
    try {
        throw CLocalException(5, 2);
    } catch (const CLocalException& e) {
        CLocalException copy = e;
        EXPECT_EQ(copy.GetCategory(), 5);
        EXPECT_EQ(copy.GetValue(), 2);
    }
}

// The input stream of a console client: the parameters and the layers, nothing after them.
std::vector<uint8_t> ConsoleStream(double wavelength) {
    // Written through CInParams, which adds no extension length; CSolveInParams adds one of four
    // bytes even when the extension is empty.
    CInParams in;
    in.Init();
    in.Wavelength() = wavelength;
    CStorage s;
    in.Write(&s);
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    return bytes;
}

TEST(SolveInParams, AConsoleStreamReadsWithoutExtensionAndIsWrittenBackWithAZeroLength) {
    const std::vector<uint8_t> console = ConsoleStream(550);
    CStorage in;
    in.Load(console.data(), static_cast<int>(console.size()));
    CSolveInParams p;
    p.Init();
    p.Read(&in);
    EXPECT_TRUE(p.GetExtra().empty());
    EXPECT_DOUBLE_EQ(p.Wavelength().GetValue(), 550);

    CStorage out;
    p.Write(&out);
    // The four extra bytes are the extension's length, which is 0 here; everything before them
    // must match the console's bytes exactly.
    ASSERT_EQ(out.GetSize(), static_cast<int>(console.size()) + 4);
    std::vector<uint8_t> written(static_cast<size_t>(out.GetSize()));
    out.CopyTo(written.data());
    EXPECT_TRUE(std::equal(console.begin(), console.end(), written.begin()));
    EXPECT_EQ(std::vector<uint8_t>(written.end() - 4, written.end()),
              (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(SolveInParams, TheEditorStateTravelsThroughUnchanged) {
    CSolveInParams a;
    a.Init();
    // A zero byte in the middle would cut the state short if it were handled as text.
    a.SetExtra({0xde, 0xad, 0x00, 0xbe, 0xef});
    CStorage s;
    a.Write(&s);
    // Writing leaves the position behind the last byte, so the storage is rewound before it is
    // read.
    s.Rewind();
    CSolveInParams b;
    b.Init();
    // The old content must be replaced, not kept or added to.
    b.SetExtra({1});
    b.Read(&s);
    EXPECT_EQ(b.GetExtra(), a.GetExtra());
    // Nothing may be left over, since bytes not read here would be taken for the start of whatever
    // follows.
    EXPECT_EQ(s.GetRemaining(), 0);
}

TEST(SolveInParams, AnExtensionLengthThatTheBytesDoNotHoldIsRefused) {
    const std::vector<uint8_t> console = ConsoleStream(550);
    // Lengths: beyond the 3 bytes present, negative, and a cut length field.
    const struct {
        int32_t length;
        int bytesAfter;
        bool cutLength;
    } cases[] = {{4, 3, false}, {-1, 0, false}, {0x7fffffff, 8, false}, {0, 0, true}};
    for (const auto& c : cases) {
        CStorage s;
        s.Write(console.data(), 1, static_cast<int>(console.size()));
        if (c.cutLength) {
            const uint8_t two[2] = {1, 0};
            s.Write(two, 1, 2);
        } else {
            WireWriteI32(&s, c.length);
            for (int i = 0; i < c.bytesAfter; ++i)
                WireWriteU8(&s, 0x55);
        }
        s.Rewind();
        CSolveInParams p;
        p.Init();
        // Filled in beforehand, so the empty extension at the end shows that a refused read does
        // not leave the old one in place.
        p.SetExtra({1, 2});
        try {
            p.Read(&s);
            ADD_FAILURE() << "accepted length " << c.length;
        } catch (const CLvxException& e) {
            EXPECT_EQ(e.GetCode(), LVX_ILLEGAL_FORMAT);
        }
        EXPECT_TRUE(p.GetExtra().empty());
    }
}

} // namespace
