// The table of a Sulcarel document in its window: cells typed through the in-place editor
// change the cell, the record, the cells that follow and the depth in the period bar; a refused
// value comes back with its warning; the subtype box; the column widths and the editor over a
// resized table.
#include "common/number_text.h"
#include "editors/common/ui/in_place_edit.h"
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"
#include "sulcarel/profile_cell_text.h"

#include <wx/choice.h>

#include <cmath>
#include <numbers>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

constexpr const char* kWarning = "Warning!\nYou entered an inadmissible value.";

double DepthShown(CRunningSulcarel& run) {
    return ParseNumberC(FromWx(run.PeriodBar()->GetDepthEdit()->GetValue()).c_str(), nullptr);
}

double Degrees(double d) {
    return d * std::numbers::pi / 180.0;
}

// Chooses a subtype in the subtype box as the mouse does.
void ChooseSubtype(CRunningSulcarel& run, int subtype) {
    wxChoice* combo = run.SubtypeBar()->GetCombo();
    combo->SetSelection(subtype);
    wxCommandEvent event(wxEVT_CHOICE, combo->GetId());
    event.SetInt(subtype);
    event.SetEventObject(combo);
    combo->HandleWindowEvent(event);
    lvxtest::Pump(30ms);
}

TEST(SulcarelTable, ATypedCellChangesTheCellTheRecordAndTheDepthShown) {
    struct SCase {
        const char* what;
        int item; // the chooser's item, or -1 for the polygon file of period 2
        int row, column;
        const char* typed;
        const char* shown;
        double depth; // the depth the period bar shows afterwards
    } cases[] = {
        // A common trapezoid's depth: both walls steepen, tan(angle) grows with the depth.
        {"trapezoid depth", 0, 4, 1, "0.3", "0.3", 0.3},
        // A sawtooth's left wall of 50°: the right one 40°, depth sin 50° · cos 50°.
        {"sawtooth angle", 3, 0, 1, "50", "50\xC2\xB0",
         std::sin(Degrees(50)) * std::cos(Degrees(50))},
        // A polygon of period 2: the node (0.6, 0.4) moves up to y 0.5, depth 0.5 · 2.
        {"polygon height", -1, 2, 2, "1.0", "1", 1.0},
        // A series' coefficient: 0.1 · cos 2πx is 0.2 high from crest to trough.
        {"series coefficient", 6, 1, 3, "0", "0", 0.0002},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CEditorTestHome home;
        CRunningSulcarel run;
        if (c.item >= 0) {
            ASSERT_NE(run.New(c.item), nullptr);
        } else {
            ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
        }
        ASSERT_TRUE(run.Type(c.row, c.column, c.typed));
        EXPECT_EQ(run.Rows().at(static_cast<size_t>(c.row)).at(static_cast<size_t>(c.column)),
                  c.shown);
        EXPECT_EQ(run.Doc().GetTable().GetCell(c.row, c.column), c.shown);
        EXPECT_NEAR(DepthShown(run), c.depth, 1e-6);
        EXPECT_NEAR(run.PeriodBar()->GetDepth(), c.depth, 1e-6);
        EXPECT_TRUE(run.Active()->IsModified());
        EXPECT_FALSE(run.Doc().GetGraph().IsEditInProgress());
        EXPECT_TRUE(run.Texts().empty());
    }
    // The record took the values: the sawtooth's right wall, the polygon's node.
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(3), nullptr);
    ASSERT_TRUE(run.Type(0, 1, "50"));
    const STrapezoidProfile* saw = run.Doc().GetGraph().GetRecord().GetTrapezoid();
    ASSERT_NE(saw, nullptr);
    EXPECT_NEAR(saw->right, 40.0, 1e-9);
    EXPECT_EQ(run.Rows().at(1).at(1), "40.000000\xC2\xB0");
    EXPECT_EQ(run.Rows().at(4).at(1), "0.492404");
}

TEST(SulcarelTable, ARefusedValueComesBackWithTheWarningAndEscapeKeepsTheText) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(3), nullptr); // sawtooth
    const Rows before = run.Rows();
    // No real square root: 1 - 4 · 0.6² < 0.
    ASSERT_TRUE(run.Type(4, 1, "0.6"));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{kWarning}));
    EXPECT_EQ(run.Rows(), before);
    EXPECT_NEAR(run.Doc().GetGraph().GetRecord().GetTrapezoid()->depth, 0.25, 1e-6);

    // Escape: nothing typed reaches the cell.
    run.ForgetMessages();
    CListCtrlEx* list = run.List();
    ASSERT_TRUE(lvxtest::ClickListCell(*list, 0, 1));
    EXPECT_EQ(list->GetInPlaceEdit()->GetId(), CTableDialog::kEditorId);
    list->GetInPlaceEdit()->SetValue("30");
    lvxtest::PressEditorKey(*list, WXK_ESCAPE);
    lvxtest::Pump(30ms);
    EXPECT_EQ(run.Rows(), before);
    EXPECT_TRUE(run.Texts().empty());
    // The label column and the fixed rows of a sawtooth (ridge, land) open no editor.
    EXPECT_FALSE(lvxtest::ClickListCell(*list, 0, 0));
    EXPECT_FALSE(lvxtest::ClickListCell(*list, 2, 1));
}

