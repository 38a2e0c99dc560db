// The user table view in the program's own setup (MakeLumavexSetup, started as the program
// starts), on results written into a results folder of the test's own: the 2D results fixture
// (results_fixture.h) and a 1D result of the test's own whose steps fail, doubt and pass. The
// dialogs are driven while they are shown, the message boxes answered by script, the menus by
// the view's menu tracker: a new table, rows and columns added, formats, moves, bad input in
// the dialogs, the colours of the cells on the screen, printing, the preview and the export
// read back by the independent workbook reader; a table of all 10 000 steps of the 100 x 100
// result; screenshots of the view and of its three dialogs.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/task_records.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/table_item_id.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "gui/input/orders_file.h"
#include "gui/results/add_rows_dialog.h"
#include "gui/results/adjust_columns_dialog.h"
#include "gui/results/lvx_table_dialog.h"
#include "gui/results/lvx_table_view.h"
#include "gui/results/results_menu.h"
#include "gui/results/results_tab.h"
#include "gui/results/table_view_rules.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/printable_table.h"
#include "gui/shell/project_app.h"
#include "gui/shell/project_view.h"
#include "gui/shell/table_list_ctrl.h"
#include "gui/shell/table_printer.h"
#include "gui/shell/table_printout.h"
#include "gui/shell/tests/app_test_support.h"
#include "model/output_quantity.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::ClickButton;
using lvxtest::FindChild;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

// Names the result throughout: the task file and the orders file take their names from it, the
// store is loaded by it, and the printed page is expected to carry it as its title.
constexpr const char* kChecks = "Checks";
constexpr const char* kChecksTable = "Steps";

// The step counts from 0, so Wavelength(2) is the third wavelength. The tests compare whole packed
// ids, so the parts fixed here must match those of the ids the rows hold.
TableItemId Wavelength(int step) {
    return PackTableItemId(true, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, 0, 0, step);
}

// The order tells columns of the same quantity apart, as in Quantity(OUTPUT_EFFICIENCY, -1).
// Quantities without an order leave it at 0.
ColumnId Quantity(int quantity, int order = 0) {
    return MakeTableQuantityColumn(quantity, 0, order);
}

// A 1D result of three wavelength steps of non-polarized light: the first sound, the second failed,
// the third with an energy balance of 1.5 and no absorption; its table "Steps" lists the three
// steps with the energy balance, the absorption and the efficiency of order -1.
bool WriteChecksResult(std::string* error) {
    std::string folder;
    GetResultsFolder(folder);
    CLvxInParams input;
    input.Init();
    input.Wavelength().SetValueIn(500, LENGTH_UNIT_NM);
    input.PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
    CScanParams plan;
    // From 500 to 520 by 10 gives 500, 510 and 520, so three steps. The conditions run from left
    // to right and stop at the first failure: the unit is set before the range, and the step
    // outputs are made from the finished range. The count is checked last because the loop below
    // indexes stepOuts by 0 to 2. In the return, the comma operator stores the text first and then
    // yields false.
    if (!ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM) ||
        !ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 500, 520, 10, 100, 20, false, false,
                              SCAN_REAL_WAVELENGTH, 1) ||
        !Scan_CreateStepOuts(&plan) || plan.stepCounts[SCAN_REAL_WAVELENGTH] != 3)
        return *error = "the plan", false;
    for (int s = 0; s < 3; ++s) {
        CStepOutParams& step = plan.stepOuts[SCAN_REAL_WAVELENGTH][s];
        CTaskResult& status = step.status;
        // Step 1 is the failed one: its ok is 0 and its category differs from CATEGORY_NO_ERRORS.
        // Steps 0 and 2 are recorded as successful, so step 2 can stand out by its energy balance
        // alone.
        status.ok = s == 1 ? 0 : 1;
        status.category = s == 1 ? CATEGORY_UNKNOWN : CATEGORY_NO_ERRORS;
        // One context entry ties the status to its place in the scan, which is the wavelength
        // parameter at step s.
        status.contextCount = 1;
        status.group[0] = SCAN_GROUP_REAL;
        status.parameter[0] = SCAN_REAL_WAVELENGTH;
        status.item[0] = -1;
        status.step[0] = s;
        COutParams& out = *step.outParams;
        // The range of orders -1 to 0 has to be set before the efficiencies, as the next two lines
        // write to exactly these two orders.
        out.SetReflectedOrders(-1, 0, true);
        // Gives 0.25, 0.375 and 0.5 for the three steps, so the rows differ in this column and a
        // mixed-up row would show in the comparisons.
        out.Efficiency().GetAt(-1).SetValue(0.25 + 0.125 * s);
        out.Efficiency().GetAt(0).SetValue(0.5);
        // The balance is written by hand and not summed from the efficiencies: in step 2 these add
        // up to 0.5 + 0.5 = 1.0 while the balance says 1.5.
        const double balance = s == 2 ? 1.5 : 1.0;
        // The failed step gets a stored balance of 1.0 as well. The view is still expected to show
        // "--" for it, so the test proves that the status decides and not the number.
        out.EnergyBalance().SetValue(balance);
        out.Absorption().SetValue(0);
        out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
    }
    std::error_code written;
    if (!CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(kChecks), input, plan, {}, 61,
                                       &written))
        return *error = "the task file: " + written.message(), false;
    if (!WriteDefaultOrdersFile(folder + MakeOrdersFileName(kChecks), ORDER_POLARIZATION_NP))
        return *error = "the orders file", false;
    // The tables are added to a store loaded from the file just written, which also proves that
    // the file can be read before the program is started on it.
    CLvxTaskParams store;
    if (store.LoadAll(kChecks) != RESULT_OK)
        return *error = "the task file cannot be read back", false;
    // Declared after the store it points to, so it is destroyed first, while the store still
    // exists, on the early returns too.
    CScopedOpenResult open(&store);
    // The new table already has its scan step column, so the three quantities pushed here become
    // columns 1 to 3 and the view shows four captions.
    CTable table = CTable::MakeNew(kChecksTable);
    table.Columns().push_back(Quantity(OUTPUT_ENERGY_BALANCE));
    table.Columns().push_back(Quantity(OUTPUT_ABSORPTION));
    table.Columns().push_back(Quantity(OUTPUT_EFFICIENCY, -1));
    // A row is a pair of ids. With a single scanned parameter both halves name the same step.
    for (int s = 0; s < 3; ++s)
        table.Rows().push_back({Wavelength(s), Wavelength(s)});
    if (store.AddTable(table) != 1 || store.SaveTables(kChecks) != 1)
        return *error = "the table", false;
    return true;
}

