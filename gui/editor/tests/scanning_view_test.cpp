// The scanning view as a person uses it, in the main frame over the project document: the plan
// shown whole, values typed with their units, refused values that lose nothing, the own N and L
// of a range, the unit lists, the numbers of layer groups and borders edited in the tree, the
// commands with their guards, the hooks of the document and of the input, and a task's busy
// state.
#include "gui/editor/tests/scan_plan_test_support.h"
#include "gui/editor/tests/scanning_view_test_support.h"
#include "gui/input/editor_app.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::FindScanItem;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using scantest::PlanBytes;
using V = CLvxScanningView;

// Fixture for the tests below. The builders write ranges and items straight into a plan, so they
// serve inside ReplacePlan() as well as on the plan of a separate document. The readers go the
// other way and ask the view's controls or the stored plan what came of an edit. An ASSERT inside
// a builder ends just that builder, not the test that called it.
class ScanningView : public lvxtest::ScanningViewTest {
protected:
    // A range of a real kind in its own column (with its own N and L when `own`).
    static void Real(CScanParams& plan, int kind, double start, double end, double step,
                     bool own = false, int column = -1) {
        // The new range goes behind those the kind already has: with one range stored, count + 1
        // is 2. That position counts from one, while Start() and the ScanReal getters count slots
        // from zero, so this second range is read back as slot 1.
        int count = 0;
        ScanReal_GetRangeCount(&plan, kind, &count);
        // 150 is the N and 40 the L given to the range. They count as the range's own when `own`
        // is set; otherwise the plan's default is read in their place. A negative column stands
        // for the kind's own column, whose number is the kind itself.
        ASSERT_TRUE(ScanReal_InsertRange(&plan, kind, start, end, step, 150, 40, own, own,
                                         column < 0 ? kind : column, count + 1));
    }
    static void Int(CScanParams& plan, int kind, int start, int end, int step, bool own = false) {
        // Integer kinds are numbered from kScanIntColumnBase, so the column is the base plus the
        // kind and not the bare kind as in Real().
        ASSERT_TRUE(ScanInt_InsertRange(&plan, kind, start, end, step, 150, 40, own, own,
                                        kScanIntColumnBase + kind));
    }
    // A layer group or border with one range (own N and L when `own`).
    static void Item(CScanParams& plan, int kind, int number, int scanning, double start,
                     bool own = false) {
        // A scanning of 0 puts the item under "1d scannings" and 1 under "2d scanning 1". The item
        // starts with one range, which is why the calls below address range 0.
        scantest::AddItem(plan, kind, number, scanning, 1, start);
        if (own) {
            ASSERT_TRUE(ScanLB_SetRangeNOwn(&plan, kind, number, scanning, 0, true));
            ASSERT_TRUE(ScanLB_SetRangeLOwn(&plan, kind, number, scanning, 0, true));
        }
    }
    // The slot counts from zero, in stored order: slot 1 is the range the tree shows as "Scan
    // range 2" when the kind's ranges stand in one scanning. The value comes in the kind's current
    // unit, so it changes when the unit does.
    static double Start(CScanParams& plan, int kind, int slot) {
        return scantest::RealStart(plan, kind, slot);
    }
    // The view must exist and the id must belong to one of its controls, as the result of
    // FindWindow() is used at once. IsEnabled() also takes the parents into account: a control in
    // a disabled panel counts as disabled.
    bool Enabled(int id) const { return View()->FindWindow(id)->IsEnabled(); }
    // IsShown() looks at the control's own flag, not at whether its parents are on the screen.
    bool Shown(int id) const { return View()->FindWindow(id)->IsShown(); }
    std::string Caption(int id) const {
        return Control<wxStaticText>(id)->GetLabel().utf8_string();
    }
    // The input's count is what a range without its own N should show and store. Reading it here
    // keeps the expectations independent of the number a new project starts with.
    int InputN() const { return Params().CollocationPoints().GetValue(); }
};

// A new project's plan: the polar angle scanned on its own and, with the wavelength, in a 2D
// scanning.
constexpr char kNewProjectTree[] = "1d scannings\n"
                                   "  Polar angle\n"
                                   "    Scan range 1\n"
                                   "2d scanning 1\n"
                                   "  Wavelength\n"
                                   "    Scan range 1\n"
                                   "  Polar angle\n"
                                   "    Scan range 1\n";

