#include "gui/app/lumavex_views.h"

#include "gui/core/project_doc.h"
#include "gui/editor/general_tab.h"
#include "gui/editor/layers_tab.h"
#include "gui/editor/lvx_accuracy_dialog_view.h"
#include "gui/editor/lvx_border_dialog_view.h"
#include "gui/editor/lvx_folder_dialog_view.h"
#include "gui/editor/lvx_grating_dialog_view.h"
#include "gui/editor/lvx_layer_dialog_view.h"
#include "gui/editor/lvx_optics_dialog_view.h"
#include "gui/editor/lvx_orders_form_view.h"
#include "gui/editor/lvx_scanning_view.h"
#include "gui/graphs/lvx_graph_form_view.h"
#include "gui/graphs3d/lvx_graph_2d_scanning.h"
#include "gui/results/lvx_rich_text_view.h"
#include "gui/results/lvx_tab_report_view.h"
#include "gui/results/lvx_table_view.h"
#include "gui/results/results_tab.h"
#include "gui/shell/indirect_painting.h"
#include "gui/shell/main_frame.h"
#include "platform/message.h"

#include "gui/view3d/picture/lvx3d_picture.h"
#include <wx/weakref.h>

SProjectAppSetup MakeLumavexSetup() {
    SProjectAppSetup setup;
    // The right-pane views (2 to 14) and the General, Layers and Results trees are registered
    // here by their subsystems: setup.views.rightPane[id], setup.views.generalTab, ...
    setup.views.generalTab = [](CProjectView* parent, wxWindowID id, long style) {
        return new CGeneralTab(parent, id, style);
    };
    // The Layers tab shows the tree of whichever project the program holds at the moment.
    setup.views.layersTab = [](CProjectView* parent, wxWindowID id, long style) {
        return new CLayersTab(parent, id, style, []() -> SLBTreeContext* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTreeContext() : nullptr;
        });
    };
    // The Results tab works on the results store of whichever project the program holds.
    setup.views.resultsTab = [](CProjectView* parent, wxWindowID id, long style) {
        return new CResultsTab(parent, id, style);
    };
    // The light and optics view with its mounting pages.
    setup.views.rightPane[CLvxOpticsDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxOpticsDialogView(parent);
    };
    // The scanning view: the project's scanning plan.
    setup.views.rightPane[CLvxScanningView::kViewId] = [](wxWindow* parent) {
        return new CLvxScanningView(parent);
    };
    // The orders view: the picture of a result's orders, which the Results tab shows for the
    // result's "Picture".
    setup.views.rightPane[CLvxOrdersFormView::kViewId] = [](wxWindow* parent) {
        return new CLvxOrdersFormView(parent);
    };
    // The Layers tab's views of a layer and of a folder, a group or the grating.
    setup.views.rightPane[CLvxLayerDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxLayerDialogView(parent);
    };
    setup.views.rightPane[CLvxFolderDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxFolderDialogView(parent);
    };
    // The accuracy view and the grating view of the General tab.
    setup.views.rightPane[CLvxAccuracyDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxAccuracyDialogView(parent);
    };
    setup.views.rightPane[CLvxGratingDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxGratingDialogView(parent);
    };
    // The user table view: the table of the open result that the Results tab made current.
    setup.views.rightPane[CLvxTableView::kViewId] = [](wxWindow* parent) {
        return new CLvxTableView(parent);
    };
    // The graph view: the 2D graph of the open result that the Results tab made current.
    setup.views.rightPane[CLvxGraphFormView::kViewId] = [](wxWindow* parent) {
        return new CLvxGraphFormView(parent);
    };
    // The Layers tab's view of a border: its profile picture over the profile type and the
    // scanning modifiers pages.
    setup.views.rightPane[CLvxBorderDialogView::kViewId] = [](wxWindow* parent) {
        return new CLvxBorderDialogView(parent);
    };
    // The two report views of a computed step: its order report (the Results tab's "Table
    // report") and its text reports (the Results tab's "Text reports").
    setup.views.rightPane[CLvxTabReportView::kViewId] = [](wxWindow* parent) {
        return new CLvxTabReportView(parent);
    };
    setup.views.rightPane[CLvxRichTextView::kViewId] = [](wxWindow* parent) {
        return new CLvxRichTextView(parent);
    };
    // The 3D graph view: the 3D graph over a 2D scanning that the Results tab made current.
    setup.views.rightPane[CLvxGraph2DScanning::kViewId] = [](wxWindow* parent) {
        return new CLvxGraph2DScanning(parent);
    };
    setup.makeDocument = [] { return std::make_unique<CProjectDoc>(); };
    return setup;
}

void InstallLumavexHooks() {
    const auto& picture = CLvx3DPicture::GetIndirectPaintingHook();
    SIndirectPaintingHook hook;
    hook.get = picture.get;
    hook.set = picture.set;
    hook.toggle = picture.toggle;
    hook.redrawAll = picture.redrawAll;
    SetIndirectPaintingHook(hook);
}

void InstallLumavexMessageHandler(CMainFrame& frame) {
    constexpr uint32_t kReportFilesChanged = 32814;
    wxWeakRef<CMainFrame> target(&frame);
    frame.SetMessageHandler([target](const platform::Message& message) -> int64_t {
        if (message.type != platform::MessageType::Window || message.id != kReportFilesChanged)
            return 0;
        // Run from the toolkit's loop: the sender waits for no answer of the views.
        if (CMainFrame* window = target.get())
            window->CallAfter([target] {
                if (CMainFrame* w = target.get())
                    w->RunCommand(kReportFilesChanged);
            });
        return 1;
    });
}
