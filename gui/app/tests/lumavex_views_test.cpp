// The program's own setup in its main frame: the General tab's items and the Layers tab over
// the program's project document, for a new project and after a project file is opened (which
// puts a new tree and a new tree context in place).
#include "gui/app/lumavex_views.h"
#include "gui/core/project_doc.h"
#include "gui/editor/general_tab.h"
#include "gui/editor/layers_tab.h"
#include "gui/editor/lvx_accuracy_dialog_view.h"
#include "gui/editor/lvx_border_dialog_view.h"
#include "gui/editor/lvx_border_pages.h"
#include "gui/editor/lvx_folder_dialog_view.h"
#include "gui/editor/lvx_grating_dialog_view.h"
#include "gui/editor/lvx_layer_dialog_view.h"
#include "gui/editor/lvx_optics_dialog_view.h"
#include "gui/editor/lvx_orders_form_view.h"
#include "gui/editor/lvx_scanning_view.h"
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/graphs/lvx_graph_form_view.h"
#include "gui/graphs3d/lvx_graph_2d_scanning.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "gui/results/lvx_rich_text_view.h"
#include "gui/results/lvx_tab_report_view.h"
#include "gui/results/lvx_table_view.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include <wx/listctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using lvxtest::AppHome;
using lvxtest::CloseApp;
using lvxtest::DumpTree;
using lvxtest::ExpectTreeMatchesParams;
using lvxtest::PumpUntil;
using lvxtest::StartApp;

// Goes from a project tree element to its row in the tab, so a test can pick a node by the model
// object. The element is dereferenced at once, so callers assert that it is not null first.
wxTreeItemId ItemOf(const CLBTreeElem* element) {
    return CDragTreeCtrl::ItemOf(element->GetItem());
}

