// CFunctionColor: the key table with which the graph views keep the functions of their lists
// in order: rows of function keys, each row ordered by the keys' scan-step captions, with a
// current row (set by the owner) and a current key.
#pragma once

#include "gui/core/function_key.h"

#include <string>
#include <vector>

class CFunctionColor {
public:
    CFunctionColor() = default;
    virtual ~CFunctionColor() = default;

    // Appends an empty row.
    void AddRow();
    // Inserts the key into the current row before the first key whose scan-step caption is
    // greater in byte order (at the end when none is) and makes it the current key.
    void InsertKey(FunctionKey key);
    // In the current row: the only key empties the row (the current key stays); otherwise the
    // key at index goes and the row's first key becomes the current key.
    void RemoveKeyAt(int index);
    // Removes a row; the later rows move up by one.
    void RemoveRow(int index);
    // No rows.
    void Clear();
    void SetCurrentItem(FunctionKey key) { m_currentKey = key; }
    FunctionKey GetCurrentItem() const { return m_currentKey; }

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The keys of a row; empty for a row that does not exist.
    const std::vector<FunctionKey>& GetRow(int index) const;

    // The row InsertKey and RemoveKeyAt work on.
    int currentRow = 0;

private:
    std::vector<FunctionKey>* CurrentRow();

    FunctionKey m_currentKey = 0;
    std::vector<std::vector<FunctionKey>> m_rows;
};

// The caption by which the key table orders a key: its scan-step caption with the fixed step
// written with "%d" as prefix.
std::string GetKeyOrderCaption(FunctionKey key);
