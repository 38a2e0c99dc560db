// The scanning plan's tree control as a real window: it shows the items, labels and icons of
// its model after a full build and after every edit, tells the selections it makes itself from
// a person's, and fills a real list with the parameters. The screenshots of the tree and of the
// list are saved to be looked at.
#include "common/message_reporter.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/item_ids.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/editor/tests/scan_plan_test_support.h"
#include "gui/shell/lvx_images.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace scantest;
using lvxtest::Pump;
using lvxtest::PumpUntil;

// Runs the tree control in a real frame and holds it against its own model after each step. A test
// fills the plan, BuildSubtree turns it into items, edits go through the control's methods, and
// ExpectMirror then compares labels, images, ids and selection of both sides. Selection
// notifications travel up to the panel, which records them together with the tree's user flag. The
// plan has to be filled before the build, and the parameter list before AddParameter, which takes
// its parameter from the list's selected row.
constexpr int kTreeId = 1036;
constexpr int kListId = 1191;

// The control's items as text, in the manner of the model's Dump: label and image index.
std::string DumpControl(CLvxScanningParameters* tree, bool indices = false) {
    std::string out;
    // A std::function, because the lambda calls itself. Each level keeps its own cookie, which
    // GetNextChild needs to go on from the right child. An item at depth 2 gets four spaces, as in
    // "    Scan range 1 [1]".
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& at, int depth) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
             c = tree->GetNextChild(at, cookie)) {
            out += std::string(static_cast<size_t>(2 * depth), ' ') +
                   tree->GetItemText(c).utf8_string() + " [" +
                   std::to_string(tree->GetItemImage(c)) + "]";
            // The index from the packed id tells apart items with the same label, such as the many
            // called "Scan range 1".
            if (indices)
                out += " #" + std::to_string(ItemIdIndex(tree->GetItemPackedId(c)));
            out += "\n";
            walk(c, depth + 1);
        }
    };
    walk(tree->GetTopLevel(), 0);
    return out;
}

// Every item of the control, depth first.
std::vector<wxTreeItemId> ItemsOf(CLvxScanningParameters* tree) {
    std::vector<wxTreeItemId> items;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& at) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
             c = tree->GetNextChild(at, cookie)) {
            // A parent comes before its children, so a caller can expand the items in this order.
            items.push_back(c);
            walk(c);
        }
    };
    walk(tree->GetTopLevel());
    return items;
}

// A global parameter, a layer group, a border and two 2D scannings.
void ShowcasePlan(CScanParams& plan) {
    // Two entries of the same parameter: the tree shows them as one Wavelength item with the
    // ranges 1 and 2.
    AddReal(plan, kWavelength, kWavelength, 500e-9, 700e-9, 50e-9);
    AddReal(plan, kWavelength, kWavelength, 800e-9);
    AddItem(plan, kIndexRe, 1, 0, 1, 1.5);
    // As the expected dump shows, the numbers after the parameter are the layer group or border,
    // the scanning (0 for the 1d scannings) and the count of ranges: 1, 0, 2 gives Border 1 of the
    // 1d scannings with two ranges.
    AddItem(plan, kDepth, 1, 0, 2, 0.1);
    AddReal(plan, kPolarAngle, Column2D(1), 10, 40, 10);
    AddItem(plan, kDepth, 1, 1, 1, 0.2);
    AddReal(plan, kPeriod, Column2D(2), 1e-6);
    // Added after Period, yet listed before it in the dump: the order of the parameters in the
    // tree is not the order in which the plan received them.
    AddItem(plan, kIndexRe, 2, 2, 1, 1.6);
}

// The number in brackets is the image index and follows the kind of item: 6 for the 1d root, 5 for
// a 2d root, 0 for a parameter, 1 for a range, 2 for a layer group and 3 for a border.
const char kShowcaseDump[] = "1d scannings [6]\n"
                             "  Wavelength [0]\n"
                             "    Scan range 1 [1]\n"
                             "    Scan range 2 [1]\n"
                             "  Real part of refractive index [0]\n"
                             "    Layer group 1 (layers 1 to 1, step 0) [2]\n"
                             "      Scan range 1 [1]\n"
                             "  Trapezoid or sine trapezoid depth [0]\n"
                             "    Border 1 [3]\n"
                             "      Scan range 1 [1]\n"
                             "      Scan range 2 [1]\n"
                             "2d scanning 1 [5]\n"
                             "  Polar angle [0]\n"
                             "    Scan range 1 [1]\n"
                             "  Trapezoid or sine trapezoid depth [0]\n"
                             "    Border 1 [3]\n"
                             "      Scan range 1 [1]\n"
                             "2d scanning 2 [5]\n"
                             "  Real part of refractive index [0]\n"
                             "    Layer group 2 (layers 2 to 2, step 0) [2]\n"
                             "      Scan range 1 [1]\n"
                             "  Period [0]\n"
                             "    Scan range 1 [1]\n";