// Runs the whole program on a results folder that the test fills first. A test writes its result,
// calls Start and then ShowTable, and from there drives the view through the accessors, which look
// up the current window or store at every call. Message boxes collect in reporter until Told takes
// them, and menus collect in menuEnabled and menuChecked through Track. Dialog scripts must be
// registered before the call that opens the dialog, since that call returns only when the dialog
// has closed.
class TableViewTest : public ::testing::Test {
protected:
    // Makes the folder but does not start the program, because the test still has to write its
    // result into it before Start.
    void SetUp() override {
        GetResultsFolder(folder);
        std::filesystem::create_directories(folder);
        // The counter outlives a single test, so it is put back to 0 here. Two tests rely on
        // "Table 0" being the next name.
        SetTableNameCounter(0);
        // Reports a printer as present, so printing and the preview do not depend on the machine.
        // The earlier probe is kept and put back in TearDown.
        m_probe = SetPrinterProbe([] { return true; });
    }
    // Also runs after a test that failed early, so the preview, the application, the document and
    // the store are each checked before use. A preview left open is closed before the program's
    // own window.
    void TearDown() override {
        if (wxPreviewFrame* preview = GetOpenPrintPreview()) {
            preview->Close(true);
            Pump(100ms);
        }
        if (app) {
            // The tests leave changed tables behind. The document's flag and the store's marks are
            // both reset before the program is closed.
            if (CProjectDoc* document = app->GetDocument())
                document->SetModifiedFlag(false);
            if (CLvxTaskParams* store = Store())
                store->SetTablesModified(1, 1, 0);
            lvxtest::CloseApp(*app);
        }
        SetPrinterProbe(m_probe);
    }

    void Start() {
        app = std::make_unique<CProjectApp>(MakeLumavexSetup());
        // The document and its windows are there only after the start, so the frame is fetched
        // afterwards.
        ASSERT_TRUE(lvxtest::StartApp(*app));
        frame = app->GetMainFrame();
        frame->SetSize(0, 0, 1280, 1024);
        // Installed after the start, so Told covers the boxes shown from here on.
        SetMessageReporter(&reporter);
        Pump(150ms);
        Project()->SelectTab(CProjectView::kResultsTab);
        // Choosing the tab only requests a selection, which is carried out later from the event
        // loop. The tests must not touch the tree or its view while one is pending.
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(60ms);
    }
    CProjectView* Project() const { return frame->GetProjectView(); }
    CResultsTab* Tab() const {
        return dynamic_cast<CResultsTab*>(Project()->GetTab(CProjectView::kResultsTab));
    }
    // Gives null before the program is started and when it has no document, which lets TearDown
    // call it at any point.
    CLvxTaskParams* Store() const {
        return app && app->GetDocument() != nullptr ? &app->GetDocument()->GetTaskParams()
                                                    : nullptr;
    }
    int ShownView() const { return frame->GetMainSplitter()->GetViewId(frame->GetRightPane()); }
    // The view is asked for by its id at each call instead of being kept in a member, so no test
    // holds a pointer across a change of views.
    CLvxTableView* View() const {
        return dynamic_cast<CLvxTableView*>(
            frame->GetMainSplitter()->GetView(CLvxTableView::kViewId));
    }
    // Needs an existing view, so ShowTable checks View before it calls this.
    CTableListCtrl* List() const { return View()->GetList(); }
    wxTreeItemId Item(const Names& path) const { return TreeItem(Tab(), path); }
    // Walks down from the top level, taking at each level the first child whose text equals the
    // next part of the path. {"Scan", "Tables"} finds "Scan" below the top and then "Tables" below
    // "Scan". An empty path gives the top item itself. It is a template so that the Results tab
    // and the step tree of a dialog share it.
    template <class Tree> static wxTreeItemId TreeItem(Tree* tree, const Names& path) {
        wxTreeItemId at = tree->GetTopLevel();
        for (const std::string& text : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId c = tree->GetFirstChild(at, cookie);
            while (c.IsOk() && tree->GetItemText(c).utf8_string() != text)
                c = tree->GetNextChild(at, cookie);
            // A missing part ends the search with an invalid item, so callers test IsOk and print
            // the tree when it fails.
            if (!c.IsOk())
                return c;
            at = c;
        }
        return at;
    }
    // Selects an item of the Results tab as a click does and lets its view come.
    void Select(const Names& path) {
        const wxTreeItemId item = Item(path);
        ASSERT_TRUE(item.IsOk()) << lvxtest::DumpTree(Tab());
        Tab()->SelectItem(item);
        // The view is switched when the pending selection is carried out, not within SelectItem,
        // so a check made straight away would still meet the previous view.
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(60ms);
    }
    // The table of the open result shown in the view.
    void ShowTable(const Names& path) {
        // Uses fatal assertions, which GoogleTest allows only in functions returning void. That is
        // why the table is not returned but fetched from the store by the caller.
        Select(path);
        ASSERT_EQ(ShownView(), CLvxTableView::kViewId);
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(List(), nullptr);
    }
    // Returns the texts and empties the record, so a call covers just the boxes since the previous
    // call. An empty result at the end of a test therefore proves that no unexpected box was
    // shown.
    Names Told() {
        Names texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }
    Names Captions() const {
        Names captions;
        for (int c = 0; c < List()->GetColumnCount(); ++c) {
            wxListItem item;
            // GetColumn fills in only the fields the mask names. Without this line the text would
            // stay empty.
            item.SetMask(wxLIST_MASK_TEXT);
            List()->GetColumn(c, item);
            captions.push_back(item.GetText().utf8_string());
        }
        return captions;
    }
    // Indexed as [row][column], both from 0, with the scan step in column 0. The texts come from
    // the control, so they carry the number format the user sees.
    std::vector<Names> Texts() const {
        std::vector<Names> rows;
        for (long r = 0; r < List()->GetItemCount(); ++r) {
            Names row;
            for (int c = 0; c < List()->GetColumnCount(); ++c)
                row.push_back(List()->GetItemText(r, c).utf8_string());
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int c = 0; c < List()->GetColumnCount(); ++c)
            widths.push_back(List()->GetColumnWidth(c));
        return widths;
    }

