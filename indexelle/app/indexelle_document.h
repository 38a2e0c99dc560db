// CIndexelleDocument: one Indexelle document in the toolkit's document framework, around the
// window-free document (CIndexelleDoc, indexelle/indexelle_doc.h) whose windows it keeps up to
// date: its table view (CIndexelleView, the list of the table) and its graph view.
//
// Opening stores the path and sets the main window's pending ".ari" flag; the table view reads
// the file when it is set up, right after, so a file the reader refuses closes its window
// before anything else happens to it. A new document has no table until its first row is
// inserted; it is titled "Indexelle1", "Indexelle2", ...
//
// Save writes to the document's file when it has one that exists and can be written, else
// asks for a name as Save As does: the refractive-indices folder, the three filters, the
// document's title as the name, a name without an ending taking the chosen filter's (".ri"
// for "All Files"). The save commits the table first; a file that cannot be written is
// reported and leaves the document modified. The written path becomes the document's path
// and title and enters the recent-file list. What both editors' documents do alike is the
// editors' document (CEditorDocument, editors/common/ui/editor_document.h).
#pragma once

#include "editors/common/ui/editor_document.h"
#include "indexelle/indexelle_doc.h"

#include <string>

class CIndexelleView;
class CRIGraphView;
class CListCtrlEx;

class CIndexelleDocument : public CEditorDocument, private IIndexelleDocListener {
public:
    CIndexelleDocument();
    ~CIndexelleDocument() override;

    CIndexelleDoc& Core() { return m_doc; }
    const CIndexelleDoc& Core() const { return m_doc; }

    // The document's two views (null until they exist).
    CIndexelleView* GetTableView() const;
    CRIGraphView* GetGraphView() const { return m_graphView; }
    void SetGraphView(CRIGraphView* view) { m_graphView = view; }
    // The list of the table dialog (null before the table view's set-up).
    CListCtrlEx* GetTableList() const;

    bool OnNewDocument() override;
    bool Save() override;
    bool SaveAs() override;
    bool IsModified() const override { return m_doc.IsModified(); }
    void Modify(bool modified) override { m_doc.SetModified(modified); }

    // Writes the document: to `path` when given, else to a name asked for; with `replace`
    // the document takes the written path. False when nothing was written.
    bool DoSave(const std::string& path, bool replace);

private:
    // The views' set-up after the open or new step: the table (read from the file), then
    // the graph.
    void InitialUpdate() override;
    // The open step: the path stored in the window-free document, and the main window's
    // pending ".ari" flag set for an ".ari" file.
    void OpenStep(const std::string& path) override;

    // IIndexelleDocListener
    void TableChanged() override;
    void GraphChanged() override;
    void GraphCreated() override;
    void GraphDestroyed() override;
    void LoadFailed() override;

    CIndexelleDoc m_doc;
    CRIGraphView* m_graphView = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CIndexelleDocument);
};