// A selection change as the owner hears of it.
struct SSelectionEvent {
    // True for the notification before the change, false for the one after it.
    bool changing;
    // Both items are kept as label paths, not as item ids, so that they can still be read after
    // the item has been removed. An empty string stands for no item.
    std::string oldItem;
    std::string newItem;
    bool user; // the tree's user-selection flag while the notification ran
};

// The tree and the parameter list side by side in a frame of 1280 by 1024 pixels at the top
// left of the screen; the panel records the tree's selection notifications.
class ScanningTreeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lvxtest::GuiAvailable());
        frame = new wxFrame(nullptr, wxID_ANY, "Scanning plan", wxPoint(0, 0), wxSize(1280, 1024));
        auto* panel = new wxPanel(frame);
        tree = new CLvxScanningParameters(panel, kTreeId);
        list = new wxListCtrl(panel, kListId, wxDefaultPosition, wxDefaultSize,
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(tree, 1, wxEXPAND | wxALL, 8);
        sizer->Add(list, 1, wxEXPAND | wxALL, 8);
        panel->SetSizer(sizer);
        // Tree events propagate from the control to its parent. The handlers are bound before any
        // build, so the selections a build makes are recorded too.
        panel->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& e) { Record(e, true); });
        panel->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) { Record(e, false); });
        // The plan is still empty here. The tree keeps working on this same object, so a test can
        // fill it afterwards and then call BuildSubtree.
        tree->SetPlan(&plan);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return tree->IsShownOnScreen(); }));
        Pump(std::chrono::milliseconds(100));
    }
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        // Destroy is deferred, so the loop runs until no top-level window is left, for two seconds
        // at most. The tree goes while the plan it points to, a member of the fixture, still
        // exists.
        PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
    }

    // Paths and flag are read while the notification runs: later the model may have lost the old
    // item, and the flag is set back once a silent selection is over.
    void Record(wxTreeEvent& e, bool changing) {
        auto text = [&](const wxTreeItemId& item) {
            return item.IsOk() ? PathOf(tree->GetModel(), tree->NodeOf(item)) : std::string();
        };
        events.push_back(
            {changing, text(e.GetOldItem()), text(e.GetItem()), tree->IsUserSelection()});
        // Without Skip the event would count as handled here and go no further.
        e.Skip();
    }

    // The control shows its model: the same items in the same order with the same labels,
    // images and ids, and the same selection.
    void ExpectMirror() {
        const CScanPlanTree& model = tree->GetModel();
        // The dumps cover order, labels, normal images and id indices. The loop below adds what
        // text can't show: the mapping between item and node in both directions, the whole packed
        // id, and the image used while an item is selected.
        EXPECT_EQ(DumpControl(tree, true), Dump(model, true));
        for (const wxTreeItemId& item : ItemsOf(tree)) {
            const ScanNode node = tree->NodeOf(item);
            ASSERT_NE(node, kNoScanNode);
            EXPECT_EQ(tree->ItemOf(node), item);
            EXPECT_EQ(tree->GetItemPackedId(item), model.GetItemId(node));
            EXPECT_EQ(tree->GetItemImage(item, wxTreeItemIcon_Selected), model.GetImage(node));
        }
        EXPECT_EQ(tree->NodeOf(tree->GetSelection()), model.GetSelection());
    }

    // Finds an item by its labels joined with slashes, looked up in the model and then mapped to
    // the control. The path has to use the current labels, so it changes after a renumbering or
    // relabelling; a wrong path fails with the control's dump in the message.
    wxTreeItemId Item(const std::string& path) {
        const wxTreeItemId item = tree->ItemOf(Path(tree->GetModel(), path));
        EXPECT_TRUE(item.IsOk()) << path << " in\n" << DumpControl(tree);
        return item;
    }

    std::string Selected() const {
        return PathOf(tree->GetModel(), tree->NodeOf(tree->GetSelection()));
    }

    CScanParams plan;
    CRecordingMessageReporter messages;
    CScopedMessageReporter reporting{&messages};
    wxFrame* frame = nullptr;
    CLvxScanningParameters* tree = nullptr;
    wxListCtrl* list = nullptr;
    // Grows through the whole test, so a test clears it just before the step whose notifications
    // it checks.
    std::vector<SSelectionEvent> events;
};

