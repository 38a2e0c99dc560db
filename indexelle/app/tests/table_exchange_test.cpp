// The table exchange commands of Indexelle: the active document's table, its wavelength, Re
// and Im columns as the cells show them, to CSV with the chosen delimiter and to a workbook;
// and tables of wavelength, n and k imported from both in a chosen unit as new library files,
// opened as documents, with the refusals of each.
#include "common/ui/tests/menu_walk.h"
#include "common/ui/wx_message_reporter.h"
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/in_place_edit.h"
#include "editors/common/ui/row_dialogs.h"
#include "editors/common/ui/tests/table_edit_fixture.h"
#include "indexelle/app/broken_line_wnd.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/app/tests/indexelle_test_support.h"
#include "indexelle/app/wavelength_units_dialog.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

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

// Answers the next unit dialog with `unit` (OK), after noting the entry it preselected; with
// `screenshot` the dialog is saved as seen and checked for anything cut off.
void AnswerUnits(int unit, int* preselected = nullptr, const char* screenshot = nullptr) {
    lvxtest::OnNextModal([=](wxDialog* dialog) {
        auto* list = lvxtest::FindChild<wxChoice>(dialog, CSelectWLUnitsDialog::kListId);
        ASSERT_NE(list, nullptr);
        if (preselected != nullptr)
            *preselected = list->GetSelection();
        if (screenshot != nullptr) {
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(dialog), screenshot);
            lvxtest::ExpectNotCutOff(dialog);
        }
        list->SetSelection(unit);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

void CancelNextDialog() {
    lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
}

// A CSV import of `source` with `delimiter` and `unit`, saved as `target` (empty: the command
// must not get as far as asking).
void ImportCsv(CRunningIndexelle& run, const std::string& source, int delimiter, int unit,
               const std::string& target, int* preselected = nullptr) {
    lvxtest::AnswerNextFileDialog(source);
    AnswerDelimiter(delimiter);
    AnswerUnits(unit, preselected);
    if (!target.empty())
        lvxtest::AnswerNextFileDialog(target);
    ASSERT_TRUE(run.Command(kCmdImportCsv));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    lvxtest::ForgetModalScript();
}

void ImportWorkbook(CRunningIndexelle& run, const std::string& source, int unit,
                    const std::string& target) {
    lvxtest::AnswerNextFileDialog(source);
    AnswerUnits(unit);
    if (!target.empty())
        lvxtest::AnswerNextFileDialog(target);
    ASSERT_TRUE(run.Command(kCmdImportExcel));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    lvxtest::ForgetModalScript();
}

// A workbook of these cells, written as the export writes one.
std::string Workbook(const IndexelleHome& home, const std::string& name, const Rows& cells) {
    CTextTable rows(static_cast<int>(cells.size()), 3);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < 3; ++c)
            rows.SetCell(static_cast<int>(r), static_cast<int>(c), cells[r][c]);
    CRecordingMessageReporter quiet;
    CScopedMessageReporter scope(&quiet);
    const std::string path = home.Path(name);
    EXPECT_TRUE(ExportTableToExcel(rows, path, IndexelleExchangeForm()));
    return path;
}

CBrokenLineWnd* Graph(CRunningIndexelle& run) {
    CRIGraphView* view = run.Active() != nullptr ? run.Active()->GetGraphView() : nullptr;
    return view != nullptr ? view->GetGraphWindow() : nullptr;
}

int CountColour(const wxImage& image, const wxColour& colour) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                         image.GetBlue(x, y) == colour.Blue()
                     ? 1
                     : 0;
    return n;
}

