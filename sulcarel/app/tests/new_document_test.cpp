// New: the type chooser and the initial table of each of its nine items, taken by a double
// click or by OK; OK without a choice, and Cancel.
#include "sulcarel/app/tests/sulcarel_test_support.h"

#include <wx/listctrl.h>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using lvxtest::EChoose;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

// Starts documents through the type chooser and compares what each one opens with against a table
// of expected types, subtypes, headings and rows. Items() follows the order of the chooser's list,
// so an index into it is also the item to pick. The results are read back from the running
// application: the list control, the bars and the document. A dialog's script is queued before the
// command that opens the dialog, because the command does not return until the modal dialog has
// closed.
const char* const kDegree = "\xC2\xB0";

std::string Angle(const char* value) {
    return std::string(value) + kDegree;
}

// Cells are compared as text, so trailing zeros count: the sawtooth's depth must read "0.250000",
// the common trapezoid's "0.25".
struct SItem {
    int type;
    int subtype;
    std::vector<std::string> headings;
    Rows rows;
};

// The nine items of the chooser and the table each starts with.
std::vector<SItem> Items() {
    const std::vector<std::string> shape = {"Parameter", "Value"};
    // Types 3 and 4 start from the same four points: two inner nodes between (0, 0) and (1, 0),
    // the ends of the period.
    const Rows nodes = {
        {"1", "0", "0"}, {"2", "0.375", "0.0625"}, {"3", "0.625", "0.25"}, {"4", "1", "0"}};
    return {
        {0,
         0,
         shape,
         {{"Left angle", Angle("45")},
          {"Right angle", Angle("45")},
          {"Ridge", "0.25"},
          {"Land", "0.25"},
          {"Depth", "0.25"}}},
        // Upright walls; the ridge closes the period: 1 - 0.5 - 2 · 0.25 / tan 89.9999°.
        {0,
         1,
         shape,
         {{"Left angle", "89.9999" + std::string(kDegree)},
          {"Right angle", "89.9999" + std::string(kDegree)},
          {"Ridge", "0.499999"},
          {"Land", "0.5"},
          {"Depth", "0.25"}}},
        // The depth of two 25° walls meeting: tan² 25° / (2 tan 25°) = tan(25°) / 2.
        {0,
         2,
         shape,
         {{"Left angle", Angle("25")},
          {"Right angle", Angle("25")},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.233154"}}},
        // 15° and 75° walls: depth sin 15° · cos 15° = 1/4.
        {0,
         3,
         shape,
         {{"Left angle", Angle("15")},
          {"Right angle", Angle("75")},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.250000"}}},
        {1,
         0,
         shape,
         {{"Left freq.", "2"},
          {"Right freq.", "2"},
          {"Ridge", "0.25"},
          {"Land", "0.25"},
          {"Depth", "0.25"}}},
        {1,
         1,
         shape,
         {{"Left freq.", "1"},
          {"Right freq.", "1"},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.25"}}},
        {2,
         0,
         {"No.", "Even.", "Harm.#", "Fourier coef."},
         {{"1", "C", "0", "0.0001"}, {"2", "S", "1", "0.07"}, {"3", "C", "1", "-0.0001"}}},
        {3, 0, {"No.", "X", "Y"}, nodes},
        {4, 0, {"No.", "X", "Y"}, nodes},
    };
}

std::vector<std::string> Headings(CListCtrlEx* list) {
    std::vector<std::string> headings;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        // GetColumn fills in only what the mask asks for; without the text flag the heading could
        // come back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        headings.push_back(FromWx(item.GetText()));
    }
    return headings;
}

TEST(SulcarelNew, EachChooserItemTakenEitherWayGivesItsInitialTable) {
    const std::vector<SItem> items = Items();
    for (EChoose how : {EChoose::DoubleClick, EChoose::Ok}) {
        for (int index = 0; index < static_cast<int>(items.size()); ++index) {
            SCOPED_TRACE(::testing::Message()
                         << "item " << index << (how == EChoose::Ok ? " by OK" : " by click"));
            const SItem& want = items[static_cast<size_t>(index)];
            // A home and an application of its own for each of the 18 passes (nine items, two
            // ways) keep the document count at 1 and the title at Profile1.
            CEditorTestHome home;
            CRunningSulcarel run;
            CSulcarelDocument* document = run.New(index, how);
            // The checks below work on the new document, so a null one ends the test here.
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(run.DocumentCount(), 1);
            EXPECT_EQ(run.Doc().GetType(), want.type);
            EXPECT_EQ(run.Doc().GetSubtype(), want.subtype);
            EXPECT_EQ(Headings(run.List()), want.headings);
            EXPECT_EQ(run.Rows(), want.rows);
            EXPECT_FALSE(document->IsModified());
            EXPECT_EQ(FromWx(document->GetTitle()), "Profile1");
            // The subtype bar lists the type's subtypes with the chosen one selected.
            EXPECT_EQ(run.SubtypeBar()->GetSubtype(), want.subtype);
            EXPECT_EQ(FromWx(run.PeriodBar()->GetPeriodEdit()->GetValue()), "1");
        }
    }
}

TEST(SulcarelNew, OkWithoutAChoiceDoesNothingAndCancelLeavesNoDocument) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // Set between OK and Cancel, while the chooser is still up: once the command has returned
    // there is no dialog left to ask.
    bool stayed = false;
    lvxtest::OnNextModal([&](wxDialog* chooser) {
        EXPECT_EQ(FromWx(chooser->GetTitle()), "Select type of profile border");
        auto* list = lvxtest::FindChild<wxListCtrl>(chooser, CStartupDialog::kListId);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 9);
        EXPECT_EQ(FromWx(list->GetItemText(8)), "Cubic spline");
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(chooser), "sulcarel_type_chooser");
        lvxtest::ClickButton(chooser, wxID_OK);
        // Gives an OK that was taken after all the time to end the dialog before IsModal is read.
        lvxtest::Pump(50ms);
        stayed = chooser->IsModal();
        lvxtest::ClickButton(chooser, wxID_CANCEL);
    });
    run.Command(kCmdFileNew);
    // A script still in the queue would mean that no chooser opened and that none of the checks in
    // it ran.
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(stayed);
    lvxtest::Pump(50ms);
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(run.Frame()->GetActiveChildFrame(), nullptr);
    EXPECT_FALSE(run.SubtypeBar()->GetCombo()->IsEnabled());

    // Escape is Cancel too, and F1 asks for the chooser's own help.
    lvxtest::OnNextModal([&](wxDialog* chooser) {
        // F1 goes first, while the chooser is open to answer it; the Escape after it ends the
        // dialog, and with it the command.
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(chooser);
        chooser->HandleWindowEvent(f1);
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(chooser);
        chooser->HandleWindowEvent(escape);
    });
    run.Command(kCmdFileNew);
    lvxtest::Pump(50ms);
    EXPECT_EQ(run.DocumentCount(), 0);
    // The whole list is compared, so F1 must have asked for one topic, once, and the first chooser
    // for none.
    EXPECT_EQ(run.helpTopics,
              (std::vector<std::string>{"Creating-a-New-Border-Profile-Document.html"}));
}

TEST(SulcarelNew, EachNewDocumentHasANameOfItsOwn) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // Item 7 is the polygon (type 3) and item 6 the series (type 2), so the type checked at the
    // end tells which of the two documents is active.
    ASSERT_NE(run.New(7), nullptr);
    ASSERT_NE(run.New(6), nullptr);
    EXPECT_EQ(run.DocumentCount(), 2);
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 2);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "Profile2");
    EXPECT_EQ(run.Doc().GetType(), 2);
}

} // namespace