TEST_F(ScanningView, ShowsTheProjectsPlanWithEveryControlWhole) {
    CLvxScanningView* view = ShowTheView();
    ASSERT_NE(view, nullptr) << "the General tab's scanning item shows the view";
    // The dump indents each level by two spaces, so this one comparison covers the order, the
    // nesting and the labels of the tree.
    EXPECT_EQ(DumpTree(), kNewProjectTree);
    EXPECT_EQ(Selected(), "Scan range 1") << "the first range of the first parameter";
    EXPECT_EQ(Text(V::kStart), "30.000000");
    EXPECT_EQ(Text(V::kStep), "5.000000");
    EXPECT_EQ(Text(V::kEnd), "50.000000");
    EXPECT_EQ(Caption(V::kNLabel), "Scan range number of collocation points");
    EXPECT_FALSE(document->IsModified()) << "showing the plan changes nothing";
    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "scanning_view_1d_range");

    ASSERT_TRUE(Select("2d scanning 1"));
    Tree()->Expand(Tree()->GetSelection());
    for (int id : {V::kStart, V::kStep, V::kEnd, V::kN, V::kL, V::kOwnN, V::kOwnL, V::kStartLabel,
                   V::kNLabel})
        EXPECT_FALSE(Shown(id)) << id << ": a scanning has no values";
    EXPECT_TRUE(Enabled(V::kRemove2DScanning));
    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "scanning_view_2d_scanning");

    // The list's one column shows the whole name of every parameter.
    ASSERT_EQ(List()->GetItemCount(), 38);
    ASSERT_EQ(List()->GetColumnCount(), 1);
    wxListItem column;
    // GetColumn() fills in the fields named by the mask, so the text has to be asked for before
    // the call.
    column.SetMask(wxLIST_MASK_TEXT);
    List()->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Name");
    const int width = List()->GetColumnWidth(0);
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        const wxString name = List()->GetItemText(row);
        // The text extent is the bare width of the name, and 8 pixels are added for the space
        // around it in the cell. A name 120 pixels wide thus needs a column of at least 128.
        EXPECT_LE(List()->GetTextExtent(name).x + 8, width) << name << " is cut";
    }
    EXPECT_TRUE(reporter.shown.empty());
}

// 500 nm typed into a start whose wavelength is kept in micrometres: the kind's unit becomes
// nm, the kind's other values converted; letters are refused where they are; a positive step
// follows the direction from start to end.
TEST_F(ScanningView, AValueWithAUnitSwitchesTheKindsUnitAndLettersAreRefused) {
    ShowTheView();
    // Both ranges belong to one kind and so share one unit. The second is there to show that a
    // change of unit made through the first reaches the kind's other ranges too.
    ReplacePlan([](CScanParams& plan) {
        Real(plan, SCAN_REAL_WAVELENGTH, 500, 600, 50);
        Real(plan, SCAN_REAL_WAVELENGTH, 700, 800, 50);
    });
    ASSERT_TRUE(Select("1d scannings/Wavelength"));
    ChooseUnit("mkm");
    // The unit changes and the length stays: 700 nm is stored as 0.7 once the kind counts in
    // micrometres.
    EXPECT_DOUBLE_EQ(Start(Plan(), SCAN_REAL_WAVELENGTH, 1), 0.7);
    EXPECT_TRUE(document->IsModified());
    // The flag is cleared so that the check after the next edit speaks for that edit and not for
    // this change of unit.
    document->SetModifiedFlag(false);

    ASSERT_TRUE(Select("1d scannings/Wavelength/Scan range 1"));
    EXPECT_EQ(Text(V::kStart), "0.5000000") << "three decimals more in micrometres";
    Type(V::kStart, "500 nm");
    // Typing alone leaves the text in the field; it is stored when the field loses the focus.
    Leave();
    int unit = 0;
    ASSERT_TRUE(ScanReal_GetUnit(&Plan(), SCAN_REAL_WAVELENGTH, &unit));
    EXPECT_EQ(unit, SCAN_UNIT_NM);
    // The typed number is taken in the unit typed with it, so 500 is stored as it stands. The
    // values not typed are converted from micrometres: the end goes from 0.6 to 600 and the second
    // range from 0.7 and 0.8 to 700 and 800.
    EXPECT_DOUBLE_EQ(Start(Plan(), SCAN_REAL_WAVELENGTH, 0), 500);
    EXPECT_DOUBLE_EQ(Plan().realTables[SCAN_REAL_WAVELENGTH].ranges[0].end, 600);
    EXPECT_DOUBLE_EQ(Start(Plan(), SCAN_REAL_WAVELENGTH, 1), 700) << "the other range converted";
    EXPECT_DOUBLE_EQ(Plan().realTables[SCAN_REAL_WAVELENGTH].ranges[1].end, 800);
    EXPECT_EQ(Text(V::kStart), "500.0000");
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(Select("1d scannings/Wavelength"));
    EXPECT_EQ(Control<wxChoice>(V::kUnits)->GetStringSelection(), "nm");

    // Letters: the plan's message, the range still selected, the text there to mend.
    ASSERT_TRUE(Select("1d scannings/Wavelength/Scan range 2"));
    // The comparison covers the bytes of the whole plan, so a change to another range, a unit or a
    // default would show as well.
    const auto before = PlanBytes(Plan());
    Type(V::kStart, "abc");
    EXPECT_FALSE(Select("1d scannings/Wavelength/Scan range 1"));
    // Messages() hands over what was shown since the last call and empties the list, so the same
    // text can be expected again further down. LastBox() still describes the last message
    // afterwards.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown unit string"});
    EXPECT_EQ(LastBox().icon, EMessageIcon::Information);
    EXPECT_EQ(LastBox().caption, "Lumavex");
    EXPECT_EQ(LastBox().owner, EMessageOwner::None);
    EXPECT_EQ(Tree()->GetItemText(Tree()->GetSelection()), "Scan range 2");
    EXPECT_EQ(Text(V::kStart), "abc");
    // The focus may come back only after pending events have run, so the test keeps pumping them
    // for up to two seconds instead of looking once.
    EXPECT_TRUE(PumpUntil([&] { return FocusedAndSelected(V::kStart); }, 2s))
        << FocusState(V::kStart);
    EXPECT_EQ(PlanBytes(Plan()), before);

    // Tried again later: the field loses the focus, then the tree refuses to move, both for
    // the one click: one message.
    Pump(600ms);
    Leave();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown unit string"});
    EXPECT_TRUE(PumpUntil([&] { return FocusedAndSelected(V::kStart); }, 2s))
        << FocusState(V::kStart);
    // The text is still "abc", so the tree refuses again. This comes straight after the refusal on
    // leaving the field, and the message is not repeated; the pause above is what let that one be
    // shown anew.
    EXPECT_FALSE(Select("1d scannings/Wavelength/Scan range 1"));
    EXPECT_TRUE(Messages().empty());

    // A positive step of a range that runs down is stored negative and shown positive.
    Type(V::kStart, "900");
    Type(V::kStep, "20");
    Leave();
    // The start of 900 now lies above the end of 800, so the typed 20 is stored as -20 to lead
    // from start to end. The field goes on showing 20, since the sign follows from the two ends.
    const ScanRange& second = Plan().realTables[SCAN_REAL_WAVELENGTH].ranges[1];
    EXPECT_DOUBLE_EQ(second.start, 900);
    EXPECT_DOUBLE_EQ(second.step, -20);
    EXPECT_EQ(Text(V::kStep), "20.0000");
    EXPECT_TRUE(Select("1d scannings/Wavelength/Scan range 1"));
    EXPECT_TRUE(Messages().empty());
}

