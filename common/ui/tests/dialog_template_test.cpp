// Dialog templates and face names: dialog units as the toolkit defines them for the template's
// font, controls at their rectangles, sizer layouts in the order listed and never cut off,
// chained factories of custom controls, and the faces of the descriptions on this desktop.
#include "common/ui/dialog_template.h"
#include "common/ui/fonts.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A dialog destroyed at the end of the test.
struct SDialog {
    std::unique_ptr<wxDialog, void (*)(wxDialog*)> dialog{new wxDialog(nullptr, wxID_ANY, ""),
                                                          [](wxDialog* d) { d->Destroy(); }};
    wxDialog* operator->() const { return dialog.get(); }
    wxDialog* get() const { return dialog.get(); }
};

// Dialog 169 of the graph dialogs: rectangles in dialog units.
SDialogTemplate Template169() {
    SDialogTemplate t;
    t.caption = "Graph";
    t.width = 246;
    t.height = 106;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        At(DlgDefButton(1, "OK"), 48, 85, 50, 14),
        At(DlgButton(2, "Cancel"), 142, 85, 50, 14),
        At(DlgDropDown(1326, {"Wavelength", "Angle"}), 124, 15, 117, 65),
        At(DlgDropDown(1327, {"Efficiency"}), 5, 15, 113, 65),
        At(DlgText("Type of Y axis"), 5, 5, 50, 8),
        At(DlgText("Type of X axis"), 120, 5, 50, 8),
        At(DlgEdit(1328), 5, 55, 236, 12),
        At(DlgText("Graph name"), 5, 45, 40, 10),
        At(DlgCheck(1330, "Log scale", kDlgDisabled), 5, 72, 60, 10),
        At(DlgButton(1331, "Hidden", kDlgHidden), 200, 72, 40, 10),
    };
    return t;
}

TEST(DialogTemplate, DialogUnitsAreTheToolkitsForTheTemplatesFont) {
    // On a dialog of the font, wx's own conversion and ours agree; on a panel inside a frame
    // with another font, ours still follows the template's font (wx's follows the frame's).
    SDialog d;
    const wxFont font = MakeFont("MS Sans Serif", 8);
    d->SetFont(font);
    const CDialogUnits units(d.get(), font);
    for (const wxSize s : {wxSize(4, 8), wxSize(246, 106), wxSize(1, 1), wxSize(381, 187)})
        EXPECT_EQ(units.ToPixels(s), d->ConvertDialogToPixels(s)) << s.x << " x " << s.y;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    frame->SetFont(MakeFont("Times New Roman", 16));
    auto* panel = new wxPanel(frame);
    SDialogTemplate form;
    form.width = 200;
    form.height = 100;
    form.controls = {At(DlgEdit(1000), 100, 50, 40, 12)};
    BuildDialogTemplate(panel, form);
    EXPECT_EQ(panel->GetClientSize(), d->ConvertDialogToPixels(wxSize(200, 100)));
    EXPECT_EQ(panel->FindWindow(1000)->GetPosition(), d->ConvertDialogToPixels(wxPoint(100, 50)));
    frame->Destroy();
}

TEST(DialogTemplate, ControlsWithRectanglesArePlacedThere) {
    SDialog d;
    const std::vector<wxWindow*> made = BuildDialogTemplate(d.get(), Template169());
    ASSERT_EQ(made.size(), 10u);
    EXPECT_EQ(d->GetTitle(), "Graph");
    const CDialogUnits units(d.get(), d->GetFont());
    EXPECT_EQ(d->GetClientSize(), units.ToPixels(wxSize(246, 106)));
    // OK and Cancel are the toolkit's, so Enter and Escape answer the dialog.
    auto* ok = lvxtest::FindChild<wxButton>(d.get(), wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetRect(), units.ToPixels(SDialogRect{48, 85, 50, 14}));
    EXPECT_EQ(d->GetDefaultItem(), ok);
    EXPECT_NE(lvxtest::FindChild<wxButton>(d.get(), wxID_CANCEL), nullptr);
    auto* name = lvxtest::FindChild<wxTextCtrl>(d.get(), 1328);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetRect(), units.ToPixels(SDialogRect{5, 55, 236, 12}));
    // A drop-down list's rectangle holds its open list: closed, it has its own height.
    auto* list = lvxtest::FindChild<wxChoice>(d.get(), 1326);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPosition(), units.ToPixels(wxPoint(124, 15)));
    EXPECT_EQ(list->GetSize().x, units.ToPixels(wxSize(117, 0)).x);
    EXPECT_EQ(list->GetSize().y, list->GetBestSize().y);
    EXPECT_EQ(list->GetCount(), 2u);
    // A check box is never lower than its box; flags as given.
    auto* check = lvxtest::FindChild<wxCheckBox>(d.get(), 1330);
    ASSERT_NE(check, nullptr);
    EXPECT_GE(check->GetSize().y, check->GetBestSize().y);
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_FALSE(d->FindWindow(1331)->IsShown());
    // Labels keep their text.
    std::vector<std::string> labels;
    for (wxStaticText* t : lvxtest::ChildrenOf<wxStaticText>(d.get()))
        labels.push_back(FromWx(t->GetLabel()));
    EXPECT_EQ(labels, (std::vector<std::string>{"Type of Y axis", "Type of X axis", "Graph name"}));
}