TEST(SulcarelTable, TheSubtypeBoxListsTheTypesSubtypesAndLamellarRewritesTheAngles) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr); // a common trapezoid
    wxChoice* combo = run.SubtypeBar()->GetCombo();
    ASSERT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(FromWx(combo->GetString(0)), "Trapezoidal");
    EXPECT_EQ(FromWx(combo->GetString(1)), "Lamellar");
    EXPECT_EQ(FromWx(combo->GetString(2)), "Triangular");
    EXPECT_EQ(FromWx(combo->GetString(3)), "Sawtooth");
    EXPECT_EQ(combo->GetSelection(), 0);

    ChooseSubtype(run, 1);
    EXPECT_EQ(run.Doc().GetSubtype(), 1);
    EXPECT_EQ(run.Rows().at(0).at(1), "89.9999\xC2\xB0");
    EXPECT_EQ(run.Rows().at(1).at(1), "89.9999\xC2\xB0");
    const STrapezoidProfile* shape = run.Doc().GetGraph().GetRecord().GetTrapezoid();
    EXPECT_NEAR(shape->left, 89.9999, 1e-9);
    EXPECT_NEAR(shape->right, 89.9999, 1e-9);
    EXPECT_TRUE(run.Active()->IsModified());

    // A series has the one subtype.
    ASSERT_NE(run.New(6), nullptr);
    EXPECT_EQ(combo->GetCount(), 1u);
    EXPECT_EQ(FromWx(combo->GetString(0)), "Trigonometric");
    // Back on the trapezoid's tab, the box lists its subtypes again with lamellar chosen.
    CChildFrame* first = nullptr;
    for (wxWindow* child : run.Frame()->GetClientWindow()->GetChildren())
        if (auto* frame = dynamic_cast<CChildFrame*>(child))
            if (first == nullptr)
                first = frame;
    ASSERT_NE(first, nullptr);
    first->Activate();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return combo->GetCount() == 4u; }));
    EXPECT_EQ(combo->GetSelection(), 1);
}

TEST(SulcarelTable, TheColumnsShareTheTablesWidthAndAnOpenEditorFollowsItsCell) {
    CEditorTestHome home;
    CRunningSulcarel run;
    run.Frame()->SetSize(wxSize(900, 600));
    ASSERT_NE(run.New(7), nullptr); // polygonal: w/5, 2w/5, 2w/5
    lvxtest::Pump(100ms);
    CListCtrlEx* list = run.List();
    const int w = run.Active()->GetTableDialog()->GetClientSize().x - 4;
    EXPECT_EQ(list->GetColumnWidth(0), w / 5);
    EXPECT_EQ(list->GetColumnWidth(1), 2 * w / 5);
    EXPECT_EQ(list->GetColumnWidth(2), 2 * w / 5);

    ASSERT_TRUE(lvxtest::ClickListCell(*list, 1, 2));
    const int before = list->GetColumnWidth(2);
    run.Frame()->SetSize(wxSize(1250, 700));
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return list->GetColumnWidth(2) != before; }));
    ASSERT_TRUE(lvxtest::PumpUntil([&] {
        CInPlaceEdit* editor = list->GetInPlaceEdit();
        return editor != nullptr && editor->IsShown() &&
               lvxtest::CellRectOf(*list, 1, 2).Contains(editor->GetRect().GetTopLeft());
    })) << "the editor over row 2, column Y";
    list->GetInPlaceEdit()->SetValue("0.1");
    lvxtest::PressEditorKey(*list, WXK_RETURN);
    lvxtest::Pump(30ms);
    EXPECT_EQ(run.Rows().at(1), (std::vector<std::string>{"2", "0.375", "0.1"}));
    EXPECT_NEAR(run.Doc().GetGraph().GetRecord().GetPolygon()->nodes.at(0).y, 0.1, 1e-12);

    // A trapezoid's two columns take half each.
    ASSERT_NE(run.New(0), nullptr);
    lvxtest::Pump(100ms);
    const int half = (run.Active()->GetTableDialog()->GetClientSize().x - 4) / 2;
    EXPECT_EQ(run.List()->GetColumnWidth(0), half);
    EXPECT_EQ(run.List()->GetColumnWidth(1), half);
}

} // namespace
