// The parameter edit field in a view: its parts from the templates' creation strings, the unit
// menu and caption, right clicks, enabling, and the unit commands on the active project.
#include "common/message_reporter.h"
#include "gui/core/project_doc.h"
#include "gui/input/input_edit.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/tests/input_test_support.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/param_edit_units.h"
#include "gui/shell/tests/shell_test_support.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <utility>

namespace {

using lvxtest::CRecordingView;
using lvxtest::CViewFrame;

// The tests put this form, or a second one with narrower fields, into a real frame and drive its
// edit fields by right click, mouse, key and unit command. They then compare what a field shows
// with what reached the view, the parent's event handlers and the active project. A creation
// string packs layout shares, spin range, unit group, label, unit and symbol, so changing one also
// changes the parts, starting positions and menus expected below. The ids matter as well: the unit
// commands find the project's parameter through them, for example the period through 1019.
SDialogTemplate FieldsForm() {
    SDialogTemplate t;
    t.width = 260;
    t.height = 125;
    t.controls = {
        DlgParamEdit(1024, ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)", 5, 5, 240, 12),
        DlgParamEdit(1040, ",75,25,0,10,10000,0,1,Number of collocation points  ,none", 5, 22, 240,
                     12),
        DlgParamEdit(1316, ",60,40,0,0,49,0,2,Meridional,", 5, 39, 240, 12),
        DlgParamEdit(1250, ",0,60,30,1,1,3,0,No,1/mm", 5, 56, 120, 12),
        DlgParamEdit(1019, ",25,45,15,0,0,1,0,Period (d),nm", 5, 73, 240, 12),
        DlgParamEdit(1045, ",25,45,15,0,0,2,0,Deviation angle,deg", 5, 90, 240, 12),
        DlgParamEdit(1029, ",25,45,15,0,0,4,0,Groove height,mm", 5, 107, 240, 12),
    };
    return t;
}

// OnInitialUpdate runs before the view is handed over, so a test starts from a finished first
// update, and the load counts it reads later are taken relative to that state.
CRecordingView* MakeFieldsView(wxWindow* parent) {
    auto* view = new CRecordingView(parent, 101, FieldsForm());
    view->OnInitialUpdate();
    return view;
}

// The type is needed along with the id, because the field's inner edit carries the same id and the
// number alone would not tell the two apart.
CLvxParamEdit* Field(wxWindow* view, int id) {
    return lvxtest::FindChild<CLvxParamEdit>(view, id);
}

// GetItemLabelText drops mnemonics and accelerators, so the expected lists hold plain unit names,
// in menu order.
std::vector<std::string> MenuTexts(CLvxParamEdit* f) {
    std::vector<std::string> texts;
    for (wxMenuItem* item : f->GetUnitMenu()->GetMenuItems())
        texts.push_back(item->GetItemLabelText().utf8_string());
    return texts;
}

// Joins the checked labels instead of stopping at the first, so a comparison with "nm;" also fails
// when a second unit is left checked ("nm;mm;") or when none is (an empty string).
std::string CheckedItem(CLvxParamEdit* f) {
    std::string checked;
    for (wxMenuItem* item : f->GetUnitMenu()->GetMenuItems())
        if (item->IsChecked())
            checked += item->GetItemLabelText().utf8_string() + ";";
    return checked;
}

TEST(ParamEdit, TheTemplateExamplesBuildTheirParts) {
    CViewFrame<CRecordingView> view(MakeFieldsView, wxSize(700, 400));
    CLvxParamEdit* wavelength = Field(view.get(), 1024);
    ASSERT_NE(wavelength, nullptr);
    EXPECT_EQ(wavelength->GetParts(), kParamEditLabel | kParamEditUnit | kParamEditSymbol);
    EXPECT_EQ(wavelength->GetLabelPart()->GetLabel(), "Wavelength");
    // The string's "(l)" is shown with a Greek lambda; the unit caption does the same with "1/l".
    EXPECT_EQ(wavelength->GetSymbolPart()->GetLabel(), wxString::FromUTF8("(λ)"));
    EXPECT_EQ(wavelength->GetUnitText(), "nm");
    EXPECT_EQ(MenuTexts(wavelength),
              (std::vector<std::string>{"A", "nm", "mkm", "mm", "m", "1/d", "1/wavelength"}));
    EXPECT_EQ(CheckedItem(wavelength), "nm;");
    EXPECT_EQ(wavelength->GetSpin(), nullptr);
    // The inner edit carries the field's id and follows it in the tab order.
    EXPECT_EQ(wavelength->GetEdit()->GetId(), 1024);
    const wxWindowList& children = view->GetChildren();
    const auto at = children.Find(wavelength);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetNext()->GetData(), wavelength->GetEdit());
    // The parts lie side by side: label, symbol, frame with the edit, unit caption.
    const wxRect label = wavelength->GetLabelPart()->GetRect();
    const wxRect symbol = wavelength->GetSymbolPart()->GetRect();
    const wxRect frame = wavelength->GetFrame()->GetRect();
    const wxRect unit = wavelength->GetUnitPart()->GetRect();
    EXPECT_LE(label.GetRight(), symbol.GetLeft());
    EXPECT_LE(symbol.GetRight(), frame.GetLeft());
    EXPECT_LT(frame.GetRight(), unit.GetLeft());
    EXPECT_TRUE(frame.Contains(wavelength->GetEdit()->GetRect()));
    // The field's own window is not its outline: the whole control has to be asked for with
    // GetControlRectInParent, which runs from the label's left edge to the unit caption's right
    // edge.
    EXPECT_EQ(wavelength->GetControlRectInParent().GetLeft(), label.GetLeft());
    EXPECT_EQ(wavelength->GetControlRectInParent().GetRight(), unit.GetRight());

