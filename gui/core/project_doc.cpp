// The project document's life: construction, a new project, closing, the tree and the layer
// map. The project file is project_doc_file.cpp, the results' side project_doc_results.cpp.
#include "gui/core/project_doc.h"

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "common/storage.h"
#include "gui/core/active_project_input.h"
#include "gui/core/instance_registry.h"
#include "gui/core/project_frame.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/scan_real.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The user-interface thread alone reaches the document.
CProjectDoc* g_active = nullptr;
// The source of the active input that was registered before the document became active.
FActiveProjectInput g_previousInputSource;

// The plan every new project starts with: a wavelength scan crossed with a polar-angle scan
// (two-parameter scan 1, square scan index 51) and the polar angle alone (its own column).
void InsertDefaultPlan(CScanParams& plan) {
    constexpr int kSquareScan1 = 51;
    ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 500, 800, 10, 100, 50, false, false,
                         kSquareScan1, 1);
    ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 30, 50, 5, 100, 50, false, false,
                         SCAN_REAL_POLAR_ANGLE, 1);
    ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 30, 50, 5, 100, 50, false, false,
                         kSquareScan1, 1);
}

} // namespace

CProjectDoc* GetActiveProjectDoc() {
    return g_active;
}

CFunctionSet* GetCurrentGraph() {
    return g_active != nullptr ? g_active->GetTaskParams().GetCurrentGraph() : nullptr;
}

void SetActiveProjectDoc(CProjectDoc* document) {
    const bool wasActive = g_active != nullptr;
    g_active = document;
    // The input is asked for afresh each time: opening a project replaces the input object.
    if (document != nullptr && !wasActive) {
        g_previousInputSource = SetActiveProjectInputSource([]() -> CLvxInParams* {
            return g_active != nullptr ? &g_active->GetInParams() : nullptr;
        });
    } else if (document == nullptr && wasActive) {
        SetActiveProjectInputSource(std::move(g_previousInputSource));
        g_previousInputSource = nullptr;
    }
}

CProjectDoc::CProjectDoc()
    : CSingleDocument("Grating1", kExtension), m_inParams(std::make_unique<CLvxInParams>()),
      m_reflectedPalette(std::make_unique<OrderPalette>()),
      m_transmittedPalette(std::make_unique<OrderPalette>()),
      m_context(std::make_unique<SLBTreeContext>()) {
    m_inParams->Init();
    m_inParams->GetOrderSelection().AttachPalettes(m_reflectedPalette.get(),
                                                   m_transmittedPalette.get());
    m_context->document = this;
    m_context->params = m_inParams.get();
}

CProjectDoc::~CProjectDoc() {
    // The elements delete their items through the context while it still names the control.
    m_root.reset();
    if (g_active == this)
        SetActiveProjectDoc(nullptr);
}

// ---- the application's side

bool CProjectDoc::OnNewDocument() {
    if (!CSingleDocument::OnNewDocument())
        return false;
    if (m_frame != nullptr && m_frame->IsRestoringInput())
        m_newDocumentForRestore = 1;
    // The tree is made by ResetProject after the defaults are set: one made before them would
    // weigh the mountings against the input of no project and post notices about them.
    ResetProject();

    Scan_Reset(&m_scanParams);
    InsertDefaultPlan(m_scanParams);
    if (m_frame != nullptr)
        m_frame->RefreshScanningView();

    if (m_restoring != 0) {
        // The result whose input is being restored stays loaded.
        m_restoring = 0;
    } else {
        ReloadResultsList();
    }
    SetTitle("Grating" + std::to_string(GetOwnInstanceSlot() + 1));
    return true;
}

bool CProjectDoc::ReloadResultsList() {
    std::vector<CLvxTaskParams::SPassedOverResult> passedOver;
    if (m_taskParams.LoadTaskResults(&passedOver) == RESULT_OK)
        return true;
    // One message for the whole folder, naming each file passed over and why (the first ones
    // of a folder full of them).
    constexpr size_t kNamed = 20;
    std::string text = "Error: can't refresh the results list";
    if (!passedOver.empty())
        text += "\n\nNo result could be loaded from the results folder:";
    for (size_t i = 0; i < passedOver.size() && i < kNamed; ++i)
        text += "\n" + passedOver[i].file + ": " + passedOver[i].why;
    if (passedOver.size() > kNamed)
        text += "\n... and " + std::to_string(passedOver.size() - kNamed) + " more";
    SMessageBox box;
    box.text = text;
    box.caption = "Lumavex error";
    box.icon = EMessageIcon::Error;
    box.keepAbove = true;
    ReportMessage(box);
    return false;
}

void CProjectDoc::ResetProject() {
    // Taking the old tree apart weighs the mountings against the defaults with no layers, and
    // the new tree weighs them again: notices that end where the first new project starts.
    CQuietStatusPane quiet;
    try {
        m_inParams->ResetToDefaults();
        m_inParams->GetOrderSelection().AttachPalettes(m_reflectedPalette.get(),
                                                       m_transmittedPalette.get());
        DestroyLayerTree();
        CreateDefaultLayerTree();
        // The border the defaults selected went with the old tree.
        m_inParams->ResetTreeSelection();
        m_treeBuilding = 0;
    } catch (const CLvxException& e) {
        ReportKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
    }
}

bool CProjectDoc::OnOpenDocument(const std::string& path) {
    if (!CSingleDocument::OnOpenDocument(path))
        return false;
    if (m_frame != nullptr)
        m_frame->RefreshScanningView();
    // The form views end the loading state as they run their first update; without any, no
    // one would, and the person's edits would never mark the project modified.
    if (CountFormViews() == 0) {
        m_loading = 0;
        m_viewsToInitialise = -1;
    }
    return true;
}

bool CProjectDoc::CanCloseFrame() {
    if (!SaveModifiedResults())
        return false;
    return CSingleDocument::CanCloseFrame();
}

void CProjectDoc::OnCloseDocument() {
    DestroyLayerTree();
    CSingleDocument::OnCloseDocument();
}

int CProjectDoc::CountFormViews() const {
    return m_frame != nullptr ? m_frame->CountFormViews() : 0;
}

// ---- the tree

void CProjectDoc::CreateTreeRoot() {
    if (m_root)
        DestroyLayerTree();
    m_root = std::make_unique<CLBTreeGrating>(m_context.get());
    m_root->CreateDefaultTree();
}

void CProjectDoc::CreateDefaultLayerTree() {
    CreateTreeRoot();
    m_root->AppendBorder();
    m_root->RenumberLayers();
}

void CProjectDoc::DestroyLayerTree() {
    m_treeBuilding = 1;
    if (!m_root)
        return;
    ILBTreeControl* const tree = m_context->tree;
    if (tree != nullptr)
        tree->BeginUpdate();
    m_root->Clear();
    m_root->DeleteChildren();
    m_root.reset();
    if (tree != nullptr)
        tree->EndUpdate();
}

void CProjectDoc::WriteLayerTree(CStorage& blob) {
    if (m_root)
        m_root->WriteToStorage(&blob);
}

// ---- the layer map

void CProjectDoc::ResetLayerMap() {
    RunReported([this] { m_layerMap.Reset(m_inParams->BorderCount().GetValue()); });
}

void CProjectDoc::SetLayerMapEntry(int index, int value) {
    m_layerMap.Set(index, value);
}

void CProjectDoc::ApplyLayerReorder() {
    RunReported([this] { m_layerMap.Apply(*m_inParams); });
}
