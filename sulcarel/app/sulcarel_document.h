// CSulcarelDocument: one Sulcarel document in the toolkit's document framework, around the
// window-free document (CSulcarelDoc, sulcarel/sulcarel_doc.h) whose windows it keeps up to
// date: its table (CSulcarelView with its CTableDialog), its picture (CProfileGraphView) and,
// while it is the active document, the main window's subtype and period bars.
//
// New asks for the profile type in the type chooser (CStartupDialog); a cancelled chooser
// makes no document. Opening stores the path; the table view reads the file when it is set up,
// right after, and a file the reader refuses is reported and its window closes before the next
// command (at the next idle turn at the latest).
//
// Save writes to the document's file when it has one that exists, else asks for a name as
// Save As does: the border profiles folder, "Lumavex Groove Profile Files (*.ggp)", the
// document's title as the name, ".ggp" for a name without an ending. The written file becomes
// the document's path and title, so the next Save writes there and never over the file it was
// opened from. A file that cannot be written is reported and leaves the document modified.
// What both editors' documents do alike is the editors' document (CEditorDocument,
// editors/common/ui/editor_document.h).
#pragma once

#include "editors/common/ui/editor_document.h"
#include "sulcarel/sulcarel_doc.h"

#include <string>

class CGraphWnd;
class CListCtrlEx;
class CProfileGraphView;
class CSulcarelView;
class CTableDialog;

class CSulcarelDocument : public CEditorDocument, private ISulcarelDocListener {
public:
    static constexpr const char* kProfileFilter =
        "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*||";

    CSulcarelDocument();
    ~CSulcarelDocument() override;

    CSulcarelDoc& Core() { return m_doc; }
    const CSulcarelDoc& Core() const { return m_doc; }

    // The document's windows (null until they exist).
    CSulcarelView* GetTableView() const;
    CTableDialog* GetTableDialog() const;
    CListCtrlEx* GetTableList() const;
    CProfileGraphView* GetGraphView() const;
    CGraphWnd* GetGraphWnd() const;

    bool OnNewDocument() override;
    bool Save() override;
    bool SaveAs() override;
    bool IsModified() const override { return m_doc.IsModified(); }
    void Modify(bool modified) override { m_doc.SetModified(modified); }

    // Writes the document to `path`, or to a name asked for when it is empty. The written path
    // becomes the document's. False when nothing was written.
    bool DoSave(const std::string& path);

private:
    // The table view's set-up after the open or new step: the table read from the file, or
    // the initial profile.
    void InitialUpdate() override;
    // The open step: the path stored in the window-free document.
    void OpenStep(const std::string& path) override;

    // ISulcarelDocListener
    void TableChanged() override;
    void CellChanged(int row, int column) override;
    void GraphChanged() override;
    void DepthChanged(double depth) override;
    void SelectSubtype(int subtype) override;
    void ReopenCellEditor() override;
    void LoadFailed() override;

    CSulcarelDoc m_doc;

    wxDECLARE_DYNAMIC_CLASS(CSulcarelDocument);
};