// Every edit refuses what it cannot store with a message and loses nothing: the plan as it
// was, the item still selected, the text there with the focus to mend it.
TEST_F(ScanningView, BadInputInEveryFieldIsRefusedAndLosesNothing) {
    ShowTheView();
    ReplacePlan([](CScanParams& plan) {
        // This range and the next have their own N and L because the N and L fields are disabled
        // otherwise, and the loop asserts that a field is enabled before it types into it.
        Real(plan, SCAN_REAL_WAVELENGTH, 500, 600, 50, true);
        Int(plan, SCAN_INT_MERIDIONAL_SECTIONS, 1, 9, 2, true);
        Item(plan, SCAN_LB_INDEX_RE, 1, 0, 1.5);
    });
    // A path names the tree labels from the root down, separated by slashes. The label of a layer
    // group also holds its interval and step, so the path has to match those as well.
    const std::string wavelength = "1d scannings/Wavelength/Scan range 1";
    const std::string sections = "1d scannings/Number of meridional plane sections/Scan range 1";
    const std::string group =
        "1d scannings/Real part of refractive index/Layer group 1 (layers 1 to 1, step 0)";
    struct SCase {
        std::string item;
        int field;
        std::string text;
        std::string message;
    };
    // The rows cover text that is no number, a wrong or unknown unit, values just outside the
    // limits and values too large for the type. 1e999 is beyond a double and 99999999999 beyond a
    // 32-bit int, yet both must end in an ordinary message. The wording depends on the kind:
    // letters are an unknown unit for a wavelength but not a number for a refractive index.
    const SCase cases[] = {
        // A unit of another group, which the plan refuses without a code of its own.
        {wavelength, V::kEnd, "5 deg", "Unknown unit string"},
        {wavelength, V::kStart, "abc", "Unknown unit string"},
        {wavelength, V::kStart, "500 furlongs", "Unknown unit string"},
        {wavelength, V::kStep, "1e999", "Invalid values of minimum, maximum or step"},
        {wavelength, V::kN, "many", "Please enter a number"},
        {wavelength, V::kN, "5", "Please enter a value between 10 and 10000"},
        {wavelength, V::kL, "-1", "Please enter a value between 0 and 10000"},
        {wavelength, V::kL, "99999999999", "Please enter a value between 0 and 10000"},
        {sections, V::kStart, "0", "Please enter a value between 1 and 99"},
        {sections, V::kEnd, "99999999999", "Please enter a value between 1 and 99"},
        {sections, V::kEnd, "3 nm", "Unknown unit string"},
        {sections, V::kN, "", "Please enter a number"},
        {group, V::kStart, "abc", "Please enter a number"},
        {group, V::kEnd, "2 layers", "Please enter a number"},
        {group, V::kStart, "-1", "Minimum is out of range"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item + " field " + std::to_string(c.field) + " \"" + c.text + "\"");
        ASSERT_TRUE(Select(c.item));
        // Kept to mend the field at the end of the round. Without that the refused text would hold
        // the selection here, and the next case could not select its item.
        const std::string shown = Text(c.field);
        const auto before = PlanBytes(Plan());
        ASSERT_TRUE(Enabled(c.field));
        Type(c.field, c.text);
        // Moving the selection is what makes the view store the field. False means that the tree
        // stayed on the item because the text was refused.
        EXPECT_FALSE(Select("1d scannings")) << "the selection stays";
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(LastBox().icon, EMessageIcon::Information);
        EXPECT_EQ(PlanBytes(Plan()), before);
        EXPECT_EQ(Text(c.field), c.text);
        EXPECT_TRUE(PumpUntil([&] { return FocusedAndSelected(c.field); }, 2s))
            << FocusState(c.field);
        // Mended, it goes.
        Edit(c.field)->ChangeValue(wxString::FromUTF8(shown));
        // ChangeValue() sets the text without sending a text event. The field then holds what the
        // plan already has, so the selection moves on and the plan stays the same byte for byte.
        EXPECT_TRUE(Select("1d scannings"));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(PlanBytes(Plan()), before);
    }
    // A saving exchange refuses too: the frame then sends no task.
    ASSERT_TRUE(Select(wavelength));
    Type(V::kEnd, "x");
    // With true the exchange goes from the controls to the plan and returns false when a field is
    // refused; with false it goes from the plan to the controls.
    EXPECT_FALSE(View()->UpdateData(true));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown unit string"});
}

