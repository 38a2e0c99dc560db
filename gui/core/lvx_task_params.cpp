// The results store in memory: names, graph and table lists, order ranges and texts. Its
// files are in lvx_task_params_files.cpp.
#include "gui/core/lvx_task_params.h"

#include "gui/core/result_file_names.h"
#include "model/lvx_exception.h"
#include "model/out_params.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"
#include "reports/report_text.h"

#include <algorithm>
#include <ctime>

namespace {

// Linear scan with exact comparison: of several items with the same name the first one counts. The
// position found holds only until the list is next changed.
template <class Item> int FindByName(const std::vector<Item>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].GetName() == name)
            return static_cast<int>(i);
    return CLvxTaskParams::kNoItem;
}

// `current` must be the index that belongs to `list`. With current 3, removing the item at 1
// leaves current at 2; removing the item at 3 leaves none. The list's modified flag is not raised
// here, so the caller has to do that through SetModified.
template <class Item>
int RemoveByName(std::vector<Item>& list, int& current, const std::string& name) {
    const int at = FindByName(list, name);
    if (at == CLvxTaskParams::kNoItem)
        return 0;
    list.erase(list.begin() + at);
    // The current item stays the same item: it moves up when one before it went.
    if (current == at)
        current = CLvxTaskParams::kNoItem;
    else if (current > at)
        --current;
    return 1;
}

// A copy of the item of that name goes after (before) the first item named `target`, or to the
// end (the beginning) when there is none; then the item leaves its old place.
template <class Item>
void MoveByName(std::vector<Item>& list, int& current, const std::string& name,
                const std::string& target, bool after) {
    const int from = FindByName(list, name);
    if (from == CLvxTaskParams::kNoItem)
        return;
    const int to = FindByName(list, target);
    const int size = static_cast<int>(list.size());
    // In A B C D, moving A after C gives from 0, to 2, insertAt 3; moving D before B gives from 3,
    // to 1, insertAt 1. When name and target are the same item, the copy lands beside it and the
    // order ends up unchanged.
    const int insertAt = to == CLvxTaskParams::kNoItem ? (after ? size : 0) : (after ? to + 1 : to);
    // The explicit Item(...) finishes the copy before insert shifts or reallocates the vector, so
    // nothing refers to the old element while it moves.
    list.insert(list.begin() + insertAt, Item(list[static_cast<size_t>(from)]));
    // The insertion pushed the original one place down if it stood at or behind insertAt. For A
    // after C it is still at 0 (A B C A D, then B C A D); for D before B it is now at 4 (A D B C
    // D, then A D B C).
    const int old = from >= insertAt ? from + 1 : from;
    list.erase(list.begin() + old);
    if (current == from) {
        current = CLvxTaskParams::kNoItem;
    } else if (current != CLvxTaskParams::kNoItem) {
        // Another current item is followed through both steps, first the insertion and then the
        // erasure. With B current at 1, moving A after C gives 1, then 0; moving D before B gives
        // 2, which stays 2 because the erased place 4 lies behind it.
        int position = current >= insertAt ? current + 1 : current;
        if (position > old)
            --position;
        current = position;
    }
}

// Setting and clearing are not mirror images: setting marks just the current item, while clearing
// reaches every item. `current` is used as an index unchecked, so it must be kNoItem or a valid
// position.
template <class Item>
void SetModified(std::vector<Item>& list, int current, int& listFlag, int whole, int items,
                 int value) {
    if (value != 0) {
        if (whole != 0)
            listFlag = 1;
        if (items != 0 && current != CLvxTaskParams::kNoItem)
            list[static_cast<size_t>(current)].SetModified(true);
        return;
    }
    if (whole != 0)
        listFlag = 0;
    if (items != 0)
        for (Item& item : list)
            item.SetModified(false);
}

template <class Item> int AnyModified(const std::vector<Item>& list, int listFlag) {
    // The list flag has to be asked as well as the items, because a removed item leaves nothing
    // behind to carry a flag of its own.
    if (listFlag != 0)
        return 1;
    return std::any_of(list.begin(), list.end(), [](const Item& i) { return i.IsModified(); }) ? 1
                                                                                               : 0;
}

// The empty range a line gets where a step has no orders to show.
constexpr int kEmptyMin = kHighestOrder;
// Minimum above maximum marks the range as empty and also lets std::min and std::max start from
// it: a first order of -2 turns 10000, -10000 into -2, -2.
constexpr int kEmptyMax = kLowestOrder;

