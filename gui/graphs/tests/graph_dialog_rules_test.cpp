// The rules of the two "Add graph" dialogs without a display: the X (and Z) axis types offered
// for plans of the tests' own, the default names with their counters, and the "<default>"
// rules of the name field.
#include "gui/graphs/graph_dialog_rules.h"

#include "gui/editor/tests/scan_plan_test_support.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using scantest::Column2D;
using Texts = std::vector<std::string>;

Texts OfferedTexts(const SGraphArgumentOffer& offer) {
    Texts texts;
    for (int row = 0; row < kGraphArgumentRowCount; ++row)
        if (offer.offered[static_cast<size_t>(row)])
            texts.push_back(kGraphArgumentRows[row].text);
    return texts;
}

const std::string kLengthText = "Length (A/nm/mkm/mm/m/relative)";
const std::string kAngleText = "Angle (deg/radian/grad)";
const std::string kRealText = "Real (no measurement unit)";
const std::string kDiscreteText = "Discrete";
const std::string kDiffractionText = "Difraction angle (deg/radian/grad)";

void AddLB(CScanParams& plan, int kind, int number, int scanning, double start, double end,
           double step) {
    ASSERT_EQ(ScanLB_AddItem(&plan, kind, scanning, number), number);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kind, number, start, end, step, 100, 20, false, false,
                                   scanning > 0 ? Column2D(scanning) : kScanLBColumnBase + kind, 1))
        << plan.errorCode;
}

// Every record of a column computed (ok) or failed.
void SetColumn(CScanParams& plan, int column, bool ok) {
    for (int s = 0; s < plan.stepCounts[column]; ++s)
        plan.stepOuts[column][s].status.ok = ok ? 1 : 0;
}

// The plans of the cases, every step computed unless the case says otherwise.
enum class EPlan {
    NoScanning,     // a wavelength range, but computed as a single point
    IntegerOnly,    // the number of meridional sections alone
    OneDimensional, // polar angle, wavelength and the index of layer group 1, each alone
    OneDFailed,     // the same, every step failed
    TwoDimensional, // 2d scanning 1: wavelength by the index of layer group 1
    TwoDOneFailed,  // the same, its first step failed
};

