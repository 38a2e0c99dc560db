// The mapping of a program's command ids onto the toolkit's: one to one, inside the toolkit's
// limits, and refusing lists it cannot map.
#include "common/ui/toolkit_id_table.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <set>
#include <stdexcept>

namespace {

// The list of the interactive program with the most commands: its own (32771 to 32914), the
// document framework's (57600 to 59393) and one low id among them.
const CToolkitIdTable& FrameIds() {
    static const CToolkitIdTable ids({{121, 121}, {32771, 32914}, {57600, 59393}});
    return ids;
}

TEST(ToolkitIdTable, EveryListedCommandGetsItsOwnIdInsideTheToolkitsLimits) {
    const CToolkitIdTable& ids = FrameIds();
    std::set<int> given;
    int listed = 0;
    for (const CToolkitIdTable::SRange range :
         {CToolkitIdTable::SRange{121, 121}, {32771, 32914}, {57600, 59393}}) {
        for (int command = range.first; command <= range.last; ++command) {
            ++listed;
            const int toolkit = ids.ToToolkit(command);
            EXPECT_LT(toolkit, 0x7fff) << command;
            EXPECT_FALSE(toolkit >= wxID_LOWEST && toolkit <= wxID_HIGHEST) << command;
            EXPECT_TRUE(given.insert(toolkit).second) << command << " shares " << toolkit;
            EXPECT_EQ(ids.ToCommand(toolkit), command);
            EXPECT_TRUE(ids.HasCommand(command));
        }
    }
    EXPECT_EQ(ids.Count(), listed);
}

TEST(ToolkitIdTable, IdsFollowTheListOrderFromTheBlocksStart) {
    const CToolkitIdTable& ids = FrameIds();
    const struct {
        int command;
        int toolkit;
    } cases[] = {
        {121, CToolkitIdTable::kFirstToolkitId},
        {32771, CToolkitIdTable::kFirstToolkitId + 1},
        {32914, CToolkitIdTable::kFirstToolkitId + 144},
        {57600, CToolkitIdTable::kFirstToolkitId + 145},
        {59393, CToolkitIdTable::kFirstToolkitId + 145 + 1793},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids.ToToolkit(c.command), c.toolkit) << c.command;
}

TEST(ToolkitIdTable, UnlistedIdsAreTheirOwnBothWays) {
    const CToolkitIdTable& ids = FrameIds();
    // A dialog control's id, the commands just outside the ranges, and a toolkit id past the
    // part of the block the list uses.
    for (int id : {1306, 1, 120, 122, 32770, 32915, 57599, 59394}) {
        EXPECT_EQ(ids.ToToolkit(id), id);
        EXPECT_FALSE(ids.HasCommand(id));
    }
    for (int id : {1306, int{wxID_COPY}, CToolkitIdTable::kFirstToolkitId - 1,
                   CToolkitIdTable::kFirstToolkitId + ids.Count()})
        EXPECT_EQ(ids.ToCommand(id), id);
}

TEST(ToolkitIdTable, ListsItCannotMapAreRefused) {
    const int blockSize = CToolkitIdTable::kLastToolkitId - CToolkitIdTable::kFirstToolkitId + 1;
    EXPECT_THROW(CToolkitIdTable({{32800, 32799}}), std::invalid_argument);
    EXPECT_THROW(CToolkitIdTable({{32771, 32914}, {32900, 32950}}), std::invalid_argument);
    EXPECT_THROW(CToolkitIdTable({{40000, 40000}, {40000, 40000}}), std::invalid_argument);
    EXPECT_THROW(CToolkitIdTable({{CToolkitIdTable::kFirstToolkitId + 5,
                                   CToolkitIdTable::kFirstToolkitId + 5}}),
                 std::invalid_argument);
    EXPECT_THROW(CToolkitIdTable({{40000, 40000 + blockSize}}), std::invalid_argument);
    EXPECT_NO_THROW(CToolkitIdTable({{40000, 40000 + blockSize - 1}}));
}

} // namespace