// The own N and L of a range: a range without them shows and stores the input's counts; a count
// typed for a range that has its own becomes the plan's default until the next exchange.
TEST_F(ScanningView, TheOwnCountsOfARange) {
    ShowTheView();
    ReplacePlan([](CScanParams& plan) {
        // Slots 0 and 1 have their own counts and slot 2 has none. Slot 0 loses its own N below,
        // slot 1 gets a new one, and slot 2 shows what the plan's default does meanwhile.
        Real(plan, SCAN_REAL_POLAR_ANGLE, 10, 20, 5, true);
        Real(plan, SCAN_REAL_POLAR_ANGLE, 30, 40, 5, true);
        Real(plan, SCAN_REAL_POLAR_ANGLE, 50, 60, 5, false);
        Int(plan, SCAN_INT_COLLOCATION_POINTS, 100, 200, 50, true);
        Int(plan, SCAN_INT_TERM_COUNT, 5, 9, 1, true);
        Item(plan, SCAN_LB_PERMITTIVITY_RE, 1, 0, 2, true);
    });
    const int kind = SCAN_REAL_POLAR_ANGLE;
    ASSERT_TRUE(Select("1d scannings/Polar angle/Scan range 1"));
    EXPECT_EQ(Text(V::kN), "150");
    EXPECT_TRUE(Enabled(V::kN));
    // The click clears the box that was set by `own`. The range falls back to the input's N, and
    // the field shows that number but can no longer be edited.
    Click(V::kOwnN);
    EXPECT_EQ(Text(V::kN), std::to_string(InputN()));
    EXPECT_FALSE(Enabled(V::kN));
    // Starts as true, the opposite of what is expected, so a getter that wrote nothing would fail
    // the check.
    bool own = true;
    ASSERT_TRUE(ScanReal_GetRangeNOwn(&Plan(), kind, 0, &own));
    EXPECT_FALSE(own);
    int n = 0;
    // Only N is wanted here; the other outputs are passed as null.
    ASSERT_TRUE(ScanReal_GetRange(&Plan(), kind, 0, nullptr, nullptr, nullptr, &n, nullptr, nullptr,
                                  nullptr, nullptr, nullptr));
    EXPECT_EQ(n, InputN());
    EXPECT_TRUE(document->IsModified());

    // The second range's own N typed: the plan's default N until the next exchange.
    ASSERT_TRUE(Select("1d scannings/Polar angle/Scan range 2"));
    Type(V::kN, "250");
    Leave();
    // One typed number has two effects: it becomes the own N of slot 1 and the plan's default.
    // Slot 2 has no N of its own and therefore reads 250 as well, though nobody edited it.
    EXPECT_EQ(Plan().defaultN, 250);
    ASSERT_TRUE(ScanReal_GetRange(&Plan(), kind, 2, nullptr, nullptr, nullptr, &n, nullptr, nullptr,
                                  nullptr, nullptr, nullptr));
    EXPECT_EQ(n, 250) << "a range without its own N takes the default";
    // Loading the controls sets the default back to the input's count. Slot 1 keeps its 250,
    // because that number is stored with the range.
    View()->UpdateData(false);
    EXPECT_EQ(Plan().defaultN, InputN());
    ASSERT_TRUE(ScanReal_GetRange(&Plan(), kind, 1, nullptr, nullptr, nullptr, &n, nullptr, nullptr,
                                  nullptr, nullptr, nullptr));
    EXPECT_EQ(n, 250) << "its own stays";

    // The kinds that scan N or L themselves leave their range's count fixed.
    struct SCase {
        std::string item;
        bool nEditable;
        bool lEditable;
    };
    // The ranges of these kinds were built with their own N and L, so a disabled field comes from
    // the kind and not from a cleared box.
    const SCase cases[] = {
        {"1d scannings/Number of collocation points/Scan range 1", false, true},
        {"1d scannings/Maximal number of  +/- terms or orders/Scan range 1", true, false},
        {"1d scannings/Real part of electric permittivity/Layer group 1 (layers 1 to 1, step "
         "0)/Scan range 1",
         true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(Select(c.item));
        EXPECT_EQ(Enabled(V::kN), c.nEditable);
        EXPECT_EQ(Enabled(V::kNLabel), c.nEditable);
        // The two boxes differ: the box for the own N stays enabled even where N is the scanned
        // value, while the box for the own L is disabled together with its field.
        EXPECT_TRUE(Enabled(V::kOwnN));
        EXPECT_EQ(Enabled(V::kL), c.lEditable);
        EXPECT_EQ(Enabled(V::kOwnL), c.lEditable);
    }
    EXPECT_TRUE(Messages().empty());
}

// The unit list depends on what is selected. A parameter with ranges of its own offers its units,
// and a layer or border parameter offers none, since there the unit belongs to the single border
// or group.
TEST_F(ScanningView, TheUnitListsOfTheKinds) {
    ShowTheView();
    ReplacePlan([](CScanParams& plan) {
        Real(plan, SCAN_REAL_PERIOD, 1, 2, 1);
        Real(plan, SCAN_REAL_WAVELENGTH, 500, 600, 50);
        Real(plan, SCAN_REAL_BEAM_TURN, 0, 10, 5);
        Real(plan, SCAN_REAL_FREQUENCY, 1000, 1200, 100);
        Int(plan, SCAN_INT_MERIDIONAL_SECTIONS, 1, 9, 2);
        Item(plan, SCAN_LB_DEPTH, 1, 0, 250);
    });
    using Units = std::vector<std::string>;
    // A border depth may be given relative to the period or to the wavelength, so it has both
    // reciprocal entries. The period and the wavelength leave out the one that refers to
    // themselves and have six entries instead of seven.
    const Units lengths = {"A", "nm", "mkm", "mm", "m", "1/period", "1/wavelength"};
    struct SCase {
        std::string item;
        Units units;
        std::string current;
        bool enabled;
    };
    const SCase cases[] = {
        {"1d scannings/Period", {"A", "nm", "mkm", "mm", "m", "1/wavelength"}, "mkm", true},
        {"1d scannings/Wavelength", {"A", "nm", "mkm", "mm", "m", "1/period"}, "nm", true},
        {"1d scannings/Trapezoid or sine trapezoid depth/Border 1", lengths, "nm", true},
        {"1d scannings/Beam turn", {"deg", "grad", "radian"}, "deg", true},
        {"1d scannings/Frequency", {"1/mm"}, "1/mm", true},
        {"1d scannings/Number of meridional plane sections", {}, "", false},
        {"1d scannings/Trapezoid or sine trapezoid depth", {}, "", false},
        // A range shows its parameter's unit, chosen there.
        {"1d scannings/Beam turn/Scan range 1", {"deg", "grad", "radian"}, "deg", false},
    };
    // The order of the choices is compared too, not just their presence. An empty list goes with
    // an empty selection and a disabled control, while a list with a single unit stays enabled.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(Select(c.item));
        EXPECT_EQ(UnitChoices(), c.units);
        EXPECT_EQ(Control<wxChoice>(V::kUnits)->GetStringSelection().utf8_string(), c.current);
        EXPECT_EQ(Enabled(V::kUnits), c.enabled);
    }
    // A border's unit is its own: its ranges are converted, the kind's other borders not.
    ASSERT_TRUE(Select("1d scannings/Trapezoid or sine trapezoid depth/Border 1"));
    ChooseUnit("mkm");
    const ScanLBItem* border = scantest::ItemOf(Plan(), SCAN_LB_DEPTH, 1, 0);
    // The item is looked up in the plan after the change of unit, and the test stops here if it is
    // not found, as the next lines read through the pointer. The 250 nm of its range become 0.25
    // mkm.
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->table.unit, SCAN_UNIT_MKM);
    EXPECT_DOUBLE_EQ(border->table.ranges[0].start, 0.25);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScanningView, TheNumbersOfLayerGroupsAndBordersAreEditedInTheTree) {
    ShowTheView();
    ReplacePlan([](CScanParams& plan) {
        Item(plan, SCAN_LB_INDEX_RE, 1, 0, 1.5);
        Item(plan, SCAN_LB_INDEX_RE, 2, 0, 1.6);
        Item(plan, SCAN_LB_INDEX_RE, 1, 1, 1.7);
        // A second range for the item in the 2D scanning, so that the renumbering below has more
        // than one range to carry along.
        ASSERT_TRUE(ScanLB_AddRange(&plan, SCAN_LB_INDEX_RE, 1, 1, 2));
        Item(plan, SCAN_LB_DEPTH, 1, 0, 250);
    });
    const std::string layer = "1d scannings/Real part of refractive index/";
    const std::string group1 = layer + "Layer group 1 (layers 1 to 1, step 0)";
    const std::string group2 = layer + "Layer group 2 (layers 2 to 2, step 0)";
    const std::string border = "1d scannings/Trapezoid or sine trapezoid depth/Border 1";
    const std::string inScanning =
        "2d scanning 1/Real part of refractive index/Layer group 1 (layers 1 to 1, step 0)";

    // Refused, and nothing changes.
    struct SCase {
        std::string item;
        std::string text;
        std::string message;
    };
    // The lower limit differs: a border starts at 1 and a layer group at 0, both going up to
    // 10000. Group 2 cannot become 1 because group 1 stands in the same scanning under the same
    // parameter.
    const SCase refused[] = {
        {border, "0", "Please enter a value between 1 and 10000"},
        {group2, "10001", "Please enter a value between 0 and 10000"},
        {group2, "1", "Layer 1 already exists"},
        {group1, "1x", "Please enter a number"},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.item + " \"" + c.text + "\"");
        const std::string tree = DumpTree();
        const auto before = PlanBytes(Plan());
        EditNumber(c.item, c.text);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(LastBox().icon, EMessageIcon::Information);
        EXPECT_EQ(PlanBytes(Plan()), before);
        // The tree must show the old label again after a refusal, and the project stays unmarked,
        // as nothing was stored.
        EXPECT_EQ(DumpTree(), tree);
        EXPECT_FALSE(document->IsModified());
    }
    // This looks at the last case, group 1: its label is "Layer group 1 (layers 1 to 1, step 0)",
    // but the edit opens with "1".
    EXPECT_EQ(editedFrom, "1") << "the edit holds the number alone";

    // A layer group may take 0; the same number in another scanning is free, and the item keeps
    // its interval and its ranges with their values.
    EditNumber(group2, "0");
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(scantest::ItemOf(Plan(), SCAN_LB_INDEX_RE, 0, 0), nullptr);
    // The label changes with the number, so the path in group2 no longer finds the item. The
    // interval "layers 2 to 2" stays, because it is stored apart from the number.
    EXPECT_TRUE(FindScanItem(Tree(), layer + "Layer group 0 (layers 2 to 2, step 0)").IsOk())
        << DumpTree();
    EXPECT_TRUE(document->IsModified());
    EditNumber(group1, "2");
    EXPECT_TRUE(Messages().empty()) << "group 2 is now 0";

    // A copy and not a pointer, since the edit changes the stored item. With the number set to 2
    // by hand it describes the whole expected result, and the comparison below covers both ranges
    // and the interval.
    ScanLBItem expected = *scantest::ItemOf(Plan(), SCAN_LB_INDEX_RE, 1, 1);
    expected.number = 2;
    EditNumber(inScanning, "2");
    EXPECT_TRUE(Messages().empty());
    const ScanLBItem* moved = scantest::ItemOf(Plan(), SCAN_LB_INDEX_RE, 2, 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(*moved, expected);
    // Renumbering does not sort: the former group 1 keeps its place and stands as group 2 before
    // group 0.
    EXPECT_EQ(DumpTree(), "1d scannings\n"
                          "  Real part of refractive index\n"
                          "    Layer group 2 (layers 1 to 1, step 0)\n"
                          "      Scan range 1\n"
                          "    Layer group 0 (layers 2 to 2, step 0)\n"
                          "      Scan range 1\n"
                          "  Trapezoid or sine trapezoid depth\n"
                          "    Border 1\n"
                          "      Scan range 1\n"
                          "2d scanning 1\n"
                          "  Real part of refractive index\n"
                          "    Layer group 2 (layers 1 to 1, step 0)\n"
                          "      Scan range 1\n"
                          "      Scan range 2\n");

    // Only the numbers: a parameter, a range or a root keeps its label.
    for (const std::string& path :
         {std::string("1d scannings"), layer + "Layer group 0 (layers 2 to 2, step 0)/Scan range 1",
          std::string("2d scanning 1/Real part of refractive index")}) {
        // The label edit is asked for directly, as a click would do. After the events have run
        // there must be no edit control, which means that the tree turned the request down.
        Tree()->EditLabel(FindScanItem(Tree(), path));
        Pump(30ms);
        EXPECT_EQ(Tree()->GetEditControl(), nullptr) << path;
    }
}

