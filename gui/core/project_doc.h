// CProjectDoc: Lumavex's one document, the grating project being edited.
//
// It owns the project's input (CLvxInParams), its scanning plan, the layer and border tree that
// mirrors the input's layers, the tree's context, the layer map the tree's renumbering fills,
// the project's two colour tables of the input's order selection, and the result loaded into
// the results store (CLvxTaskParams). It is every document side the libraries below declare:
// the application's (IProjectDocument, through CSingleDocument), the tree's (ILBTreeDocument),
// the data exchange's (IParamExchangeDocument), the form views' (IFormViewDocument) and the
// Solver link's (ISolverLinkDocument).
//
// Project file ".grt" (Serialize), no magic and no version:
//   128 bytes  "Lumavex Release Build (Jul 22 2020, 17:04:44)", then zero bytes; on reading, any
//              line of printable text that begins "Lumavex " and ends in a zero byte (other
//              builds), anything else refused before the tree is read
//   the layer tree as its root stores it (gui/input/lb_tree_elem.h)
//   40004      the first 10001 colours of the reflected project table (orders -10000 … 0)
//   40004      the same of the transmitted table
//   uint32 n, then n bytes: the plan as Scan_Write writes it with the step results
//   the input's archive form (CLvxInParams::Serialize, gui/input/lvx_in_params.h)
// A project is read into objects of its own (input, tree, plan, colours) and takes the place
// of the open one only when the whole file was read: a file cut short, a count or length beyond
// the bytes left, a tree that does not load, a plan that cannot be read or a value the input
// refuses leaves the project as it was, and opening reports it with the file's name. Opening
// replaces the input object (GetInParams); hold no reference to it across an open.
//
// Lifecycle: one document for the program's life. New project (OnNewDocument): the defaults,
// the default tree, the default plan of three ranges, the results listed and one loaded, the
// title "Grating<n>" (n the instance slot + 1). Open: the file read; the loaded result stays.
// Close: CanCloseFrame asks about the result's unsaved graphs, tables and order settings, then
// about the project; OnCloseDocument deletes the tree.
//
// User-interface thread only.
#pragma once

#include "gui/core/lvx_task_params.h"
#include "gui/core/single_document.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/view_load_countdown.h"
#include "gui/input/data_exchange.h"
#include "gui/input/layer_map.h"
#include "gui/input/lb_tree_context.h"
#include "gui/input/order_selection.h"
#include "model/scan_params.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class CArchive;
class CLBTreeGrating;
class CLvxInParams;
class CStorage;
class IProjectFrame;