// A small dialog laid out by sizers: a group with a label and a field in one row, radio
// buttons, a hidden control, and the button row.
SDialogTemplate SizerTemplate(bool withHidden) {
    SDialogTemplate t;
    t.caption = "Add table";
    std::vector<SDialogControl> group = {
        DlgText("Table name", 1001),
        DlgEdit(1227, kDlgSameRow),
        DlgRadio(1010, "First"),
        DlgRadio(1011, "Second"),
    };
    if (withHidden)
        group.push_back(DlgCheck(1012, "Never seen", kDlgHidden | kDlgDisabled));
    t.controls = {
        DlgGroup("Table", 1000, group),
        DlgRadio(1020, "Other group"),
        DlgRadio(1021, "Other group, second"),
        DlgDefButton(1, "OK"),
        DlgButton(2, "Cancel"),
    };
    return t;
}

TEST(DialogTemplate, WithoutRectanglesControlsFollowTheListAndFit) {
    SDialog d;
    BuildDialogTemplate(d.get(), SizerTemplate(true));
    d->Show();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return d->IsShownOnScreen(); }));
    lvxtest::Pump(50ms);
    const wxRect client(wxPoint(0, 0), d->GetClientSize());
    const auto rectOf = [&](int id) {
        wxWindow* w = d->FindWindow(id);
        return wxRect(d->ScreenToClient(w->GetScreenPosition()), w->GetSize());
    };
    // Every control inside the dialog, none cut off, none over another.
    lvxtest::ExpectNotCutOff(d.get());
    // The list's order: the field right of its label, the radio buttons below, one after
    // the other; the group's children inside it.
    EXPECT_GT(rectOf(1227).x, rectOf(1001).GetRight());
    EXPECT_NEAR(rectOf(1227).GetTop() + rectOf(1227).height / 2,
                rectOf(1001).GetTop() + rectOf(1001).height / 2, 2);
    EXPECT_GT(rectOf(1010).y, rectOf(1227).GetBottom());
    EXPECT_GT(rectOf(1011).y, rectOf(1010).GetBottom());
    EXPECT_TRUE(rectOf(1000).Contains(rectOf(1011)));
    EXPECT_GT(rectOf(1020).y, rectOf(1011).GetBottom());
    // The buttons close the dialog at the bottom right, OK before Cancel.
    EXPECT_GT(rectOf(wxID_OK).y, rectOf(1021).GetBottom());
    EXPECT_LT(rectOf(wxID_OK).GetRight(), rectOf(wxID_CANCEL).x);
    const int margin = CDialogUnits(d.get(), d->GetFont()).ToPixels(wxSize(7, 7)).x;
    EXPECT_NEAR(rectOf(wxID_CANCEL).GetRight(), client.GetRight() - margin, 2);
    // Radio groups: one in the group box, one after it.
    auto* first = lvxtest::FindChild<wxRadioButton>(d.get(), 1010);
    auto* other = lvxtest::FindChild<wxRadioButton>(d.get(), 1020);
    first->SetValue(true);
    other->SetValue(true);
    EXPECT_TRUE(first->GetValue()) << "a radio button of another group cleared it";
    // A hidden control takes no room.
    SDialog bare;
    BuildDialogTemplate(bare.get(), SizerTemplate(false));
    EXPECT_EQ(bare->GetClientSize(), d->GetClientSize());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d.get()), "dialog_template_sizers");
}

// A sizer layout whose controls give their sizes: a custom window of no size of its own, an
// edit wider than the toolkit makes one, a drop-down list of a given width.
TEST(DialogTemplate, ASizedControlOfTheSizerLayoutKeepsItsSize) {
    SDialogControl picture;
    picture.kind = EDialogControlKind::Custom;
    picture.id = 1300;
    picture.className = "Picture";
    SDialogTemplate t;
    t.controls = {
        Sized(picture, 120, 60),
        Sized(DlgEdit(1301), 150, 0),
        Sized(DlgDropDown(1302, {"Custom", "From library"}, kDlgSameRow), 90, 40),
        DlgEdit(1303),
    };
    const auto factory = [](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                            const wxSize& size) -> wxWindow* {
        // A bare window: without a size it would shrink to nothing in a sizer.
        return new wxWindow(parent, c.id, pos, size);
    };
    SDialog d;
    BuildDialogTemplate(d.get(), t, factory);
    // The places as the layout made them.
    const CDialogUnits units(d.get(), d->GetFont());
    EXPECT_EQ(d->FindWindow(1300)->GetSize(), units.ToPixels(wxSize(120, 60)));
    auto* wide = d->FindWindow(1301);
    auto* plain = d->FindWindow(1303);
    EXPECT_EQ(wide->GetSize().x, units.ToPixels(wxSize(150, 0)).x);
    EXPECT_EQ(wide->GetSize().y, plain->GetSize().y) << "the height stays the toolkit's";
    EXPECT_LT(plain->GetSize().x, wide->GetSize().x);
    auto* list = d->FindWindow(1302);
    EXPECT_EQ(list->GetSize().x, units.ToPixels(wxSize(90, 0)).x);
    EXPECT_LT(list->GetSize().y, units.ToPixels(wxSize(0, 40)).y) << "a closed list's own height";
    EXPECT_GT(list->GetPosition().x, wide->GetRect().GetRight()) << "in the row of the edit";
    d->Show();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return d->IsShownOnScreen(); }));
    EXPECT_EQ(d->FindWindow(1300)->GetSize(), units.ToPixels(wxSize(120, 60)));
    EXPECT_EQ(wide->GetSize().x, units.ToPixels(wxSize(150, 0)).x);
    lvxtest::ExpectNotCutOff(d.get());
}

