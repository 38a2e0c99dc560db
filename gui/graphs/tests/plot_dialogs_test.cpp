// The two add-function dialogs as a person uses them, under a display, on the computed
// 2D scanning of the results fixture (wavelength by the index of layer group 1) opened as the
// program opens a result: run modally, driven while shown, messages answered by the recording
// reporter. The functions they hand back are checked point by point against the fixture's
// efficiencies.
#include "gui/graphs/lvx_plot_dialog.h"
#include "gui/graphs/lvx_plot_dialog_3d_graph_2d_scan.h"

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/function_set.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/plottable_function.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/editor/tests/scan_plan_test_support.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/graphs/tests/plot_dialog_driving.h"
#include "gui/shell/view_help.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using plotdialogtest::Choose;
using plotdialogtest::Click;
using plotdialogtest::ClickRow;
using plotdialogtest::Type;

// Axis types.
constexpr int kLength = 0;
constexpr int kReal = 3;
constexpr int kDiscrete = 4;

// Paths are written as SelectedPath returns them, with the tree levels joined by slashes, so one
// constant serves both to click a row and to check which row is selected.
const char* const kWavelengthRange = "2d scanning 1/Wavelength/Scan range 1";
const char* const kIndexRange =
    "2d scanning 1/Real part of refractive index/Layer group 1 (layers 1 to 1, step 1)/"
    "Scan range 1";

// The rows a graph of reals against a scanned parameter is offered for non-polarized light.
const std::vector<std::string> kScannedRealRows = {
    "Energy balance",    "Energy balance (TE)",       "Energy balance (TM)",
    "Absorption",        "Absorption (TE)",           "Absorption (TM)",
    "Reflected energy",  "Reflected energy (TE)",     "Reflected energy (TM)",
    "Transmited energy", "Transmited energy (TE)",    "Transmited energy (TM)",
    "Condition number",  "Critical angles parameter", "Efficiency",
    "Efficiency (TE)",   "Efficiency (TM)",
};

// Reads the texts in list order, so comparing the result checks the order of the rows as well as
// their wording.
std::vector<std::string> Entries(const wxChoice* list) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

std::string SelectedPath(const CLvxScanningParameters* tree) {
    return scantest::PathOf(tree->GetModel(), tree->GetModel().GetSelection());
}

// The drop highlight is a mark of its own in the tree model, apart from the selection; the 3D test
// checks that both sit on the same row.
std::string DropHighlightedPath(const CLvxScanningParameters* tree) {
    return scantest::PathOf(tree->GetModel(), tree->GetModel().GetDropHighlight());
}

// Looks the button up by its stock id and uses it at once, so the dialog must have a child with
// wxID_OK.
bool IsOkEnabled(wxWindow* dialog) {
    return dialog->FindWindow(wxID_OK)->IsEnabled();
}

// OK reaching the dialog whatever the button's state: the handler's own refusals.
void PressOk(wxWindow* dialog) {
    // A click on a disabled button sends nothing, so the event is built here and given to the
    // dialog directly.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->FindWindow(wxID_OK));
    dialog->ProcessWindowEvent(ok);
    // Events queued by the handler are let through before the caller looks at the dialog or the
    // reporter.
    lvxtest::Pump(20ms);
}

// True needs all five controls shown. A false answer proves only that at least one of them is
// hidden.
bool OrderControlsShown(wxWindow* dialog) {
    for (int id : {kPlotOrderLabel, kPlotOrder, kPlotOrderSpin, kPlotSideList, kPlotClosingText})
        if (!dialog->FindWindow(id)->IsShown())
            return false;
    return true;
}

// A negative zType, the default, makes a graph of two axes: GraphOf(0, 3) sets x and y, GraphOf(0,
// 3, 3) sets x, y and z.
CFunctionSet GraphOf(int xType, int yType, int zType = -1) {
    CFunctionSet graph;
    if (zType < 0)
        graph.SetAxisTypes(xType, yType);
    else
        graph.SetAxisTypes3(xType, yType, zType);
    return graph;
}

