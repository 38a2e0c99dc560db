/*
 * Keeps rows of function keys, each built in caption order. InsertKey and RemoveKeyAt work on the
 * row that currentRow selects and do nothing when it selects none, so a row must be added and
 * selected first. Adding or removing rows leaves currentRow as it is.
 */
#include "gui/core/function_color.h"

#include "common/number_text.h"
#include "gui/core/plottable_function.h"
#include "model/scan_params.h"

#include <string>

std::string GetKeyOrderCaption(FunctionKey key) {
    const SFunctionKeyFields f = UnpackFunctionKey(key);
    return GetScanStepCaption(f.kind, f.parameterClass, f.variant, f.range, f.orderOrStep,
                              f.fixedStep, f.item, false, f.scanning + kScan2DBase,
                              FormatC("%d", f.fixedStep));
}

void CFunctionColor::AddRow() {
    m_rows.emplace_back();
}

std::vector<FunctionKey>* CFunctionColor::CurrentRow() {
    if (currentRow < 0 || currentRow >= GetRowCount())
        return nullptr;
    return &m_rows[static_cast<size_t>(currentRow)];
}

void CFunctionColor::InsertKey(FunctionKey key) {
    std::vector<FunctionKey>* row = CurrentRow();
    if (!row)
        return;
    size_t at = row->size();
    if (!row->empty()) {
        const std::string caption = GetKeyOrderCaption(key);
        for (size_t i = 0; i < row->size(); ++i) {
            // Stops at the first greater caption, so equal captions keep their order of insertion.
            // The comparison is textual: "10" comes before "2".
            if (GetKeyOrderCaption((*row)[i]) > caption) {
                at = i;
                break;
            }
        }
    }
    row->insert(row->begin() + static_cast<std::ptrdiff_t>(at), key);
    m_currentKey = key;
}

void CFunctionColor::RemoveKeyAt(int index) {
    std::vector<FunctionKey>* row = CurrentRow();
    if (!row || row->empty())
        return;
    // The last key goes whatever the index, and m_currentKey keeps its value.
    if (row->size() == 1) {
        row->clear();
        return;
    }
    if (index < 0 || index >= static_cast<int>(row->size()))
        return;
    row->erase(row->begin() + index);
    // At least one key remains here, so front() is valid.
    m_currentKey = row->front();
}

void CFunctionColor::RemoveRow(int index) {
    if (index >= 0 && index < GetRowCount())
        m_rows.erase(m_rows.begin() + index);
}

void CFunctionColor::Clear() {
    m_rows.clear();
}

const std::vector<FunctionKey>& CFunctionColor::GetRow(int index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::vector<FunctionKey> kNone;
    return index >= 0 && index < GetRowCount() ? m_rows[static_cast<size_t>(index)] : kNone;
}