    CLvxParamEdit* points = Field(view.get(), 1040);
    ASSERT_NE(points->GetSpin(), nullptr);
    EXPECT_EQ(points->GetSpin()->GetMin(), 10);
    EXPECT_EQ(points->GetSpin()->GetMax(), 10000);
    // A new spin starts in the middle of its range: (10 + 10000) / 2 = 5005. For the range 0 to 49
    // below, the half is dropped and 24 remains.
    EXPECT_EQ(points->GetSpinPos(), 5005);
    EXPECT_EQ(points->GetUnitPart(), nullptr);
    EXPECT_EQ(points->GetLabelPart()->GetLabel(), "Number of collocation points  ");
    EXPECT_EQ(points->GetSize(), wxSize(1, 1)) << "no unit caption: no gap to keep";

    // Unit% 0 never offers a menu, whatever its group; a single unit is not offered either.
    CLvxParamEdit* meridional = Field(view.get(), 1316);
    EXPECT_EQ(meridional->GetUnitMask(), 0u);
    EXPECT_EQ(meridional->GetUnitMenu()->GetMenuItemCount(), 0u);
    EXPECT_EQ(meridional->GetSpinPos(), 24);
    CLvxParamEdit* lines = Field(view.get(), 1250);
    // The string does hold the text "No", but its label share is 0, so no label part is made.
    EXPECT_EQ(lines->GetLabelPart(), nullptr);
    EXPECT_EQ(lines->GetUnitText(), "1/mm");
    EXPECT_EQ(lines->GetUnitMenu()->GetMenuItemCount(), 0u);

    lvxtest::ExpectNotCutOff(view.get());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.Frame()), "param_edit_fields");
}