// Runs in three stages: a file with two borders is written, the new project's one-border tree is
// checked, then the file is opened and a layer is added through the menu command. The file must
// exist before the application starts, since its path is opened later.
TEST(LumavexViews, TheLayersTabShowsTheProgramsProjectNewAndOpenedAndEditsIt) {
    // Declared before the application, so it is destroyed after it and the directory behind Path()
    // is still managed while the application shuts down.
    AppHome home;
    const std::string path = home.Path() + "/two borders.grt";
    {
        // The inner scope destroys this document before the application is created, so the file
        // alone carries its content into the later steps.
        CProjectDoc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        // A new document already holds one border, as the first tree dump below shows, so one
        // append gives the two borders that tell the opened file from a new project.
        saved.GetTreeRoot()->AppendBorder();
        // Follows the append so that the added border's layer is included in the numbering.
        saved.GetTreeRoot()->RenumberLayers();
        ASSERT_TRUE(saved.OnSaveDocument(path));
    }

    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CProjectView* view = app.GetMainFrame()->GetProjectView();
    // The cast checks the concrete class behind the tab: it gives null both for a missing tab and
    // for a window of another class.
    ASSERT_NE(dynamic_cast<CGeneralTab*>(view->GetTab(CProjectView::kGeneralTab)), nullptr);
    auto* layers = dynamic_cast<CLayersTab*>(view->GetTab(CProjectView::kLayersTab));
    ASSERT_NE(layers, nullptr) << "the program registers the Layers tab";
    view->SelectTab(CProjectView::kLayersTab);
    // The tree is compared while events are pumped, because it need not be filled when SelectTab
    // returns. On failure the last dump is printed in place of a bare timeout.
    EXPECT_TRUE(PumpUntil([&] {
        return DumpTree(layers) == "Grating\n  Layer 0\n  Border 1\n    Layer 1\n";
    })) << DumpTree(layers);

    ASSERT_TRUE(app.OpenDocumentFile(path));
    // Fetched only after the file is open, so that the tree elements and the input parameters used
    // below belong to the opened project and not to the new one it replaced.
    CProjectDoc* document = GetActiveProjectDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        return DumpTree(layers) ==
               "Grating\n  Layer 0\n  Border 1\n    Layer 1\n  Border 2\n    Layer 2\n";
    })) << DumpTree(layers);

    // The opened tree is the tab's: Add layer on its second border lands there and in the input.
    CLBTreeElem* second = document->GetTreeRoot()->GetFirstChild();
    // Walks the root's children by their displayed text: Layer 0, Border 1, then Border 2, where
    // it stops. Without a match it ends at null, which the assertion after the loop catches.
    while (second != nullptr && layers->GetItemText(ItemOf(second)) != "Border 2")
        second = second->GetNextSibling();
    ASSERT_NE(second, nullptr);
    layers->SelectItem(ItemOf(second));
    // The selection is completed by later events. The command acts on the selected element, so it
    // must not be sent while the selection is still pending.
    PumpUntil([&] { return !layers->IsSelectionPending(); });
    // Adding a layer raises the input's border count, so this count shows when the command has
    // taken effect. Comparing with the value before keeps the check independent of how many
    // borders the file holds.
    const int before = document->GetInParams().BorderCount().GetValue();
    // The tab's command table holds resource ids, while wxWidgets dispatches by its own ids, so
    // the id is translated before the event is built.
    wxCommandEvent add(wxEVT_MENU,
                       WxIdOfResource(CLayersTab::kCommands[CLayersTab::kAddLayer].frameCommand));
    // Names the main frame as the sender, as for a command from the frame's own menu.
    add.SetEventObject(app.GetMainFrame());
    view->GetEventHandler()->ProcessEvent(add);
    // The project view posts the command on to the current tab.
    EXPECT_TRUE(
        PumpUntil([&] { return document->GetInParams().BorderCount().GetValue() == before + 1; }));
    EXPECT_TRUE(document->IsModified());
    // The new layer becomes Layer 3 and stands after Layer 2 under Border 2, while the rows above
    // keep their numbers.
    EXPECT_EQ(
        DumpTree(layers),
        "Grating\n  Layer 0\n  Border 1\n    Layer 1\n  Border 2\n    Layer 2\n    Layer 3\n");
    // The tree text shows only names and nesting, so the tree is also compared with the input
    // parameters, which the edit had to change in step with it.
    ExpectTreeMatchesParams(*document->GetTreeRoot(), document->GetInParams());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(app.GetMainFrame()), "lumavex_layers_tab");

    // The edit left the document modified. Clearing the flag keeps unsaved changes from playing a
    // part in the shutdown.
    document->SetModifiedFlag(false);
    CloseApp(app);
}

// The General tab's "Scanning options" shows the scanning view over the program's project, not
// the placeholder of a view still to come.
TEST(LumavexViews, TheGeneralTabsScanningItemShowsTheScanningView) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    CProjectView* view = frame->GetProjectView();
    auto* general = dynamic_cast<CGeneralTab*>(view->GetTab(CProjectView::kGeneralTab));
    ASSERT_NE(general, nullptr);
    view->SelectTab(CProjectView::kGeneralTab);
    // wxWidgets keeps the position of a child walk in this cookie, so GetFirstChild and the
    // GetNextChild calls must share the same one.
    wxTreeItemIdValue cookie;
    wxTreeItemId scanning;
    // Looks for the row by the text in the tab's own item table. The id stays invalid when no row
    // matches, and IsOk below reports that before anything is selected.
    for (wxTreeItemId c = general->GetFirstChild(general->GetTopLevel(), cookie); c.IsOk();
         c = general->GetNextChild(general->GetTopLevel(), cookie))
        if (general->GetItemText(c) == CGeneralTab::kItems[3].text)
            scanning = c;
    ASSERT_TRUE(scanning.IsOk());
    general->SelectItem(scanning);
    // The right pane is asked for again on each poll, because selecting an item can put another
    // window there; a pointer taken before the wait could be the old view.
    EXPECT_TRUE(PumpUntil([&] {
        return dynamic_cast<CLvxScanningView*>(frame->GetRightPane()) != nullptr;
    })) << "the right pane shows the scanning view";
    auto* shown = dynamic_cast<CLvxScanningView*>(frame->GetRightPane());
    // A failed EXPECT lets the test run on, so this assertion is what protects the dereferences
    // that follow.
    ASSERT_NE(shown, nullptr);
    // Compares addresses, not contents: the view must work on the document's own scan parameters,
    // so that its edits reach the project.
    EXPECT_EQ(shown->GetPlan(), &GetActiveProjectDoc()->GetScanParams());
    EXPECT_EQ(shown->GetTree()->GetItemText(shown->GetTree()->GetSelection()), "Scan range 1");
    // Pins the number of rows for the first scan range of a new project; a change to the listed
    // rows has to be matched here.
    EXPECT_EQ(shown->GetList()->GetItemCount(), 38);
    CloseApp(app);
}