// Local date ("%x") or time ("%X") of a save time, in the user's forms.
std::string FormatLocal(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time whose year does not fit std::tm has no local form; the text is then empty.
    if (localtime_r(&t, &local) == nullptr)
        return std::string();
    char buffer[64];
    // strftime answers 0 when the text does not fit, and the buffer is then unspecified; building
    // the string from n gives an empty text in that case.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

} // namespace

CLvxTaskParams::CLvxTaskParams()
    : m_reflectedPalette(std::make_unique<OrderPalette>()),
      m_transmittedPalette(std::make_unique<OrderPalette>()), m_taskName(kNoResultName) {
    m_inParams.Init();
    // The selection gets plain pointers to tables the store owns. Putting another table into
    // either unique_ptr would mean attaching again.
    m_orderSelection.AttachPalettes(m_reflectedPalette.get(), m_transmittedPalette.get());
}

CLvxTaskParams::~CLvxTaskParams() = default;

// ---- the open result

double CLvxTaskParams::GetPeriod() const {
    return m_inParams.Period().GetValueIn(LENGTH_UNIT_M);
}

double CLvxTaskParams::GetWavelength() const {
    return m_inParams.Wavelength().GetValueIn(LENGTH_UNIT_M);
}

int CLvxTaskParams::GetPolarizationType() const {
    return m_inParams.PolarizationType().GetValue();
}

std::string CLvxTaskParams::FormatDuration() const {
    return FormatDurationText(m_calculatingTime);
}

STaskPrintTitles CLvxTaskParams::GetPrintTitles() const {
    return STaskPrintTitles{m_taskName, "Solved at: " + FormatLocal(m_saveTime, "%x, %X") +
                                            "; calculating time: " + FormatDuration()};
}

bool CLvxTaskParams::WriteTaskSheetHeader(CExcelFile* file) {
    if (file == nullptr)
        return false;
    // The row is read once, before any cell is written, so all offsets count from the same base.
    // With r = 9 the title goes to row 10, the name to 12, the save time to 13 and the duration to
    // 14.
    const int r = file->GetMaxRow();
    const bool written =
        file->SetCellString(r + 1, 0, std::string(kReportProductTitle) + kReportBannerNotice) &&
        file->SetCellString(r + 3, 0, m_taskName) && file->SetCellString(r + 4, 0, "Solved at") &&
        file->SetCellString(r + 4, 1, FormatLocal(m_saveTime, "%x")) &&
        file->SetCellString(r + 4, 2, FormatLocal(m_saveTime, "%X")) &&
        file->SetCellString(r + 5, 0, "Calculating time") &&
        file->SetCellStringCalc(r + 5, 1, FormatDuration());
    if (!written)
        return false;
    file->IncMaxRow(1);
    return true;
}

// ---- names

int CLvxTaskParams::CheckTaskName(const std::string& name) const {
    // The name must pass as a single file-name component before a path is built from it.
    if (!IsValidResultName(name))
        return RESULT_NAME_REFUSED;
    if (FileExists(MakeTaskFileName(name)))
        return RESULT_NAME_TAKEN;
    return RESULT_OK;
}

int CLvxTaskParams::AddTaskName(const std::string& name) {
    const int code = CheckTaskName(name);
    if (code != RESULT_OK)
        return code;
    if (m_names.empty())
        m_taskName = name;
    m_names.push_back(name);
    return RESULT_OK;
}

int CLvxTaskParams::AddSavedTaskName(const std::string& name) {
    if (!IsValidResultName(name))
        return RESULT_NAME_REFUSED;
    // CheckTaskName is no use here, since the task file already exists and it would answer
    // RESULT_NAME_TAKEN. The list itself is searched instead to keep the name from appearing
    // twice.
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
        return RESULT_OK;
    if (m_names.empty())
        m_taskName = name;
    m_names.push_back(name);
    return RESULT_OK;
}

int CLvxTaskParams::ForgetTaskName(const std::string& name) {
    // The task file has to be deleted before its name can be forgotten. m_taskName stays as it is,
    // even when it is the name that leaves the list.
    if (FileExists(MakeTaskFileName(name)))
        return RESULT_NAME_TAKEN;
    const auto at = std::find(m_names.begin(), m_names.end(), name);
    if (at != m_names.end())
        m_names.erase(at);
    return RESULT_OK;
}

// The new name is taken as given, with no test for validity or for a duplicate; callers check it
// beforehand.
int CLvxTaskParams::RenameTaskName(const std::string& oldName, const std::string& newName) {
    const auto at = std::find(m_names.begin(), m_names.end(), oldName);
    if (at == m_names.end())
        return 0;
    *at = newName;
    if (m_taskName == oldName)
        m_taskName = newName;
    return 1;
}