    // "Add rows" with these items of the step tree chosen in turn, "<" pressed on each, then
    // OK; `shot` names a screenshot of the dialog before OK.
    void AddRows(const std::vector<Names>& choices, const std::string& shot = {}) {
        // The script is registered first and runs while OnAddRows below is waiting on the dialog.
        lvxtest::OnNextModal([this, choices, shot](wxDialog* d) {
            auto* dialog = dynamic_cast<CAddRowsDialog*>(d);
            // With the wrong dialog the script cancels it instead of just returning, as nothing
            // else would close it and the test would hang.
            EXPECT_NE(dialog, nullptr);
            if (dialog == nullptr)
                return d->EndModal(wxID_CANCEL);
            EXPECT_FALSE(d->FindWindow(wxID_OK)->IsEnabled()) << "OK waits for a row";
            for (const Names& path : choices) {
                const wxTreeItemId item = TreeItem(dialog->GetTree(), path);
                EXPECT_TRUE(item.IsOk()) << lvxtest::DumpTree(dialog->GetTree());
                // Selecting decides what the button adds, so the two calls belong together for
                // every path. The rows gather in the dialog and reach the table on OK.
                dialog->GetTree()->SelectItem(item);
                ClickButton(d, CAddRowsDialog::kAddButton);
            }
            if (!shot.empty()) {
                lvxtest::ExpectNotCutOff(d);
                lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), shot);
            }
            ClickButton(d, wxID_OK);
        });
        View()->OnAddRows();
        Pump(30ms);
    }
    // The menus the view showed (their entries' texts and states), answered from menuAnswers.
    int Track(wxMenu& menu) {
        // Stands in for the popup, which would wait for a mouse. It records the entries as they
        // are when the menu is shown, so the states are those before the answer takes effect.
        std::map<int, bool> enabled;
        std::map<int, bool> checked;
        // Goes into submenus, since the formats may sit below the top level. A submenu's own entry
        // is not recorded, only what it contains. A std::function is used because the lambda has
        // to call itself.
        std::function<void(wxMenu&)> walk = [&](wxMenu& m) {
            for (wxMenuItem* item : m.GetMenuItems()) {
                if (item->IsSubMenu())
                    walk(*item->GetSubMenu());
                else if (!item->IsSeparator()) {
                    // The menu holds wxWidgets ids while the tests use the program's command ids,
                    // so the keys are translated here and the answer is translated back below.
                    enabled[ResourceIdOfWx(item->GetId())] = item->IsEnabled();
                    checked[ResourceIdOfWx(item->GetId())] =
                        item->IsCheckable() && item->IsChecked();
                }
            }
        };
        walk(menu);
        // One record is added per menu shown, so index 2 is the third menu of the test, whichever
        // kind it is.
        menuEnabled.push_back(enabled);
        menuChecked.push_back(checked);
        // Without a prepared answer the menu counts as dismissed: it is still recorded, but no
        // command runs.
        if (menuAnswers.empty())
            return wxID_NONE;
        // Answers are used up from the front, one per menu, so their order must be the order in
        // which the menus are shown.
        const int answer = menuAnswers.front();
        menuAnswers.erase(menuAnswers.begin());
        return WxIdOfResource(answer);
    }

    // Declared first, so it is constructed before the program object and destroyed after it.
    lvxtest::AppHome home;
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;
    // Both are keyed by command id and grow together, one map per menu. Asking for a missing id
    // with [] gives false, so an expected false does not prove that the entry exists.
    std::vector<std::map<int, bool>> menuEnabled;
    std::vector<std::map<int, bool>> menuChecked;
    std::vector<int> menuAnswers;

private:
    FPrinterProbe m_probe;
};

// The 2D fixture's parameters in the step tree of "Add rows".
const Names kWavelengthRange = {"2d scanning 1", "Wavelength", "Scan range 1"};