// The General tab's item "Beam and mounting geometry" shows the light and optics view, with its
// mounting pages, not a placeholder.
TEST(LumavexViews, TheBeamAndMountingItemShowsTheLightAndOpticsView) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    auto* general =
        dynamic_cast<CGeneralTab*>(frame->GetProjectView()->GetTab(CProjectView::kGeneralTab));
    ASSERT_NE(general, nullptr);
    frame->GetProjectView()->SelectTab(CProjectView::kGeneralTab);
    const CGeneralTab::SItem& item = CGeneralTab::kItems[2];
    // The entry is taken by index, so its text and view id are asserted first. If the table is
    // reordered, the test stops here and does not go on with another item.
    ASSERT_STREQ(item.text, "Beam and mounting geometry");
    ASSERT_EQ(item.viewId, CLvxOpticsDialogView::kViewId);
    wxTreeItemIdValue cookie;
    wxTreeItemId found;
    for (wxTreeItemId c = general->GetFirstChild(general->GetTopLevel(), cookie); c.IsOk();
         c = general->GetNextChild(general->GetTopLevel(), cookie))
        if (general->GetItemText(c).utf8_string() == item.text)
            found = c;
    ASSERT_TRUE(found.IsOk());
    general->SelectItem(found);
    AW_CMultiViewSplitter* split = frame->GetMainSplitter();
    // Waiting on the view id shows that the pane has switched to this item's slot. The id does not
    // tell the real view from a placeholder, which is why the cast follows.
    EXPECT_TRUE(PumpUntil([&] { return split->GetViewId(frame->GetRightPane()) == item.viewId; }));
    auto* view = dynamic_cast<CLvxOpticsDialogView*>(frame->GetRightPane());
    ASSERT_NE(view, nullptr) << "the view, not its placeholder";
    ASSERT_NE(view->GetSheet(), nullptr);
    // The literal is unsigned to match the page count's type and avoid a signed comparison.
    EXPECT_EQ(view->GetSheet()->GetPageCount(), 6u);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "lumavex_optics_view");
    GetActiveProjectDoc()->SetModifiedFlag(false);
    CloseApp(app);
}

// The right pane's views of the program's own.
TEST(LumavexViews, TheOrdersViewIsViewNine) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    // Asks the splitter for the view directly by the class's own id constant, without selecting
    // anything in a tab, so only the registration is tested.
    wxWindow* view = app.GetMainFrame()->GetMainSplitter()->GetView(CLvxOrdersFormView::kViewId);
    EXPECT_NE(dynamic_cast<CLvxOrdersFormView*>(view), nullptr) << "the orders view is registered";
    CloseApp(app);
}