void CLvxTaskParams::RebuildNameList() {
    // Taking names from the copy leaves m_names whole, and names added later do not show up until
    // the next rebuild.
    m_listing = m_names;
}

std::string CLvxTaskParams::TakeNextListedName() {
    if (m_listing.empty())
        return kUnknownTaskName;
    std::string name = std::move(m_listing.front());
    m_listing.erase(m_listing.begin());
    return name;
}

// ---- graphs

void CLvxTaskParams::SetCurrentGraphPosition(int position) {
    // Keeps the rule that m_currentGraph is kNoItem or a valid index, on which GetCurrentGraph and
    // SetModified rely.
    m_currentGraph =
        position >= 0 && position < static_cast<int>(m_graphs.size()) ? position : kNoItem;
}

CFunctionSet* CLvxTaskParams::GetCurrentGraph() {
    // The pointer leads into the vector, so adding, removing or moving graphs can invalidate it.
    return m_currentGraph == kNoItem ? nullptr : &m_graphs[static_cast<size_t>(m_currentGraph)];
}

void CLvxTaskParams::GiveGraphsTheResultLengths() {
    // A graph converts relative lengths with the result's period and wavelength (µm); a copy
    // of a graph does not take them over.
    for (CFunctionSet& graph : m_graphs)
        graph.SetPeriodAndWavelength(GetPeriod() * 1e6, GetWavelength() * 1e6);
}

int CLvxTaskParams::AddGraphOfKind(CFunctionSet& graph, const char* kind) {
    // Tested first, so that a refused graph comes back to the caller unchanged. Another graph of
    // the same name is no obstacle here; HasGraph answers that question.
    if (FileExists(MakeTaskFileName(graph.GetName())))
        return 0;
    graph.SetKind(kind);
    // Metres to micrometres: a wavelength of 5e-7 m is passed as 0.5.
    graph.SetPeriodAndWavelength(GetPeriod() * 1e6, GetWavelength() * 1e6);
    m_graphs.push_back(graph);
    // The appended copy arrives without the two lengths, so they are handed over from the caller's
    // graph.
    m_graphs.back().SetPeriodAndWavelength(graph.GetPeriod(), graph.GetWavelength());
    return 1;
}

int CLvxTaskParams::AddGraph(CFunctionSet& graph) {
    return AddGraphOfKind(graph, kGraphKind2D);
}

int CLvxTaskParams::AddGraph3D(CFunctionSet& graph) {
    return AddGraphOfKind(graph, kGraphKind3D);
}

int CLvxTaskParams::RemoveGraph(const std::string& name) {
    const int removed = RemoveByName(m_graphs, m_currentGraph, name);
    GiveGraphsTheResultLengths(); // the graphs after it were copied down
    return removed;
}

int CLvxTaskParams::RemoveGraph3D(const std::string& name) {
    return RemoveGraph(name);
}

int CLvxTaskParams::FindGraph(const std::string& name) const {
    return FindByName(m_graphs, name);
}

int CLvxTaskParams::HasGraph(const std::string& name) const {
    return FindGraph(name) != kNoItem ? 1 : 0;
}

void CLvxTaskParams::MoveGraphAfter(const std::string& name, const std::string& target) {
    MoveByName(m_graphs, m_currentGraph, name, target, true);
    GiveGraphsTheResultLengths();
}

void CLvxTaskParams::MoveGraphBefore(const std::string& name, const std::string& target) {
    MoveByName(m_graphs, m_currentGraph, name, target, false);
    GiveGraphsTheResultLengths();
}

void CLvxTaskParams::SetGraphsModified(int list, int items, int value) {
    SetModified(m_graphs, m_currentGraph, m_graphsModified, list, items, value);
}

int CLvxTaskParams::AreGraphsModified() const {
    return AnyModified(m_graphs, m_graphsModified);
}

// Affects 2D and 3D graphs alike, as they share the list. The graphs' own flags stay as they were;
// the list flag is enough for AreGraphsModified to answer 1.
void CLvxTaskParams::DetachGraphsFromFile() {
    m_graphsModified = 1;
    for (CFunctionSet& graph : m_graphs)
        graph.SetSavedName(std::string());
}

// ---- tables

void CLvxTaskParams::SetCurrentTablePosition(int position) {
    m_currentTable =
        position >= 0 && position < static_cast<int>(m_tables.size()) ? position : kNoItem;
}

