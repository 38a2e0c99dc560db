// CLvxTaskParams: the task results store, everything Lumavex keeps of one solved task ("a
// result") and the names of all results in the results folder. The project document holds one;
// the results tab, the reports, tables, graphs and the diffraction picture read the result
// loaded into it, and loading another result replaces its contents.
//
// A result lies in the results folder as its task file and up to four side files
// (result_file_names.h). The text side files (2D graphs, 3D graphs, tables) share one frame,
// lines ending in CR LF (LF read alike):
//   line 1   the number of records, decimal (leading blanks skipped, reading stops at the
//            first non-digit, no digits read as 0; a negative count is refused)
//   line 2   " Grating Efficiency Data" (its first character is a blank)
//   line 3.. the records: CFunctionSet::WriteGraph, CFunctionSet::WriteGraph3D, CTable::Write
// A file whose second line differs comes from elsewhere: readers leave it unread (and the
// items modified, so that the next save replaces it). The frame is side_file.h's, the orders
// file gui/input/orders_file.h's.
//
// Every side file is built in memory and written whole (platform::WriteWholeFile): a write
// that fails leaves the old file as it was and no temporary file. Every read goes into fresh
// objects, and the store takes them only when the whole file was read.
//
// Graphs and tables carry a modified flag and a stored name, the name under which they were
// last written to or read from their side file (empty: never saved). The stored name lets an
// item renamed since be replaced in its file by a single-item save. The lists have a flag of
// their own for additions, removals and order changes. Both kinds of graph (kind "Graph" and
// "Graph 3D") share one list and its flag.
//
// Result operations answer 1 for success or a small code (EResultFileCode) and show no
// message, but LoadTaskFile and LoadAll without a reason to fill, whose parse errors go to the
// program's message reporter. Names
// are compared exactly, byte by byte. User-interface thread only.
//
//   CLvxTaskParams store;
//   store.LoadTaskResults();             // the names in the folder, one result loaded
//   if (store.GetTaskName() != kNoResultName) ... store.GetInParams(), store.GetScanParams()
#pragma once

#include "gui/core/function_set.h"
#include "gui/core/open_result.h"
#include "gui/core/table.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "model/scan_params.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

class CExcelFile;
class CStepOutParams;

enum EResultFileCode : int {
    RESULT_NAME_REFUSED = 0,  // not one plain file-name component (IsValidResultName)
    RESULT_OK = 1,            //
    RESULT_NO_TASK_FILE = 2,  // the result's task file does not exist
    RESULT_NAME_TAKEN = 3,    // a task file of that name exists (or still exists)
    RESULT_READ_FAILED = 4,   // a file of the result could not be read
    RESULT_DELETE_FAILED = 5, // a file of the result could not be deleted
};

// The header texts of a printed result view.
struct STaskPrintTitles {
    std::string title;
    std::string subtitle;
};

class CLvxTaskParams : public IOpenResult {
public:
    // A list position that names no item.
    static constexpr int kNoItem = -1;
    // What TakeNextListedName gives once the listing copy is used up.
    static constexpr const char* kUnknownTaskName = "UnknownTask";

    // No result: the input initialised (CInParams::Init), an empty plan, no blob, times 0,
    // empty lists, task name kNoResultName, every flag clear but the orders-view refresh, the
    // order selection attached to the store's own two colour tables (default palettes).
    CLvxTaskParams();
    ~CLvxTaskParams() override;
    CLvxTaskParams(const CLvxTaskParams&) = delete;
    CLvxTaskParams& operator=(const CLvxTaskParams&) = delete;

    // ---- the loaded result