// The Layers tab's root and a layer show the folder view and the layer view, not their
// placeholders.
TEST(LumavexViews, TheLayersTabShowsTheFolderAndLayerViews) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    auto* layers =
        dynamic_cast<CLayersTab*>(frame->GetProjectView()->GetTab(CProjectView::kLayersTab));
    ASSERT_NE(layers, nullptr);
    frame->GetProjectView()->SelectTab(CProjectView::kLayersTab);
    CProjectDoc* document = GetActiveProjectDoc();
    ASSERT_NE(document, nullptr);
    AW_CMultiViewSplitter* split = frame->GetMainSplitter();
    const CLBTreeElem* root = document->GetTreeRoot();
    // The root's first child is Layer 0 in a new project, so it stands for the layers. The root
    // comes second, so the second wait needs a real change of view.
    const struct {
        const CLBTreeElem* element;
        int viewId;
    } items[] = {{root->GetFirstChild(), CLvxLayerDialogView::kViewId},
                 {root, CLvxFolderDialogView::kViewId}};
    for (const auto& item : items) {
        layers->SelectItem(ItemOf(item.element));
        // Both conditions are needed: until the pending selection is carried out, the pane can
        // still show the view of the item selected before.
        EXPECT_TRUE(PumpUntil([&] {
            return !layers->IsSelectionPending() &&
                   split->GetViewId(frame->GetRightPane()) == item.viewId;
        }));
        if (item.viewId == CLvxLayerDialogView::kViewId) {
            auto* view = dynamic_cast<CLvxLayerDialogView*>(frame->GetRightPane());
            ASSERT_NE(view, nullptr) << "the layer view, not its placeholder";
            EXPECT_NE(view->GetPicture(), nullptr);
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "lumavex_layer_view");
        } else {
            auto* view = dynamic_cast<CLvxFolderDialogView*>(frame->GetRightPane());
            ASSERT_NE(view, nullptr) << "the folder view, not its placeholder";
            EXPECT_NE(view->GetPicture(), nullptr);
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "lumavex_folder_view");
        }
    }
    document->SetModifiedFlag(false);
    CloseApp(app);
}

// A border of the Layers tab shows the border view with its profile picture and pages, not its
// placeholder.
TEST(LumavexViews, TheLayersTabShowsTheBorderView) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    auto* layers =
        dynamic_cast<CLayersTab*>(frame->GetProjectView()->GetTab(CProjectView::kLayersTab));
    ASSERT_NE(layers, nullptr);
    frame->GetProjectView()->SelectTab(CProjectView::kLayersTab);
    CProjectDoc* document = GetActiveProjectDoc();
    ASSERT_NE(document, nullptr);
    const CLBTreeElem* border = document->GetTreeRoot()->GetFirstChild();
    // Searches by element type, not by text. In a new project it passes Layer 0 and stops at
    // Border 1.
    while (border != nullptr && border->GetType() != CLBTreeElem::kBorderType)
        border = border->GetNextSibling();
    ASSERT_NE(border, nullptr);
    layers->SelectItem(ItemOf(border));
    AW_CMultiViewSplitter* split = frame->GetMainSplitter();
    EXPECT_TRUE(PumpUntil([&] {
        return !layers->IsSelectionPending() &&
               split->GetViewId(frame->GetRightPane()) == CLvxBorderDialogView::kViewId;
    }));
    auto* view = dynamic_cast<CLvxBorderDialogView*>(frame->GetRightPane());
    ASSERT_NE(view, nullptr) << "the border view, not its placeholder";
    EXPECT_NE(view->GetGraph(), nullptr);
    // Asserted, not just expected, because the next check calls through the page.
    ASSERT_NE(view->GetProfilePage(), nullptr);
    EXPECT_NE(view->GetProfilePage()->GetSheet(), nullptr);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "lumavex_border_view");
    document->SetModifiedFlag(false);
    CloseApp(app);
}

