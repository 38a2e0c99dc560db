// The orders view in the main frame over the program's project document (ViewsTest), shown by
// the Results tab for the "Picture" of a result written to the test's own results folder: a
// wavelength scanning of three steps (the first failed, the others computed) and the
// two-parameter scanning of the results fixture. The scene of the picture is compared with what
// FillDiffractionPicture gives for the step the view should show; the picture's pixels come
// from CLvx3DPicture::GetPictureImage.
#include "common/data_folders.h"
#include "common/task_records.h"
#include "gui/core/diffraction_picture.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_order_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/lvx_orders_form_view.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/editor/tests/editor_test_support.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/input/diffraction_scene.h"
#include "gui/input/order_selection.h"
#include "gui/input/orders_file.h"
#include "gui/results/results_tab.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

constexpr const char* kWaveResult = "Wave";
constexpr const char* kScanResult = "Scan";
constexpr int kWaveSteps = 3;
constexpr int kScanWavelengthSteps = 3;
constexpr int kScanIndexSteps = 4;

// The reflected and transmitted orders -1 ... 1 of step `s` of the wavelength scanning: their
// directions are the same at every step, their efficiencies are not (the -1st reflected order
// gains with the step); the energy balance of step 2 is off (a warning).
double ReflectedEfficiency(int order, int s) {
    return order == -1 ? 0.05 + 0.3 * s : order == 0 ? 0.3 : 0.1;
}

void FillComputed(CStepOutParams& step, int s) {
    CTaskResult& status = step.status;
    status.ok = 1;
    status.category = CATEGORY_NO_ERRORS;
    status.contextCount = 1;
    status.group[0] = SCAN_GROUP_REAL;
    status.parameter[0] = SCAN_REAL_WAVELENGTH;
    status.item[0] = -1;
    status.range[0] = 0;
    status.step[0] = s;
    step.polarAngle = 10 * M_PI / 180;
    step.minusAzimuth = 0;
    step.polarizationAngle = 45 * M_PI / 180;
    step.phaseDifference = 0;
    COutParams& out = *step.outParams;
    out.SetReflectedOrders(-1, 1, true);
    out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
    for (int k = -1; k <= 1; ++k) {
        out.Efficiency().GetAt(k).SetValue(ReflectedEfficiency(k, s));
        out.EfficiencyTE().GetAt(k).SetValue(ReflectedEfficiency(k, s));
        out.EfficiencyTM().GetAt(k).SetValue(ReflectedEfficiency(k, s));
        out.DiffractionAngle().GetAt(k).SetValueIn(25.0 * k, ANGLE_UNIT_DEG);
        out.OrderFlag().GetAt(k).SetValue(ORDER_FLAG_PROPAGATING);
    }
    const double balance = s == 2 ? 1.5 : 1.0;
    out.EnergyBalance().SetValue(balance);
    out.EnergyBalanceTE().SetValue(balance);
    out.EnergyBalanceTM().SetValue(balance);
    out.PhaseOfIncidence().SetValueIn(0, ANGLE_UNIT_DEG);
    out.AzimuthTransmitted().SetValueIn(0, ANGLE_UNIT_DEG);
    out.Absorption().SetValue(0);
    out.AbsorptionTE().SetValue(0);
    out.AbsorptionTM().SetValue(0);
    out.ReflectedEnergy().SetValue(0.5);
    out.ReflectedEnergyTE().SetValue(0.5);
    out.ReflectedEnergyTM().SetValue(0.5);
    out.TransmittedEnergy().SetValue(0.5);
    out.TransmittedEnergyTE().SetValue(0.5);
    out.TransmittedEnergyTM().SetValue(0.5);
    COutParamsForTransmittedOrders& t = *step.transmittedOrders;
    ASSERT_TRUE(t.Allocate(-1, 1, true));
    for (int k = -1; k <= 1; ++k) {
        t.SetEfficiency(k, 0.15);
        t.SetEfficiencyTE(k, 0.15);
        t.SetEfficiencyTM(k, 0.15);
        t.SetPolarAngle(k, 30.0 * k);
    }
}

