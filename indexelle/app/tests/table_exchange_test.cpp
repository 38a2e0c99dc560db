// The export commands of Indexelle: the active document's table, its wavelength, Re and Im
// columns as the cells show them, to CSV with the chosen delimiter and to a workbook.
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "indexelle/app/tests/indexelle_test_support.h"

#include <wx/choice.h>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;

constexpr const char* kThreeRows = "400 1.658 1.956\n"
                                   "500 0.97 1.87\n"
                                   "600 0.249 2.997\n";

// Answers the delimiter dialog with entry `index` (0 blank, 1 comma, 2 semicolon).
void AnswerDelimiter(int index) {
    lvxtest::OnNextModal([index](wxDialog* dialog) {
        auto* list = lvxtest::FindChild<wxChoice>(dialog, CCSVDelimiterDialog::kListId);
        ASSERT_NE(list, nullptr);
        list->SetSelection(index);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

TEST(IndexelleExchange, ThreeRowsExportToCsvAsWavelengthReAndImWithTheChosenDelimiter) {
    struct SCase {
        int delimiter;
        const char* expected;
    } cases[] = {
        {1, "400,1.658,1.956\r\n500,0.97,1.87\r\n600,0.249,2.997\r\n"},
        {2, "400;1.658;1.956\r\n500;0.97;1.87\r\n600;0.249;2.997\r\n"},
    };
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kThreeRows)});
    for (const SCase& c : cases) {
        run.ForgetMessages();
        const std::string csv = home.Path("gold" + std::to_string(c.delimiter) + ".csv");
        AnswerDelimiter(c.delimiter);
        lvxtest::AnswerNextFileDialog(csv);
        ASSERT_TRUE(run.Command(kCmdExportCsv));
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        EXPECT_EQ(run.Texts(), std::vector<std::string>{"The table was successfully exported."});
        EXPECT_EQ(IndexelleHome::Read(csv), c.expected) << c.delimiter;
    }
    // A cancelled delimiter asks for no file and writes nothing.
    run.ForgetMessages();
    lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
    ASSERT_TRUE(run.Command(kCmdExportCsv));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, TheWorkbookHoldsTheTablesCells) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kThreeRows)});
    const std::string book = home.Path("gold.xlsx");
    lvxtest::AnswerNextFileDialog(book);
    ASSERT_TRUE(run.Command(kCmdExportExcel));
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The table was successfully exported."});
    CTextTable back(10, 3);
    ASSERT_EQ(ImportTableFromExcel(book, back, true, IndexelleExchangeForm()), 3);
    EXPECT_EQ(back.GetRow(1), (std::vector<std::string>{"500", "0.97", "1.87"}));

    EXPECT_EQ(run.Close(), 0);
}

} // namespace
