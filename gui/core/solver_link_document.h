// ISolverLinkDocument: what the Solver link (solver_link.h) takes from the project being edited
// and gives back to it. The project document (CProjectDoc, project_doc.h) fulfils it beside
// IProjectDocument, and the frame's document source hands the link the active one,
// GetActiveProjectDoc() seen as an ISolverLinkDocument; the link asks for it afresh at
// every command and reply (null: no document is open, and the link then submits nothing and
// files no result).
//
// What a task sends (each serialised by its owner, the link only carries the bytes):
//   - the input parameters, CLvxInParams with the editor's block of 196 bytes behind the
//     CInParams form (UpdateSizes, then Write);
//   - the scanning plan (Scan_Write with the step results and the keep flag);
//   - for a solve, the layer tree in the Solver-blob form of its root element
//     (CLBTreeGrating::WriteToStorage, gui/input/lb_tree_elem.h), which the Solver returns
//     unchanged with the results, so that the project's tree comes back with them.
// What a result gives back: the results store of the document, into which the names of the
// results in the results folder go, and the store's side of the sync packets of other
// instances.
#pragma once

class CLvxInParams;
class CScanParams;
class CStorage;
class CLvxTaskParams;

class ISolverLinkDocument {
public:
    virtual ~ISolverLinkDocument() = default;

    virtual CLvxInParams& GetInParams() = 0;
    virtual CScanParams& GetScanParams() = 0;
    // Appends the layer tree, as its root element stores it for the Solver, to `blob`. The
    // tree's own failures are reported by the tree; whatever was written is sent.
    virtual void WriteLayerTree(CStorage& blob) = 0;
    // The results store: the result loaded in the document and the names of all results.
    virtual CLvxTaskParams& GetTaskParams() = 0;
};