// The wavelength scanning 400, 410, 420 nm whose first step failed.
void WriteWaveResult() {
    std::string folder;
    GetResultsFolder(folder);
    CLvxInParams input;
    input.Init();
    input.Wavelength().SetValueIn(400, LENGTH_UNIT_NM);
    input.PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 400, 420, 10, 100, 20, false,
                                     false, 1, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[SCAN_REAL_WAVELENGTH], kWaveSteps);
    CStepOutParams* steps = plan.stepOuts[SCAN_REAL_WAVELENGTH].get();
    steps[0].status.ok = 0;
    steps[0].status.category = CATEGORY_UNKNOWN;
    for (int s = 1; s < kWaveSteps; ++s)
        FillComputed(steps[s], s);
    ASSERT_TRUE(
        CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(kWaveResult), input, plan, {}, 0));
    ASSERT_TRUE(
        WriteDefaultOrdersFile(folder + MakeOrdersFileName(kWaveResult), ORDER_POLARIZATION_NP));
}

// What FillDiffractionPicture gives a picture.
class CRecordingScene : public IDiffractionScene {
public:
    void RemoveAllOrders() override { orders.clear(); }
    void SetIncidentRadiation(double, double, double, double, ColorRef) override {}
    void SetOrder(int order, bool, const SDiffractionOrder& d, bool reflected) override {
        orders[{order, reflected}] = d;
    }
    void SelectOrder(int, int) override {}
    void SelectIncidentRadiation() override {}
    void ClearHighlight() override {}
    void SetAngleValues(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d) override {
        angles = {a, b, c, d};
    }
    void SetInfoTexts(const InfoTexts& texts) override { info = texts; }

    std::map<std::pair<int, bool>, SDiffractionOrder> orders;
    std::array<std::string, 4> angles;
    InfoTexts info{};
};

// The number of pixels in which two images differ by more than `tolerance` in a channel.
int DifferingPixels(const wxImage& a, const wxImage& b, int tolerance = 24) {
    EXPECT_EQ(a.GetSize(), b.GetSize());
    if (a.GetSize() != b.GetSize())
        return -1;
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[3 * i + c] - q[3 * i + c]) > tolerance) {
                ++count;
                break;
            }
    return count;
}

class OrdersViewTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxOrdersFormView::kViewId] = [](wxWindow* parent) {
            return new CLvxOrdersFormView(parent);
        };
        views.resultsTab = [](CProjectView* parent, wxWindowID id, long style) {
            return new CResultsTab(parent, id, style);
        };
    }
    void SetUp() override {
        std::string folder;
        GetResultsFolder(folder);
        std::filesystem::create_directories(folder);
        WriteWaveResult();
        std::string error;
        ASSERT_TRUE(WriteScanResult({kScanResult, kScanWavelengthSteps, kScanIndexSteps}, &error))
            << error;
        ViewsTest::SetUp();
    }
    void TearDown() override {
        // Nothing is left to ask about on the way out.
        if (Store().IsOrderSettingsModified() != 0)
            Store().SaveOrders(Store().GetTaskName());
        EXPECT_EQ(Told(), Names{}) << "no box but those the test expects";
        ViewsTest::TearDown();
    }

    CLvxTaskParams& Store() const { return document->GetTaskParams(); }
    CResultsTab* Tab() const {
        return dynamic_cast<CResultsTab*>(Project()->GetTab(CProjectView::kResultsTab));
    }
    // An item of a tree by the texts of its path from the hidden root.
    static wxTreeItemId Item(const wxTreeCtrl* tree, const wxTreeItemId& top, const Names& path) {
        wxTreeItemId at = top;
        for (const std::string& text : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId c = tree->GetFirstChild(at, cookie);
            while (c.IsOk() && tree->GetItemText(c).utf8_string() != text)
                c = tree->GetNextChild(at, cookie);
            if (!c.IsOk())
                return c;
            at = c;
        }
        return at;
    }
    // The "Picture" of a result selected in the Results tab (which opens the result); the view
    // it shows.
    CLvxOrdersFormView* ShowPicture(const std::string& result) {
        Project()->SelectTab(CProjectView::kResultsTab);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        for (const Names& path : {Names{result}, Names{result, "Orders", "Picture"}}) {
            const wxTreeItemId item = Item(Tab(), Tab()->GetTopLevel(), path);
            EXPECT_TRUE(item.IsOk()) << path.back();
            if (!item.IsOk())
                return nullptr;
            Tab()->SelectItem(item);
            PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        }
        PumpUntil([&] { return ShownView() == CLvxOrdersFormView::kViewId; });
        Pump(100ms);
        EXPECT_EQ(ShownView(), CLvxOrdersFormView::kViewId);
        EXPECT_EQ(Store().GetTaskName(), result);
        return GetView<CLvxOrdersFormView>(CLvxOrdersFormView::kViewId);
    }

    CLvxScanstepTree* Tree(CLvxOrdersFormView* view) const { return view->GetStepTree(); }
    wxTreeItemId Step(CLvxOrdersFormView* view, const Names& path) const {
        return Item(Tree(view), Tree(view)->GetTopLevel(), path);
    }
    // A step of the wavelength scanning.
    wxTreeItemId WaveStep(CLvxOrdersFormView* view, int s) const {
        return Step(view, {"1d scannings", "Wavelength", "Scan range 1",
                           std::to_string(400 + 10 * s) + ".0000000000 nm"});
    }
    // Selects an item as a click does.
    void Choose(CLvxOrdersFormView* view, const wxTreeItemId& item) {
        ASSERT_TRUE(item.IsOk());
        Tree(view)->SelectItem(item);
        Pump(60ms);
    }
    // The step tree's labels, indented by depth.
    std::string Dump(CLvxOrdersFormView* view) const {
        std::string dump;
        std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& at,
                                                                 int depth) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = Tree(view)->GetFirstChild(at, cookie); c.IsOk();
                 c = Tree(view)->GetNextChild(at, cookie)) {
                dump += std::string(2 * depth, ' ') + Label(view, c) + "\n";
                walk(c, depth + 1);
            }
        };
        walk(Tree(view)->GetTopLevel(), 0);
        return dump;
    }
    std::string Label(CLvxOrdersFormView* view, const wxTreeItemId& item) const {
        return item.IsOk() ? Tree(view)->GetItemText(item).utf8_string() : "(none)";
    }
    std::string CurrentLabel(CLvxOrdersFormView* view) const {
        return Label(view, Tree(view)->GetCurrentStepItem());
    }
    std::string StatusBarText() const {
        return frame->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    std::string Notes(CLvxOrdersFormView* view) const {
        return view->GetNotes()->GetValue().utf8_string();
    }
    CStepOutParams* WaveRecord(int s) const {
        return ScanReal_FindStepOut(Store().GetScanParams(), SCAN_REAL_WAVELENGTH, 0, s);
    }
    // The record of the pair (wavelength step, index step) of the fixture's scanning.
    CStepOutParams* PairRecord(int wavelength, int index) const {
        CStepOutParams& r = Store().GetScanParams()->stepOuts[kScan2DBase + 1]
                                                             [wavelength * kScanIndexSteps + index];
        EXPECT_EQ(r.status.step[0], wavelength);
        EXPECT_EQ(r.status.step[1], index);
        return &r;
    }

    // The view's scene shows what the picture of `step` (null: none) shows: the angle texts,
    // the information texts, and each order with its relative efficiency.
    void ExpectSceneOf(CLvxOrdersFormView* view, CStepOutParams* step) {
        CRecordingScene expected;
        FillDiffractionPicture(Store(), expected, step);
        const CLvx3DDiffraction& scene = *view->GetScene();
        for (int i = 0; i < CLvx3DDiffraction::kSymbols; ++i)
            EXPECT_EQ(scene.GetValueLabel(i).GetText(), expected.angles[i]) << "angle " << i;
        for (int row = 0; row < CLvx3DDiffraction::kInfoRows; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(scene.GetInfoLabel(column, row).GetText(),
                          expected.info[2 * row + column])
                    << "info " << row << ", " << column;
        for (bool reflected : {true, false})
            for (int k = -3; k <= 3; ++k) {
                const auto e = expected.orders.find({k, reflected});
                const CLvx3DOrder* shown = scene.GetOrder(
                    k, reflected ? CLvx3DDiffraction::kReflected : CLvx3DDiffraction::kTransmitted);
                ASSERT_EQ(shown != nullptr, e != expected.orders.end())
                    << (reflected ? "reflected " : "transmitted ") << k;
                if (shown != nullptr) {
                    EXPECT_DOUBLE_EQ(shown->GetRelativeEfficiency(), e->second.relativeEfficiency)
                        << k;
                }
            }
    }
    // The picture as it renders now.
    wxImage Shot(CLvxOrdersFormView* view) {
        Pump(30ms);
        wxImage image = view->GetPicture()->GetPictureImage(480, 360);
        EXPECT_TRUE(image.IsOk());
        return image;
    }
    // A cell's middle in a strip of the order dialog.
    static wxPoint CellMiddle(CLvxOrderSelector* strip, int order) {
        const COrderStripGeometry& g = strip->Geometry();
        return wxPoint(g.OrderToX(order) + 20 - g.viewLeft, strip->GetClientSize().y / 2);
    }
    // The texts of the boxes shown since the last call.
    Names Told() {
        Names texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }
};

TEST_F(OrdersViewTest, AFailedStepShowsTheInputsPictureAndTheStatusBarTellsOfIt) {
    CLvxOrdersFormView* view = ShowPicture(kWaveResult);
    ASSERT_NE(view, nullptr);
    // The first computed step is chosen and drawn.
    EXPECT_EQ(CurrentLabel(view), "410.0000000000 nm");
    EXPECT_EQ(Store().ordersViewRefreshPending, 0);
    ExpectSceneOf(view, WaveRecord(1));
    EXPECT_NE(std::string(view->GetScene()->GetInfoLabel(1, 1).GetText()), "")
        << "a computed step says how it came out";

    const struct {
        int step;
        std::string status;
        std::string notes;
    } turns[] = {
        {0, "Bad step: Unknown error", "Calculation failed\nUnknown error"},
        {2, "Ready", "Energy balance = 1.50000000000000000000\n"},
        {0, "Bad step: Unknown error", "Calculation failed\nUnknown error"},
        {1, "Ready", ""},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.step);
        Choose(view, WaveStep(view, t.step));
        EXPECT_EQ(CurrentLabel(view), Label(view, WaveStep(view, t.step)));
        EXPECT_EQ(StatusBarText(), t.status);
        EXPECT_EQ(Notes(view), t.notes);
        // A failed step: the picture of the input, without orders or information.
        ExpectSceneOf(view, t.step == 0 ? nullptr : WaveRecord(t.step));
        if (t.step == 0) {
            for (int k = -1; k <= 1; ++k)
                EXPECT_EQ(view->GetScene()->GetOrder(k, CLvx3DDiffraction::kReflected), nullptr);
            for (int row = 0; row < CLvx3DDiffraction::kInfoRows; ++row)
                EXPECT_STREQ(view->GetScene()->GetInfoLabel(1, row).GetText(), "");
        }
    }
    EXPECT_EQ(Store().IsOrderSettingsModified(), 0) << "choosing a step changes no settings";
}