TEST_F(ScanningTreeWindow, AFullBuildShowsEveryItemWithItsIcon) {
    ShowcasePlan(plan);
    // The control has no image list until the first build, so the check after the build shows that
    // the build is what attaches it.
    EXPECT_EQ(tree->GetImageList(), nullptr);
    tree->BuildSubtree(true, true, true);
    EXPECT_EQ(tree->GetImageList(), tree->GetImages()) << "the build attaches the icons";
    EXPECT_EQ(DumpControl(tree), kShowcaseDump);
    ExpectMirror();
    // The build leaves the first range selected, not a root or a parameter.
    EXPECT_EQ(Selected(), "1d scannings/Wavelength/Scan range 1");
    // GetBoundingRect fails for items inside a collapsed branch, so everything is opened before
    // the labels are measured.
    for (const wxTreeItemId& item : ItemsOf(tree))
        if (tree->ItemHasChildren(item))
            tree->Expand(item);
    tree->FillParameterList(list);
    tree->SetFocus();
    Pump(std::chrono::milliseconds(200));

    // Every label is whole: its text lies inside the control, the icon beside it is drawn.
    const wxImage shot = lvxtest::CaptureWindow(tree);
    const wxRect client(wxPoint(0, 0), tree->GetClientSize());
    for (const wxTreeItemId& item : ItemsOf(tree)) {
        wxRect text;
        ASSERT_TRUE(tree->GetBoundingRect(item, text, true)) << tree->GetItemText(item);
        const wxSize extent = tree->GetTextExtent(tree->GetItemText(item));
        EXPECT_TRUE(client.Contains(text)) << tree->GetItemText(item);
        EXPECT_GE(text.width, extent.x) << tree->GetItemText(item);
        // Where the icon is expected: 16 by 16 pixels, ending 2 pixels left of the text and
        // centred on its height. For a label at x 60, y 40 and 20 high that is the square at 42,
        // 42. More than four pixels in it must count as ink.
        const wxRect icon(text.x - 18, text.y + (text.height - 16) / 2, 16, 16);
        EXPECT_GT(lvxtest::CountInk(shot, icon, 200), 4)
            << "no icon by " << tree->GetItemText(item);
    }
    EXPECT_FALSE(lvxtest::SaveScreenshot(shot, "scanning_plan_tree").empty());
    EXPECT_FALSE(
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "scanning_plan_frame").empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ScanningTreeWindow, TheSevenIconsAreTold) {
    CLvxImages* images = tree->GetImages();
    ASSERT_EQ(images->GetImageCount(), 7);
    std::vector<wxImage> drawn;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(images->IndexOf(kScanPlanTreeIconIds[i]), i);
        drawn.push_back(images->GetBitmap(i).ConvertToImage());
    }
    // Compares the 16 * 16 * 3 = 768 colour bytes, so both images must be at least that large.
    // wxImage keeps alpha apart from these bytes, so a difference in transparency alone does not
    // count.
    auto same = [](const wxImage& a, const wxImage& b) {
        return std::equal(a.GetData(), a.GetData() + 16 * 16 * 3, b.GetData());
    };
    // With j below i each pair is compared once, 21 pairs for the seven icons.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(same(drawn[i], drawn[j]))
                << kScanPlanTreeIconIds[i] << " looks like " << kScanPlanTreeIconIds[j];
    // The two roots' icons are new: they look like none of the project trees' icons either.
    for (int root : {261, 262})
        for (int other : kTreeIconIds)
            EXPECT_FALSE(
                same(LoadLvxIcon(root).ConvertToImage(), LoadLvxIcon(other).ConvertToImage()))
                << root << " looks like " << other;
    // The icons side by side, 112 by 16 pixels, saved at four times that size so that they can be
    // judged by eye.
    wxImage sheet(16 * 7, 16);
    for (size_t i = 0; i < drawn.size(); ++i)
        sheet.Paste(drawn[i], static_cast<int>(i) * 16, 0);
    lvxtest::SaveScreenshot(sheet.Scale(16 * 7 * 4, 64), "scanning_plan_icons");
}