// Follows one table through a user's session, each stage starting from the state the previous one
// left: 0 rows, then 3, 6 and finally 4. The menu records are addressed by the number of menus
// shown so far, so a menu added in the middle shifts the indexes after it.
TEST_F(TableViewTest, ANewTableGrowsByRowsAndColumnsAndTheMenusFormatAndMoveThem) {
    std::string error;
    // Three wavelengths by four index steps. Choosing the wavelength range in "Add rows" still
    // gives 3 rows and not 12, because the index stays at its current step.
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    ShowTable({"Scan", "Tables", kFixtureTableName});
    // Must be set before the first menu is shown; otherwise the real popup would open and wait for
    // input.
    View()->SetMenuTracker([this](wxMenu& menu, const wxPoint&) { return Track(menu); });
    CLvxTaskParams* store = Store();

    // A new table from "Add table", shown by the view: the scan step alone, nothing to export.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* edit = FindChild<wxTextCtrl>(d, CLvxTableDialog::kNameId);
        // Follows from the counter set to 0 in SetUp.
        EXPECT_EQ(edit->GetValue(), "Table 0");
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "table_view_add_table_dialog");
        ClickButton(d, wxID_OK);
    });
    // The dialog only builds the table. Adding it to the store, making it current and showing the
    // view are separate steps, done here by the test in that order.
    CLvxTableDialog named(frame, store);
    ASSERT_EQ(named.ShowModal(), wxID_OK);
    ASSERT_EQ(store->AddTable(named.GetTable()), 1);
    // Comes before ShowView, so that the view finds the new table as the current one. Otherwise it
    // would still be the fixture's table.
    store->SetCurrentTablePosition(store->FindTable("Table 0"));
    frame->GetMainSplitter()->ShowView(CLvxTableView::kViewId);
    Pump(60ms);
    EXPECT_EQ(Captions(), Names{"Scan step"});
    EXPECT_EQ(List()->GetItemCount(), 0);
    View()->OnExport();
    EXPECT_EQ(Told(), Names{"Nothing to export!"});
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u) << "no file dialog";

    // The first rows autosize the columns, later ones keep the widths.
    CTable* table = store->GetCurrentTable();
    ASSERT_NE(table, nullptr);
    AddRows({kWavelengthRange}, "table_view_add_rows_dialog");
    ASSERT_EQ(List()->GetItemCount(), 3);
    EXPECT_TRUE(table->IsModified());
    // The column is as wide as its content asks. The next check rules out that this is just the
    // default width.
    EXPECT_EQ(Widths(), std::vector<int>{List()->GetContentWidth(0)});
    EXPECT_NE(Widths()[0], kTableColumnWidth);
    // Plays the part of a width set by the user. A second autosizing would overwrite 333 and fail
    // the check below.
    List()->SetColumnWidth(0, 333);
    AddRows({kWavelengthRange});
    EXPECT_EQ(List()->GetItemCount(), 6) << "rows are appended even when the table has them";
    EXPECT_EQ(Widths(), std::vector<int>{333});
    // Row 3 is the first row of the second batch, so it repeats row 0.
    EXPECT_EQ(Texts()[0], Texts()[3]);
    // Each row pairs a wavelength with the index's first step, the wavelength first.
    EXPECT_EQ(table->Rows()[2].first, Wavelength(2));
    EXPECT_EQ(TableItemIdA(table->Rows()[2].second), SCAN_GROUP_LB);

    // Columns: the balance and the efficiency of order -1, then autosized.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* parameters = FindChild<wxListBox>(d, CAdjustColumnsDialog::kParametersList);
        for (const char* name : {"Energy balance", "Efficiency of order"}) {
            const int at = parameters->FindString(name);
            EXPECT_NE(at, wxNOT_FOUND) << name;
            parameters->SetSelection(at);
            // SetSelection sends no event in wxWidgets, so the dialog would not notice the choice.
            // The event is sent by hand, and the order field is then enabled for the efficiency.
            wxCommandEvent selected(wxEVT_LISTBOX, parameters->GetId());
            selected.SetInt(at);
            parameters->GetEventHandler()->ProcessEvent(selected);
            if (std::string(name) == "Efficiency of order") {
                EXPECT_TRUE(d->FindWindow(CAdjustColumnsDialog::kOrderEdit)->IsEnabled());
                FindChild<wxTextCtrl>(d, CAdjustColumnsDialog::kOrderEdit)->SetValue("-1");
            }
            ClickButton(d, CAdjustColumnsDialog::kAddButton);
        }
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "table_view_adjust_columns_dialog");
        ClickButton(d, wxID_OK);
    });
    View()->OnAdjustColumns();
    Pump(30ms);
    EXPECT_EQ(Captions(), (Names{"Scan step", "Bal.", "Eff.(-1,R)"}));
    // Fatal, because the loop below reads three widths by index.
    ASSERT_EQ(table->Columns().size(), 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Widths()[static_cast<size_t>(c)], List()->GetContentWidth(c)) << c;
    // The format of a new column has eight decimals, which is the entry the column menu shows as
    // checked below.
    EXPECT_EQ(Texts()[0][1], "1.00000000");

    // The column menu on the balance: it shows the column's format, and "2" reformats it.
    table->SetModified(false);
    // The digit commands follow one another, so kDigitsFirstCommand + 2 means two decimals and
    // turns "1.00000000" into "1.00".
    menuAnswers = {kDigitsFirstCommand + 2};
    View()->ShowColumnMenu(1, wxPoint(10, 10));
    ASSERT_EQ(menuChecked.size(), 1u);
    EXPECT_FALSE(menuChecked[0][kDigitsExponentialCommand]);
    EXPECT_TRUE(menuChecked[0][kDigitsFirstCommand + 8]);
    EXPECT_EQ(Texts()[0][1], "1.00");
    EXPECT_TRUE(table->IsModified());
    menuAnswers = {kDigitsExponentialCommand};
    View()->ShowColumnMenu(1, wxPoint(10, 10));
    // The second menu shows the 2 chosen in the first, although its own answer is already the
    // exponential format: the states are recorded before the answer is applied.
    EXPECT_TRUE(menuChecked[1][kDigitsFirstCommand + 2]);
    EXPECT_NE(Texts()[0][1].find('e'), std::string::npos) << Texts()[0][1];
    // The header's click leaves a unitless column and the table's flag as they are.
    table->SetModified(false);
    View()->OnHeaderClick(1);
    View()->OnHeaderClick(0);
    EXPECT_EQ(Captions(), (Names{"Scan step", "Bal.", "Eff.(-1,R)"}));
    EXPECT_FALSE(table->IsModified());

    // Rows 2, 3 and 5 chosen: "Delete rows" only, as the buttons and the row menu offer it.
    List()->SelectRows(2, 3);
    // Adds row 5 to the selected rows 2 and 3. The gap at row 4 is what matters: moving needs one
    // unbroken block, while deleting does not.
    List()->SetItemState(5, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    View()->UpdateRowButtons();
    EXPECT_TRUE(View()->FindWindow(CLvxTableView::kDeleteRows)->IsEnabled());
    EXPECT_FALSE(View()->FindWindow(CLvxTableView::kMoveUp)->IsEnabled());
    EXPECT_FALSE(View()->FindWindow(CLvxTableView::kMoveDown)->IsEnabled());
    View()->ShowRowMenu(wxPoint(20, 40));
    // Two column menus came before, so the row menu is record 2.
    ASSERT_EQ(menuEnabled.size(), 3u);
    EXPECT_TRUE(menuEnabled[2][CLvxTableView::kDeleteRows]);
    EXPECT_FALSE(menuEnabled[2][CLvxTableView::kMoveUp]);
    EXPECT_FALSE(menuEnabled[2][CLvxTableView::kMoveDown]);
    EXPECT_TRUE(menuEnabled[2][CLvxTableView::kAddRows]);

    // "Down" on the last two rows takes them to the top, chosen, with both their ids; the row
    // menu's "Move row(s) up" on the first row takes it to the end.
    const std::vector<STableRow> before = table->Rows();
    // Rows 4 and 5 are the end of six rows, so moving down wraps them round: 0 1 2 3 4 5 becomes 4
    // 5 0 1 2 3. The expected orders are written in terms of the copy taken before the move.
    List()->SelectRows(4, 5);
    View()->UpdateRowButtons();
    ASSERT_TRUE(View()->FindWindow(CLvxTableView::kMoveDown)->IsEnabled());
    table->SetModified(false);
    ClickButton(View(), CLvxTableView::kMoveDown);
    EXPECT_EQ(table->Rows(), (std::vector<STableRow>{before[4], before[5], before[0], before[1],
                                                     before[2], before[3]}));
    EXPECT_EQ(List()->GetSelectedRows(), (std::vector<long>{0, 1}));
    EXPECT_TRUE(table->IsModified());
    List()->SelectRows(0, 0);
    // The first row is now old row 4. Moving it up wraps it to the end, giving 5 0 1 2 3 4, with
    // the selection following it to position 5.
    menuAnswers = {CLvxTableView::kMoveUp};
    View()->ShowRowMenu(wxPoint(20, 40));
    EXPECT_EQ(table->Rows().back(), before[4]);
    EXPECT_EQ(List()->GetSelectedRows(), (std::vector<long>{5}));
    // "Delete rows" on two rows.
    List()->SelectRows(0, 1);
    // Takes away old rows 5 and 0, which leaves 1 2 3 4. Nothing is selected afterwards, so the
    // button goes off.
    ClickButton(View(), CLvxTableView::kDeleteRows);
    EXPECT_EQ(table->Rows(), (std::vector<STableRow>{before[1], before[2], before[3], before[4]}));
    EXPECT_FALSE(View()->FindWindow(CLvxTableView::kDeleteRows)->IsEnabled());
    EXPECT_EQ(List()->GetItemCount(), 4);

    // Zoom: up to 26 points and no further, the widths along; down to 8 points.
    std::vector<int> widths = Widths();
    // The expected widths are worked out click by click with the view's own rules. Rounding
    // happens at every step, so scaling once from the first size to the last could differ by some
    // pixels.
    for (int click = 0, size = View()->GetFontSize(); click < 9; ++click) {
        ClickButton(View(), CLvxTableView::kZoomIn);
        for (int& w : widths)
            w = TableZoomedWidth(w, TableZoomIn(size), size);
        size = TableZoomIn(size);
    }
    // Sizes are kept in tenths of a point: 260 is 26 points and 80 below is 8 points.
    EXPECT_EQ(View()->GetFontSize(), 260);
    EXPECT_EQ(Widths(), widths);
    EXPECT_NEAR(List()->GetFont().GetFractionalPointSize(), 26, 0.01);
    for (int click = 0; click < 11; ++click)
        ClickButton(View(), CLvxTableView::kZoomOut);
    EXPECT_EQ(View()->GetFontSize(), 80);
    EXPECT_EQ(Told(), Names{});
}