TEST_F(OrdersViewTest, ThePairOfATwoParameterStepTakesTheOtherParametersFirstStepUntilChosen) {
    CLvxOrdersFormView* view = ShowPicture(kScanResult);
    ASSERT_NE(view, nullptr);
    const Names wavelength = {"2d scanning 1", "Wavelength", "Scan range 1"};
    const Names index = {"2d scanning 1", "Real part of refractive index",
                         "Layer group 1 (layers 1 to 1, step 1)", "Scan range 1"};
    const auto wavelengthStep = [&](int s) {
        Names path = wavelength;
        path.push_back(std::to_string(400 + 2 * s) + ".0000000000 nm");
        return Step(view, path);
    };
    const auto indexStep = [&](int s) {
        Names path = index;
        char text[32];
        std::snprintf(text, sizeof text, "%.10f ", 1.3 + 0.01 * s);
        path.push_back(text);
        return Step(view, path);
    };
    ASSERT_TRUE(wavelengthStep(0).IsOk()) << Dump(view);
    ASSERT_TRUE(indexStep(3).IsOk()) << Dump(view);
    // No partner chosen yet: the first step of the index stands in.
    EXPECT_EQ(Tree(view)->GetCurrentStepItem(), wavelengthStep(0));
    ExpectSceneOf(view, PairRecord(0, 0));

    const struct {
        bool onWavelength;
        int step;
        int pairWavelength, pairIndex;
    } turns[] = {
        {false, 3, 0, 3}, // over to the other parameter: the step left is the partner
        {true, 2, 2, 3},  // and back: the index step stays the partner
        {true, 1, 1, 3},  // along the same parameter: the partner stays
        {false, 0, 1, 0},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.step);
        Choose(view, t.onWavelength ? wavelengthStep(t.step) : indexStep(t.step));
        ExpectSceneOf(view, PairRecord(t.pairWavelength, t.pairIndex));
        EXPECT_EQ(StatusBarText(), "Ready");
    }

    // The pair decides whether a step shows a picture with step data, not the record a step
    // of the scanning finds alone: a failed pair shows the input's picture, a computed pair is
    // drawn whatever that record says.
    PairRecord(1, 2)->status.ok = 0;
    Choose(view, indexStep(2));
    ExpectSceneOf(view, nullptr);
    CStepOutParams* alone = Tree(view)->GetStepResult(wavelengthStep(2));
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(alone, PairRecord(2, 2));
    alone->status.ok = 0;
    Choose(view, wavelengthStep(2));
    ExpectSceneOf(view, PairRecord(2, 2));
    alone->status.ok = 1;
    PairRecord(1, 2)->status.ok = 1;

    lvxtest::ExpectNotCutOff(view);
    // Every step label is whole in the tree.
    for (const Names& range : {wavelength, index}) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId parent = Step(view, range);
        for (wxTreeItemId c = Tree(view)->GetFirstChild(parent, cookie); c.IsOk();
             c = Tree(view)->GetNextChild(parent, cookie)) {
            wxRect text;
            ASSERT_TRUE(Tree(view)->GetBoundingRect(c, text, true)) << Label(view, c);
            EXPECT_LE(text.GetRight(), Tree(view)->GetClientSize().x) << Label(view, c);
        }
    }
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "orders_view_2d_result");
}