// A right click first stores the view's fields and goes on only if that succeeds. Then the part
// under the point decides: label and symbol call the view's label hook, the unit caption brings up
// the menu.
TEST(ParamEdit, RightClicksValidateThenCallTheLabelHookOrShowTheMenu) {
    CViewFrame<CRecordingView> view(MakeFieldsView, wxSize(700, 400));
    std::vector<CLvxParamEdit*> menus;
    // The hook records which field showed its menu, so the test can count menus without reading
    // the screen.
    CLvxParamEdit::SetMenuShownHook([&](CLvxParamEdit* f) { menus.push_back(f); });
    CLvxParamEdit* wavelength = Field(view.get(), 1024);
    // HandleRightUp takes a point in the field's client coordinates, but the parts are windows of
    // their own, so their corners are converted through screen coordinates. The offset of 2 pixels
    // puts the point inside the part instead of on its corner.
    auto at = [&](wxWindow* part) {
        return wavelength->ScreenToClient(part->GetScreenRect().GetPosition() + wxPoint(2, 2));
    };

    wavelength->HandleRightUp(at(wavelength->GetLabelPart()));
    ASSERT_EQ(view->labelClicks.size(), 1u);
    EXPECT_EQ(view->labelClicks[0].flag, 1);
    EXPECT_EQ(view->labelClicks[0].edit, wavelength);
    wavelength->HandleRightUp(at(wavelength->GetSymbolPart()));
    EXPECT_EQ(view->labelClicks.size(), 2u);
    EXPECT_TRUE(menus.empty());
    wavelength->HandleRightUp(at(wavelength->GetUnitPart()));
    EXPECT_EQ(menus, std::vector<CLvxParamEdit*>{wavelength});
    // Label, symbol and unit clicks make three stores; the view's first update has added none to
    // this count.
    EXPECT_EQ(view->stores, 3) << "each click validates the view's fields first";

    // A failed validation: no hook, no menu.
    view->onExchange = [](bool save) { return !save; };
    // The exchange now refuses stores but still accepts loads. Both kinds of click are tried, and
    // the counts must stay at one menu and two label calls.
    wavelength->HandleRightUp(at(wavelength->GetUnitPart()));
    wavelength->HandleRightUp(at(wavelength->GetLabelPart()));
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_EQ(view->labelClicks.size(), 2u);
    // Stores succeed again from here, so a missing menu in the next clicks comes from the field
    // itself and not from a failed validation.
    view->onExchange = nullptr;

    // Fields without a menu show none.
    Field(view.get(), 1250)->HandleRightUp(wxPoint(0, 0));
    Field(view.get(), 1316)->HandleRightUp(wxPoint(0, 0));
    EXPECT_EQ(menus.size(), 1u);
    // The hook is static and refers to the local vector, so it has to be removed before the vector
    // goes out of scope.
    CLvxParamEdit::SetMenuShownHook(nullptr);
}

// Disabling splits the field: the edit stays an enabled window and merely loses its editability,
// which keeps its text from being greyed, while spin and label are really disabled. Enabling must
// undo both kinds of change.
TEST(ParamEdit, DisabledIsReadOnlyNeverGrey) {
    CViewFrame<CRecordingView> view(MakeFieldsView, wxSize(700, 400));
    CLvxParamEdit* points = Field(view.get(), 1040);
    points->SetText("100");
    points->Enable(false);
    EXPECT_TRUE(points->GetEdit()->IsEnabled());
    EXPECT_FALSE(points->GetEdit()->IsEditable());
    EXPECT_FALSE(points->GetSpin()->IsEnabled());
    EXPECT_FALSE(points->GetLabelPart()->IsEnabled());
    points->Enable(true);
    EXPECT_TRUE(points->GetEdit()->IsEditable());
    EXPECT_TRUE(points->GetLabelPart()->IsEnabled());
}