// Each dialog is given bad or withdrawn input and then cancelled. After each one the store or the
// table must be as it was, with the modified flag still off.
TEST_F(TableViewTest, BadInputInTheDialogsLosesNothing) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    ShowTable({"Scan", "Tables", kFixtureTableName});
    CLvxTaskParams* store = Store();
    CTable* table = store->GetCurrentTable();
    ASSERT_NE(table, nullptr);
    const std::vector<ColumnId> columns = table->Columns();

    // A name the result has: the box, the dialog open with the name, the store as it was;
    // the cancel gives the number back.
    lvxtest::OnNextModal([this](wxDialog* d) {
        auto* edit = FindChild<wxTextCtrl>(d, CLvxTableDialog::kNameId);
        edit->SetValue(kFixtureTableName);
        // The box is answered by the recording reporter, so the click returns and the script can
        // check that the dialog is still open with the name in its field.
        ClickButton(d, wxID_OK);
        EXPECT_TRUE(d->IsShown());
        EXPECT_EQ(edit->GetValue(), kFixtureTableName);
        EXPECT_EQ(Told(), Names{"Table \"Balance\" already exists.\nPlease specify another name"});
        ClickButton(d, wxID_CANCEL);
    });
    const size_t tables = store->GetTables().size();
    {
        // The block ends the dialog's life before the next table name is asked for below.
        CLvxTableDialog dialog(frame, store);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(store->GetTables().size(), tables);
    // The dialog had proposed this name. Had the cancel not given the number back, "Table 1" would
    // come here.
    EXPECT_EQ(TakeNextTableName(), "Table 0");

    // The order field: 6384 and "x" refused at "<" (nothing added) and at OK (the dialog
    // stays with its columns); the cancel leaves the table's columns.
    lvxtest::OnNextModal([this](wxDialog* d) {
        auto* dialog = dynamic_cast<CAdjustColumnsDialog*>(d);
        auto* parameters = dialog->GetParametersList();
        parameters->SetSelection(parameters->FindString("Efficiency of order"));
        auto* order = FindChild<wxTextCtrl>(d, CAdjustColumnsDialog::kOrderEdit);
        // A copy, since the dialog changes its own list when a column is added.
        const std::vector<ColumnId> shown = dialog->columns;
        EXPECT_EQ(dialog->GetColumnsList()->GetCount(), shown.size());
        // 6384 and -10001 lie just outside the two ends of the range, and "x" is no number at all,
        // which has a message of its own.
        const struct {
            const char* text;
            const char* told;
        } refusals[] = {
            {"6384", "Please enter an integer between -10000 and 6383."},
            {"x", "Please enter an integer."},
            {"-10001", "Please enter an integer between -10000 and 6383."},
        };
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.text);
            order->SetValue(r.text);
            ClickButton(d, CAdjustColumnsDialog::kAddButton);
            EXPECT_EQ(Told(), Names{r.told});
            EXPECT_EQ(dialog->columns, shown);
            // The bad text is still in the field, so OK meets it as well and must refuse to close
            // the dialog.
            ClickButton(d, wxID_OK);
            EXPECT_EQ(Told(), Names{r.told});
            EXPECT_TRUE(d->IsShown());
            EXPECT_EQ(dialog->GetColumnsList()->GetCount(), shown.size());
        }
        // The highest order allowed is accepted. The extra column exists in the dialog's list
        // only, so the cancel that follows must drop it.
        order->SetValue("6383");
        ClickButton(d, CAdjustColumnsDialog::kAddButton);
        EXPECT_EQ(Told(), Names{});
        EXPECT_EQ(dialog->columns.size(), shown.size() + 1);
        ClickButton(d, wxID_CANCEL);
    });
    View()->OnAdjustColumns();
    EXPECT_EQ(table->Columns(), columns);
    EXPECT_FALSE(table->IsModified());

    // "Add rows" cancelled, and one whose pending rows were all removed: OK goes off.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* dialog = dynamic_cast<CAddRowsDialog*>(d);
        dialog->GetTree()->SelectItem(TreeItem(dialog->GetTree(), kWavelengthRange));
        ClickButton(d, CAddRowsDialog::kAddButton);
        EXPECT_TRUE(d->FindWindow(wxID_OK)->IsEnabled());
        EXPECT_EQ(dialog->GetList()->GetCount(), 3u);
        // Selects all three pending rows, the selections adding up, so that one removal empties
        // the list.
        for (unsigned i = 0; i < 3; ++i)
            dialog->GetList()->SetSelection(static_cast<int>(i));
        dialog->OnRemove();
        EXPECT_EQ(dialog->GetList()->GetCount(), 0u);
        EXPECT_FALSE(d->FindWindow(wxID_OK)->IsEnabled());
        ClickButton(d, wxID_CANCEL);
    });
    const size_t rows = table->Rows().size();
    View()->OnAddRows();
    EXPECT_EQ(table->Rows().size(), rows);
    EXPECT_FALSE(table->IsModified());
    EXPECT_EQ(Told(), Names{});
}