TEST(IndexelleExchange, BothImportsAreInBothMenusAndEnabledWithAndWithoutADocument) {
    IndexelleHome home;
    CRunningIndexelle run;
    const auto expectImportsEnabled = [&run] {
        wxMenuBar* bar = run.Frame()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        for (int id : {kCmdImportCsv, kCmdImportExcel}) {
            const int item = IndexelleIds().ToToolkit(id);
            EXPECT_NE(bar->FindItem(item), nullptr) << id;
            EXPECT_TRUE(lvxtest::IsMenuItemEnabled(run.Frame(), bar, item)) << id;
        }
    };
    expectImportsEnabled();
    ASSERT_NE(run.Open(home.File("gold.ri", kThreeRows)), nullptr);
    expectImportsEnabled();
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, ACsvTableImportsInEachUnitAsTheLibraryFileOfItsNanometres) {
    struct SCase {
        const char* what;
        const char* csv;
        int delimiter;
        int unit;
        const char* target;
        const char* file; // null: refused, nothing written
        Rows rows;        // the new document's table
    } cases[] = {
        {"semicolon, Angstrom",
         "5000;1.5;0.01\n",
         2,
         kUnitAngstrom,
         "a.ri",
         "500 1.5 0.01\r\n",
         {{"1", "500", "1.5", "0.01"}}},
        {"comma, micrometres",
         "0.5,1.5,0.01\r\n0.6328,1.6,0.02\r\n",
         1,
         kUnitMicrometers,
         "b.ri",
         "500 1.5 0.01\r\n632.8 1.6 0.02\r\n",
         {{"1", "500", "1.5", "0.01"}, {"2", "632.8", "1.6", "0.02"}}},
        {"blank, metres",
         "5e-07 1.5 0.01\n1.1e-06  1.6 0.02\n",
         0,
         kUnitMeters,
         "c.ri",
         "500 1.5 0.01\r\n1100 1.6 0.02\r\n",
         {{"1", "500", "1.5", "0.01"}, {"2", "1100", "1.6", "0.02"}}},
        {"a heading line, millimetres",
         "Wavelength;n;k\n0.0005;1.5;0.01\n",
         2,
         kUnitMillimeters,
         "d.ri",
         "500 1.5 0.01\r\n",
         {{"1", "500", "1.5", "0.01"}}},
        {"a missing k",
         "500;1.5;\n",
         2,
         kUnitNanometers,
         "e.ri",
         "500 1.5 0\r\n",
         {{"1", "500", "1.5", "0"}}},
        // The second column as read: a new ".ari" file holds 1 - n.
        {"into an .ari file",
         "500;0.2;0\n",
         2,
         kUnitNanometers,
         "f.ari",
         "500 0.2 0\r\n",
         {{"1", "500", "0.8", "0"}}},
        // With the blank delimiter Indexelle counts blanks alone: tabs are no delimiters.
        {"tabs alone, blank", "500\t1.5\t0.01\n", 0, kUnitNanometers, "g.ri", nullptr, {}},
    };
    IndexelleHome home;
    CRunningIndexelle run;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        run.ForgetMessages();
        const int before = run.DocumentCount();
        const std::string target = home.Path(c.target);
        int preselected = -1;
        ImportCsv(run, home.File("t.csv", c.csv), c.delimiter, c.unit, c.file ? target : "",
                  &preselected);
        // Every import asks with a new dialog: "Nanometers" whatever the last one chose.
        EXPECT_EQ(preselected, kUnitNanometers);
        EXPECT_EQ(run.Frame()->GetWavelengthUnit(), c.unit);
        if (c.file == nullptr) {
            EXPECT_EQ(run.Texts(),
                      std::vector<std::string>{"There were some errors during CSV importing!"});
            EXPECT_FALSE(IndexelleHome::Exists(target));
            EXPECT_EQ(run.DocumentCount(), before);
            continue;
        }
        EXPECT_TRUE(run.Texts().empty());
        EXPECT_EQ(IndexelleHome::Read(target), c.file);
        ASSERT_EQ(run.DocumentCount(), before + 1);
        EXPECT_EQ(FromWx(run.Active()->GetTitle()), c.target);
        EXPECT_EQ(run.Rows(), c.rows);
        EXPECT_EQ(run.Active()->Core().GetGraph().GetPointCount(), static_cast<int>(c.rows.size()));
    }
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, AWorkbookImportsWithoutItsHeadingAndAnEmptyKAsZero) {
    IndexelleHome home;
    CRunningIndexelle run;
    const std::string book =
        Workbook(home, "table.xlsx",
                 {{"Wavelength", "n", "k"}, {"0.5", "1.5", ""}, {"0.6328", "1.6", "0.02"}});
    ImportWorkbook(run, book, kUnitMicrometers, home.Path("book.ri"));
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The table was successfully imported."});
    EXPECT_EQ(IndexelleHome::Read(home.Path("book.ri")), "500 1.5 0\r\n632.8 1.6 0.02\r\n");
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.Rows(), (Rows{{"1", "500", "1.5", "0"}, {"2", "632.8", "1.6", "0.02"}}));
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, WavelengthsApartInTheSeventhDigitOpenAsTwoRows) {
    // Written with "%lg" both rows would say 1000, and the reader would refuse the file.
    IndexelleHome home;
    CRunningIndexelle run;
    const std::string book =
        Workbook(home, "close.xlsx", {{"1000.001", "1.5", "0.1"}, {"1000.002", "1.6", "0.1"}});
    ImportWorkbook(run, book, kUnitNanometers, home.Path("close.ri"));
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The table was successfully imported."});
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.Rows(), (Rows{{"1", "1000.001", "1.5", "0.1"}, {"2", "1000.002", "1.6", "0.1"}}));
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, BadInputGetsItsMessageAndWritesNothing) {
    IndexelleHome home;
    CRunningIndexelle run;
    const std::string target = home.Path("never.ri");
    // A cell that is not one number: the library file would end at its line.
    const std::string bad =
        Workbook(home, "bad.xlsx", {{"0.5", "1.5 x", "0"}, {"0.6", "1.6", "0.02"}});
    ImportWorkbook(run, bad, kUnitMicrometers, "");
    ASSERT_FALSE(run.Texts().empty());
    EXPECT_EQ(run.Texts().back(), "There were some errors during Excel importing!");
    // A file that is no workbook.
    run.ForgetMessages();
    ImportWorkbook(run, home.File("no.xlsx", "500 1.5 0.01\n"), kUnitNanometers, "");
    EXPECT_EQ(run.Texts(),
              std::vector<std::string>{"There were some errors during Excel importing!"});
    // Rows no library file holds: refused before a name is asked.
    std::string rows;
    for (int r = 0; r < kRIMaxRows; ++r)
        rows += std::to_string(100 + r) + ";1.5;0\n";
    run.ForgetMessages();
    const std::string large = home.File("large.csv", rows);
    ImportCsv(run, large, 2, kUnitNanometers, "");
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The file " + large + " is too large!"});
    // A cancelled unit dialog ends the import before anything is read or written.
    run.ForgetMessages();
    lvxtest::AnswerNextFileDialog(home.File("ok.csv", "500;1.5;0.01\n"));
    AnswerDelimiter(2);
    CancelNextDialog();
    ASSERT_TRUE(run.Command(kCmdImportCsv));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_FALSE(IndexelleHome::Exists(target));
    // A target that cannot be written (a folder of that name): nothing is opened.
    std::filesystem::create_directories(home.Path("folder.ri"));
    run.ForgetMessages();
    ImportCsv(run, home.Path("ok.csv"), 2, kUnitNanometers, home.Path("folder.ri"));
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The file cannot be rewritten!"});
    EXPECT_EQ(run.DocumentCount(), 0);
    // The export's as well.
    ASSERT_NE(run.Open(home.File("gold.ri", kThreeRows)), nullptr);
    run.ForgetMessages();
    AnswerDelimiter(1);
    lvxtest::AnswerNextFileDialog(home.Path("folder.ri"));
    ASSERT_TRUE(run.Command(kCmdExportCsv));
    EXPECT_EQ(run.Texts(), std::vector<std::string>{"The file cannot be rewritten!"});
    EXPECT_EQ(run.Close(), 0);
}