TEST_F(ScanningTreeWindow, EveryEditReachesTheControl) {
    ShowcasePlan(plan);
    tree->BuildSubtree(true, true, true);
    tree->FillParameterList(list);

    // A parameter, a range, a layer group and their removals.
    tree->SelectItem(Item("2d scanning 2/Period/Scan range 1"));
    // The add is refused with an invalid item, and the reason is kept for GetLastAddFailure. The
    // list was filled above and has a selected row, so a missing choice is not the cause.
    EXPECT_FALSE(tree->AddParameter(list, true).IsOk()) << "scanning 2 holds two parameters";
    EXPECT_EQ(tree->GetLastAddFailure(), kScanAddTwoParameters);
    tree->SelectItem(Item("1d scannings"));
    // The list allows a single selection, so this replaces the row selected by FillParameterList.
    list->SetItemState(kRowBeamTurn, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const wxTreeItemId beamTurn = tree->AddParameter(list, true);
    ASSERT_TRUE(beamTurn.IsOk());
    EXPECT_EQ(tree->GetSelection(), beamTurn);
    // Added last, but without a previous sibling: the new parameter stands in front of Wavelength
    // instead of at the end.
    EXPECT_EQ(tree->GetPrevSibling(beamTurn).IsOk(), false) << "table order";
    ExpectMirror();
    ASSERT_TRUE(tree->AddRange(true).IsOk());
    ExpectMirror();
    tree->SelectItem(Item("1d scannings/Beam turn/Scan range 1"));
    ASSERT_TRUE(tree->RemoveRange(true));
    ExpectMirror();
    tree->SelectItem(Item("1d scannings/Real part of refractive index"));
    // Group 1 is already in the plan, so the new item becomes group 2. It is also left selected,
    // which is why RemoveLayerBorderItem below takes away just this one.
    ASSERT_TRUE(tree->AddLayerBorderItem(true).IsOk());
    ExpectMirror();
    EXPECT_EQ(Selected(), "1d scannings/Real part of refractive index/"
                          "Layer group 2 (layers 2 to 2, step 0)");
    ASSERT_TRUE(tree->RemoveLayerBorderItem(true));
    ExpectMirror();

    // A 2D scanning added, and the first removed as the scanning view removes one: its
    // parameters, then the root through the toolkit's own call.
    const wxTreeItemId added = tree->Add2DScanning();
    ASSERT_TRUE(added.IsOk());
    EXPECT_EQ(tree->GetItemText(added), "2d scanning 3");
    ExpectMirror();
    const wxTreeItemId first = Item("2d scanning 1");
    // RemoveParameter works from the selection, so the root is selected anew on each pass. This
    // scanning has two parameters, Polar angle and the depth, which makes two passes.
    while (tree->ItemHasChildren(first)) {
        tree->SelectItem(first);
        ASSERT_EQ(tree->RemoveParameter(false), 0);
        ExpectMirror();
    }
    tree->Delete(first);
    // Deleting the root leaves scannings 2 and 3; renumbering makes them 1 and 2, in the labels as
    // well as in the plan.
    tree->Renumber2DScannings();
    ExpectMirror();
    // The text is cut at the first "2d scanning", so only the part after the 1d scannings is
    // compared. The scanning added above is still empty and shows as a bare root.
    EXPECT_EQ(DumpControl(tree).substr(DumpControl(tree).find("2d scanning")),
              "2d scanning 1 [5]\n"
              "  Real part of refractive index [0]\n"
              "    Layer group 2 (layers 2 to 2, step 0) [2]\n"
              "      Scan range 1 [1]\n"
              "  Period [0]\n"
              "    Scan range 1 [1]\n"
              "2d scanning 2 [5]\n");
    // The plan has moved along with the labels: what was stored under scanning 2 is now found
    // under scanning 1, both for a layer group and for a plain parameter.
    EXPECT_NE(ItemOf(plan, kIndexRe, 2, 1), nullptr);
    EXPECT_EQ(RealColumn(plan, kPeriod, 0), Column2D(1));

    // The owner relabels a layer group through the toolkit's call; the model follows.
    const wxTreeItemId group = Item("2d scanning 1/Real part of refractive index/"
                                    "Layer group 2 (layers 2 to 2, step 0)");
    // The plan gets the new last layer before the label changes. The rebuild below writes the
    // label from the plan, so "2 to 7" survives it only because both agree.
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, kIndexRe, 2, 1, 7));
    tree->SetItemText(group, "Layer group 2 (layers 2 to 7, step 0)");
    ExpectMirror();
    tree->RebuildBranch(tree->GetItemParent(group));
    ExpectMirror();
    EXPECT_TRUE(Item("2d scanning 1/Real part of refractive index/"
                     "Layer group 2 (layers 2 to 7, step 0)")
                    .IsOk());

    // A new full build replaces everything.
    tree->BuildSubtree(true, true, true);
    ExpectMirror();
    // Clearing the control has to clear the model too, otherwise the two would part until the next
    // build.
    tree->DeleteAllItems();
    EXPECT_EQ(DumpControl(tree), "");
    EXPECT_TRUE(tree->GetModel().GetChildren(CScanPlanTree::kTop).empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ScanningTreeWindow, SelectionsOfTheControlAreNotTheUsers) {
    ShowcasePlan(plan);
    tree->BuildSubtree(true, true, true);
    // Without this check the loop below would pass on an empty record.
    ASSERT_FALSE(events.empty());
    for (const SSelectionEvent& e : events)
        EXPECT_FALSE(e.user) << "the build selected " << e.newItem;

    // A person clicks a range: that selection is the user's.
    events.clear();
    const wxTreeItemId range = Item("1d scannings/Trapezoid or sine trapezoid depth/Border 1/"
                                    "Scan range 2");
    // Opens the branches above the item and scrolls it into view; a hidden item has neither a
    // rectangle nor a place to click.
    tree->EnsureVisible(range);
    Pump(std::chrono::milliseconds(100));
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(range, rect, true));
    wxUIActionSimulator mouse;
    // The simulator takes screen coordinates. The point lies in the middle of the label's width
    // and 3 pixels above its last row: a label at x 60, y 40, 100 wide and 20 high is clicked at
    // 110, 56.
    mouse.MouseMove(tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 3)));
    Pump(std::chrono::milliseconds(40));
    mouse.MouseClick();
    // The click arrives through the system's event queue, so the selection changes only while
    // events are being pumped.
    ASSERT_TRUE(PumpUntil([&] { return tree->GetSelection() == range; })) << Selected();
    ASSERT_FALSE(events.empty());
    for (const SSelectionEvent& e : events)
        EXPECT_TRUE(e.user);

    // Removing it: the neighbour silently, then its border as the user's, so that the view
    // stores the fields of the range it showed last.
    events.clear();
    ASSERT_TRUE(tree->RemoveRange(true));
    const std::string border = "1d scannings/Trapezoid or sine trapezoid depth/Border 1";
    std::vector<std::string> seen;
    for (const SSelectionEvent& e : events)
        if (!e.changing)
            seen.push_back(e.newItem + (e.user ? " (user)" : " (silent)"));
    EXPECT_EQ(seen,
              (std::vector<std::string>{border + "/Scan range 1 (silent)", border + " (user)"}));

    // Adding a range selects it silently; selecting nothing is told with no new item.
    events.clear();
    // The border is selected after the removal and has one range left, so the new one becomes
    // range 2, the old item expected further down.
    ASSERT_TRUE(tree->AddRange(true).IsOk());
    ASSERT_FALSE(events.empty());
    for (const SSelectionEvent& e : events)
        EXPECT_FALSE(e.user);
    events.clear();
    // An invalid item clears the selection. The two notifications are the one before the change
    // and the one after it, so events[1] is the completed change.
    tree->SelectSilently(wxTreeItemId());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].oldItem, border + "/Scan range 2");
    EXPECT_EQ(events[1].newItem, "");
    EXPECT_FALSE(events[1].user);
    EXPECT_FALSE(tree->GetSelection().IsOk());
    EXPECT_TRUE(tree->IsUserSelection()) << "the flag is set again afterwards";
}