TEST_F(ScanningView, CommandsTestTheirGuardsAndSayWhyTheyFail) {
    ShowTheView();
    const std::string polar = "1d scannings/Polar angle";
    struct SGuard {
        std::string item;
        int button;
        std::string message;
    };
    // In each row the selected item does not fit the button, so the button is disabled. Press()
    // runs the command all the same, which shows that the command tests its own guard and does not
    // rely on the state of the button.
    const SGuard guards[] = {
        {polar + "/Scan range 1", V::kRemoveParameter,
         "Can't remove, please select parameter from tree"},
        {"1d scannings", V::kAddRange,
         "Can't add, please select parameter or layer/border from tree"},
        {polar, V::kRemoveRange, "Can't remove, please select a range from tree"},
        {polar, V::kAddLayerBorder, "Can't add, please select parameter from tree"},
        {polar + "/Scan range 1", V::kRemoveLayerBorder,
         "Can't remove, please select a layer or border from tree"},
    };
    const auto before = PlanBytes(Plan());
    for (const SGuard& g : guards) {
        SCOPED_TRACE(g.item + " " + std::to_string(g.button));
        ASSERT_TRUE(Select(g.item));
        EXPECT_FALSE(Enabled(g.button));
        Press(g.button);
        EXPECT_EQ(Messages(), std::vector<std::string>{g.message});
        EXPECT_EQ(LastBox().icon, EMessageIcon::Information);
    }
    // A state of 0 under the mask for the selection clears the selection of the row. With no row
    // chosen there is no parameter to add.
    List()->SetItemState(SelectedRow(), 0, wxLIST_STATE_SELECTED);
    Pump(10ms);
    EXPECT_FALSE(Enabled(V::kAddParameter));
    Press(V::kAddParameter);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can't add, please select parameter from list"});
    EXPECT_EQ(PlanBytes(Plan()), before);
    EXPECT_FALSE(document->IsModified());

    // The reasons an add fails, in the words of the view, without an icon.
    struct SAdd {
        std::string item;
        std::string row;
        std::string message;
    };
    // Each row breaks another rule. Polar angle already stands among the 1D scannings, and the 2D
    // scanning of a new project already holds its two parameters, wavelength and polar angle. The
    // third row needs the refractive index in the tree, which the click before the loop puts
    // there.
    const SAdd adds[] = {
        {polar + "/Scan range 1", "Polar angle",
         "Can't create two one dimensional scannings with the same parameter"},
        {"2d scanning 1", "Beam turn", "Can't add more than 2 parameters to a 2d scanning"},
        {"1d scannings/Real part of refractive index", "Real part of refractive index",
         "The same parameter already exist in this scanning"},
    };
    ASSERT_TRUE(Select("1d scannings"));
    SelectRow("Real part of refractive index");
    ASSERT_TRUE(Enabled(V::kAddParameter));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddParameter));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(document->IsModified());
    for (const SAdd& a : adds) {
        SCOPED_TRACE(a.item + " " + a.row);
        ASSERT_TRUE(Select(a.item));
        SelectRow(a.row);
        // Taken anew for each case, after the add above has changed the plan.
        const auto plan = PlanBytes(Plan());
        Press(V::kAddParameter);
        EXPECT_EQ(Messages(), std::vector<std::string>{a.message});
        EXPECT_EQ(LastBox().icon, EMessageIcon::None);
        EXPECT_EQ(PlanBytes(Plan()), plan);
    }

    // The last row added: the row above it is selected; any other stays.
    ASSERT_TRUE(Select("1d scannings"));
    // Rows count from zero, so with 38 rows the last is 37 and the selection is expected to move
    // to 36.
    const long last = List()->GetItemCount() - 1;
    SelectRow(List()->GetItemText(last).utf8_string());
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddParameter));
    EXPECT_EQ(SelectedRow(), last - 1);
    // A new project scans the wavelength only in its 2D scanning, so it is still free to be added
    // as a 1D scanning.
    SelectRow("Wavelength");
    const long wavelength = SelectedRow();
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddParameter));
    EXPECT_EQ(SelectedRow(), wavelength);
    EXPECT_TRUE(FindScanItem(Tree(), "1d scannings/Wavelength/Scan range 1").IsOk());
    EXPECT_TRUE(FindScanItem(Tree(), "1d scannings/Sine trapezoid right frequency").IsOk())
        << DumpTree();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScanningView, TwoDScanningsAreAddedAndRemovedAndRenumbered) {
    ShowTheView();
    // The plan's only 2D scanning is its third.
    ReplacePlan([](CScanParams& plan) {
        Real(plan, SCAN_REAL_POLAR_ANGLE, 10, 20, 5);
        Real(plan, SCAN_REAL_WAVELENGTH, 500, 600, 50, false, scantest::Column2D(3));
    });
    ASSERT_TRUE(FindScanItem(Tree(), "2d scanning 3").IsOk()) << DumpTree();
    ASSERT_TRUE(Select("1d scannings"));
    EXPECT_FALSE(Enabled(V::kRemove2DScanning));
    // The root of the 1D scannings is selected, so there is nothing to remove and the command
    // reports an error. It renumbers the 2D scannings all the same: the third becomes the first,
    // in the tree and in the column stored in the plan.
    Press(V::kRemove2DScanning);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can't delete. Not a 2d scanning"});
    EXPECT_EQ(LastBox().caption, "Error");
    EXPECT_EQ(LastBox().icon, EMessageIcon::Error);
    EXPECT_TRUE(FindScanItem(Tree(), "2d scanning 1/Wavelength").IsOk()) << "renumbered anyway";
    EXPECT_EQ(scantest::RealColumn(Plan(), SCAN_REAL_WAVELENGTH, 0), scantest::Column2D(1));

    // A new scanning is empty: the plan gains nothing, the project is not marked.
    document->SetModifiedFlag(false);
    // The comparison below shows that an empty 2D scanning exists in the tree alone: the plan
    // stores entries with their columns, and there is none yet.
    const auto before = PlanBytes(Plan());
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAdd2DScanning));
    EXPECT_EQ(Selected(), "2d scanning 2");
    EXPECT_EQ(PlanBytes(Plan()), before);
    EXPECT_FALSE(document->IsModified());

    // Removing the first takes its entries with it; the second becomes the first.
    SelectRow("Beam turn");
    // The scanning just added is still selected, so Beam turn goes into the second one and should
    // outlive the removal of the first.
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddParameter));
    ASSERT_TRUE(Select("2d scanning 1"));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kRemove2DScanning));
    EXPECT_EQ(DumpTree(), "1d scannings\n"
                          "  Polar angle\n"
                          "    Scan range 1\n"
                          "2d scanning 1\n"
                          "  Beam turn\n"
                          "    Scan range 1\n");
    // Starts at -1, so the 0 expected below must come from the call.
    int count = -1;
    ASSERT_TRUE(ScanReal_GetRangeCount(&Plan(), SCAN_REAL_WAVELENGTH, &count));
    EXPECT_EQ(count, 0);
    // The entry was added in the second scanning. Its stored column has to move along with the
    // label, or the plan and the tree would disagree about where it belongs.
    EXPECT_EQ(scantest::RealColumn(Plan(), SCAN_REAL_BEAM_TURN, 0), scantest::Column2D(1));
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScanningView, RangesAndBordersAreAddedAndRemovedThroughTheButtons) {
    ShowTheView();
    ReplacePlan([](CScanParams& plan) { Item(plan, SCAN_LB_DEPTH, 1, 0, 250); });
    const std::string depth = "1d scannings/Trapezoid or sine trapezoid depth";
    ASSERT_TRUE(Select(depth + "/Border 1"));
    // The new border comes with one range and takes over the selection, so the next click adds its
    // range to Border 2 and not to Border 1.
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddLayerBorder));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kAddRange));
    EXPECT_EQ(DumpTree(), "1d scannings\n"
                          "  Trapezoid or sine trapezoid depth\n"
                          "    Border 1\n"
                          "      Scan range 1\n"
                          "    Border 2\n"
                          "      Scan range 1\n"
                          "      Scan range 2\n");
    EXPECT_EQ(Selected(), "Scan range 2");
    EXPECT_TRUE(Enabled(V::kRemoveRange));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kRemoveRange));
    EXPECT_FALSE(Enabled(V::kRemoveRange)) << "a border keeps its last range";
    ASSERT_TRUE(Select(depth + "/Border 1"));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kRemoveLayerBorder));
    // Unlike the 2D scannings, borders are not renumbered when one goes: Border 2 keeps its
    // number, which is part of the stored item.
    EXPECT_EQ(DumpTree(), "1d scannings\n"
                          "  Trapezoid or sine trapezoid depth\n"
                          "    Border 2\n"
                          "      Scan range 1\n");
    EXPECT_EQ(scantest::ItemOf(Plan(), SCAN_LB_DEPTH, 1, 0), nullptr);
    ASSERT_TRUE(Select(depth));
    ASSERT_TRUE(lvxtest::ClickButton(View(), V::kRemoveParameter));
    EXPECT_EQ(DumpTree(), "1d scannings\n");
    EXPECT_TRUE(Plan().lbItems[SCAN_LB_DEPTH].empty());
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScanningView, TheInputAndTheDocumentReachTheView) {
    ShowTheView();
    EXPECT_TRUE(CLvxEditorApp::Get().HasStoreScanningViewHook());
    // A term change of the input stores what is being typed first.
    ASSERT_TRUE(Select("1d scannings/Polar angle/Scan range 1"));
    // There is no Leave() here: the field still has the focus when the input changes its terms, so
    // the 33 can reach the plan only through the hook.
    Type(V::kStart, "33");
    Params().UpdateGreenTerms();
    EXPECT_DOUBLE_EQ(Start(Plan(), SCAN_REAL_POLAR_ANGLE, 0), 33);

    // A project opened while the view exists: its plan in the tree, the list refilled.
    const std::string path = home.Path() + "/border scan.grt";
    {
        // A second document writes the file and is gone before the file is opened. Its plan is
        // reset first, because a new project brings scannings of its own that would otherwise
        // appear beside the border.
        CProjectDoc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        Scan_Reset(&saved.GetScanParams());
        Item(saved.GetScanParams(), SCAN_LB_DEPTH, 1, 0, 250);
        ASSERT_TRUE(saved.OnSaveDocument(path));
    }
    // The list is emptied by hand, so the 38 rows counted below show that opening a project fills
    // it again.
    List()->DeleteAllItems();
    ASSERT_TRUE(document->OnOpenDocument(path));
    // Opening changes the document; this call is what brings the new plan to the views.
    frame->InitialUpdateViews();
    Pump(50ms);
    EXPECT_EQ(DumpTree(), "1d scannings\n"
                          "  Trapezoid or sine trapezoid depth\n"
                          "    Border 1\n"
                          "      Scan range 1\n");
    EXPECT_EQ(Selected(), "Scan range 1");
    EXPECT_EQ(Text(V::kStart), "250.00");
    EXPECT_EQ(List()->GetItemCount(), 38);
    EXPECT_FALSE(document->IsModified()) << "showing the opened project changes nothing";

    // The view gone, its hook goes with it.
    document->SetMainFrame(nullptr);
    frame->Destroy();
    // Destroy() on a top-level window deletes it later, from the event loop. The hook can be
    // checked only after the window is really gone, hence the wait for an empty window list.
    PumpUntil([] { return wxTopLevelWindows.empty(); }, 2s);
    // The pointer would otherwise still refer to the deleted frame.
    frame = nullptr;
    EXPECT_FALSE(CLvxEditorApp::Get().HasStoreScanningViewHook());
    // With the hook gone, a change of terms must get by without a view and show no message.
    Params().UpdateGreenTerms();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScanningView, ATaskLeavesOnlyTheTreeUsable) {
    ShowTheView();
    ASSERT_TRUE(Select("1d scannings/Polar angle/Scan range 1"));
    // The selected range would leave the units and the button that removes a parameter disabled
    // even without a task. That is why the list checked after the task does without these two.
    const int everything[] = {V::kList,     V::kStart,         V::kStep,           V::kEnd,
                              V::kOwnN,     V::kOwnL,          V::kUnits,          V::kAddParameter,
                              V::kAddRange, V::kAdd2DScanning, V::kRemoveParameter};
    SetChecking(true);
    for (int id : everything)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(V::kTree));
    // The plan can be browsed, not changed.
    EXPECT_TRUE(Select("2d scanning 1"));
    // With a 2D scanning selected this button is otherwise enabled, so here it is the task that
    // disables it. A new selection made during the task must not bring the commands back.
    EXPECT_FALSE(Enabled(V::kRemove2DScanning));
    ASSERT_TRUE(Select("2d scanning 1/Wavelength/Scan range 1"));
    EXPECT_EQ(Text(V::kStart), "500.0000");
    EXPECT_FALSE(Enabled(V::kStart));
    SetChecking(false);
    // The selection moved during the task, so the controls have to come back as the range now
    // selected requires, not as they stood when the task began.
    for (int id : {V::kList, V::kStart, V::kStep, V::kEnd, V::kOwnN, V::kOwnL, V::kAddParameter,
                   V::kAddRange, V::kAdd2DScanning})
        EXPECT_TRUE(Enabled(id)) << id << " after the task";
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(document->IsModified());
}

} // namespace