// One turn sends two events. The step event comes first, with the new position but the old text,
// and can be vetoed; then the field writes the raw position into its edit and wxEVT_SPIN follows.
// The parent's handler therefore has the last word on the text.
TEST(ParamEdit, ASpinsTurnReachesTheParentAfterTheRawWrite) {
    CViewFrame<CRecordingView> view(MakeFieldsView, wxSize(700, 400));
    CLvxParamEdit* waves = Field(view.get(), 1316); // positions 0 ... 49, starting at 24
    struct SSeen {
        wxEventType type;
        int id;
        int position;
        std::string text; // the field's text as the parent's handler found it
        bool fromSpin;
        // The defaulted comparison lets whole vectors be compared, so a missing, extra or
        // reordered event fails as well as a wrong member.
        bool operator==(const SSeen&) const = default;
    };
    std::vector<SSeen> seen;
    bool vetoSteps = false;
    // The text is read at the moment of the event, which is what shows whether the raw write has
    // happened yet.
    const auto record = [&](wxSpinEvent& e) {
        seen.push_back({e.GetEventType(), e.GetId(), e.GetPosition(), waves->GetText(),
                        e.GetEventObject() == waves->GetSpin()});
    };
    // The parent writes the value the position stands for, as the plane-wave spins do.
    view->Bind(wxEVT_SPIN, [&](wxSpinEvent& e) {
        // Recording must precede SetText, or the snapshot would hold the parent's value, 51, in
        // place of the raw 25.
        record(e);
        waves->SetText(std::to_string(2 * e.GetPosition() + 1));
    });
    const auto step = [&](wxSpinEvent& e) {
        record(e);
        if (vetoSteps)
            e.Veto();
    };
    view->Bind(wxEVT_SPIN_UP, step);
    view->Bind(wxEVT_SPIN_DOWN, step);
    // 49 is the parent's value for the starting position: 2 * 24 + 1.
    waves->SetText("49");

    // A click on the upper arrow, as a person gives it.
    const wxRect spin = waves->GetSpin()->GetScreenRect();
    wxUIActionSimulator mouse;
    // A quarter of the height down is the middle of the upper arrow; half would fall on the border
    // between the two stacked arrows.
    mouse.MouseMove(wxPoint(spin.x + spin.width / 2, spin.y + spin.height / 4));
    lvxtest::Pump(std::chrono::milliseconds(50));
    mouse.MouseClick();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return seen.size() >= 2; }));
    // The wait goes on after the second event so that a surplus one, such as a repeated step,
    // would still arrive and break the exact comparison.
    lvxtest::Pump(std::chrono::milliseconds(100));
    // From position 24 the step event announces 25 over the old "49". The raw write makes the text
    // "25", which wxEVT_SPIN finds, and the handler turns it into 2 * 25 + 1 = 51.
    EXPECT_EQ(seen, (std::vector<SSeen>{{wxEVT_SPIN_UP, 1316, 25, "49", true},
                                        {wxEVT_SPIN, 1316, 25, "25", true}}));
    EXPECT_EQ(waves->GetText(), "51") << "the parent's value stands over the raw position";
    EXPECT_EQ(waves->GetSpinPos(), 25);

    // Down in the edit turns it as its buddy, with the same events.
    const auto press = [&](int key) {
        // Clearing first means that each comparison covers a single key press.
        seen.clear();
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        down.SetEventObject(waves->GetEdit());
        // The event goes straight to the edit's handlers, so this part does not depend on keyboard
        // focus.
        waves->GetEdit()->HandleWindowEvent(down);
    };
    press(WXK_DOWN);
    EXPECT_EQ(seen, (std::vector<SSeen>{{wxEVT_SPIN_DOWN, 1316, 24, "51", true},
                                        {wxEVT_SPIN, 1316, 24, "24", true}}));
    EXPECT_EQ(waves->GetText(), "49");

    // A vetoed step turns nothing; at the end of the range, and in a disabled (read-only)
    // field, the keys turn nothing and write nothing.
    vetoSteps = true;
    press(WXK_UP);
    // The event carries the proposed position 25 although the spin stays at 24, and no wxEVT_SPIN
    // follows.
    EXPECT_EQ(seen, (std::vector<SSeen>{{wxEVT_SPIN_UP, 1316, 25, "49", true}}));
    EXPECT_EQ(waves->GetSpinPos(), 24);
    EXPECT_EQ(waves->GetText(), "49");
    vetoSteps = false;
    waves->SetSpinPos(49);
    // At the upper end the matching value is 2 * 49 + 1 = 99. Not even a step event may be sent
    // here.
    waves->SetText("99");
    press(WXK_UP);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(waves->GetText(), "99");
    // Position 24 leaves room to step down, so the disabled state alone must stop the key. The
    // text stays "99", which does not fit 24, so a write of either "23" or "47" would be noticed.
    waves->SetSpinPos(24);
    waves->Enable(false);
    press(WXK_DOWN);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(waves->GetSpinPos(), 24);
    EXPECT_EQ(waves->GetText(), "99");
}