TEST_F(OrdersViewTest, OrderDialogChangesRedrawWithoutRebuildingTheTreeAndMarkTheSettings) {
    CLvxOrdersFormView* view = ShowPicture(kWaveResult);
    ASSERT_NE(view, nullptr);
    Choose(view, WaveStep(view, 2));
    // A mark a rebuild would take away.
    const wxTreeItemId root = Step(view, {"1d scannings"});
    Tree(view)->SetItemBold(root, true);
    CLvxOrderDialog* dialog = view->GetOrderDialog();
    ASSERT_NE(dialog, nullptr);
    CLvxOrderSelection& selection = Store().GetOrderSelection();

    // The highlight: a click on the -1st reflected order describes it.
    EXPECT_EQ(Store().IsOrderSettingsModified(), 0);
    lvxtest::MouseClickAt(dialog->GetReflectedStrip(), CellMiddle(dialog->GetReflectedStrip(), -1));
    ASSERT_TRUE(PumpUntil([&] { return selection.mode == ORDER_MODE_REFLECTED; }));
    Pump(60ms);
    EXPECT_EQ(selection.reflected.GetCurrentOrder(), -1);
    ExpectSceneOf(view, WaveRecord(2));
    EXPECT_EQ(Store().IsOrderSettingsModified(), 1);
    EXPECT_TRUE(Tree(view)->IsBold(root)) << "the tree was not rebuilt";
    EXPECT_EQ(CurrentLabel(view), "420.0000000000 nm");

    // Pixels: another step whose efficiencies differ draws another picture, and the first
    // one again gives it back.
    const wxImage second = Shot(view);
    Choose(view, WaveStep(view, 1));
    const wxImage first = Shot(view);
    EXPECT_GT(DifferingPixels(first, second), 40);
    Choose(view, WaveStep(view, 2));
    EXPECT_LE(DifferingPixels(second, Shot(view)), 4);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "orders_view_1d_result");

    // The shown orders: "Hide" in the menu of the transmitted strip's order 1 takes its ray
    // away; "Show" puts it back.
    Store().SaveOrders(Store().GetTaskName());
    ASSERT_EQ(Store().IsOrderSettingsModified(), 0);
    lvxtest::CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    CLvxOrderSelector* transmitted = dialog->GetTransmittedStrip();
    ASSERT_NE(view->GetScene()->GetOrder(1, CLvx3DDiffraction::kTransmitted), nullptr);
    for (const char* action : {"Hide", "Show"}) {
        SCOPED_TRACE(action);
        const wxImage before = Shot(view);
        prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
        lvxtest::MouseClickAt(transmitted, CellMiddle(transmitted, 1), wxMOUSE_BTN_RIGHT);
        const bool hide = std::string(action) == "Hide";
        ASSERT_TRUE(PumpUntil([&] { return selection.transmitted.IsOrderHidden(1) == hide; }));
        ASSERT_FALSE(prompts.menus.empty());
        EXPECT_EQ(prompts.menus.back().front(), action);
        Pump(100ms);
        EXPECT_EQ(view->GetScene()->GetOrder(1, CLvx3DDiffraction::kTransmitted) == nullptr, hide);
        ExpectSceneOf(view, WaveRecord(2));
        EXPECT_GT(DifferingPixels(before, Shot(view)), 40) << "the ray is gone, or back";
        EXPECT_EQ(Store().IsOrderSettingsModified(), 1);
        EXPECT_TRUE(Tree(view)->IsBold(root)) << "the tree was not rebuilt";
    }
    EXPECT_EQ(CurrentLabel(view), "420.0000000000 nm");
}

