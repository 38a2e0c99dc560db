// CToolkitIdTable: a program's command ids mapped one to one onto toolkit ids.
//
// The suite's programs number their menu, toolbar and accelerator commands as their original
// resources did (32771 and up for a program's own commands, 57600 to 59393 for the document
// framework's standard ones), but the toolkit takes menu-item and tool ids only below 0x7fff
// and keeps wxID_LOWEST to wxID_HIGHEST (4999 to 5999) for its standard ids. Each program
// lists its command ids once, as ranges; the table gives them, in list order, the consecutive
// toolkit ids of one block that starts at kFirstToolkitId, far above the control ids of the
// suite's dialog templates (below 3000) and above the reserved ids. Only the window layer uses
// toolkit ids: everything above it (enabling rules, command-state maps, forwarded commands)
// keeps the command ids.
//
//   const CToolkitIdTable ids({{121, 121}, {32771, 32914}, {57600, 59393}});
//   menu->Append(ids.ToToolkit(32775), "&Start");
//   const int command = ids.ToCommand(event.GetId()); // 32775 again
#pragma once

#include <initializer_list>
#include <vector>

class CToolkitIdTable {
public:
    // The first toolkit id the table gives out and the last it may give (below 0x7fff).
    static constexpr int kFirstToolkitId = 24000;
    static constexpr int kLastToolkitId = 0x7ffe;

    // A run of command ids, both ends included.
    struct SRange {
        int first;
        int last;
    };

    // Throws std::invalid_argument for a range whose first id is above its last, ranges that
    // overlap, a range that reaches into the block itself (its ids could not be told from the
    // ones given out), or more ids than the block holds: a program's list is fixed, so this
    // fails at its first use.
    CToolkitIdTable(std::initializer_list<SRange> commands);

    // The toolkit id of a listed command; any other id is its own (a dialog control's id).
    int ToToolkit(int commandId) const;
    // The command id of a toolkit id of the table's block; any other id is its own.
    int ToCommand(int toolkitId) const;
    bool HasCommand(int commandId) const;
    // The number of commands listed.
    int Count() const { return m_count; }

private:
    std::vector<SRange> m_ranges;
    int m_count = 0;
};
