// CMainFrame: Indexelle's main window, which holds what all documents share.
//
// Every open document is a tab of the window's document area (CChildFrame: its table left, its
// graph right). Around them: the menu bar (128 without documents; each document's window
// brings 129), the main toolbar (128) and the graph toolbar (131) as panes of the toolkit's
// pane manager in one row at the top, the status bar (the prompts, then the Caps Lock, Num
// Lock and Scroll Lock indicators), the graph's context menu (143), the row dialogs (141 and
// 142) and the delimiter dialog (145), which keep their last entries while the program runs,
// and the wavelength unit of the last import.
//
// The frame handles the Edit, View and Tools commands and enables every command of its table
// by GetIndexelleCommandState (indexelle/indexelle_commands.h), always on the active document.
// Flags pass what the document, its views and the commands must know of each other: the
// open-document count, the pending ".ari" form between a document's open step and its table's
// set-up, and a document whose file could not be shown, whose window closes before the next
// command is routed (also at the next idle turn). What both editors' main windows do alike is
// the editors' frame (CEditorMainFrame, editors/common/ui/editor_main_frame.h).
#pragma once

#include "editors/common/ui/editor_main_frame.h"
#include "indexelle/indexelle_commands.h"

#include <wx/weakref.h>

class CChildFrame;
class CIndexelleDocument;

// The data columns of an Indexelle table (those after "No."), `dataColumns` of them, every row.
CTextTable IndexelleExportTable(const CTextTable& table, int dataColumns);

class CMainFrame : public CEditorMainFrame {
public:
    enum EToolBar { kMainBar = 0, kGraphBar = 1 };
    static constexpr int kToolBarCount = 2;
    // The status bar's panes: the prompts, then the key indicators.
    static constexpr int kMessagePane = CKeyIndicators::kMessagePane;
    static constexpr int kStatusPaneCount = CKeyIndicators::kPaneCount;
    static constexpr const char* kTableHasErrors = "The table has errors!";

    explicit CMainFrame(wxDocManager* manager);

    // Makes the bars, the context menu (the graph's right-click menu, the popup of menu 143)
    // and the dialogs; false when a bar cannot be made (the program does not start; destroy
    // the frame).
    bool CreateBars() override;

    // ---- what the documents and the commands share
    // A document object was made (the insert dialog asks with "0" again) or destroyed.
    void DocumentConstructed();
    void DocumentDestroyed();
    bool IsPendingAri() const { return m_pendingAri; }
    void SetPendingAri(bool pending) { m_pendingAri = pending; }

    // The active document and its window (null: none).
    CChildFrame* GetActiveChildFrame() const;
    CIndexelleDocument* GetActiveDocument() const;
    // What the command rule is told of the active document now.
    SIndexelleCommandContext GetCommandContext() const;
    SIndexelleCommandState GetCommandState(int commandId) const override;

    // The table's commit step on the active document: true when its table was valid (or it has
    // none); the table then shows the last valid version again.
    bool CommitTable();

    // The unit of the last import's wavelengths (EWavelengthUnit, the unit dialog's index), and
    // a wavelength in it as nanometres.
    int GetWavelengthUnit() const { return m_wavelengthUnit; }
    double ConvertWavelengthToNm(double value) const;

protected:
    bool IsFrameCommand(int commandId) const override;
    CListCtrlEx* GetActiveTableList() const override;

private:
    void OnCharHook(wxKeyEvent& event);
    bool RunOwnCommand(int commandId) override;

    void OnCopy() override;
    void OnPaste() override;
    void OnInsertRow();
    void OnDeleteRow();
    void OnRefreshGraph();
    void ToggleSwitch(int commandId);
    void SelectTool(int commandId);
    void OnZoomOut();
    void OnNormalSize();
    // Print (the print dialog, then the job) or Print preview of the graph that has the focus.
    void OnPrintGraph(bool preview);
    // Export to CSV (the delimiter, then the file) or to a workbook (the file).
    void OnExport(bool csv);
    // Import from CSV (the file, the delimiter, the unit) or from a workbook (the file, the
    // unit): the table becomes a new library file, opened as a document.
    void OnImport(bool csv);

    int m_wavelengthUnit;
    bool m_pendingAri = false;
};