TEST_F(OrdersViewTest, TheRebuildFlagRebuildsTheTreeAtTheNextExchangeOnly) {
    CLvxOrdersFormView* view = ShowPicture(kWaveResult);
    ASSERT_NE(view, nullptr);
    CLvxOrderDialog* dialog = view->GetOrderDialog();
    // Each exchange towards the controls that a person brings about.
    const struct {
        const char* what;
        std::function<void()> exchange;
    } exchanges[] = {
        {"showing the view",
         [&] {
             Split()->ShowView(CMainFrame::kEmptyViewId);
             Pump(60ms);
             ShowPicture(kWaveResult);
         }},
        {"a step chosen", [&] { Choose(view, WaveStep(view, 0)); }},
        {"a click in a strip",
         [&] {
             lvxtest::MouseClickAt(dialog->GetReflectedStrip(),
                                   CellMiddle(dialog->GetReflectedStrip(), 0));
             Pump(60ms);
         }},
    };
    for (const auto& e : exchanges) {
        SCOPED_TRACE(e.what);
        Choose(view, WaveStep(view, 2));
        ASSERT_EQ(CurrentLabel(view), "420.0000000000 nm");
        Tree(view)->SetItemBold(Step(view, {"1d scannings"}), true);
        Store().ordersViewRefreshPending = 1;
        e.exchange();
        EXPECT_EQ(Store().ordersViewRefreshPending, 0);
        EXPECT_FALSE(Tree(view)->IsBold(Step(view, {"1d scannings"}))) << "the tree was built anew";
        EXPECT_EQ(CurrentLabel(view), "410.0000000000 nm") << "its first computed step chosen";
        ExpectSceneOf(view, WaveRecord(1));
        EXPECT_EQ(StatusBarText(), "Ready");

        // Later exchanges only draw again.
        Tree(view)->SetItemBold(Step(view, {"1d scannings"}), true);
        view->UpdateData(false);
        EXPECT_TRUE(Tree(view)->IsBold(Step(view, {"1d scannings"})));
        Tree(view)->SetItemBold(Step(view, {"1d scannings"}), false);
    }
}