// The General tab's "Solver optimizing" and "Grating working area" show the accuracy view and
// the grating view over the program's project, not placeholders.
TEST(LumavexViews, TheGeneralTabsSolverAndGratingItemsShowTheirViews) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    CProjectView* view = frame->GetProjectView();
    auto* general = dynamic_cast<CGeneralTab*>(view->GetTab(CProjectView::kGeneralTab));
    ASSERT_NE(general, nullptr);
    view->SelectTab(CProjectView::kGeneralTab);
    // Only starts the selection and leaves the waiting to the caller. A text that matches no row
    // selects nothing, so the caller's wait for the view then fails.
    const auto select = [&](const char* text) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = general->GetFirstChild(general->GetTopLevel(), cookie); c.IsOk();
             c = general->GetNextChild(general->GetTopLevel(), cookie))
            if (general->GetItemText(c) == text)
                general->SelectItem(c);
    };
    select(CGeneralTab::kItems[0].text);
    EXPECT_TRUE(PumpUntil([&] {
        return dynamic_cast<CLvxAccuracyDialogView*>(frame->GetRightPane()) != nullptr;
    })) << "the right pane shows the accuracy view";
    select(CGeneralTab::kItems[1].text);
    EXPECT_TRUE(PumpUntil([&] {
        return dynamic_cast<CLvxGratingDialogView*>(frame->GetRightPane()) != nullptr;
    })) << "the right pane shows the grating view";
    auto* grating = dynamic_cast<CLvxGratingDialogView*>(frame->GetRightPane());
    ASSERT_NE(grating, nullptr);
    EXPECT_FALSE(grating->GetScene()->IsNoShape()) << "a new project's plane grating";
    // Checked after both views have been shown, so neither may write back to the project while
    // filling its controls. It also means no flag has to be cleared before closing.
    EXPECT_FALSE(GetActiveProjectDoc()->IsModified()) << "showing them changes nothing";
    CloseApp(app);
}

TEST(LumavexViews, TheUserTableViewIsViewThirteen) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    wxWindow* view = app.GetMainFrame()->GetMainSplitter()->GetView(CLvxTableView::kViewId);
    // A non-null window is not enough, since a placeholder could answer for the id; the cast
    // requires the table view's own class.
    EXPECT_NE(dynamic_cast<CLvxTableView*>(view), nullptr) << "the table view is registered";
    CloseApp(app);
}

// The graph view, registered by the graphs library.
TEST(LumavexViews, TheGraphViewIsViewEleven) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    wxWindow* view = app.GetMainFrame()->GetMainSplitter()->GetView(CLvxGraphFormView::kViewId);
    EXPECT_NE(dynamic_cast<CLvxGraphFormView*>(view), nullptr) << "the graph view is registered";
    CloseApp(app);
}

// The report views of a step: the order report is view 12, the text reports view 10; the
// frame's message handler turns another instance's 32814 into the text report's rebuild.
TEST(LumavexViews, TheReportViewsAreViewsTwelveAndTen) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    AW_CMultiViewSplitter* split = app.GetMainFrame()->GetMainSplitter();
    // Both report views are requested in a new project in which nothing has been calculated, so
    // they have to be creatable without results.
    EXPECT_NE(dynamic_cast<CLvxTabReportView*>(split->GetView(CLvxTabReportView::kViewId)),
              nullptr);
    EXPECT_NE(dynamic_cast<CLvxRichTextView*>(split->GetView(CLvxRichTextView::kViewId)), nullptr);
    CloseApp(app);
}

// The 3D graph view, registered by the 3D graphs library, with its 3D graph control.
TEST(LumavexViews, TheThreeDGraphViewIsViewFourteen) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    wxWindow* view = app.GetMainFrame()->GetMainSplitter()->GetView(CLvxGraph2DScanning::kViewId);
    auto* graphView = dynamic_cast<CLvxGraph2DScanning*>(view);
    // The 3D control is reached through this view, so a missing or different view ends the test
    // here.
    ASSERT_NE(graphView, nullptr) << "the 3D graph view is registered";
    EXPECT_NE(graphView->GetPicture(), nullptr);
    CloseApp(app);
}

} // namespace