    // The input as the Solver returned it (with the editor's block) and the plan with the
    // record of every computed step.
    CLvxInParams& GetInParams() { return m_inParams; }
    const CLvxInParams& GetInParams() const { return m_inParams; }
    CScanParams* GetScanParams() override { return &m_scanParams; }
    // The layer-tree blob of the last task file read; HasBlob is false when that file carried
    // none (GetBlob then holds what an earlier file carried).
    bool HasBlob() const { return m_blobPresent; }
    const std::vector<uint8_t>& GetBlob() const { return m_blob; }
    // Seconds since 1970-01-01 00:00 UTC ("Solved at"), and the calculating time in seconds.
    int64_t GetSaveTime() const { return m_saveTime; }
    int64_t GetCalculatingTime() const { return m_calculatingTime; }
    // The order selection of the result and its colour tables (orders -10000..10000 at
    // order + 10000), which the orders side file keeps the first halves of.
    CLvxOrderSelection& GetOrderSelection() { return m_orderSelection; }
    const CLvxOrderSelection& GetOrderSelection() const { return m_orderSelection; }
    OrderPalette& GetReflectedPalette() { return *m_reflectedPalette; }
    OrderPalette& GetTransmittedPalette() { return *m_transmittedPalette; }

    // IOpenResult: of the result's input, in metres; its type of polarization.
    double GetPeriod() const override;
    double GetWavelength() const override;
    int GetPolarizationType() const override;
    // The head of a workbook report below the sheet's last used row r: row r + 1 the product
    // title and " Grating Efficiency Data", row r + 3 the task name, row r + 4 "Solved at"
    // with the save time as local date ("%x") and time ("%X"), row r + 5 "Calculating time"
    // and FormatDuration (as a calculated time); row r + 2 stays empty. Then the sheet's row
    // counter moves on by one. False at the first cell that fails, the counter unchanged.
    bool WriteTaskSheetHeader(CExcelFile* file) override;
    // The calculating time T as "HH:MM:SS" under a day, "D day, HH:MM:SS" from one day and
    // "D days, HH:MM:SS" from two days on, hours counted within the day.
    std::string FormatDuration() const;
    // The two texts of a printed page's header (CPrintMargins::SetTitles): the task name, and
    // "Solved at: " with the save time as local "%x, %X", "; calculating time: " and
    // FormatDuration.
    STaskPrintTitles GetPrintTitles() const;

    // ---- names

    // The name of the loaded result; kNoResultName when none is loaded.
    const std::string& GetTaskName() const { return m_taskName; }
    // The names of the results known to the store, in the order found or added.
    const std::vector<std::string>& GetNames() const { return m_names; }
    // RESULT_NAME_REFUSED for a name that is not one plain file-name component,
    // RESULT_NAME_TAKEN when its task file exists; otherwise the name is appended to the names
    // (and becomes the task name when the list was empty): RESULT_OK. Creates no file.
    int AddTaskName(const std::string& name);
    // What AddTaskName would answer for the name, adding nothing: the check a new result's
    // name passes before its task file is written.
    int CheckTaskName(const std::string& name) const;
    // Lists the name of a result whose task file has just been written (once: a name listed
    // already stays where it is), as AddTaskName lists a name: RESULT_NAME_REFUSED for a name
    // that is not one plain file-name component, else RESULT_OK.
    int AddSavedTaskName(const std::string& name);
    // RESULT_NAME_TAKEN while the task file exists; otherwise the first entry of that name
    // leaves the list (none: nothing) and the answer is RESULT_OK.
    int ForgetTaskName(const std::string& name);
    // The new name takes the old one's place in the list (and the task name, when it was the
    // old one): 1; 0 when the old name is not listed. No file is renamed here.
    int RenameTaskName(const std::string& oldName, const std::string& newName);
    // The listing copy that the results tab takes one name at a time.
    void RebuildNameList();
    // The first name of the listing copy, taken from it; kUnknownTaskName when it is empty.
    std::string TakeNextListedName();

    // ---- graphs (2D and 3D share the list)