TEST(ParamEdit, ASpinLeavesTheNarrowFieldsOfTheTemplatesRoomForTheirValues) {
    // The plane-wave fields of the light view and the order fields of its mounting pages.
    SDialogTemplate t;
    t.width = 390;
    t.height = 45;
    // Dialog units and text widths both depend on the font, so the form names the one the fields
    // are measured with.
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgParamEdit(1315, ",60,40,0,0,49,0,2,Meridional,", 5, 5, 84, 12),
        DlgParamEdit(1316, ",60,40,0,0,49,0,2,Sagittal,", 96, 5, 84, 12),
        DlgParamEdit(1055, ",70,30,0,-10000,10000,0,1,Constant A.D. order number,", 5, 25, 145, 12),
        DlgParamEdit(1047, ",70,30,0,-10000,10000,0,1,Bragg order number,", 185, 25, 145, 12),
    };
    CViewFrame<CRecordingView> view(
        [&](wxWindow* p) {
            auto* v = new CRecordingView(p, 101, t);
            v->OnInitialUpdate();
            return v;
        },
        wxSize(800, 200));
    // These are the longest texts the fields must hold: 99 is the parent's value for position 49,
    // and -10000 is the lower end of the range with its sign. They are set before the cut-off
    // check below, which would otherwise see shorter texts.
    for (const auto& [id, value] : {std::pair{1315, "99"}, std::pair{1316, "99"},
                                    std::pair{1055, "-10000"}, std::pair{1047, "-10000"}}) {
        CLvxParamEdit* field = Field(view.get(), id);
        ASSERT_NE(field->GetSpin(), nullptr) << id;
        field->SetText(value);
        // The stacked arrows lie inside the field's frame, right of the edit.
        const wxRect frame = field->GetFrame()->GetRect();
        EXPECT_TRUE(frame.Contains(field->GetSpin()->GetRect())) << id;
        EXPECT_LE(field->GetEdit()->GetRect().GetRight(), field->GetSpin()->GetRect().GetLeft())
            << id;
    }
    lvxtest::ExpectNotCutOff(view.get());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.get()), "param_edit_spin_fields");
}

// A new project in the active project document for the test's scope.
struct CProjectDocUnderTest {
    CProjectDocUnderTest() {
        doc.OnNewDocument();
        SetActiveProjectDoc(&doc);
    }
    // The body runs before the members are destroyed, so the active pointer is cleared while the
    // document still exists.
    ~CProjectDocUnderTest() { SetActiveProjectDoc(nullptr); }
    // The order of the members matters: scoped takes the address of reporter, and doc comes last
    // so that it is built after both and destroyed before them.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped{&reporter};
    CProjectDoc doc;
};