// The cells of the list as the screen shows them: the fill left of the text, and whether the
// text is red.
struct SCellPixels {
    // The fill is one sampled pixel, while red is a count of pixels, so 0 means that the cell has
    // no red text.
    wxColour fill;
    int red = 0;
};

SCellPixels CellPixels(CTableListCtrl* list, const wxImage& rows, long row, int column) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(row, column, cell));
    // The cell's rectangle is relative to the whole list, but the image holds the rows window
    // alone. Subtracting that window's position brings both to the same origin.
    cell.Offset(-list->GetRowsWindow()->GetPosition());
    SCellPixels pixels;
    pixels.fill = lvxtest::PixelAt(rows, cell.x + 2, cell.y + cell.height / 2);
    const wxRect inside = wxRect(cell).Deflate(2);
    // Counts strong red only. The fill of failed rows, 255, 140, 140, has too much green and blue
    // to count, so black text on it gives 0. The right edge is limited to the image because a
    // column may reach beyond the window.
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight() && x < rows.GetWidth(); ++x)
            if (rows.GetRed(x, y) > 180 && rows.GetGreen(x, y) < 90 && rows.GetBlue(x, y) < 90)
                ++pixels.red;
    return pixels;
}

// Takes the same three steps through every way out of the view: the screen, a rendered page, the
// preview, a print to a file and the workbook. The texts read from the list at the start are the
// reference for the page and the workbook.
TEST_F(TableViewTest, CellsAreColouredByTheirRowsChecksOnTheScreenAndOnPaper) {
    std::string error;
    ASSERT_TRUE(WriteChecksResult(&error)) << error;
    Start();
    ShowTable({kChecks, "Tables", kChecksTable});
    View()->OnAutosizeColumns();
    Pump(100ms);
    const std::vector<Names> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(Captions(), (Names{"Scan step", "Bal.", "Abs.", "Eff.(-1,R)"}));
    EXPECT_EQ(texts[1][1], "--") << "a failed step has no values";
    EXPECT_EQ(texts[2][1], "1.50000000");

    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "table_view_coloured_cells");
    lvxtest::ExpectNotCutOff(View());
    // One picture serves all the cells, so it is taken after the columns have their final widths.
    const wxImage rows = lvxtest::CaptureWindow(List()->GetRowsWindow());
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour invalid(255, 140, 140), doubtful(255, 255, 224);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        EXPECT_EQ(CellPixels(List(), rows, 0, c).fill, background);
        EXPECT_EQ(CellPixels(List(), rows, 0, c).red, 0);
        EXPECT_EQ(CellPixels(List(), rows, 1, c).fill, invalid);
        EXPECT_EQ(CellPixels(List(), rows, 1, c).red, 0) << "black on red";
        const bool marked = c < 2; // the scan step and the energy balance
        EXPECT_EQ(CellPixels(List(), rows, 2, c).fill, marked ? doubtful : background);
        EXPECT_EQ(CellPixels(List(), rows, 2, c).red > 0, marked);
    }

    // A page of the table as it prints: the header's titles above the table's cells.
    CLvxTaskParams* store = Store();
    CTablePrinter printer(store->GetCurrentTable(), store->GetScanParams(), &store->GetInParams());
    std::string text;
    // Row 0 of the printer is the caption row, so its row 3 is the list's row 2.
    printer.GetCellText(text, 3, 1);
    EXPECT_EQ(text, texts[2][1]) << "the page shows the view's texts";
    // The sheet has the same 850 x 1100 as the picture rendered below, so rectangles from the
    // layout can be used on the picture unchanged.
    const SDeviceMetrics sheet = MetricsOfSheet(100, 850, 1100);
    CPrintMargins margins;
    margins.SetMargins(SPrintRect{500, 500, 500, 500});
    const SPrintInfo info{DrawRectOf(sheet), 1, 1, 1};
    // The pages are calculated before the page is drawn, on the same device context, as the
    // drawing uses that layout. The titles are the only thing that differs between the two calls.
    const auto page = [&](const STaskPrintTitles& titles) {
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
        return lvxtest::Render(wxSize(850, 1100), [&](wxDC& dc) {
            printer.CalculatePages(dc, sheet, margins, info);
            EXPECT_TRUE(PrintTablePage(dc, sheet, printer, margins, info));
        });
    };
    const STaskPrintTitles titles = store->GetPrintTitles();
    EXPECT_EQ(titles.title, kChecks);
    const wxImage printed = page(titles);
    const wxImage untitled = page({});
    lvxtest::SaveScreenshot(printed, "table_view_printed_page");
    const SPrintRect content = margins.GetPrintRect(sheet, info);
    const wxRect header(50, 50, 500, content.top - 50);
    // The untitled page serves as the baseline, so any other ink in this area cancels out and the
    // surplus belongs to the titles.
    EXPECT_GT(lvxtest::CountInk(printed, header), lvxtest::CountInk(untitled, header) + 50)
        << "the titles are drawn";
    // The rectangles start at the same top and grow by one row pitch, so more ink in the taller
    // one must come from the added strip. For r = 1 a strip of one pitch plus 4 is compared with
    // the 4 alone.
    for (int r = 1; r <= 3; ++r)
        EXPECT_GT(lvxtest::CountInk(printed, wxRect(content.left, content.top, content.Width(),
                                                    r * printer.GetRowPitch() + 4)),
                  lvxtest::CountInk(printed, wxRect(content.left, content.top, content.Width(),
                                                    (r - 1) * printer.GetRowPitch() + 4)))
            << "row " << r << " has its cells";

    // The preview opens on page 1; printing to a file writes the pages.
    View()->OnPrintPreview();
    // The preview is not modal, so its opening and its closing are both awaited by running the
    // event loop.
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() != nullptr; }));
    wxPreviewFrame* preview = GetOpenPrintPreview();
    ASSERT_NE(GetPreviewPages(preview), nullptr);
    EXPECT_EQ(GetPreviewPages(preview)->GetCurrentPage(), 1);
    EXPECT_EQ(GetPreviewPages(preview)->GetMinPage(), 1);
    Pump(300ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(preview), "table_view_print_preview");
    preview->Close(true);
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));
    EXPECT_TRUE(frame->IsEnabled()) << "the program's window takes input again";

    const std::string ps = folder + "table.ps";
    // The file name is set beforehand, so the script in the print dialog has just to tick printing
    // to a file.
    app->GetPrintData().SetFilename(ps);
    lvxtest::OnNextModal([](wxDialog* d) {
        FindChild<wxCheckBox>(d, kPrintToFileCheck)->SetValue(true);
        ClickButton(d, wxID_OK);
    });
    View()->OnPrint();
    ASSERT_TRUE(std::filesystem::exists(ps));
    std::ifstream in(ps, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The PostScript comment that opens the first page, so a file holding a header without pages
    // would not pass.
    EXPECT_NE(bytes.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(Told(), Names{});

    // The export: the texts the view shows, read back by the independent reader.
    const std::string python = FindOpenpyxlPython();
    // Placed after the screen and print checks, so these have run even where the workbook cannot
    // be read.
    if (python.empty())
        GTEST_SKIP() << "no Python with openpyxl";
    const std::string path = folder + "checks.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    View()->OnExport();
    ASSERT_TRUE(std::filesystem::exists(path));
    const SProbeResult probe = ProbeWorkbook(python, path);
    ASSERT_TRUE(probe.ok) << probe.output;
    const std::string sheetName = probe.sheets.at(0);
    // The captions row, then one row a table row: the scan step split into the parameter and
    // its value, then the quantities.
    int captions = -1;
    // The captions row is searched by its text, so lines above the table may change without
    // breaking the test. The index stays at -1 when nothing matches.
    for (const SProbeCell& cell : probe.cells)
        if (cell.sheet == sheetName && cell.column == 1 && cell.value == "Scan Step")
            captions = cell.row;
    ASSERT_GE(captions, 0) << probe.output;
    // Table row r lies r + 1 below the captions. The columns start at 1 because the scan step is
    // split in the workbook and has no single cell equal to the view's text.
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 4; ++c) {
            const SProbeCell* cell = probe.Find(sheetName, captions + 1 + r, c + 1);
            ASSERT_NE(cell, nullptr) << r << " " << c;
            EXPECT_EQ(cell->value, texts[static_cast<size_t>(r)][static_cast<size_t>(c)])
                << r << " " << c;
        }
}