    const std::vector<CFunctionSet>& GetGraphs() const { return m_graphs; }
    CFunctionSet& GetGraphAt(int position) { return m_graphs.at(static_cast<size_t>(position)); }
    // The graph the graph views work on: a list position or kNoItem.
    int GetCurrentGraphPosition() const { return m_currentGraph; }
    // A position outside the list makes it kNoItem.
    void SetCurrentGraphPosition(int position);
    // The current graph, or null.
    CFunctionSet* GetCurrentGraph();
    // 0 when a task file named like the graph exists. Otherwise the caller's graph is given
    // the kind ("Graph" or "Graph 3D") and the result's period and wavelength in micrometres,
    // and a copy of it is appended: 1.
    int AddGraph(CFunctionSet& graph);
    int AddGraph3D(CFunctionSet& graph);
    // Remove the first graph of that name, of either kind (the current graph becomes none when
    // it was that one): 1; 0 when there is none.
    int RemoveGraph(const std::string& name);
    int RemoveGraph3D(const std::string& name);
    // The position of the first graph of that name, or kNoItem.
    int FindGraph(const std::string& name) const;
    int HasGraph(const std::string& name) const;
    // Moves the graph of that name after (before) the graph named `target`, or to the end (the
    // beginning) when no graph has that name. Moving the current graph makes it none. Nothing
    // when no graph has the name.
    void MoveGraphAfter(const std::string& name, const std::string& target);
    void MoveGraphBefore(const std::string& name, const std::string& target);
    // With value set: `list` marks the list, `items` the current graph. With value clear:
    // `list` clears the list flag, `items` the flag of every graph.
    void SetGraphsModified(int list, int items, int value);
    // 1 when the list flag or any graph's flag is set.
    int AreGraphsModified() const;
    // Marks the list modified and empties every graph's stored name: another instance
    // rewrote the graph files and the user kept this instance's graphs, which its next saves
    // then add instead of replacing the other instance's records.
    void DetachGraphsFromFile();

    // ---- tables (as the graphs, on the table list)

    const std::vector<CTable>& GetTables() const { return m_tables; }
    CTable& GetTableAt(int position) { return m_tables.at(static_cast<size_t>(position)); }
    int GetCurrentTablePosition() const { return m_currentTable; }
    void SetCurrentTablePosition(int position);
    CTable* GetCurrentTable();
    // 0 when a task file named like the table exists; else a copy is appended: 1.
    int AddTable(const CTable& table);
    int RemoveTable(const std::string& name);
    int FindTable(const std::string& name) const;
    int HasTable(const std::string& name) const;
    void MoveTableAfter(const std::string& name, const std::string& target);
    void MoveTableBefore(const std::string& name, const std::string& target);
    void SetTablesModified(int list, int items, int value);
    int AreTablesModified() const;
    void DetachTablesFromFile();

    // ---- order settings and the views' pending refreshes

    // The order report settings differ from the orders side file.
    void SetOrderSettingsModified() { m_orderSettingsModified = 1; }
    int IsOrderSettingsModified() const { return m_orderSettingsModified; }
    // The order ranges of both lines from one computed step (null: none). Reflected: the
    // lowest and highest order of the step's output whose order kind is neither 2 nor 3;
    // transmitted: the existing orders of its transmitted-order record. Empty (10000, -10000)
    // where the step, its block or such an order is missing. Each line keeps its current order
    // shown (CLvxOrderSelectionLine::SetRange).
    void SetOrderRangesFromOutput(CStepOutParams* step);
    // Nothing without any result name. Otherwise the ranges from the step, the selection's
    // changed flag cleared, and a picture selection of an order on an empty line moved to the
    // incident radiation.
    void UpdateOrderRanges(CStepOutParams* step);
    // The orders view, the text report view and the scanning-step tree of the results rebuild
    // from the store when their flag is set, and clear it.
    int ordersViewRefreshPending = 1;
    int reportViewRefreshPending = 0;
    // The order report view's own: were it to share the orders view's, whichever of the two
    // refreshed second would keep the step tree of the result before.
    int tabReportViewRefreshPending = 1;
    // Set when another result was loaded: the step tree forgets the step it selects again.
    int stepSelectionResetPending = 0;