TEST_F(OrdersViewTest, ThePictureToolsAndZoomExtents) {
    CLvxOrdersFormView* view = ShowPicture(kWaveResult);
    ASSERT_NE(view, nullptr);
    CLvx3DPicture* picture = view->GetPicture();
    wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kPictureBar);
    ASSERT_NE(bar, nullptr);
    // The view left with the rotating tool, and what another view left: the tools off.
    EXPECT_TRUE(frame->RunCommand(32779));
    Pump(30ms);
    ASSERT_EQ(picture->GetToolMode(), CLvx3DPicture::kToolRotate);
    Split()->ShowView(CMainFrame::kEmptyViewId);
    Pump(60ms);
    for (int id : {32782, 32779, 32780, 32781})
        frame->SetCommandState(id, 0);
    ASSERT_EQ(ShowPicture(kWaveResult), view);
    for (int id : {32782, 32779, 32780, 32781, 32794})
        EXPECT_EQ(frame->GetCommandState(id), 1) << id;
    for (int id : {32782, 32779, 32780, 32781})
        EXPECT_EQ(bar->GetToolToggled(WxIdOfResource(id)), id == 32782) << id;
    EXPECT_EQ(picture->GetToolMode(), CLvx3DPicture::kToolNone);

    // The tool buttons set the picture's tool and press their button.
    const struct {
        int command;
        int tool;
    } tools[] = {{32779, CLvx3DPicture::kToolRotate},
                 {32780, CLvx3DPicture::kToolMove},
                 {32781, CLvx3DPicture::kToolZoom},
                 {32782, CLvx3DPicture::kToolNone}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.command);
        EXPECT_TRUE(frame->RunCommand(t.command));
        Pump(30ms);
        EXPECT_EQ(picture->GetToolMode(), t.tool);
        for (int id : {32782, 32779, 32780, 32781})
            EXPECT_EQ(bar->GetToolToggled(WxIdOfResource(id)), id == t.command) << id;
    }

    // Zoom extents: the camera back on the whole scene, the angles kept.
    const wxImage framed = Shot(view);
    CLvx3DPictureState& state = picture->GetState();
    const double azimuth = state.GetAzimuth();
    const double* camera = state.GetCamera();
    const std::array<double, 3> home = {camera[0], camera[1], camera[2]};
    picture->MoveCamera(0.8, -0.5, 2.0, false);
    EXPECT_GT(DifferingPixels(framed, Shot(view)), 40);
    EXPECT_TRUE(frame->RunCommand(32794));
    Pump(60ms);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(state.GetCamera()[i], home[i], 1e-9) << i;
    EXPECT_EQ(state.GetAzimuth(), azimuth);
    EXPECT_LE(DifferingPixels(framed, Shot(view)), 4);
}

} // namespace