TEST_F(TableViewTest, ATableOfAllTenThousandStepsAddsScrollsAndExports) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Wide", 100, 100}, &error)) << error;
    Start();
    ShowTable({"Wide", "Tables", kFixtureTableName});
    CTable* table = Store()->GetCurrentTable();
    ASSERT_NE(table, nullptr);
    // The fixture's own rows are removed so that the counts below are those of the added rows. The
    // table is changed directly, so the view must be rebuilt.
    table->Rows().clear();
    View()->Rebuild();

    // Every wavelength step made current in turn, and the index range added with it.
    const auto started = std::chrono::steady_clock::now();
    double addSeconds = 0;
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CAddRowsDialog*>(d);
        CLvxScanstepTree* tree = dialog->GetTree();
        // A selection may build the tree anew: its items are looked up by their texts.
        const wxTreeItemId range = TreeItem(tree, kWavelengthRange);
        // The texts are collected in a first pass and not the items, as items noted here could be
        // stale after the first selection in the second pass.
        Names steps;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId s = tree->GetFirstChild(range, cookie); s.IsOk();
             s = tree->GetNextChild(range, cookie))
            steps.push_back(tree->GetItemText(s).utf8_string());
        EXPECT_EQ(steps.size(), 100u);
        // The range's parent is the wavelength and the next item beside it is the index. The name
        // is read from the tree, so the test need not know it.
        const wxTreeItemId index = tree->GetNextSibling(tree->GetItemParent(range));
        EXPECT_TRUE(index.IsOk()) << lvxtest::DumpTree(tree);
        const Names indexPath = {kWavelengthRange[0], tree->GetItemText(index).utf8_string()};
        for (const std::string& step : steps) {
            Names path = kWavelengthRange;
            path.push_back(step);
            // The first selection makes a wavelength current, and the second offers all 100 index
            // steps with it. So each round adds 100 rows, and 100 rounds give 10 000.
            tree->SelectItem(TreeItem(tree, path));
            tree->SelectItem(TreeItem(tree, indexPath));
            dialog->OnAdd();
        }
        EXPECT_EQ(dialog->GetRows().Size(), 10000u);
        // Measures only what follows OK, apart from the time the script spends on selecting. The
        // total taken after OnAddRows includes both.
        const auto ok = std::chrono::steady_clock::now();
        ClickButton(d, wxID_OK);
        addSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ok).count();
    });
    View()->OnAddRows();
    const double addedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(List()->GetItemCount(), 10000);
    ASSERT_EQ(table->Rows().size(), 10000u);
    // Every pair once: the rows of the table are the 10 000 steps.
    std::set<std::pair<TableItemId, TableItemId>> pairs;
    for (const STableRow& row : table->Rows())
        pairs.insert({row.first, row.second});
    EXPECT_EQ(pairs.size(), 10000u);

    // Scrolled to the end and repainted.
    const auto scrolled = std::chrono::steady_clock::now();
    List()->EnsureVisible(9999);
    // Refresh merely marks the window for painting, and Update paints it at once, so the time
    // measured includes the drawing.
    List()->GetRowsWindow()->Refresh();
    List()->GetRowsWindow()->Update();
    const double scrollSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - scrolled).count();
    Pump(100ms);
    EXPECT_GE(List()->GetTopItem() + List()->GetCountPerPage(), 9999);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "table_view_ten_thousand_rows");

    const std::string path = folder + "wide.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    const auto exported = std::chrono::steady_clock::now();
    View()->OnExport();
    const double exportSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - exported).count();
    EXPECT_TRUE(std::filesystem::exists(path));
    // Just shows that the file has substance. The comparison of cells with the view is left to the
    // test of the coloured table.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    std::printf("10 000 rows: dialog and add %.2f s (after OK %.3f s), scroll and repaint %.3f s, "
                "export %.2f s\n",
                addedSeconds, addSeconds, scrollSeconds, exportSeconds);
    // Far inside the test's time-out; the figures come from bench_results.
    EXPECT_LT(addedSeconds, 60.0);
    EXPECT_LT(exportSeconds, 60.0);
    EXPECT_EQ(Told(), Names{});
}

} // namespace