    // ---- the task file

    // Reads a task file into the input, the plan, the blob and the times; the graphs, tables,
    // order selection, names and task name are not touched. False for a file that cannot be
    // read, a foreign or cut file, one whose input carries no editor state of this program,
    // and a damaged plan or input (only this error shown, through the message reporter: "LVX
    // Kernel ERROR:\n%s", "Memory manager reports:\n%s"); the store is then as it was.
    bool LoadTaskFile(const std::string& path);
    // Writes a new task file of that input, plan (with its step results) and blob, saved now,
    // never over an existing file. False when the file exists (EEXIST) or cannot be written
    // (the system's reason in *error), and for a parameter-model or memory error of the
    // writers, which is shown through the message reporter.
    static bool WriteTaskFile(const std::string& path, CInParams& input, CScanParams& plan,
                              const std::vector<uint8_t>& blob, int64_t calculatingSeconds,
                              std::error_code* error = nullptr);

    // ---- side files by full path

    // Replace the graphs of the file's kind with the records of the file: a missing file
    // gives none. True then, with the list flag and the flags of that kind's graphs cleared
    // (the other kind's graphs keep theirs). A file of another origin (line 2 differs) is left
    // unread: true, the graphs unchanged and marked modified (list and current graph). False,
    // the list unchanged, when the file cannot be read, its count is negative or a record is
    // damaged. The current graph becomes none when it was replaced.
    bool ReadGraphsFile(const std::string& path);
    bool ReadGraphs3DFile(const std::string& path);
    // The same for the whole table list; the current table becomes none.
    bool ReadTablesFile(const std::string& path);
    // Reads the orders side file into the order selection and the colour tables: a missing
    // file gives the default settings (every order shown, default columns, default palettes).
    // True then, with the order-settings flag and the selection's changed flag cleared and
    // the orders-view refresh pending; false, the settings unchanged, for a file that cannot
    // be read or whose record is refused.
    bool ReadOrdersFile(const std::string& path);
    // Write every graph of the kind (every table) with the frame above; true with the list
    // flag and the flags of the written items cleared and their stored names set. False, the
    // old file, the flags and the stored names as they were, when the file cannot be written.
    bool WriteGraphsFile(const std::string& path);
    bool WriteGraphs3DFile(const std::string& path);
    bool WriteTablesFile(const std::string& path);
    // The full orders file; true with the order-settings flag cleared.
    bool WriteOrdersFile(const std::string& path);
    // Saves the current item into its side file: the records of the file, with the record of
    // the item's stored name replaced by the item, or the item appended when it has no stored
    // name. True with the item's modified flag cleared (and its stored name its name). True
    // without writing for a file of another origin. False, nothing written, without a current
    // item, when the file cannot be read, its count is negative, a record is damaged or no
    // record has the stored name.
    bool ReplaceGraphInFile(const std::string& path);
    bool ReplaceGraph3DInFile(const std::string& path);
    bool ReplaceTableInFile(const std::string& path);
    // Reads the record of the current item's stored name into the item (its name included),
    // its modified flag cleared. True without change for a file of another origin. False
    // without a current item or stored name, when the file cannot be read, its count is
    // negative, a record before it is damaged or no record has that name.
    bool ReloadGraphFromFile(const std::string& path);
    bool ReloadGraph3DFromFile(const std::string& path);
    bool ReloadTableFromFile(const std::string& path);

    // ---- side files of the result of a name, in the results folder (1 or 0)