class CProjectDoc : public CSingleDocument,
                    public ILBTreeDocument,
                    public IParamExchangeDocument,
                    public IFormViewDocument,
                    public ISolverLinkDocument {
public:
    static constexpr const char* kBanner = "Lumavex Release Build (Jul 22 2020, 17:04:44)";
    static constexpr int kBannerBytes = 128;
    static constexpr const char* kExtension = ".grt";

    // The input initialised, with the project tables attached to its order selection and
    // filled with the default palettes; the store with no result; no tree yet (the first
    // OnNewDocument makes it); the tree building; no frame.
    CProjectDoc();
    ~CProjectDoc() override;

    // ---- the application's side

    // The steps of a new project, in order: the new-document-for-restore mark when the frame
    // restores an input; the default tree; the input's defaults with the default palettes and
    // the default tree made again (a parameter or memory error is shown and ends this step);
    // the plan of Wavelength 500 … 800 step 10 and Polar angle 30 … 50 step 5 in the
    // two-parameter scan 1 and Polar angle 30 … 50 step 5 alone (N 100, L 50 each); the
    // frame's scanning view; the loaded result kept when restoring, else the results listed
    // and one loaded ("Error: can't refresh the results list" when that fails); the title.
    bool OnNewDocument() override;
    // The base's open (reading through Serialize), then the frame's scanning view; without
    // form views to count it down the loading state ends at once.
    bool OnOpenDocument(const std::string& path) override;
    // SaveModifiedResults, then the base's question about the project.
    bool CanCloseFrame() override;
    // DestroyLayerTree.
    void OnCloseDocument() override;
    std::string GetTitle() const override { return CSingleDocument::GetTitle(); }

    // The project file above. Storing first has the frame move the focus (a field being
    // edited stores its value); loading then clears the frame's status view.
    void Serialize(CArchive& archive) override;

    // ---- the input's sides

    CLvxInParams& GetInParams() override { return *m_inParams; }
    bool IsModified() const override { return CSingleDocument::IsModified(); }
    void SetModifiedFlag(bool modified) override { CSingleDocument::SetModifiedFlag(modified); }
    // From the start of reading a project file until every form view has run its first
    // update (or at once when there are none).
    bool IsLoading() const override { return m_loading != 0; }
    bool IsTreeBuilding() const override { return m_treeBuilding != 0; }
    // The layer map (CLayerMap) for the layers of the input: the tree's renumbering resets
    // it, sets an entry per layer and applies it; ApplyLayerReorder leaves the identity.
    void ResetLayerMap() override;
    void SetLayerMapEntry(int index, int value) override;
    void ApplyLayerReorder() override;
    std::span<const int> GetLayerMap() const { return m_layerMap.GetEntries(); }

    bool IsLoadingViews() const override { return m_loading != 0; }
    void SetLoadingViews(bool loading) override { m_loading = loading ? 1 : 0; }
    int GetViewsToInitialise() const override { return m_viewsToInitialise; }
    void SetViewsToInitialise(int count) override { m_viewsToInitialise = count; }
    int CountFormViews() const override;

    // ---- the project's content

    CScanParams& GetScanParams() override { return m_scanParams; }
    CLvxTaskParams& GetTaskParams() override { return m_taskParams; }
    // Lists the results folder anew and loads its first readable result; when none could be
    // loaded, one message names each file passed over and why. False when none loaded.
    bool ReloadResultsList();
    // The tree's root; null only while the tree is rebuilt.
    CLBTreeGrating* GetTreeRoot() const { return m_root.get(); }
    // The context of the tree's elements: the Layers tab sets its control, images, view ids
    // and right pane here; the document keeps its document and input fields. Replaced with
    // the tree when a project is opened: the tab reaches it through the document.
    SLBTreeContext& GetTreeContext() { return *m_context; }
    // The project colour tables of the input's order selection (orders -10000 … 10000).
    OrderPalette& GetReflectedPalette() { return *m_reflectedPalette; }
    OrderPalette& GetTransmittedPalette() { return *m_transmittedPalette; }
    // Appends the tree in the form the Solver carries with a solve (CLBTreeGrating::
    // WriteToStorage); the tree reports its own failures.
    void WriteLayerTree(CStorage& blob) override;

    // The frame (null: none); not owned. The frame hands itself over when it exists and takes
    // itself back before it goes.
    void SetMainFrame(IProjectFrame* frame) { m_frame = frame; }
    IProjectFrame* GetMainFrame() const { return m_frame; }

    // ---- results

    // Before the result's data is closed, for the result's task name T: each kind that is
    // unsaved (graphs, tables, order report settings) is asked about with Yes, No and Cancel;
    // Yes saves it ("Can't save graphs!", "Can't save graphs3D!", "Can't save tables!", "Can't
    // save order report settings!" when that fails). False when a question was cancelled or a
    // save failed.
    bool SaveModifiedResults();
    // The loaded result's input becomes the project's: the tree from the result's tree blob
    // or, for a result without one (or with one that does not load), from its layers; the
    // result's plan without its step results; the plan's default L and N from the input.
    void RestoreTaskInput();
    // The Restore input command on the document (the frame's input restorer). `makeNewProject`
    // is the frame's New with the frame restoring an input (IsRestoringInput): the save
    // question about the project, then OnNewDocument; it returns whether it ran. The project is
    // marked modified first, so that the question is always asked. When the new project was made
    // while the frame restored, the loaded result's input becomes it (RestoreTaskInput), the status
    // view is emptied and the project is marked modified: true. False when the question was
    // cancelled: the project, its modified flag and the restore request are as they were.
    bool RestoreResultInput(const std::function<bool()>& makeNewProject);
    // The restore request (the next new project keeps the loaded result), and the mark of a
    // new project made while the frame restored an input.
    bool IsRestoring() const { return m_restoring != 0; }
    bool IsRestorePending() const { return m_newDocumentForRestore != 0; }

    // ---- the tree

    // A new root bound to the context, with the default tree ("Grating", "Layer 0"); an old
    // root is destroyed first.
    void CreateTreeRoot();
    // The same, then one border holding layer 1, renumbered.
    void CreateDefaultLayerTree();
    // Marks the tree building and deletes the tree: every element but "Layer 0" with the
    // layers it names, then the rest and the root.
    void DestroyLayerTree();

private:
    struct SStagedProject;

    // The new-project reset of the input, the palettes and the tree.
    void ResetProject();
    void StoreProject(CArchive& archive);
    // A project read from the archive into staged objects; throws what damages it.
    std::unique_ptr<SStagedProject> ReadProject(CArchive& archive);
    void TakeProject(SStagedProject& staged);

    std::unique_ptr<CLvxInParams> m_inParams;
    CScanParams m_scanParams;
    CLvxTaskParams m_taskParams;
    std::unique_ptr<OrderPalette> m_reflectedPalette;
    std::unique_ptr<OrderPalette> m_transmittedPalette;
    CLayerMap m_layerMap;
    std::unique_ptr<SLBTreeContext> m_context;
    // After the input and the context, which its elements use until they are gone.
    std::unique_ptr<CLBTreeGrating> m_root;
    IProjectFrame* m_frame = nullptr;
    int m_loading = 0;
    int m_viewsToInitialise = -1;
    int m_restoring = 0;
    int m_treeBuilding = 1;
    int m_newDocumentForRestore = 0;
};

// The document the main frame shows; null before it is made and after it is gone. Its results
// store is then the open result of the graphs and tables (GetOpenResult, open_result.h) and its
// input the active project input (GetActiveProjectInput, active_project_input.h): setting it
// registers that input source, clearing it gives back the source registered before. The Solver
// link's document source is GetActiveProjectDoc() itself, an ISolverLinkDocument.
CProjectDoc* GetActiveProjectDoc();
void SetActiveProjectDoc(CProjectDoc* document);
// The graph the graph windows show: the active document's current graph; null without an
// active document or without a current graph (every graph operation then does nothing).
CFunctionSet* GetCurrentGraph();