// A unit command has to reach the caption, the menu check, the parameter, the modified flag and
// the view. The project is declared before the view, so the view is gone before the active
// document is.
TEST(ParamEdit, UnitCommandsChangeTheParametersUnitAndTheDeviationMemory) {
    // The fields' unit commands change the active project document's input.
    CProjectDocUnderTest project;
    CLvxInParams& in = project.doc.GetInParams();
    CViewFrame<CRecordingView> view(MakeFieldsView, wxSize(700, 400));

    CLvxParamEdit* period = Field(view.get(), 1019);
    const int loads = view->loads;
    // The flag is cleared first so that IsModified afterwards speaks for this command alone.
    project.doc.SetModifiedFlag(false);
    // The argument is a command number, not a menu position: in the wavelength list checked above,
    // "mkm" has index 2 and command 2, but "1/d" has index 5 and command 6.
    period->OnUnitCommand(7); // "1/wavelength"
    // One unit goes by three texts: "1/l" inside the field, a lambda in the caption and
    // "1/wavelength" in the menu and the unit table.
    EXPECT_EQ(period->GetUnitText(), "1/l");
    EXPECT_EQ(period->GetUnitPart()->GetLabel(), wxString::FromUTF8("1/λ"));
    EXPECT_EQ(CheckedItem(period), "1/wavelength;");
    EXPECT_EQ(in.Period().GetUnit(), UnitIdFromName("1/wavelength"));
    EXPECT_TRUE(project.doc.IsModified());
    EXPECT_EQ(view->loads, loads + 1) << "the view shows its fields again";
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.Frame()), "param_edit_unit_lambda");

    period->OnUnitCommand(6); // "1/d"
    EXPECT_EQ(period->GetUnitText(), "1/d");
    EXPECT_EQ(period->GetUnitPart()->GetLabel(), "1/d");
    EXPECT_EQ(in.Period().GetUnit(), UnitIdFromName("1/d"));
    // The same unit again changes nothing and marks nothing.
    project.doc.SetModifiedFlag(false);
    period->OnUnitCommand(6);
    EXPECT_FALSE(project.doc.IsModified());

    CLvxParamEdit* deviation = Field(view.get(), 1045);
    EXPECT_EQ(deviation->GetUnitText(), "deg");
    deviation->OnUnitCommand(9); // "grad"
    const auto& memory = in.GetMountingMemory();
    EXPECT_EQ(memory.braggUnit, UnitIdFromName("grad"));
    EXPECT_EQ(in.DeviationAngle().GetUnit(), UnitIdFromName("grad"));
    // The memory holds the value along with its unit, so the pair must stay in step with the
    // parameter after the change.
    EXPECT_DOUBLE_EQ(memory.braggDeviation, in.DeviationAngle().GetValue());
    EXPECT_EQ(memory.constantDeviationUnit, 0) << "the other mounting's memory stays";

    // A field of no parameter changes only its caption.
    CLvxParamEdit* wavelength = Field(view.get(), 1024);
    const int wavelengthUnit = in.Wavelength().GetUnit();
    // The parameter is looked up by the field's current id, so an id that belongs to none cuts the
    // field off from the project.
    wavelength->SetId(1999);
    wavelength->OnUnitCommand(2);
    EXPECT_EQ(wavelength->GetUnitText(), "mkm");
    EXPECT_EQ(in.Wavelength().GetUnit(), wavelengthUnit);
    wavelength->SetId(1024);

    // A unit the parameter model refuses is shown with the kernel's error box and changes
    // nothing.
    CRecordingMessageReporter reporter;
    // A second reporter inside the project's own keeps the count below to the messages of this one
    // command.
    CScopedMessageReporter scoped(&reporter);
    CLvxParamEdit* height = Field(view.get(), 1029);
    const int heightUnit = in.GrooveHeight().GetUnit();
    project.doc.SetModifiedFlag(false);
    height->OnUnitCommand(12); // "rel": no length unit
    ASSERT_EQ(reporter.shown.size(), 1u);
    // rfind with position 0 tries a match at the start alone, which makes this a test for the
    // prefix.
    EXPECT_EQ(reporter.shown[0].text.rfind("LVX Kernel ERROR:\n", 0), 0u) << reporter.shown[0].text;
    EXPECT_EQ(in.GrooveHeight().GetUnit(), heightUnit);
    EXPECT_FALSE(project.doc.IsModified());
}

} // namespace