TEST_F(ScanningTreeWindow, TheListIsFilledWithTheParameters) {
    tree->FillParameterList(list);
    ASSERT_EQ(list->GetItemCount(), kScanParamItemsUsed);
    // Filling selects the first row, so AddParameter has a parameter to take even before a person
    // picks one.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_TRUE(CLvxScanningParameters::HasListSelection(list));
    int widest = 0;
    for (int row = 0; row < kScanParamItemsUsed; ++row) {
        // The row's data holds the parameter's item id, which ties a row to its parameter without
        // relying on the text.
        EXPECT_EQ(static_cast<uint32_t>(list->GetItemData(row)), GetScanParamItemId(row)) << row;
        widest = std::max(widest, list->GetTextExtent(list->GetItemText(row)).x);
    }
    EXPECT_EQ(list->GetItemText(0), "Incedent beam width");
    EXPECT_EQ(list->GetItemText(11), "Wavelength");
    EXPECT_EQ(list->GetItemText(37), "Sine trapezoid right frequency");
    // The column must be at least as wide as the longest name measured in the list's own font.
    EXPECT_GE(list->GetColumnWidth(0), widest) << "every name whole";
    // Filled again, nothing doubles.
    tree->FillParameterList(list);
    EXPECT_EQ(list->GetItemCount(), kScanParamItemsUsed);
    EXPECT_EQ(list->GetColumnCount(), 1);
    list->SetFocus();
    Pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(list), "scanning_parameter_list").empty());
}

} // namespace
