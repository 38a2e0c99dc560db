// CMainFrame: Sulcarel's main window, which holds what all documents share.
//
// Every open document is a tab of the window's document area (CChildFrame: its table left, its
// picture right). Around them: the menu bar (128 without documents; each document's window
// brings 129), the main toolbar (128), the tools toolbar (132) and the subtype bar (103) in one
// row at the top and the period bar (159) on a row of its own, all panes of the toolkit's pane
// manager, the status bar (the prompts, then the Caps Lock, Num Lock and Scroll Lock
// indicators), the picture's context menu (160), and the dialogs kept while the program runs
// (the row dialogs 158 and 157, the CSV delimiter dialog 164), so their last entries stay.
//
// The frame runs the Edit, View, table exchange, conversion and randomisation commands on the
// active document and enables every command of its table by GetSulcarelCommandState
// (sulcarel_commands.h); the picture's tools set its mode, and their check marks follow it;
// Print and Print Preview print the active picture on one page while its view has the focus.
// The conversions and
// randomisations (main_frame_tools.cpp) keep their dialogs (177, 163, 170, 171) as members, so
// their entries stay, and the hidden progress dialog (172) of a bulk randomisation, which runs
// while the frame is disabled. While a document is
// active the subtype bar lists its type's subtypes and the period bar shows its period, depth
// and scaling coefficient, which the user changes there.
//
// Flags pass what the documents, their views and the commands must know of each other: the
// open-document count, a document whose file could not be shown (its window closes before the
// next command is routed, or at the next idle turn), and the opening of an imported table, so
// the reader words its refusals for an import. What both editors' main windows do alike is the
// editors' frame (CEditorMainFrame, editors/common/ui/editor_main_frame.h).
#pragma once

#include "editors/common/ui/editor_main_frame.h"
#include "sulcarel/app/rand_progress_dialog.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/weakref.h>

#include <functional>
#include <string>

class CChildFrame;
class CChooseExTypeDialog;
class CGTPolygon;
class CProfileGraph;
class CConvertToPolyDialog;
class CEnterPeriodDialog;
class CHarmonicsNumberDialog;
class CProfCorrLengthRandDialog;
class CRandomizeProfileDialog;
class CSulcarelDocument;
struct SRandomizationJob;

class CMainFrame : public CEditorMainFrame {
public:
    enum EToolBar { kMainBar = 0, kToolsBar = 1 };
    static constexpr int kToolBarCount = 2;

    explicit CMainFrame(wxDocManager* manager);

    // Makes the bars, the context menu (the picture's right-click menu, the popup "Menu" of
    // menu 160) and the dialogs; false when a bar cannot be made (the program does not start;
    // destroy the frame).
    bool CreateBars() override;

    CChooseExTypeDialog* GetSubtypeBar() const { return m_subtypeBar; }
    CEnterPeriodDialog* GetPeriodBar() const { return m_periodBar; }

    // ---- what the documents and the commands share
    // A document object was made, or is going: the last one empties the bars.
    void DocumentConstructed();
    void DocumentDestroyed(CSulcarelDocument* document);
    // The document's table is set up: the bars show it.
    void DocumentReady(CSulcarelDocument* document);
    // An imported table is being opened as a document.
    bool IsImportOpening() const { return m_importOpening; }
    // What a document tells the bars, shown while it is the one they show.
    void DepthChanged(CSulcarelDocument* document, double depth);
    void SelectSubtype(CSulcarelDocument* document, int subtype);

    // The active document and its window (null: none).
    CChildFrame* GetActiveChildFrame() const;
    CSulcarelDocument* GetActiveDocument() const;
    // What the command rule is told of the active document now, and what it answers (a
    // command without a handler yet is disabled).
    SSulcarelCommandContext GetCommandContext() const;
    SSulcarelCommandState GetCommandState(int commandId) const override;
    static bool HasCommandHandler(int commandId);

    // ---- the period bar: what leaving its edits does
    void OnPeriodLeft(const std::string& text);
    void OnScalingLeft(const std::string& text);
    // The keyboard focus goes to the active document's picture.
    void FocusActivePicture();

protected:
    bool IsFrameCommand(int commandId) const override;
    CListCtrlEx* GetActiveTableList() const override;
    void OnIdleTurn(wxIdleEvent& event) override;
    // The help of the dialogs and of the period bar.
    void OnHelpOpenerChanged(const FHelpOpener& forward) override;

private:
    // The bars show the document (null: none).
    void ShowDocumentInBars(CSulcarelDocument* document);

    bool RunOwnCommand(int commandId) override;
    void OnCopy() override;
    void OnPaste() override;
    void OnInsertRow();
    void OnDeleteRow();
    // A tool of the picture (CProfilePicture's modes 0, 1, 7, 8).
    void OnTool(int mode);
    // Print and Print Preview of the active picture: one page, the print dialog's pages 1 to 1,
    // the header's titles "Sulcarel" and the document window's title.
    void OnPrintPicture(bool preview);
    void OnShowNodes();
    void OnNormalSize();
    void OnExport(bool csv);
    void OnImport(bool csv);
    void ToggleToolBars();

public:
    // ---- the conversions and randomisations (main_frame_tools.cpp)
    CConvertToPolyDialog* GetConvertToPolyDialog() const { return m_convertDialog; }
    CHarmonicsNumberDialog* GetHarmonicsDialog() const { return m_harmonicsDialog; }
    CRandomizeProfileDialog* GetRandomizeDialog() const { return m_randomizeDialog; }
    CProfCorrLengthRandDialog* GetCorrelationDialog() const { return m_correlationDialog; }
    CRandProgressDialog* GetProgressDialog() const { return m_progressDialog; }
    // The seeds of the randomisations' generators (RandgenNorm; 0: from the clock and the
    // system's entropy), so that a run can be repeated.
    void SetRandomSeeds(int seed, unsigned signSeed);

private:
    static bool IsToolsCommand(int commandId);
    void CreateToolsDialogs();
    void SetToolsHelpOpener(const FHelpOpener& forward);
    bool RunToolsCommand(int commandId);
    // The active document once its profile is set up (null: none).
    CSulcarelDocument* ReadyDocument() const;
    // The save dialog of a result, and the file written by `write`; a file that cannot be
    // written is said so. False when nothing was written.
    bool WriteResultFile(const std::function<bool(const std::string& path)>& write,
                         std::string* path);
    // A polygon written in the document's units (its PSC and period).
    bool WriteResultPolygon(const CGTPolygon& polygon, const CProfileGraph& graph,
                            std::string* path);
    void OpenResultFile(const std::string& path);
    void OnConvertToPolygon();
    void OnConvertToTrig();
    void OnConvertToSpline();
    void OnRandomize();
    void OnRandomizeCorrelation();
    void StartBulkJob(std::unique_ptr<SRandomizationJob> job, CRandProgressDialog::EWorker worker);

    CConvertToPolyDialog* m_convertDialog = nullptr;
    CHarmonicsNumberDialog* m_harmonicsDialog = nullptr;
    CRandomizeProfileDialog* m_randomizeDialog = nullptr;
    CProfCorrLengthRandDialog* m_correlationDialog = nullptr;
    CRandProgressDialog* m_progressDialog = nullptr;
    int m_randomSeed = 0;
    unsigned m_signSeed = 0;

    CChooseExTypeDialog* m_subtypeBar = nullptr;
    CEnterPeriodDialog* m_periodBar = nullptr;
    bool m_importOpening = false;
    wxWeakRef<CSulcarelDocument> m_shownDocument;
};