TEST(DialogTemplate, ChainedFactoriesMakeEachCustomControlByTheFirstThatKnowsIt) {
    // Each factory knows one class and says which made a control; "Both" is known to two.
    std::vector<std::string> asked;
    const auto knowing = [&asked](const std::string& name, std::vector<std::string> classes) {
        return [&asked, name, classes](wxWindow* parent, const SDialogControl& c,
                                       const wxPoint& pos, const wxSize& size) -> wxWindow* {
            asked.push_back(name + ":" + c.className);
            if (std::find(classes.begin(), classes.end(), c.className) == classes.end())
                return nullptr;
            return new wxStaticText(parent, c.id, ToWx(name), pos, size);
        };
    };
    const auto custom = [](int id, const char* className) {
        SDialogControl c;
        c.kind = EDialogControlKind::Custom;
        c.id = id;
        c.className = className;
        return At(c, 5, 5 + 15 * (id - 1300), 60, 12);
    };
    SDialogTemplate t;
    t.width = 100;
    t.height = 80;
    t.controls = {custom(1300, "Picture"), custom(1301, "Spin"), custom(1302, "Both"),
                  custom(1303, "Unknown")};
    SDialog d;
    const std::vector<wxWindow*> made = BuildDialogTemplate(
        d.get(), t,
        ChainControlFactories({knowing("picture", {"Picture", "Both"}), FCustomControlFactory(),
                               knowing("editor", {"Spin", "Both"})}));
    ASSERT_EQ(made.size(), 4u);
    const auto madeBy = [](wxWindow* w) {
        auto* text = dynamic_cast<wxStaticText*>(w);
        return text != nullptr ? FromWx(text->GetLabel()) : std::string("left out");
    };
    EXPECT_EQ(madeBy(made[0]), "picture");
    EXPECT_EQ(madeBy(made[1]), "editor");
    EXPECT_EQ(madeBy(made[2]), "picture") << "the first factory that knows the class makes it";
    EXPECT_EQ(made[3], nullptr) << "a class no factory knows is left out";
    EXPECT_EQ(made[1]->GetId(), 1301);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"picture:Picture", "picture:Spin", "editor:Spin",
                                        "picture:Both", "picture:Unknown", "editor:Unknown"}));
    // No factories at all: every custom control is left out.
    SDialog bare;
    for (wxWindow* w : BuildDialogTemplate(bare.get(), t, ChainControlFactories({})))
        EXPECT_EQ(w, nullptr);
}

TEST(FontFaces, TheDescriptionsFacesAreTheDesktopsFamilies) {
    const wxFont mono = MakeFont("Courier New", 8);
    EXPECT_EQ(mono.GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(mono.GetPointSize(), 8);
    EXPECT_EQ(MakeFont("Times New Roman", 12).GetFamily(), wxFONTFAMILY_ROMAN);
    for (const char* sans : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Symbol"})
        EXPECT_EQ(MakeFont(sans, 8).GetFamily(), wxFONTFAMILY_SWISS) << sans;
    EXPECT_EQ(MakeFont("MS Sans Serif", 7.5).GetFractionalPointSize(), 7.5);
    EXPECT_TRUE(MakeFont("Arial", 10, SFontStyle{true, true, true}).GetUnderlined());
    // The monospace face installed draws every letter as wide as any other.
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    wxCoord narrow = 0, wide = 0, h = 0;
    dc.GetTextExtent("iiiiiiii", &narrow, &h, nullptr, nullptr, &mono);
    dc.GetTextExtent("WWWWWWWW", &wide, &h, nullptr, nullptr, &mono);
    EXPECT_EQ(narrow, wide);
    const wxFont sans = MakeFont("MS Sans Serif", 8);
    dc.GetTextExtent("iiiiiiii", &narrow, &h, nullptr, nullptr, &sans);
    dc.GetTextExtent("WWWWWWWW", &wide, &h, nullptr, nullptr, &sans);
    EXPECT_LT(narrow * 2, wide);
    // Symbol text is the Greek letters.
    EXPECT_EQ(FaceText("Symbol", "1/l"), wxString::FromUTF8("1/λ"));
    EXPECT_EQ(FaceText("Arial", "1/l"), "1/l");
}

} // namespace