// A results folder of the test's own holding the fixture's result, opened as the program
// opens it (the store of the result registered as the open result).
class PlotDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lvxtest::GuiAvailable());
        // The environment is changed before the registry object is made, so that settings kept
        // under XDG_CONFIG_HOME land in the test's temporary folder and not in the user's own.
        m_config.emplace("XDG_CONFIG_HOME", m_temp.Path() + "/config");
        const std::string folder = m_temp.Path() + "/Results/";
        std::filesystem::create_directories(folder);
        CRegistry registry;
        ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, folder.c_str()));
        m_frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(300, 200));
        m_frame->Show();
        // Showing a window is asynchronous under a display server, so the dialogs' owner is waited
        // for before a test opens anything over it.
        lvxtest::PumpUntil([&] { return m_frame->IsShownOnScreen(); });
    }
    void TearDown() override {
        // The registration was given the address of store, so it is withdrawn while store is still
        // alive.
        m_open.reset();
        // The frame is null when SetUp stopped at one of its assertions, because TearDown runs
        // even then.
        if (m_frame)
            m_frame->Destroy();
        // A script still queued means that a dialog the test expected was never run. It is also
        // dropped below, so that it cannot act in a dialog of the next test.
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }

    // Writes the fixture, loads it by name and registers the store, in that order, since each step
    // uses what the one before left. The copy in result lets a test compute its expected
    // efficiencies from the same fixture.
    void Open(const SScanResultFixture& fixture) {
        result = fixture;
        std::string error;
        ASSERT_TRUE(WriteScanResult(fixture, &error)) << error;
        ASSERT_EQ(store.LoadAll(fixture.name), RESULT_OK);
        m_open.emplace(&store);
    }

    // Runs the dialog modally with `act` acting in it while it is shown; a dialog still open
    // after `act` is cancelled.
    template <class Dialog> int Run(Dialog& dialog, std::function<void(Dialog*)> act) {
        // ShowModal does not return until the dialog ends, so the acting code has to be queued
        // first and then runs inside the modal loop.
        lvxtest::OnNextModal([act](wxDialog* d) {
            auto* dialog = dynamic_cast<Dialog*>(d);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            // When act has pressed OK the loop has already been ended, and ending it again would
            // be an error. Otherwise this is what lets ShowModal return.
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return dialog.ShowModal();
    }

    wxWindow* Frame() const { return m_frame; }

    CRecordingMessageReporter reporter;
    // Holds the address of reporter, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    CScopedMessageReporter scopedReporter{&reporter};
    SScanResultFixture result;
    CLvxTaskParams store;

private:
    // Declared before m_config, so the environment is put back before the folder it pointed to is
    // removed.
    lvxtest::TempFolder m_temp;
    // Optional because its value needs the folder's path, which SetUp joins together; the change
    // lasts until this member is destroyed.
    std::optional<lvxtest::ScopedEnv> m_config;
    std::optional<CScopedOpenResult> m_open;
    // Not deleted by the fixture itself: TearDown calls Destroy, the way wxWidgets top-level
    // windows are disposed of.
    wxFrame* m_frame = nullptr;
};

// ---- the 2D graph's dialog

TEST_F(PlotDialogs, TheFunctionAlongTheWavelengthAtAnIndexStepHasTheFixturesEfficiencies) {
    // Five wavelength steps (400, 402 ... 408 nm) by four index steps (1.30 ... 1.33).
    Open({"Scan 5 x 4", 5, 4});
    CLvxPlotDialog dialog(Frame());
    dialog.InitForGraph(GraphOf(kLength, kReal));
    const int answer = Run<CLvxPlotDialog>(dialog, [&](CLvxPlotDialog* d) {
        EXPECT_EQ(Entries(d->GetFunctionList()), kScannedRealRows);
        EXPECT_EQ(d->GetFunctionList()->GetStringSelection(), "Energy balance");
        EXPECT_FALSE(OrderControlsShown(d));
        // The plan has no one-dimensional scanning: the first leaf is its empty root.
        EXPECT_EQ(SelectedPath(d->GetTree()), "1d scannings");
        EXPECT_EQ(d->GetStepList()->GetItemCount(), 0);
        EXPECT_FALSE(IsOkEnabled(d));

        // The order controls go with the efficiency rows: they are hidden for "Energy balance" and
        // must appear with this choice.
        Choose(d->GetFunctionList(), "Efficiency");
        EXPECT_TRUE(OrderControlsShown(d));
        // Typed before the range is clicked, so the order must survive the click in the tree; it
        // is read back as -1 after the dialog closes.
        Type(d, kPlotOrder, "-1");
        Click(d->GetTree(), kIndexRange);
        wxListCtrl* steps = d->GetStepList();
        ASSERT_EQ(steps->GetItemCount(), 4);
        // A step's text is its value, a space and its unit. The index has no unit, so the space is
        // left at the end; compare "402.0000000000 nm" in the next test.
        EXPECT_EQ(steps->GetItemText(0).utf8_string(), "1.3000000000 ");
        EXPECT_EQ(steps->GetItemText(3).utf8_string(), "1.3300000000 ");
        // Row 2 is index step 2, that is 1.32. Choosing it is what enables OK, which was disabled
        // while the step list was empty.
        ClickRow(steps, 2);
        EXPECT_EQ(d->GetCurrentStep(), 2);
        EXPECT_TRUE(IsOkEnabled(d));
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "plot_dialog_2d");
        lvxtest::ClickButton(d, wxID_OK);
    });
    // Fatal on purpose: the plot examined below exists only after an accepted OK.
    ASSERT_EQ(answer, wxID_OK);
    EXPECT_TRUE(reporter.shown.empty());
    // Along the wavelength with the index held at its step 2.
    const CPlot& plot = dialog.GetPlot();
    ASSERT_TRUE(plot.HasPoints());
    // One parameter is held, so the result is a plain line of points and carries no grid.
    EXPECT_FALSE(plot.HasGrid());
    const auto& points = plot.GetPoints()->points;
    ASSERT_EQ(points.size(), 5u);
    // Point i lies at 400 + 2 * i nm, so i = 3 is 406 nm, and its value is the fixture's
    // efficiency at wavelength step 3 and index step 2.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].x, 400 + 2 * i, 1e-9) << i;
        EXPECT_NEAR(points[i].y, FixtureEfficiency(i, 2, result), 1e-12) << i;
    }
    EXPECT_EQ(dialog.GetOrder(), -1);
}

