// The files of the results store: the task file, the side files, whole results and the list
// of results in the results folder.
#include "gui/core/lvx_task_params.h"

#include "common/data_folders.h"
#include "gui/core/result_file_names.h"
#include "gui/core/side_file.h"
#include "gui/input/orders_file.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/task_result_file.h"
#include "model/units.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

struct CLvxTaskParams::SStagedTask {
    CLvxInParams input;
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool blobPresent = false;
    int64_t saveTime = 0;
    int64_t calculatingTime = 0;
};

struct CLvxTaskParams::SStagedResult {
    SStagedTask task;
    std::vector<CFunctionSet> graphs;
    // A side file of another origin was left unread: the items count as modified.
    bool graphsForeign = false;
    std::vector<CTable> tables;
    bool tablesForeign = false;
    CLvxOrderSelection selection;
    OrderPalette reflected{};
    OrderPalette transmitted{};
};

namespace {

std::string ResultsFolder() {
    std::string folder;
    GetResultsFolder(folder);
    return folder;
}

const char* GraphKind(bool grid) {
    return grid ? kGraphKind3D : kGraphKind2D;
}

bool IsOfKind(const CFunctionSet& graph, bool grid) {
    return (graph.GetKind() == kGraphKind3D) == grid;
}

enum class ERecords { kRead, kMissing, kForeign, kFailed };

// Reads every record of a side file into `out` (replaced only when all were read).
template <class Item, class ReadItem>
ERecords ReadRecords(const std::string& path, std::vector<Item>& out, ReadItem readItem) {
    CSideFileReader file;
    switch (file.Open(path)) {
    case CSideFileReader::EOpened::kRecords:
        break;
    case CSideFileReader::EOpened::kMissing:
        return ERecords::kMissing;
    case CSideFileReader::EOpened::kForeign:
        return ERecords::kForeign;
    case CSideFileReader::EOpened::kFailed:
        return ERecords::kFailed;
    }
    // No room is reserved from the count: a damaged count must not allocate.
    std::vector<Item> items;
    for (int i = 0; i < file.GetCount(); ++i) {
        Item item;
        if (!readItem(item, file.Records()))
            return ERecords::kFailed;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return ERecords::kRead;
}

// The reader of one graph record of a graphs (grid: 3D graphs) side file. A graph takes the
// kind of its file, so that it is saved back into the same file.
auto GraphReader(bool grid) {
    return [=](CFunctionSet& graph, CArchive& in) {
        try {
            if (!(grid ? graph.ReadGraph3D(in) : graph.ReadGraph(in)))
                return false;
        } catch (const CArchiveException&) {
            return false;
        }
        graph.SetKind(GraphKind(grid));
        return true;
    };
}

bool ReadTable(CTable& table, CArchive& in) {
    try {
        return table.Read(in);
    } catch (const CArchiveException&) {
        return false;
    }
}

bool WriteGraph(CFunctionSet& graph, CArchive& out, bool grid) {
    return grid ? graph.WriteGraph3D(out) : graph.WriteGraph(out);
}

// The open result while a result is being loaded: the graphs read convert relative lengths with
// the period and wavelength of the result they belong to, not of the one still shown.
class CStagedOpenResult : public IOpenResult {
public:
    CStagedOpenResult(CLvxInParams& input, CScanParams& plan)
        : m_input(input), m_plan(plan), m_scope(this) {}
    double GetPeriod() const override { return m_input.Period().GetValueIn(LENGTH_UNIT_M); }
    double GetWavelength() const override { return m_input.Wavelength().GetValueIn(LENGTH_UNIT_M); }
    int GetPolarizationType() const override { return m_input.PolarizationType().GetValue(); }
    CScanParams* GetScanParams() override { return &m_plan; }
    bool WriteTaskSheetHeader(CExcelFile*) override { return false; }

private:
    CLvxInParams& m_input;
    CScanParams& m_plan;
    CScopedOpenResult m_scope;
};

// Deletes a file that may be missing; false only when one is there and stays.
bool RemoveIfPresent(const std::string& path) {
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace

// ---- the task file

namespace {

// Runs `body`; a parameter-model or memory-manager error gives false, its text in *why, or
// shown through its box when why is null.
bool RunNoting(const std::function<void()>& body, std::string* why) {
    if (why == nullptr)
        return RunReported(body);
    try {
        body();
    } catch (const CLvxException& e) {
        *why = std::string("its contents are damaged (") + e.GetMessage() + ")";
        return false;
    } catch (const CMemException& e) {
        *why = std::string("the memory manager cannot hold it (") + e.GetMessage() + ")";
        return false;
    }
    return true;
}

const char kNotOurs[] = "it is not a result of Lumavex (its input holds no editor state)";

// Reads a task file into a task of its own: false for a file that cannot be read, a foreign or
// cut file, a file whose input does not carry this program's editor state and a payload the
// model refuses (its error shown, or put in *why with the other reasons when why is given).
// The results folder holds the task files of this program and those the Solver saved for it:
// both carry the editor state behind the input. A task file of another writer (an input with
// no such part) would have its scanning plan read from the wrong place.
bool ReadTask(const std::string& path, CLvxInParams& input, CScanParams& plan,
              std::vector<uint8_t>& blob, bool& blobPresent, int64_t& saveTime,
              int64_t& calculatingTime, std::string* why = nullptr) {
    // The frame first: a file that is not a whole task file costs no parse.
    STaskResultFile file;
    std::string reason;
    if (!ReadTaskResultFile(path, &file, &reason)) {
        if (why != nullptr)
            *why = reason;
        return false;
    }
    std::string damage;
    const bool read = RunNoting(
        [&] {
            try {
                input.Init();
                ReadTaskResultPayload(file.payload, input, plan, &blob, &blobPresent);
            } catch (const CLvxException&) {
                // An input followed by no editor state is another writer's, not a damaged file
                // of this program: its plan's first bytes were met where the state begins.
                const int32_t length = input.GetReadExtraLength();
                if (length != -1 && length != CLvxInParams::kExtraLength)
                    return;
                throw;
            }
            saveTime = file.saveTime;
            calculatingTime = file.calculatingSeconds;
        },
        why != nullptr ? &damage : nullptr);
    if (!read) {
        if (why != nullptr)
            *why = damage;
        return false;
    }
    if (input.GetReadExtraLength() != CLvxInParams::kExtraLength) {
        if (why != nullptr)
            *why = kNotOurs;
        return false;
    }
    return true;
}

} // namespace

void CLvxTaskParams::TakeTask(SStagedTask& staged) {
    m_inParams.CopyFrom(staged.input);
    m_scanParams = std::move(staged.plan);
    // A file without blob leaves the blob of the file before.
    m_blobPresent = staged.blobPresent;
    if (staged.blobPresent)
        m_blob = std::move(staged.blob);
    m_saveTime = staged.saveTime;
    m_calculatingTime = staged.calculatingTime;
}

bool CLvxTaskParams::LoadTaskFile(const std::string& path) {
    SStagedTask staged;
    if (!ReadTask(path, staged.input, staged.plan, staged.blob, staged.blobPresent, staged.saveTime,
                  staged.calculatingTime))
        return false;
    return RunReported([&] { TakeTask(staged); });
}

bool CLvxTaskParams::WriteTaskFile(const std::string& path, CInParams& input, CScanParams& plan,
                                   const std::vector<uint8_t>& blob, int64_t calculatingSeconds,
                                   std::error_code* error) {
    std::vector<uint8_t> bytes;
    if (!RunReported([&] {
            bytes =
                MakeTaskResultFile(MakeTaskResultPayload(input, plan, blob),
                                   static_cast<int64_t>(std::time(nullptr)), calculatingSeconds);
        })) {
        if (error != nullptr)
            *error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    return WriteTaskResultFile(path, bytes, false, error);
}

// ---- graphs side files

void CLvxTaskParams::ReplaceGraphsOfKind(std::vector<CFunctionSet>& read, bool grid) {
    std::vector<CFunctionSet> graphs;
    int current = kNoItem;
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        if (IsOfKind(m_graphs[i], grid))
            continue;
        if (static_cast<int>(i) == m_currentGraph)
            current = static_cast<int>(graphs.size());
        graphs.push_back(m_graphs[i]);
    }
    graphs.insert(graphs.end(), read.begin(), read.end());
    m_graphs = std::move(graphs);
    m_currentGraph = current;
    m_graphsModified = 0;
    GiveGraphsTheResultLengths();
}

bool CLvxTaskParams::ReadGraphKind(const std::string& path, bool grid) {
    std::vector<CFunctionSet> read;
    switch (ReadRecords(path, read, GraphReader(grid))) {
    case ERecords::kRead:
    case ERecords::kMissing:
        ReplaceGraphsOfKind(read, grid);
        return true;
    case ERecords::kForeign:
        // Saved again at the next save, over the file of another origin.
        SetGraphsModified(1, 1, 1);
        return true;
    case ERecords::kFailed:
        break;
    }
    return false;
}

bool CLvxTaskParams::ReadGraphsFile(const std::string& path) {
    return ReadGraphKind(path, false);
}

bool CLvxTaskParams::ReadGraphs3DFile(const std::string& path) {
    return ReadGraphKind(path, true);
}

bool CLvxTaskParams::WriteGraphKind(const std::string& path, bool grid) {
    std::vector<size_t> written;
    std::vector<std::string> savedNames;
    for (size_t i = 0; i < m_graphs.size(); ++i)
        if (IsOfKind(m_graphs[i], grid)) {
            written.push_back(i);
            savedNames.push_back(m_graphs[i].GetSavedName());
        }
    const bool ok = WriteSideFile(path, static_cast<int>(written.size()), [&](CArchive& out) {
        for (const size_t i : written)
            if (!WriteGraph(m_graphs[i], out, grid))
                return false;
        return true;
    });
    if (!ok) {
        // The file holds what it held: so do the names the graphs were saved under.
        for (size_t k = 0; k < written.size(); ++k)
            m_graphs[written[k]].SetSavedName(savedNames[k]);
        return false;
    }
    m_graphsModified = 0;
    for (const size_t i : written)
        m_graphs[i].SetModified(false);
    return true;
}

bool CLvxTaskParams::WriteGraphsFile(const std::string& path) {
    return WriteGraphKind(path, false);
}

bool CLvxTaskParams::WriteGraphs3DFile(const std::string& path) {
    return WriteGraphKind(path, true);
}

bool CLvxTaskParams::ReplaceGraphKind(const std::string& path, bool grid) {
    CFunctionSet* current = GetCurrentGraph();
    if (current == nullptr)
        return false;
    std::vector<CFunctionSet> records;
    switch (ReadRecords(path, records, GraphReader(grid))) {
    case ERecords::kRead:
    case ERecords::kMissing:
        break;
    case ERecords::kForeign:
        return true;
    case ERecords::kFailed:
        return false;
    }
    const std::string stored = current->GetSavedName();
    // Written from a copy, so that the current graph keeps its stored name when the file
    // cannot be written.
    CFunctionSet item = *current;
    const int count = static_cast<int>(records.size()) + (stored.empty() ? 1 : 0);
    bool placed = false;
    const bool ok = WriteSideFile(path, count, [&](CArchive& out) {
        for (CFunctionSet& record : records) {
            const bool replaced = !placed && !stored.empty() && record.GetName() == stored;
            if (!WriteGraph(replaced ? item : record, out, grid))
                return false;
            placed = placed || replaced;
        }
        if (stored.empty()) {
            if (!WriteGraph(item, out, grid))
                return false;
            placed = true;
        }
        // A stored name no record has: the graph would not be in the file.
        return placed;
    });
    if (!ok)
        return false;
    current->SetSavedName(current->GetName());
    current->SetModified(false);
    return true;
}

bool CLvxTaskParams::ReplaceGraphInFile(const std::string& path) {
    return ReplaceGraphKind(path, false);
}

bool CLvxTaskParams::ReplaceGraph3DInFile(const std::string& path) {
    return ReplaceGraphKind(path, true);
}

bool CLvxTaskParams::ReloadGraphKind(const std::string& path, bool grid) {
    CFunctionSet* current = GetCurrentGraph();
    if (current == nullptr || current->GetSavedName().empty())
        return false;
    CSideFileReader file;
    switch (file.Open(path)) {
    case CSideFileReader::EOpened::kRecords:
        break;
    case CSideFileReader::EOpened::kForeign:
        return true;
    default:
        return false;
    }
    const auto read = GraphReader(grid);
    for (int i = 0; i < file.GetCount(); ++i) {
        CFunctionSet record;
        if (!read(record, file.Records()))
            return false;
        if (record.GetName() == current->GetSavedName()) {
            *current = record;
            current->SetModified(false);
            return true;
        }
    }
    return false;
}

bool CLvxTaskParams::ReloadGraphFromFile(const std::string& path) {
    return ReloadGraphKind(path, false);
}

bool CLvxTaskParams::ReloadGraph3DFromFile(const std::string& path) {
    return ReloadGraphKind(path, true);
}

// ---- tables side file

bool CLvxTaskParams::ReadTablesFile(const std::string& path) {
    std::vector<CTable> read;
    switch (ReadRecords(path, read, ReadTable)) {
    case ERecords::kRead:
    case ERecords::kMissing:
        m_tables = std::move(read);
        m_currentTable = kNoItem;
        m_tablesModified = 0;
        return true;
    case ERecords::kForeign:
        m_tablesModified = 1;
        return true;
    case ERecords::kFailed:
        break;
    }
    return false;
}

bool CLvxTaskParams::WriteTablesFile(const std::string& path) {
    std::vector<std::pair<std::string, bool>> before;
    for (const CTable& table : m_tables)
        before.emplace_back(table.GetSavedName(), table.IsModified());
    const bool ok = WriteSideFile(path, static_cast<int>(m_tables.size()), [&](CArchive& out) {
        for (CTable& table : m_tables)
            if (!table.Write(out))
                return false;
        return true;
    });
    if (!ok) {
        for (size_t i = 0; i < m_tables.size(); ++i) {
            m_tables[i].SetSavedName(before[i].first);
            m_tables[i].SetModified(before[i].second);
        }
        return false;
    }
    m_tablesModified = 0;
    return true;
}

bool CLvxTaskParams::ReplaceTableInFile(const std::string& path) {
    CTable* current = GetCurrentTable();
    if (current == nullptr)
        return false;
    std::vector<CTable> records;
    switch (ReadRecords(path, records, ReadTable)) {
    case ERecords::kRead:
    case ERecords::kMissing:
        break;
    case ERecords::kForeign:
        return true;
    case ERecords::kFailed:
        return false;
    }
    const std::string stored = current->GetSavedName();
    CTable item = *current;
    const int count = static_cast<int>(records.size()) + (stored.empty() ? 1 : 0);
    bool placed = false;
    const bool ok = WriteSideFile(path, count, [&](CArchive& out) {
        for (CTable& record : records) {
            const bool replaced = !placed && !stored.empty() && record.GetName() == stored;
            if (!(replaced ? item : record).Write(out))
                return false;
            placed = placed || replaced;
        }
        if (stored.empty()) {
            if (!item.Write(out))
                return false;
            placed = true;
        }
        return placed;
    });
    if (!ok)
        return false;
    current->SetSavedName(current->GetName());
    current->SetModified(false);
    return true;
}

bool CLvxTaskParams::ReloadTableFromFile(const std::string& path) {
    CTable* current = GetCurrentTable();
    if (current == nullptr || current->GetSavedName().empty())
        return false;
    CSideFileReader file;
    switch (file.Open(path)) {
    case CSideFileReader::EOpened::kRecords:
        break;
    case CSideFileReader::EOpened::kForeign:
        return true;
    default:
        return false;
    }
    for (int i = 0; i < file.GetCount(); ++i) {
        CTable record;
        if (!ReadTable(record, file.Records()))
            return false;
        if (record.GetName() == current->GetSavedName()) {
            *current = record;
            current->SetModified(false);
            return true;
        }
    }
    return false;
}

// ---- orders side file

bool CLvxTaskParams::ReadOrdersFile(const std::string& path) {
    if (::ReadOrdersFile(path, m_orderSelection, *m_reflectedPalette, *m_transmittedPalette) ==
        OrdersFileRead::kFailed)
        return false;
    m_orderSettingsModified = 0;
    ordersViewRefreshPending = 1;
    tabReportViewRefreshPending = 1;
    return true;
}

bool CLvxTaskParams::WriteOrdersFile(const std::string& path) {
    if (!::WriteOrdersFile(path, m_orderSelection, *m_reflectedPalette, *m_transmittedPalette))
        return false;
    m_orderSettingsModified = 0;
    return true;
}

void CLvxTaskParams::TakeOrderSettings(SStagedResult& staged) {
    // The lines keep the store's own colour tables.
    m_orderSelection.columns = staged.selection.columns;
    m_orderSelection.mode = staged.selection.mode;
    OrderPalette* reflected = m_orderSelection.reflected.palette;
    OrderPalette* transmitted = m_orderSelection.transmitted.palette;
    m_orderSelection.reflected = staged.selection.reflected;
    m_orderSelection.transmitted = staged.selection.transmitted;
    m_orderSelection.reflected.palette = reflected;
    m_orderSelection.transmitted.palette = transmitted;
    *m_reflectedPalette = staged.reflected;
    *m_transmittedPalette = staged.transmitted;
    m_orderSelection.changed = 0;
    m_orderSettingsModified = 0;
    ordersViewRefreshPending = 1;
    tabReportViewRefreshPending = 1;
}

// ---- side files by result name

int CLvxTaskParams::LoadGraphs(const std::string& name) {
    return ReadGraphsFile(ResultsFolder() + MakeGraphsFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadGraphs3D(const std::string& name) {
    return ReadGraphs3DFile(ResultsFolder() + MakeGraphs3DFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadTables(const std::string& name) {
    return ReadTablesFile(ResultsFolder() + MakeTablesFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadOrders(const std::string& name) {
    return ReadOrdersFile(ResultsFolder() + MakeOrdersFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadGraph(const std::string& name) {
    return ReloadGraphFromFile(ResultsFolder() + MakeGraphsFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadGraph3D(const std::string& name) {
    return ReloadGraph3DFromFile(ResultsFolder() + MakeGraphs3DFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::LoadTable(const std::string& name) {
    return ReloadTableFromFile(ResultsFolder() + MakeTablesFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::SaveCurrentGraph(const std::string& name) {
    return ReplaceGraphInFile(ResultsFolder() + MakeGraphsFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::SaveCurrentGraph3D(const std::string& name) {
    return ReplaceGraph3DInFile(ResultsFolder() + MakeGraphs3DFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::SaveCurrentTable(const std::string& name) {
    return ReplaceTableInFile(ResultsFolder() + MakeTablesFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::SaveGraphKind(const std::string& name, bool grid) {
    const std::string path =
        ResultsFolder() + (grid ? MakeGraphs3DFileName(name) : MakeGraphsFileName(name));
    const bool any = std::any_of(m_graphs.begin(), m_graphs.end(),
                                 [&](const CFunctionSet& g) { return IsOfKind(g, grid); });
    if (any)
        return WriteGraphKind(path, grid) ? 1 : 0;
    // No graph of the kind is left: neither is its file.
    return RemoveIfPresent(path) ? 1 : 0;
}

int CLvxTaskParams::SaveGraphs(const std::string& name) {
    return SaveGraphKind(name, false);
}

int CLvxTaskParams::SaveGraphs3D(const std::string& name) {
    return SaveGraphKind(name, true);
}

int CLvxTaskParams::SaveTables(const std::string& name) {
    return WriteTablesFile(ResultsFolder() + MakeTablesFileName(name)) ? 1 : 0;
}

int CLvxTaskParams::SaveOrders(const std::string& name) {
    return WriteOrdersFile(ResultsFolder() + MakeOrdersFileName(name)) ? 1 : 0;
}

// ---- whole results

int CLvxTaskParams::LoadAll(const std::string& name, std::string* why) {
    auto refuse = [&](int code, const std::string& reason) {
        if (why != nullptr)
            *why = reason;
        return code;
    };
    if (!FileExists(MakeTaskFileName(name)))
        return refuse(RESULT_NO_TASK_FILE, "it is no longer there");
    const std::string folder = ResultsFolder();
    // Everything is read first; the store takes the result only once all of it was read, so a
    // failure leaves the result shown as it was, under its own name.
    SStagedResult staged;
    SStagedTask& task = staged.task;
    if (!ReadTask(folder + MakeTaskFileName(name), task.input, task.plan, task.blob,
                  task.blobPresent, task.saveTime, task.calculatingTime, why))
        return RESULT_READ_FAILED;
    {
        CStagedOpenResult open(task.input, task.plan);
        std::vector<CFunctionSet> graphs3D, graphs2D;
        const ERecords read3D =
            ReadRecords(folder + MakeGraphs3DFileName(name), graphs3D, GraphReader(true));
        if (read3D == ERecords::kFailed)
            return refuse(RESULT_READ_FAILED,
                          "its 3D graphs file " + MakeGraphs3DFileName(name) + " cannot be read");
        const ERecords read2D =
            ReadRecords(folder + MakeGraphsFileName(name), graphs2D, GraphReader(false));
        if (read2D == ERecords::kFailed)
            return refuse(RESULT_READ_FAILED,
                          "its graphs file " + MakeGraphsFileName(name) + " cannot be read");
        staged.graphs = std::move(graphs3D);
        staged.graphs.insert(staged.graphs.end(), graphs2D.begin(), graphs2D.end());
        staged.graphsForeign = read3D == ERecords::kForeign || read2D == ERecords::kForeign;
        const ERecords readTables =
            ReadRecords(folder + MakeTablesFileName(name), staged.tables, ReadTable);
        if (readTables == ERecords::kFailed)
            return refuse(RESULT_READ_FAILED,
                          "its tables file " + MakeTablesFileName(name) + " cannot be read");
        staged.tablesForeign = readTables == ERecords::kForeign;
    }
    // The settings the orders file does not hold (mode, ranges, current orders, the colours of
    // the positive orders) stay as they are.
    staged.selection.columns = m_orderSelection.columns;
    staged.selection.mode = m_orderSelection.mode;
    staged.selection.reflected = m_orderSelection.reflected;
    staged.selection.transmitted = m_orderSelection.transmitted;
    staged.reflected = *m_reflectedPalette;
    staged.transmitted = *m_transmittedPalette;
    staged.selection.reflected.palette = &staged.reflected;
    staged.selection.transmitted.palette = &staged.transmitted;
    if (::ReadOrdersFile(folder + MakeOrdersFileName(name), staged.selection, staged.reflected,
                         staged.transmitted) == OrdersFileRead::kFailed)
        return refuse(RESULT_READ_FAILED,
                      "its orders file " + MakeOrdersFileName(name) + " cannot be read");

    std::string damage;
    if (!RunNoting([&] { TakeTask(task); }, why != nullptr ? &damage : nullptr))
        return refuse(RESULT_READ_FAILED, damage);
    m_graphs = std::move(staged.graphs);
    GiveGraphsTheResultLengths();
    m_currentGraph = kNoItem;
    m_graphsModified = staged.graphsForeign ? 1 : 0;
    m_tables = std::move(staged.tables);
    m_currentTable = kNoItem;
    m_tablesModified = staged.tablesForeign ? 1 : 0;
    TakeOrderSettings(staged);
    m_taskName = name;
    reportViewRefreshPending = 1;
    stepSelectionResetPending = 1;
    return RESULT_OK;
}

int CLvxTaskParams::LoadTaskResults(std::vector<SPassedOverResult>* passedOver) {
    if (passedOver != nullptr)
        passedOver->clear();
    m_names.clear();
    const std::string folder = ResultsFolder();
    const std::string ending = MakeTaskFileName("");
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= ending.size() || !file.ends_with(ending))
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        // A name the results commands refuse could never be loaded or replaced.
        const std::string name = file.substr(0, file.rfind('.'));
        if (IsValidResultName(name))
            m_names.push_back(name);
    }
    std::sort(m_names.begin(), m_names.end());

    // The files passed over are told apart by their reasons, not by boxes of their own.
    int result = RESULT_OK;
    while (!m_names.empty()) {
        if (!FileExists(MakeTaskFileName(m_taskName)))
            m_taskName = m_names.front();
        std::string why;
        const int code = LoadAll(m_taskName, &why);
        if (code == RESULT_OK) {
            result = RESULT_OK;
            break;
        }
        if (passedOver != nullptr)
            passedOver->push_back(SPassedOverResult{MakeTaskFileName(m_taskName), why});
        const auto failed = std::find(m_names.begin(), m_names.end(), m_taskName);
        if (failed != m_names.end())
            m_names.erase(failed);
        m_taskName = kNoResultName;
        result = code;
    }
    if (m_names.empty())
        m_taskName = kNoResultName;
    return result;
}

int CLvxTaskParams::DeleteTaskFiles(const std::string& name) {
    const std::string folder = ResultsFolder();
    for (const std::string& file :
         {MakeTaskFileName(name), MakeGraphsFileName(name), MakeGraphs3DFileName(name),
          MakeTablesFileName(name), MakeOrdersFileName(name)}) {
        if (FileExists(file) && std::remove((folder + file).c_str()) != 0)
            return RESULT_DELETE_FAILED;
    }
    return ForgetTaskName(name) == RESULT_OK ? RESULT_OK : RESULT_DELETE_FAILED;
}