CTable* CLvxTaskParams::GetCurrentTable() {
    return m_currentTable == kNoItem ? nullptr : &m_tables[static_cast<size_t>(m_currentTable)];
}

int CLvxTaskParams::AddTable(const CTable& table) {
    if (FileExists(MakeTaskFileName(table.GetName())))
        return 0;
    m_tables.push_back(table);
    return 1;
}

int CLvxTaskParams::RemoveTable(const std::string& name) {
    // Tables are given no period or wavelength, so no step like GiveGraphsTheResultLengths has to
    // follow a removal or a move.
    return RemoveByName(m_tables, m_currentTable, name);
}

int CLvxTaskParams::FindTable(const std::string& name) const {
    return FindByName(m_tables, name);
}

int CLvxTaskParams::HasTable(const std::string& name) const {
    return FindTable(name) != kNoItem ? 1 : 0;
}

void CLvxTaskParams::MoveTableAfter(const std::string& name, const std::string& target) {
    MoveByName(m_tables, m_currentTable, name, target, true);
}

void CLvxTaskParams::MoveTableBefore(const std::string& name, const std::string& target) {
    MoveByName(m_tables, m_currentTable, name, target, false);
}

void CLvxTaskParams::SetTablesModified(int list, int items, int value) {
    SetModified(m_tables, m_currentTable, m_tablesModified, list, items, value);
}

int CLvxTaskParams::AreTablesModified() const {
    return AnyModified(m_tables, m_tablesModified);
}

void CLvxTaskParams::DetachTablesFromFile() {
    m_tablesModified = 1;
    for (CTable& table : m_tables)
        table.SetSavedName(std::string());
}

// ---- order ranges

void CLvxTaskParams::SetOrderRangesFromOutput(CStepOutParams* step) {
    int reflectedMin = kEmptyMin, reflectedMax = kEmptyMax;
    if (step != nullptr && step->outParams) {
        COutParams& out = *step->outParams;
        // Limits the loop to the orders the program handles: an output of -12000 to 3 is walked
        // from -10000 to 3. If lo ends up above hi, the loop does not run and the range stays
        // empty.
        const int lo = std::max(out.GetMinReflectedOrder(), kLowestOrder);
        const int hi = std::min(out.GetMaxReflectedOrder(), kHighestOrder);
        try {
            for (int k = lo; k <= hi; ++k) {
                // Order kinds 2 and 3 are orders the solver added or left out: not shown.
                const int kind = out.OrderFlag().GetAt(k).GetValue();
                if (kind == 2 || kind == 3)
                    continue;
                // Only the ends matter: for orders -2 to 2 with kinds 2 or 3 at both ends the
                // range is -1 to 1, while such an order in the middle stays inside the range.
                reflectedMin = std::min(reflectedMin, k);
                reflectedMax = std::max(reflectedMax, k);
            }
        } catch (const CLvxException&) {
            // A block whose flags do not cover its orders has no orders to show.
            reflectedMin = kEmptyMin;
            // Both ends are reset because orders before the failing one may already have narrowed
            // them.
            reflectedMax = kEmptyMax;
        }
    }
    int transmittedMin = kEmptyMin, transmittedMax = kEmptyMax;
    if (step != nullptr && step->transmittedOrders) {
        int first = 0, last = -1;
        // first and last are used only when the record reports existing orders; otherwise the line
        // keeps the empty range.
        if (step->transmittedOrders->GetExistingRange(&first, &last)) {
            transmittedMin = first;
            transmittedMax = last;
        }
    }
    // Both lines are set on every call, so a null step empties them instead of leaving the ranges
    // of the step before.
    m_orderSelection.reflected.SetRange(reflectedMin, reflectedMax);
    m_orderSelection.transmitted.SetRange(transmittedMin, transmittedMax);
}

void CLvxTaskParams::UpdateOrderRanges(CStepOutParams* step) {
    if (m_names.empty())
        return;
    // Must come before the mode test below, which asks IsEmpty of the new ranges.
    SetOrderRangesFromOutput(step);
    m_orderSelection.changed = 0;
    // A picture cannot highlight an order of a line that has none.
    if ((m_orderSelection.mode == ORDER_MODE_REFLECTED && m_orderSelection.reflected.IsEmpty()) ||
        (m_orderSelection.mode == ORDER_MODE_TRANSMITTED && m_orderSelection.transmitted.IsEmpty()))
        m_orderSelection.mode = ORDER_MODE_INCIDENT;
}