    int LoadGraphs(const std::string& name);
    int LoadGraphs3D(const std::string& name);
    int LoadTables(const std::string& name);
    int LoadOrders(const std::string& name);
    int LoadGraph(const std::string& name);
    int LoadGraph3D(const std::string& name);
    int LoadTable(const std::string& name);
    int SaveCurrentGraph(const std::string& name);
    int SaveCurrentGraph3D(const std::string& name);
    int SaveCurrentTable(const std::string& name);
    // Write the side file of that kind when the list holds a graph of it; else delete the
    // file (a missing one is no failure): 1.
    int SaveGraphs(const std::string& name);
    int SaveGraphs3D(const std::string& name);
    int SaveTables(const std::string& name);
    int SaveOrders(const std::string& name);

    // ---- whole results

    // Loads the result of that name: its task file, 3D graphs, graphs, tables and orders.
    // RESULT_NO_TASK_FILE without a task file, RESULT_READ_FAILED when any file fails (the
    // store is then as it was); RESULT_OK with the task name the name, the report-view refresh
    // and the step-selection reset pending. A task file that is not this program's (its input
    // carries no editor state of length CLvxInParams::kExtraLength) fails like a foreign one.
    // With why given, nothing is shown: the reason of a failure goes there ("it is not a task
    // result file", "its contents are damaged (Illegal format)", ...); without it, a model
    // error is shown as LoadTaskFile shows one.
    int LoadAll(const std::string& name, std::string* why = nullptr);
    // A task file LoadTaskResults passed over: its file name and why.
    struct SPassedOverResult {
        std::string file;
        std::string why;
        bool operator==(const SPassedOverResult&) const = default;
    };
    // Lists the results folder (the task files "<name>.lvx" that are regular files with a
    // valid result name, by byte order of their names) into the names and loads one result:
    // the loaded one while its task file exists, else the first name; a name that fails to
    // load leaves the list, and the next is tried. Nothing is shown; the files passed over go
    // into *passedOver in the order they were tried, each with the reason LoadAll gave. The
    // task name is kNoResultName when none loaded. RESULT_OK when a result loaded or there is
    // none; else the code of the last failure (RESULT_NO_TASK_FILE or RESULT_READ_FAILED).
    int LoadTaskResults(std::vector<SPassedOverResult>* passedOver = nullptr);
    // Deletes the task file and the side files of that name that exist, then forgets the name:
    // RESULT_OK, or RESULT_DELETE_FAILED at the first file that could not be deleted or when
    // the name could not be forgotten. The loaded contents are not changed.
    int DeleteTaskFiles(const std::string& name);

private:
    // A task file, and a whole result, read before the store takes them (LoadTaskFile,
    // LoadAll).
    struct SStagedTask;
    struct SStagedResult;

    void TakeTask(SStagedTask& staged);
    void TakeOrderSettings(SStagedResult& staged);
    void ReplaceGraphsOfKind(std::vector<CFunctionSet>& read, bool grid);
    void GiveGraphsTheResultLengths();
    bool ReadGraphKind(const std::string& path, bool grid);
    bool WriteGraphKind(const std::string& path, bool grid);
    bool ReplaceGraphKind(const std::string& path, bool grid);
    bool ReloadGraphKind(const std::string& path, bool grid);
    int AddGraphOfKind(CFunctionSet& graph, const char* kind);
    int SaveGraphKind(const std::string& name, bool grid);

    CLvxInParams m_inParams;
    CScanParams m_scanParams;
    bool m_blobPresent = false;
    std::vector<uint8_t> m_blob;
    int64_t m_saveTime = 0;
    int64_t m_calculatingTime = 0;
    CLvxOrderSelection m_orderSelection;
    std::unique_ptr<OrderPalette> m_reflectedPalette;
    std::unique_ptr<OrderPalette> m_transmittedPalette;
    std::vector<std::string> m_names;
    std::vector<std::string> m_listing;
    std::string m_taskName;
    std::vector<CFunctionSet> m_graphs;
    int m_currentGraph = kNoItem;
    int m_graphsModified = 0;
    std::vector<CTable> m_tables;
    int m_currentTable = kNoItem;
    int m_tablesModified = 0;
    int m_orderSettingsModified = 0;
};