// Types `text` into a cell of the table as the user does: a click, the text, Enter.
void TypeCell(CRunningIndexelle& run, int row, int column, const char* text) {
    CListCtrlEx* list = run.List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(lvxtest::ClickListCell(*list, row, column));
    list->GetInPlaceEdit()->SetValue(text);
    lvxtest::PressEditorKey(*list, WXK_RETURN);
    lvxtest::Pump(30ms);
}

TEST(IndexelleExchange, AnImportIntoAnOpenFileIsWhatTheDocumentShowsAndSaves) {
    IndexelleHome home;
    CRunningIndexelle run;
    const std::string gold = home.File("gold.ri", kThreeRows);
    const std::string csv = home.File("new.csv", "700;1.2;0.5\n800;1.3;0.4\n");
    const Rows imported{{"1", "700", "1.2", "0.5"}, {"2", "800", "1.3", "0.4"}};
    constexpr const char* kImportedFile = "700 1.2 0.5\r\n800 1.3 0.4\r\n";
    ASSERT_NE(run.Open(gold), nullptr);

    // Unchanged, the document is read again from the new file without a question.
    ImportCsv(run, csv, 2, kUnitNanometers, gold);
    EXPECT_TRUE(run.Texts().empty());
    EXPECT_EQ(IndexelleHome::Read(gold), kImportedFile);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "gold.ri");
    EXPECT_EQ(run.Rows(), imported);
    EXPECT_EQ(run.Active()->Core().GetGraph().GetPointCount(), 2);
    // An edit then saved goes into the imported table, not the one the file held before.
    TypeCell(run, 0, 3, "0.6");
    ASSERT_TRUE(run.Active()->IsModified());
    ASSERT_TRUE(run.Command(kCmdFileSave));
    EXPECT_EQ(IndexelleHome::Read(gold), "700 1.2 0.6\r\n800 1.3 0.4\r\n");

    // With unsaved changes the user is asked first; No writes nothing and keeps the changes.
    TypeCell(run, 1, 2, "1.9");
    ASSERT_TRUE(run.Active()->IsModified());
    const std::string saved = IndexelleHome::Read(gold);
    const Rows edited = run.Rows();
    {
        CWxMessageReporter shown(run.Frame());
        CScopedMessageReporter scope(&shown);
        lvxtest::AnswerNextFileDialog(csv);
        AnswerDelimiter(2);
        AnswerUnits(kUnitNanometers);
        lvxtest::AnswerNextFileDialog(gold);
        lvxtest::OnNextModal([](wxDialog* d) {
            EXPECT_EQ(d->GetTitle(), "Indexelle");
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "indexelle_import_over_changes");
            lvxtest::ExpectNotCutOff(d);
            lvxtest::ClickButton(d, wxID_NO);
        });
        ASSERT_TRUE(run.Command(kCmdImportCsv));
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }
    EXPECT_EQ(IndexelleHome::Read(gold), saved);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_EQ(run.Rows(), edited);
    // Yes gives the changes up for the import.
    run.messages.answers.assign(1, EMessageAnswer::Yes);
    ImportCsv(run, csv, 2, kUnitNanometers, gold);
    EXPECT_EQ(
        run.Texts(),
        std::vector<std::string>{
            "gold.ri has unsaved changes.\nDo you want to replace it with the imported table?"});
    EXPECT_EQ(IndexelleHome::Read(gold), kImportedFile);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_FALSE(run.Active()->IsModified());
    EXPECT_EQ(run.Rows(), imported);
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleExchange, AnImportedRowDrawsWhiteUntilASecondRowIsRefreshedIntoTheGraph) {
    IndexelleHome home;
    CRunningIndexelle run;
    lvxtest::AnswerNextFileDialog(home.File("one.csv", "5000;1.5;0.1\n"));
    AnswerDelimiter(2);
    int preselected = -1;
    AnswerUnits(kUnitAngstrom, &preselected, "indexelle_units_dialog");
    lvxtest::AnswerNextFileDialog(home.Path("one.ri"));
    ASSERT_TRUE(run.Command(kCmdImportCsv));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(preselected, kUnitNanometers);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.Rows(), (Rows{{"1", "500", "1.5", "0.1"}}));
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    graph->Redraw();
    const wxImage white = graph->GetPictureImage();
    EXPECT_EQ(lvxtest::CountInk(white, wxRect(white.GetSize()), 250), 0);

    // A row inserted after the first and given its own values, then "Refresh graph".
    const int insertId = run.Frame()->GetInsertDialog()->GetEditId();
    lvxtest::OnNextModal([insertId](wxDialog* d) {
        auto* edit = lvxtest::FindChild<wxTextCtrl>(d, insertId);
        ASSERT_NE(edit, nullptr);
        edit->SetValue("1");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    CListCtrlEx* list = run.List();
    ASSERT_EQ(list->GetItemCount(), 2);
    const struct {
        int column;
        const char* text;
    } typed[] = {{1, "600"}, {2, "1.7"}, {3, "0.3"}};
    for (const auto& t : typed) {
        ASSERT_TRUE(lvxtest::ClickListCell(*list, 1, t.column));
        list->GetInPlaceEdit()->SetValue(t.text);
        lvxtest::PressEditorKey(*list, WXK_RETURN);
        lvxtest::Pump(30ms);
    }
    EXPECT_EQ(run.Active()->Core().GetGraph().GetPointCount(), 1);
    ASSERT_TRUE(run.Command(kCmdRefreshGraph));
    EXPECT_TRUE(run.Texts().empty());
    ASSERT_EQ(run.Active()->Core().GetGraph().GetPointCount(), 2);
    graph->Redraw();
    const wxImage full = graph->GetPictureImage();
    lvxtest::SaveScreenshot(full, "indexelle_imported_graph");
    EXPECT_GT(CountColour(full, wxColour(0, 0, 150)), 20) << "the n line";
    EXPECT_GT(CountColour(full, wxColour(150, 0, 0)), 20) << "the k line";
    // The document's window as the user sees it: the imported table beside its graph.
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(run.Frame()), "indexelle_imported_document");
    EXPECT_EQ(run.Rows(), (Rows{{"1", "500", "1.5", "0.1"}, {"2", "600", "1.7", "0.3"}}));
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