TEST_F(PlotDialogs, TheOrdersOfAStepAreThoseOfTheStepClickedLastAtTheOneBefore) {
    Open({"Scan 5 x 4", 5, 4});
    CLvxPlotDialog dialog(Frame());
    dialog.InitForGraph(GraphOf(kDiscrete, kReal));
    const int answer = Run<CLvxPlotDialog>(dialog, [&](CLvxPlotDialog* d) {
        // No integer kind is scanned: only the orders of one step.
        EXPECT_EQ(Entries(d->GetFunctionList()),
                  (std::vector<std::string>{"Efficiency vs. refl. order number",
                                            "Efficiency vs. trans. order number",
                                            "Efficiency (TE) vs. refl. order number",
                                            "Efficiency (TE) vs. trans. order number",
                                            "Efficiency (TM) vs. refl. order number",
                                            "Efficiency (TM) vs. trans. order number"}));
        Click(d->GetTree(), kWavelengthRange);
        ASSERT_EQ(d->GetStepList()->GetItemCount(), 5);
        EXPECT_EQ(d->GetStepList()->GetItemText(1).utf8_string(), "402.0000000000 nm");
        // Row 1 and then row 3 are clicked in the same list. The last click gives the wavelength
        // step, and the click before it is taken as the step of the other parameter, so the orders
        // are those of wavelength step 3 at index step 1.
        ClickRow(d->GetStepList(), 1);
        ClickRow(d->GetStepList(), 3);
        EXPECT_EQ(d->GetCurrentStep(), 3);
        EXPECT_EQ(d->GetPreviousStep(), 1);
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_EQ(answer, wxID_OK);
    // Reflected orders -1 and 0 of wavelength step 3 at index step 1.
    const auto& points = dialog.GetPlot().GetPoints()->points;
    // The graph runs over order numbers, so there is one point per reflected order and not one per
    // wavelength.
    ASSERT_EQ(points.size(), 2u);
    const double minusFirst = FixtureEfficiency(3, 1, result);
    EXPECT_EQ(points[0].x, -1);
    EXPECT_NEAR(points[0].y, minusFirst, 1e-12);
    EXPECT_EQ(points[1].x, 0);
    // Order 0 carries a tenth of what order -1 leaves: an efficiency of 0.4 in order -1 would give
    // 0.1 * 0.6 = 0.06 here.
    EXPECT_NEAR(points[1].y, 0.1 * (1 - minusFirst), 1e-12);
}

TEST_F(PlotDialogs, RefusedInputKeepsTheDialogWithItsChoicesAndTheGraphAsItWas) {
    Open({"Scan 5 x 4", 5, 4});
    // The fixture's graph of the result, as the graph window holds it.
    const int at = store.FindGraph(kFixtureGraphName);
    ASSERT_NE(at, CLvxTaskParams::kNoItem);
    // A reference into the store and not a copy, so a function added by the dialog would show in
    // the count compared at the end.
    const CFunctionSet& graph = store.GetGraphs()[static_cast<size_t>(at)];
    const int functions = graph.GetFunctionCount();
    ASSERT_EQ(functions, 1);
    CLvxPlotDialog dialog(Frame());
    dialog.InitForGraph(graph);
    // Each case spoils one thing in an otherwise valid set of choices and names the message that
    // OK must then give.
    struct SCase {
        std::function<void(CLvxPlotDialog*)> input;
        const char* message;
    };
    // Must outlive the table below, which keeps only the pointer from c_str().
    const std::string refusal = "Can't create plot. Please specify correct parameters";
    const SCase cases[] = {
        // OK while the tree shows no range.
        {[](CLvxPlotDialog* d) { Click(d->GetTree(), "2d scanning 1"); }, refusal.c_str()},
        // A range of a 2D scanning without a step chosen.
        {[](CLvxPlotDialog* d) {
             Click(d->GetTree(), kWavelengthRange);
             // A state of 0 under the selected mask clears the selection of row 0, which leaves
             // the range shown with no step chosen.
             d->GetStepList()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
         },
         refusal.c_str()},
        {[](CLvxPlotDialog* d) { Type(d, kPlotOrder, "20000"); },
         "Please enter an integer between -10000 and 10000."},
        {[](CLvxPlotDialog* d) { Type(d, kPlotOrder, "x"); }, "Please enter an integer."},
    };
    const int answer = Run<CLvxPlotDialog>(dialog, [&](CLvxPlotDialog* d) {
        Choose(d->GetFunctionList(), "Efficiency (TM)");
        Choose(lvxtest::FindChild<wxChoice>(d, kPlotSideList), "trans.");
        for (const SCase& c : cases) {
            // Range, step and order are set to valid values again in every pass, so a refusal can
            // come only from this case's own input.
            Click(d->GetTree(), kIndexRange);
            ClickRow(d->GetStepList(), 1);
            Type(d, kPlotOrder, "1");
            c.input(d);
            // Taken after the input, because the first two cases move the tree's selection
            // themselves. OK must leave it where they put it.
            const std::string tree = SelectedPath(d->GetTree());
            // Cleared just before OK, so the count of one below belongs to this press alone.
            reporter.shown.clear();
            PressOk(d);
            EXPECT_TRUE(d->IsModal()) << c.message;
            ASSERT_EQ(reporter.shown.size(), 1u) << c.message;
            EXPECT_EQ(reporter.shown[0].text, c.message);
            EXPECT_EQ(SelectedPath(d->GetTree()), tree) << c.message;
            EXPECT_EQ(d->GetFunctionList()->GetStringSelection(), "Efficiency (TM)");
            EXPECT_EQ(lvxtest::FindChild<wxChoice>(d, kPlotSideList)->GetStringSelection(),
                      "trans.");
            EXPECT_FALSE(d->GetPlot().HasPoints()) << c.message;
        }
        // The last refusal chose nothing: the field is typed again and OK builds.
        Type(d, kPlotOrder, "0");
        // The range and step 1 set in the last pass still hold, so replacing the bad order text is
        // enough for OK to be accepted and to end the modal loop.
        PressOk(d);
        EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(answer, wxID_OK);
    EXPECT_EQ(graph.GetFunctionCount(), functions) << "the dialog never touches the graph";
    // The TM efficiency of transmitted order 0 along the wavelength at index step 1.
    ASSERT_TRUE(dialog.GetPlot().HasPoints());
    // One point per wavelength step.
    EXPECT_EQ(dialog.GetPlot().GetPoints()->points.size(), 5u);
}

TEST_F(PlotDialogs, HelpOpensTheGraphsTopic) {
    Open({"Scan 2 x 2", 2, 2});
    std::vector<std::string> topics;
    // The recorder refers to the local topics, so the previous opener has to be put back before
    // the test returns.
    FHelpTopicOpener previous = SetHelpTopicOpener([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    // Takes the base class, so the same function can drive both dialogs. It leaves them open, and
    // Run cancels them.
    const auto help = [](wxDialog* d) {
        wxHelpEvent event(wxEVT_HELP, d->GetId());
        event.SetEventObject(d);
        d->ProcessWindowEvent(event);
    };
    CLvxPlotDialog dialog(Frame());
    dialog.InitForGraph(GraphOf(kLength, kReal));
    Run<CLvxPlotDialog>(dialog, help);
    CLvxPlotDialog3DGraph2DScan dialog3D(Frame());
    dialog3D.InitForGraph(GraphOf(kLength, kReal, kReal));
    Run<CLvxPlotDialog3DGraph2DScan>(dialog3D, help);
    SetHelpTopicOpener(previous);
    // One entry per dialog, so a help event handled twice would fail here too.
    EXPECT_EQ(topics, (std::vector<std::string>{"The-Graphs-Item.html", "The-Graphs-Item.html"}));
}

// ---- the 3D graph's dialog

TEST_F(PlotDialogs, The3DGridRunsAlongTheWavelengthWhicheverTreeItIsPickedIn) {
    Open({"Scan 5 x 4", 5, 4});
    CLvxPlotDialog3DGraph2DScan dialog(Frame());
    dialog.InitForGraph(GraphOf(kLength, kReal, kReal));
    const int answer =
        Run<CLvxPlotDialog3DGraph2DScan>(dialog, [&](CLvxPlotDialog3DGraph2DScan* d) {
            EXPECT_EQ(Entries(d->GetFunctionList()), kScannedRealRows);
            EXPECT_EQ(SelectedPath(d->GetLeftTree()), "1d scannings");
            EXPECT_EQ(DropHighlightedPath(d->GetLeftTree()), "1d scannings");
            EXPECT_EQ(SelectedPath(d->GetRightTree()), kWavelengthRange);
            EXPECT_EQ(DropHighlightedPath(d->GetRightTree()), kWavelengthRange);
            // The left tree stands on its empty root, which names no parameter, so there are not
            // yet two parameters to span a grid.
            EXPECT_FALSE(IsOkEnabled(d));
            // The same parameter in both trees.
            Click(d->GetLeftTree(), kWavelengthRange);
            EXPECT_FALSE(IsOkEnabled(d));
            // The index is picked on the left while the wavelength stays on the right. The grid
            // below must still have the wavelength along x.
            Click(d->GetLeftTree(), kIndexRange);
            EXPECT_EQ(DropHighlightedPath(d->GetLeftTree()), kIndexRange);
            EXPECT_TRUE(IsOkEnabled(d));
            Choose(d->GetFunctionList(), "Efficiency");
            EXPECT_TRUE(OrderControlsShown(d));
            Type(d, kPlotOrder, "-1");
            lvxtest::ExpectNotCutOff(d);
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "plot_dialog_3d");
            lvxtest::ClickButton(d, wxID_OK);
        });
    ASSERT_EQ(answer, wxID_OK);
    EXPECT_TRUE(reporter.shown.empty());
    const CPlot& plot = dialog.GetPlot();
    ASSERT_TRUE(plot.HasGrid());
    const auto& points = plot.GetPoints()->points;
    // 5 wavelengths times 4 indices.
    ASSERT_EQ(points.size(), 20u);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) {
            // The wavelength runs fastest: i = 2, j = 3 is point 17, at x = 404 and z = 1.33.
            const SFunctionPoint& p = points[static_cast<size_t>(j * 5 + i)];
            EXPECT_NEAR(p.x, 400 + 2 * i, 1e-9);
            EXPECT_NEAR(p.z, 1.3 + 0.01 * j, 1e-9);
            EXPECT_NEAR(p.y, FixtureEfficiency(i, j, result), 1e-12) << i << ", " << j;
        }
}

TEST_F(PlotDialogs, The3DDialogRefusesBadInputAndKeepsItsSize) {
    Open({"Scan 5 x 4", 5, 4});
    CLvxPlotDialog3DGraph2DScan dialog(Frame());
    dialog.InitForGraph(GraphOf(kLength, kReal, kReal));
    Run<CLvxPlotDialog3DGraph2DScan>(dialog, [&](CLvxPlotDialog3DGraph2DScan* d) {
        const wxSize size = d->GetSize();
        // A larger size is asked for and the pump gives the window system time to answer; the
        // dialog must end at the size it had. The move after it must not change the size either.
        d->SetSize(size.x + 200, size.y + 100);
        lvxtest::Pump(50ms);
        EXPECT_EQ(d->GetSize(), size);
        d->Move(d->GetPosition() + wxPoint(30, 20));
        lvxtest::Pump(50ms);
        EXPECT_EQ(d->GetSize(), size);

        Choose(d->GetFunctionList(), "Efficiency");
        // The right tree starts on the wavelength as well, so both trees now name the same
        // parameter and OK has to refuse.
        Click(d->GetLeftTree(), kWavelengthRange);
        reporter.shown.clear();
        PressOk(d);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, "Can't create plot. Please specify correct parameters");
        EXPECT_TRUE(d->IsModal());
        // With two different parameters chosen, the order text is the only thing left to refuse.
        Click(d->GetLeftTree(), kIndexRange);
        for (const char* typed : {"20000", "x"}) {
            Type(d, kPlotOrder, typed);
            reporter.shown.clear();
            PressOk(d);
            EXPECT_TRUE(d->IsModal()) << typed;
            ASSERT_EQ(reporter.shown.size(), 1u) << typed;
            EXPECT_EQ(SelectedPath(d->GetLeftTree()), kIndexRange);
            EXPECT_EQ(d->GetFunctionList()->GetStringSelection(), "Efficiency");
        }
        // The reporter is cleared in each pass, so what remains is the message for "x", the last
        // text typed.
        EXPECT_EQ(reporter.shown[0].text, "Please enter an integer.");
        EXPECT_FALSE(d->GetPlot().HasPoints());
    });
    EXPECT_FALSE(dialog.GetPlot().HasPoints()) << "cancelled";
}

TEST_F(PlotDialogs, The3DPictureAsksForRowsWithoutShowingTheDialog) {
    Open({"Scan 2 x 2", 2, 2});
    // Neither an owner nor ShowModal is used: the allowed rows have to come from InitForGraph
    // alone.
    CLvxPlotDialog3DGraph2DScan dialog(nullptr);
    // Before InitForGraph nothing is allowed.
    EXPECT_FALSE(dialog.IsFunctionAllowed(15));
    dialog.InitForGraph(GraphOf(kLength, kReal, kReal));
    // Non-polarized light: "Efficiency", "Efficiency (TE)" and "Efficiency (TM)".
    EXPECT_TRUE(dialog.IsFunctionAllowed(15));
    EXPECT_TRUE(dialog.IsFunctionAllowed(20));
    EXPECT_TRUE(dialog.IsFunctionAllowed(25));
    EXPECT_FALSE(dialog.IsFunctionAllowed(30)) << "Phase (TE): TE only, and an angle";
    EXPECT_FALSE(dialog.IsShown());
}

// ---- the large result

TEST_F(PlotDialogs, BothDialogsOpenOnA100By100ScanningAndThe3DOneBuildsItsGrid) {
    Open({"Scan 100 x 100", 100, 100});
    CLvxPlotDialog dialog(Frame());
    dialog.InitForGraph(GraphOf(kLength, kReal));
    Run<CLvxPlotDialog>(dialog, [&](CLvxPlotDialog* d) {
        Click(d->GetTree(), kWavelengthRange);
        EXPECT_EQ(d->GetStepList()->GetItemCount(), 100);
        // The last row is step 99: 400 + 2 * 99 = 598 nm.
        EXPECT_EQ(d->GetStepList()->GetItemText(99).utf8_string(), "598.0000000000 nm");
    });
    CLvxPlotDialog3DGraph2DScan dialog3D(Frame());
    dialog3D.InitForGraph(GraphOf(kLength, kReal, kReal));
    // Started after InitForGraph, so the time covers showing the dialog, driving it and building
    // the grid. It is only printed, and no limit is checked.
    const auto start = std::chrono::steady_clock::now();
    const int answer =
        Run<CLvxPlotDialog3DGraph2DScan>(dialog3D, [&](CLvxPlotDialog3DGraph2DScan* d) {
            Click(d->GetLeftTree(), kIndexRange);
            Choose(d->GetFunctionList(), "Efficiency");
            Type(d, kPlotOrder, "-1");
            lvxtest::ClickButton(d, wxID_OK);
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(answer, wxID_OK);
    const CPlot& plot = dialog3D.GetPlot();
    ASSERT_TRUE(plot.HasGrid());
    ASSERT_EQ(plot.GetPoints()->points.size(), 10000u);
    // Point 9999 = 99 * 100 + 99 is the last step of both parameters, so it also checks that the
    // grid was filled to its end.
    EXPECT_NEAR(plot.GetPoints()->points[9999].y, FixtureEfficiency(99, 99, result), 1e-12);
    std::printf("the 3D dialog opened and built the 100 x 100 grid in %.3f s\n", seconds);
}

} // namespace