void MakePlan(CScanParams& plan, EPlan kind) {
    switch (kind) {
    case EPlan::NoScanning:
        scantest::AddReal(plan, SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
        CreateAndStampRecords(plan);
        plan.noScanning = 1;
        return;
    case EPlan::IntegerOnly:
        scantest::AddInt(plan, scantest::kSections, kScanIntColumnBase + scantest::kSections, 1, 5,
                         2);
        CreateAndStampRecords(plan);
        return;
    case EPlan::OneDimensional:
    case EPlan::OneDFailed:
        scantest::AddReal(plan, SCAN_REAL_POLAR_ANGLE, SCAN_REAL_POLAR_ANGLE, 0, 10, 5);
        scantest::AddReal(plan, SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
        AddLB(plan, SCAN_LB_INDEX_RE, 1, 0, 1.3, 1.32, 0.01);
        CreateAndStampRecords(plan);
        if (kind == EPlan::OneDFailed)
            for (int column = 0; column < kScanColumns; ++column)
                SetColumn(plan, column, false);
        return;
    case EPlan::TwoDimensional:
    case EPlan::TwoDOneFailed:
        scantest::AddReal(plan, SCAN_REAL_WAVELENGTH, Column2D(1), 400, 404, 2);
        AddLB(plan, SCAN_LB_INDEX_RE, 1, 1, 1.3, 1.32, 0.01);
        CreateAndStampRecords(plan);
        Stamp2D(plan, 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, -1, 3, SCAN_GROUP_LB,
                SCAN_LB_INDEX_RE, 1, 3);
        if (kind == EPlan::TwoDOneFailed)
            plan.stepOuts[Column2D(1)][0].status.ok = 0;
        return;
    }
}

TEST(GraphDialogRules, TheOfferedArgumentsFollowTheComputedSteps) {
    struct SCase {
        const char* what;
        EPlan plan;
        Texts offered2D;
        Texts offered3D;
        bool bad3D;
    };
    const Texts fixed = {kDiscreteText, kDiffractionText};
    const SCase cases[] = {
        {"no scanning", EPlan::NoScanning, fixed, fixed, false},
        {"an integer parameter alone", EPlan::IntegerOnly, fixed, fixed, false},
        {"one-dimensional scannings",
         EPlan::OneDimensional,
         {kLengthText, kAngleText, kRealText, kDiscreteText, kDiffractionText},
         fixed,
         false},
        {"one-dimensional scannings, every step failed", EPlan::OneDFailed, fixed, fixed, false},
        {"a 2D scanning",
         EPlan::TwoDimensional,
         {kLengthText, kRealText, kDiscreteText, kDiffractionText},
         {kLengthText, kRealText, kDiscreteText, kDiffractionText},
         false},
        {"a 2D scanning with a failed step",
         EPlan::TwoDOneFailed,
         {kLengthText, kRealText, kDiscreteText, kDiffractionText},
         {},
         true},
    };
    for (const SCase& c : cases) {
        CScanParams plan;
        MakePlan(plan, c.plan);
        EXPECT_EQ(OfferedTexts(OfferedGraphArguments(&plan)), c.offered2D) << c.what;
        const SGraphArgumentOffer offer3D = OfferedGraph3DArguments(&plan);
        EXPECT_EQ(OfferedTexts(offer3D), c.offered3D) << c.what;
        EXPECT_EQ(offer3D.resultsBad, c.bad3D) << c.what;
        EXPECT_EQ(offer3D.Any(), !c.bad3D) << c.what;
    }
    EXPECT_EQ(OfferedTexts(OfferedGraphArguments(nullptr)), fixed);
}

TEST(GraphDialogRules, DefaultNamesCountPerAxisTypesAndSkipTakenNames) {
    ResetDefaultGraphNameCounters();
    std::set<std::string> taken;
    const FGraphNameTaken has = [&taken](const std::string& n) { return taken.count(n) != 0; };
    EXPECT_EQ(NextDefaultGraphName(0, 0, has), "Real vs. length (0)");
    EXPECT_EQ(NextDefaultGraphName(0, 0, has), "Real vs. length (1)");
    // Another pair has its own counter.
    EXPECT_EQ(NextDefaultGraphName(1, 5, has), "Angle vs. difraction angle (0)");
    EXPECT_EQ(NextDefaultGraph3DName(0, 0, 3, has), "Real vs. length vs. real (0)");
    EXPECT_EQ(NextDefaultGraph3DName(0, 0, 3, has), "Real vs. length vs. real (1)");
    // A new program run over a result that holds 0 and 1 of the pair: 2 comes first. A name
    // differing in letter case only is not taken.
    ResetDefaultGraphNameCounters();
    taken = {"Real vs. length (0)", "Real vs. length (1)", "real vs. length (2)"};
    EXPECT_EQ(NextDefaultGraphName(0, 0, has), "Real vs. length (2)");
    // A 2D graph's name counts for a 3D graph too (one list of graphs).
    taken = {"Real vs. length vs. real (0)"};
    EXPECT_EQ(NextDefaultGraph3DName(0, 0, 3, has), "Real vs. length vs. real (1)");
    EXPECT_EQ(NextDefaultGraphName(2, 0, has), "");
    EXPECT_EQ(NextDefaultGraph3DName(0, 0, 6, has), "");
}

TEST(GraphDialogRules, TheNameFieldKeepsADefaultNameUntilTheUserTypesOne) {
    // Each step: an event and, for a change, the text typed; then the text shown and whether
    // the name is still the default one.
    enum EEvent { Focus, Blur, Change };
    struct SStep {
        EEvent event;
        const char* typed;
        const char* shown;
        bool isDefault;
    };
    struct SCase {
        const char* what;
        std::vector<SStep> steps;
    };
    const SCase cases[] = {
        {"clicked into and left empty",
         {{Focus, "", "", true}, {Change, "", "", true}, {Blur, "", "<default>", true}}},
        {"a name typed",
         {{Focus, "", "", true}, {Change, "G", "G", false}, {Blur, "", "G", false}}},
        {"\"<default>\" typed after another name",
         {{Focus, "", "", true},
          {Change, "G", "G", false},
          {Change, "<default>", "<default>", false},
          {Blur, "", "<default>", false}}},
        {"a name typed, then erased",
         {{Focus, "", "", true},
          {Change, "G", "G", false},
          {Change, "", "", true},
          {Blur, "", "<default>", true}}},
    };
    for (const SCase& c : cases) {
        CGraphNameField field;
        field.Open();
        EXPECT_EQ(field.Text(), "<default>");
        for (const SStep& s : c.steps) {
            if (s.event == Focus)
                field.OnSetFocus();
            else if (s.event == Blur)
                field.OnKillFocus();
            else
                field.OnChange(s.typed);
            EXPECT_EQ(field.Text(), s.shown) << c.what;
            EXPECT_EQ(field.IsDefault(), s.isDefault) << c.what;
        }
    }
}

} // namespace
