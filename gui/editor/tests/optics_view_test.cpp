// The light and optics view with its six mounting pages in the real main frame, over the
// program's project document, as a person uses it: the fields and buttons of a new project,
// conical and classical diffraction with the Fix Focus mounting, the plane-wave spins, the unit
// menus, the pages' locks and stored values, a task's busy state, the frame's Start and Check
// with a refused page value, the picture by its pixels, the layout with each page shown, and
// bad input in every field.
#include "common/ui/dialog_template.h"
#include "common/user_prompt.h"
#include "gui/core/param_edit_layout.h"
#include "gui/editor/lvx_optics_dialog_view.h"
#include "gui/editor/lvx_order_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/optics_view_rules.h"
#include "gui/editor/order_prompts.h"
#include "gui/editor/tests/editor_test_support.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_light.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::CCountingPrompt;
using lvxtest::Pump;
using lvxtest::PumpUntil;

class OpticsViewTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxOpticsDialogView::kViewId] = [](wxWindow* parent) {
            return new CLvxOpticsDialogView(parent);
        };
    }
    void SetUp() override {
        ViewsTest::SetUp();
        if (HasFatalFailure())
            return;
        // "Beam and mounting geometry".
        view = ShowGeneralItem<CLvxOpticsDialogView>(2);
        ASSERT_NE(view, nullptr);
        Pump(100ms);
        // A new project posts mounting notices of its own making before its defaults are in
        // place; they are not this view's.
        reporter.shown.clear();
        ClearStatus();
    }

    void ClearStatus() { frame->ClearStatusView(); }
    CLvxParamEdit* Field(int id) const { return FindParamEditField(view, id); }
    std::string Text(int id) const { return Field(id)->GetText(); }
    bool Editable(int id) const { return Field(id)->GetEdit()->IsEditable(); }
    wxToggleButton* Button(int id) const { return view->GetButton(id); }
    CLvxMountingPage* Page(int page) const { return view->GetPage(page); }
    int ShownPage() const { return view->GetSheet()->GetSelection(); }
    int Mounting() const { return Params().MountingType().GetValue(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
    bool LightOn(int page) const { return view->GetLight(page)->GetState() != 0; }

    // A click on a push-like radio button as the toolkit reports it: the button toggles, then
    // its handler runs.
    void Click(int id) {
        wxToggleButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        button->SetValue(!button->GetValue());
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, id);
        click.SetEventObject(button);
        click.SetInt(button->GetValue() ? 1 : 0);
        button->ProcessWindowEvent(click);
        Pump(50ms);
    }
    // Focus into a field (an edit of the view or of a page) and its text replaced, as typed.
    void Type(int id, const std::string& text) {
        CLvxParamEdit* field = Field(id);
        ASSERT_NE(field, nullptr) << id;
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); }, 2s))
            << "the field " << id << " takes the focus";
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
    }
    // The focus leaves the field to a button; its check has run once the loop is idle again
    // (a refused text has its message and takes the focus back at once).
    void Leave() {
        wxToggleButton* away = Button(kOpticsClassical);
        const size_t messages = reporter.shown.size();
        away->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > messages; },
                  2s);
        Pump(150ms);
    }
    void TypeAndLeave(int id, const std::string& text) {
        Type(id, text);
        Leave();
    }
    // A page brought to the front by the sheet (as a click on an unlocked tab does).
    void ShowPage(int page) {
        view->GetSheet()->SetSelection(static_cast<size_t>(page));
        Pump(100ms);
    }
    // The point of a tab's label on the screen, found as the sheet's hit test finds it.
    bool TabPoint(int page, wxPoint& point) const {
        CPropertySheetGood* sheet = view->GetSheet();
        for (int y = 2; y < 40; y += 2)
            for (int x = 0; x < sheet->GetSize().x; x += 2) {
                long flags = 0;
                if (sheet->HitTest(wxPoint(x, y), &flags) == page) {
                    point = wxPoint(x + 6, y + 2);
                    return true;
                }
            }
        return false;
    }
    // A real click of the mouse on a tab.
    void ClickTab(int page) {
        wxPoint point;
        ASSERT_TRUE(TabPoint(page, point)) << "the tab of page " << page << " is shown";
        lvxtest::MouseClickAt(view->GetSheet(), point);
        Pump(100ms);
    }
    // The Bragg and Blazed mountings need a lossless last medium: layer 1 of index 1.5.
    void MakeLayerLossless() {
        CLayerParams* layer = Params().GetLayerList().GetLayer(1);
        layer->UseCustomRI().SetValue(1);
        layer->RefractiveIndexRe().SetValueIn(1.5, REAL_UNIT_PLAIN);
        layer->RefractiveIndexIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
        WriteStatusPane(nullptr, 1);
        Params().UpdateMountingAvailability();
        Params().UpdateEchelleBlazeLists();
        WriteStatusPane(nullptr, 2);
        view->UpdateData(false);
        Pump(50ms);
    }
    // Whether an edit holds the focus with its whole text selected.
    static bool WholeTextSelected(wxTextCtrl* edit) {
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition() &&
               to > 0;
    }
    wxImage Picture() { return view->GetPicture()->GetPictureImage(400, 500); }

    CLvxOpticsDialogView* view = nullptr;
};

// The number of pixels of two images of one size that differ by more than `tolerance` in a
// channel, and the bounds of them.
int CountDifferent(const wxImage& a, const wxImage& b, int tolerance, wxRect* bounds = nullptr) {
    int count = 0;
    wxRect box;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int d = std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                    std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                    std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
            if (d <= tolerance)
                continue;
            box = count == 0 ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
            ++count;
        }
    if (bounds != nullptr)
        *bounds = box;
    return count;
}

// The pixels of an image close to a colour 0x00BBGGRR.
int CountColour(const wxImage& image, ColorRef colour, int tolerance) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - r) <= tolerance &&
                std::abs(image.GetGreen(x, y) - g) <= tolerance &&
                std::abs(image.GetBlue(x, y) - b) <= tolerance)
                ++count;
    return count;
}

// The pixels of `before` close to a colour that are something else in `after`.
int CountColourGone(const wxImage& before, const wxImage& after, ColorRef colour, int tolerance) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const auto near = [&](const wxImage& image, int x, int y) {
        return std::abs(image.GetRed(x, y) - r) <= tolerance &&
               std::abs(image.GetGreen(x, y) - g) <= tolerance &&
               std::abs(image.GetBlue(x, y) - b) <= tolerance;
    };
    int count = 0;
    for (int y = 0; y < before.GetHeight(); ++y)
        for (int x = 0; x < before.GetWidth(); ++x)
            if (near(before, x, y) && !near(after, x, y))
                ++count;
    return count;
}

TEST_F(OpticsViewTest, ANewProjectShowsTheFrequencyAndAPlaneFrontWhoseFieldsAreFixed) {
    EXPECT_EQ(ShownView(), CLvxOpticsDialogView::kViewId);
    EXPECT_TRUE(Editable(kOpticsFrequency)) << "the frequency is the given quantity";
    EXPECT_FALSE(Editable(kOpticsPeriod));
    EXPECT_FALSE(Editable(kOpticsAzimuth));
    EXPECT_TRUE(Button(kOpticsFrequencyButton)->GetValue());
    EXPECT_FALSE(Button(kOpticsPeriodButton)->GetValue());
    EXPECT_TRUE(Button(kOpticsPlane)->GetValue());
    EXPECT_TRUE(Button(kOpticsClassical)->GetValue());
    EXPECT_TRUE(Button(kOpticsNP)->GetValue());
    EXPECT_EQ(Text(kOpticsFrequency).rfind("1000", 0), 0u) << Text(kOpticsFrequency);
    EXPECT_EQ(Text(kOpticsPeriod).rfind("1.0000", 0), 0u) << "1 / frequency";
    const std::pair<int, const char*> fixed[] = {{kOpticsWaveFrontRadius, "Infinity"},
                                                 {kOpticsAngularDivergence, "0"},
                                                 {kOpticsMeridionalWaves, "1"},
                                                 {kOpticsSagittalWaves, "1"}};
    for (const auto& [id, text] : fixed) {
        EXPECT_EQ(Text(id), text) << id;
        EXPECT_FALSE(Editable(id)) << id;
    }

    // A Gaussian front: the radius is the waist computed from the divergence, shown and not
    // typed; the divergence is typed.
    Click(kOpticsGaussian);
    EXPECT_EQ(Params().WaveFrontShape().GetValue(), WAVE_FRONT_GAUSSIAN);
    EXPECT_TRUE(Button(kOpticsGaussian)->GetValue());
    EXPECT_FALSE(Button(kOpticsPlane)->GetValue());
    EXPECT_EQ(Text(kOpticsWaveFrontRadius).rfind("8.66025", 0), 0u) << Text(kOpticsWaveFrontRadius);
    EXPECT_EQ(Field(kOpticsWaveFrontRadius)->GetUnitText(), "mm");
    EXPECT_FALSE(Editable(kOpticsWaveFrontRadius));
    EXPECT_TRUE(Editable(kOpticsAngularDivergence));
    EXPECT_EQ(Text(kOpticsAngularDivergence).rfind("30", 0), 0u);
    EXPECT_TRUE(Editable(kOpticsMeridionalWaves));
    EXPECT_TRUE(document->IsModified());

    // Back to a plane front: the fixed texts again.
    Click(kOpticsPlane);
    EXPECT_EQ(Text(kOpticsWaveFrontRadius), "Infinity");
    EXPECT_EQ(Text(kOpticsAngularDivergence), "0");
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // Print and Print preview are not offered for this view.
    frame->SetActiveView(view);
    EXPECT_FALSE(frame->IsCommandEnabled(57607));
    EXPECT_FALSE(frame->IsCommandEnabled(57609));
}

TEST_F(OpticsViewTest, ConicalDiffractionSetsItsAzimuthAndTakesTheFixFocusMountingAway) {
    // 0 deg becomes 25 deg.
    Click(kOpticsConical);
    EXPECT_DOUBLE_EQ(Params().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 25.0);
    EXPECT_EQ(Text(kOpticsAzimuth).rfind("25", 0), 0u) << Text(kOpticsAzimuth);
    EXPECT_TRUE(Editable(kOpticsAzimuth));
    EXPECT_TRUE(Button(kOpticsConical)->GetValue());
    EXPECT_FALSE(Button(kOpticsClassical)->GetValue());
    EXPECT_TRUE(view->GetSheet()->IsPageLocked(kPageFixFocus));
    EXPECT_FALSE(LightOn(kPageFixFocus));
    EXPECT_NE(StatusText().find("A Fix Focus optical mounting is not available now."),
              std::string::npos)
        << StatusText();
    // The locked tab is refused.
    ShowPage(kPageFixFocus);
    EXPECT_EQ(ShownPage(), kPageGeneral);

    // Classical diffraction puts it back to 0.
    Click(kOpticsClassical);
    EXPECT_DOUBLE_EQ(Params().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 0.0);
    EXPECT_FALSE(Editable(kOpticsAzimuth));
    EXPECT_FALSE(view->GetSheet()->IsPageLocked(kPageFixFocus));
    EXPECT_TRUE(LightOn(kPageFixFocus));
    EXPECT_NE(StatusText().find("Now you are enabled to select a Fix Focus optical mounting."),
              std::string::npos)
        << StatusText();
    Click(kOpticsConical);
    EXPECT_DOUBLE_EQ(Params().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 25.0)
        << "classical set it to 0, which conical made 25 again";
    // Any other azimuth is kept.
    TypeAndLeave(kOpticsAzimuth, "10");
    EXPECT_DOUBLE_EQ(Params().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 10.0);
    Click(kOpticsConical); // a second click on the checked button
    EXPECT_DOUBLE_EQ(Params().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 10.0);
    EXPECT_TRUE(Button(kOpticsConical)->GetValue()) << "the checked button stays checked";

    // A Fix Focus project falls back to General, its page and its light.
    Click(kOpticsClassical);
    ShowPage(kPageFixFocus);
    ASSERT_EQ(Mounting(), MOUNTING_FIX_FOCUS) << "the page made its mounting current";
    ClearStatus();
    Click(kOpticsConical);
    EXPECT_EQ(Mounting(), MOUNTING_GENERAL);
    EXPECT_EQ(ShownPage(), kPageGeneral);
    EXPECT_NE(StatusText().find("Optical mounting has been automatically set to General"),
              std::string::npos)
        << StatusText();
    EXPECT_FALSE(LightOn(kPageFixFocus));

    // On a curved grating classical diffraction leaves it unavailable.
    Params().GratingShapeType().SetValue(GRATING_CONCAVE);
    ClearStatus();
    Click(kOpticsClassical);
    EXPECT_TRUE(view->GetSheet()->IsPageLocked(kPageFixFocus));
    EXPECT_FALSE(LightOn(kPageFixFocus));
    EXPECT_EQ(StatusText().find("Fix Focus"), std::string::npos) << StatusText();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, ThePlaneWaveSpinsGiveOnlyOddCounts) {
    Click(kOpticsSpherical);
    CLvxParamEdit* meridional = Field(kOpticsMeridionalWaves);
    CLvxUpDown* spin = meridional->GetSpin();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->IsEnabled());
    CIntParam& count = Params().WaveFrontMeridionalSections();
    // From 1 down stays 1.
    EXPECT_EQ(spin->GetValue(), 0);
    spin->Step(-1);
    Pump(50ms);
    EXPECT_EQ(count.GetValue(), 1);
    EXPECT_EQ(Text(kOpticsMeridionalWaves), "1");
    // A click on the upper arrow: position 1, count 3 in the store and in the field.
    lvxtest::MouseClickAt(spin, wxPoint(spin->GetSize().x / 2, 2));
    EXPECT_EQ(count.GetValue(), 3);
    EXPECT_EQ(Text(kOpticsMeridionalWaves), "3");
    EXPECT_EQ(spin->GetValue(), 1);
    // Up in the edit from 97 gives 99; at 99 the spin stays. (The click left the view
    // inactive: the focus that comes into its field activates it and stays in the field.)
    ASSERT_NE(frame->GetActiveView(), view);
    TypeAndLeave(kOpticsMeridionalWaves, "97");
    ASSERT_EQ(count.GetValue(), 97);
    EXPECT_EQ(spin->GetValue(), 48);
    Type(kOpticsMeridionalWaves, "97");
    wxUIActionSimulator keys;
    keys.Char(WXK_UP);
    Pump(100ms);
    EXPECT_EQ(count.GetValue(), 99);
    EXPECT_EQ(Text(kOpticsMeridionalWaves), "99");
    spin->Step(+1);
    Pump(50ms);
    EXPECT_EQ(count.GetValue(), 99);
    EXPECT_EQ(Text(kOpticsMeridionalWaves), "99");
    // Any position p of the sagittal spin: 2p + 1.
    CLvxUpDown* sagittal = Field(kOpticsSagittalWaves)->GetSpin();
    for (int p : {0, 6, 20, 48}) {
        sagittal->SetValue(p);
        sagittal->Step(+1);
        Pump(30ms);
        EXPECT_EQ(Params().WaveFrontSagittalSections().GetValue(), 2 * (p + 1) + 1) << p;
        EXPECT_EQ(Text(kOpticsSagittalWaves), std::to_string(2 * (p + 1) + 1));
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, ThePeriodAndTheWavelengthAreNeverOfferedRelativeToEachOther) {
    const auto offered = [&](int id) {
        std::vector<std::string> units;
        for (wxMenuItem* item : Field(id)->GetUnitMenu()->GetMenuItems())
            units.push_back(item->GetItemLabelText().utf8_string());
        return units;
    };
    const auto has = [](const std::vector<std::string>& units, const std::string& unit) {
        return std::find(units.begin(), units.end(), unit) != units.end();
    };
    EXPECT_EQ(Field(kOpticsPeriod)->GetUnitMask(), 175u);
    EXPECT_TRUE(has(offered(kOpticsPeriod), "1/wavelength"));
    EXPECT_EQ(Field(kOpticsWavelength)->GetUnitMask(), 16495u);
    EXPECT_TRUE(has(offered(kOpticsWavelength), "1/d"));

    // The wavelength in "1/d", as its unit menu chooses it.
    Field(kOpticsWavelength)->OnUnitCommand(6);
    Pump(50ms);
    ASSERT_EQ(Params().Wavelength().GetUnit(), LENGTH_UNIT_INVERSE_PERIOD);
    EXPECT_EQ(Field(kOpticsPeriod)->GetUnitMask(), 47u);
    EXPECT_FALSE(has(offered(kOpticsPeriod), "1/wavelength"));
    EXPECT_TRUE(has(offered(kOpticsPeriod), "mkm"));

    // And the reverse.
    Field(kOpticsWavelength)->OnUnitCommand(1);
    Click(kOpticsPeriodButton);
    Field(kOpticsPeriod)->OnUnitCommand(7);
    Pump(50ms);
    ASSERT_EQ(Params().Period().GetUnit(), LENGTH_UNIT_INVERSE_WAVELENGTH);
    EXPECT_EQ(Field(kOpticsWavelength)->GetUnitMask(), 16431u);
    EXPECT_FALSE(has(offered(kOpticsWavelength), "1/d"));
    EXPECT_TRUE(has(offered(kOpticsWavelength), "eV"));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, ALockedTabLeavesThePageAndEachMountingKeepsItsOwnValues) {
    MakeLayerLossless();
    ASSERT_FALSE(view->GetSheet()->IsPageLocked(kPageBragg));
    // Blazed needs a blaze candidate above a lossless medium; here the Fix Focus page is the
    // locked one, by conical diffraction.
    Click(kOpticsConical);
    ASSERT_TRUE(view->GetSheet()->IsPageLocked(kPageFixFocus));
    ClickTab(kPageFixFocus);
    EXPECT_EQ(ShownPage(), kPageGeneral) << "a click on a locked tab leaves the page";
    EXPECT_EQ(Mounting(), MOUNTING_GENERAL);
    Click(kOpticsClassical);

    // Constant A.D.: order -1 at a deviation of 20 grad.
    ClickTab(kPageConstantDeviation);
    ASSERT_EQ(ShownPage(), kPageConstantDeviation);
    EXPECT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION) << "the tab made its mounting current";
    TypeAndLeave(CLvxLittrowPropertyPage::kOrder, "-1");
    Field(CLvxLittrowPropertyPage::kDeviation)->OnUnitCommand(9); // grad
    TypeAndLeave(CLvxLittrowPropertyPage::kDeviation, "20");
    ASSERT_EQ(Params().OrderNumber().GetValue(), -1);
    ASSERT_EQ(Params().DeviationAngle().GetUnit(), ANGLE_UNIT_GRAD);
    ASSERT_NEAR(Params().DeviationAngle().GetValue(), 20.0, 1e-9);
    ASSERT_TRUE(Messages().empty()) << Messages().front();

    // Bragg shares the parameters and shows its own.
    ClickTab(kPageBragg);
    ASSERT_EQ(ShownPage(), kPageBragg);
    EXPECT_EQ(Mounting(), MOUNTING_BRAGG);
    TypeAndLeave(CLvxBraggPropertyPage::kOrder, "1");
    TypeAndLeave(CLvxBraggPropertyPage::kDeviation, "10");
    ASSERT_EQ(Params().OrderNumber().GetValue(), 1);
    ASSERT_EQ(Params().DeviationAngle().GetUnit(), ANGLE_UNIT_DEG);

    // Back to Constant A.D.: its order and deviation with its unit.
    ClickTab(kPageConstantDeviation);
    ASSERT_EQ(ShownPage(), kPageConstantDeviation);
    EXPECT_EQ(Params().OrderNumber().GetValue(), -1);
    EXPECT_EQ(Params().DeviationAngle().GetUnit(), ANGLE_UNIT_GRAD);
    EXPECT_NEAR(Params().DeviationAngle().GetValue(), 20.0, 1e-9);
    EXPECT_EQ(Text(CLvxLittrowPropertyPage::kOrder), "-1");
    EXPECT_EQ(Text(CLvxLittrowPropertyPage::kDeviation).rfind("20", 0), 0u);
    EXPECT_EQ(Field(CLvxLittrowPropertyPage::kDeviation)->GetUnitText(), "grad");
    // And Bragg gets its own back.
    ClickTab(kPageBragg);
    EXPECT_EQ(Params().OrderNumber().GetValue(), 1);
    EXPECT_NEAR(Params().DeviationAngle().GetValueIn(ANGLE_UNIT_DEG), 10.0, 1e-9);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, AnOrderSpinStepToAnOrderWithoutSolutionKeepsTheOrder) {
    MakeLayerLossless();
    ShowPage(kPageConstantDeviation);
    ASSERT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION);
    using L = CLvxLittrowPropertyPage;
    // The highest order the constant deviation reaches (800 nm on a period of 1 µm: 2).
    CLvxInParams& in = Params();
    int top = 0;
    for (double angle = 0; top < 20; ++top) {
        in.OrderNumber().SetValue(top + 1);
        if (!in.ComputeConstantDeviationIncidence(&angle))
            break;
    }
    ASSERT_GE(top, 2);
    TypeAndLeave(L::kOrder, std::to_string(top));
    ASSERT_EQ(in.OrderNumber().GetValue(), top);
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    CLvxUpDown* spin = Field(L::kOrder)->GetSpin();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetValue(), top) << "the spin starts from the order shown";
    const int changes = view->GetSceneChanges();
    // A click on the upper arrow: the order above has no incidence and is not taken.
    lvxtest::MouseClickAt(spin, wxPoint(spin->GetSize().x / 2, 2));
    EXPECT_EQ(in.OrderNumber().GetValue(), top);
    EXPECT_EQ(in.GetMountingMemory().constantDeviationOrder, top);
    EXPECT_EQ(spin->GetValue(), top);
    EXPECT_EQ(Text(L::kOrder), std::to_string(top));
    EXPECT_EQ(view->GetSceneChanges(), changes) << "the picture stays";
    // The lower arrow: the order below has one, taken, and the picture follows.
    lvxtest::MouseClickAt(spin, wxPoint(spin->GetSize().x / 2, spin->GetSize().y - 3));
    EXPECT_EQ(in.OrderNumber().GetValue(), top - 1);
    EXPECT_EQ(in.GetMountingMemory().constantDeviationOrder, top - 1);
    EXPECT_EQ(spin->GetValue(), top - 1);
    EXPECT_EQ(Text(L::kOrder), std::to_string(top - 1));
    EXPECT_GT(view->GetSceneChanges(), changes);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // The Bragg spin runs through signed positions: from 1 down through 0 to -1.
    ShowPage(kPageBragg);
    ASSERT_EQ(Mounting(), MOUNTING_BRAGG);
    using B = CLvxBraggPropertyPage;
    TypeAndLeave(B::kOrder, "1");
    CLvxUpDown* bragg = Field(B::kOrder)->GetSpin();
    EXPECT_EQ(bragg->GetValue(), 1);
    for (int order : {0, -1}) {
        bragg->Step(-1);
        Pump(50ms);
        EXPECT_EQ(in.OrderNumber().GetValue(), order);
        EXPECT_EQ(in.GetMountingMemory().braggOrder, order);
        EXPECT_EQ(Text(B::kOrder), std::to_string(order));
    }
    // Constant A.D. kept its own.
    ShowPage(kPageConstantDeviation);
    EXPECT_EQ(Text(L::kOrder), std::to_string(top - 1));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, AnotherEchelleEntryShowsItsOrderAtOnce) {
    // Two borders with facets of 15° and 40°.
    document->GetTreeRoot()->AppendBorder();
    document->GetTreeRoot()->RenumberLayers();
    CLvxInParams& in = Params();
    ASSERT_GE(in.GetLayerList().GetCount(), 3);
    in.GetLayerBorder(2)->ShapeType().SetValue(in.GetLayerBorder(1)->ShapeType().GetValue());
    in.GetLayerBorder(2)->LeftAngle().SetValueIn(40, ANGLE_UNIT_DEG);
    ShowPage(kPageEchelle);
    ASSERT_EQ(Mounting(), MOUNTING_ECHELLE);
    auto* page = dynamic_cast<CLvxEchellePropertyPage*>(Page(kPageEchelle));
    ASSERT_NE(page, nullptr);
    wxChoice* list = page->GetList();
    ASSERT_EQ(list->GetCount(), in.GetEchelleEntries().size());
    ASSERT_EQ(list->GetCount(), 2u);
    // The entries are the borders of layers 1 and 2, by their running numbers.
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        const CLvxInParams::CIPEchelleBlaze& entry = in.GetEchelleEntries()[i];
        const std::string angle =
            in.GetLayerBorder(static_cast<int>(i) + 1)->LeftAngle().FormatWithUnit();
        EXPECT_EQ(entry.number, static_cast<int>(i) + 1);
        EXPECT_EQ(list->GetString(i).utf8_string(),
                  "(" + std::to_string(entry.number) + ") " + angle);
    }
    EXPECT_EQ(list->GetSelection(), 0);
    const std::string first = page->GetOrderEdit()->GetValue().utf8_string();
    EXPECT_EQ(first, std::to_string(in.GetEchelleOrder()));

    // The person picks the second entry.
    list->SetSelection(1);
    wxCommandEvent pick(wxEVT_CHOICE, list->GetId());
    pick.SetEventObject(list);
    pick.SetInt(1);
    list->ProcessWindowEvent(pick);
    EXPECT_EQ(in.GetEchelleSelection().number, in.GetEchelleEntries()[1].number);
    EXPECT_EQ(page->GetOrderEdit()->GetValue().utf8_string(), std::to_string(in.GetEchelleOrder()));
    EXPECT_NE(page->GetOrderEdit()->GetValue().utf8_string(), first)
        << "the steeper facet takes a higher order";
    EXPECT_NEAR(in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_DEG), 40.0, 1e-9);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, WhileATaskRunsEverythingIsDisabledAndThePagesChangeNoMounting) {
    MakeLayerLossless();
    ShowPage(kPageConstantDeviation);
    ASSERT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION);
    const auto pageField = [&](int id) { return Field(id)->GetEdit()->IsEditable(); };
    ASSERT_TRUE(pageField(CLvxLittrowPropertyPage::kOrder));

    SetChecking(true);
    Pump(50ms);
    for (int id : kOpticsFields)
        EXPECT_FALSE(Editable(id)) << id;
    for (const auto* group : {&kWaveFrontButtons, &kPolarizationButtons})
        for (int id : *group)
            EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    for (int id : {kOpticsClassical, kOpticsConical, kOpticsFrequencyButton, kOpticsPeriodButton})
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    EXPECT_FALSE(pageField(CLvxLittrowPropertyPage::kOrder));
    EXPECT_FALSE(pageField(CLvxLittrowPropertyPage::kDeviation));
    for (int page = 0; page < kMountingPageCount; ++page) {
        EXPECT_FALSE(LightOn(page)) << page;
        EXPECT_TRUE(view->GetSheet()->IsPageLocked(page)) << page;
    }
    // Neither a tab nor the page's own activation changes the mounting.
    ClickTab(kPageBragg);
    EXPECT_EQ(ShownPage(), kPageConstantDeviation);
    EXPECT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION);
    Page(kPageBragg)->Activate();
    EXPECT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "optics_view_busy");

    // The first refresh after the task.
    SetChecking(false);
    Pump(50ms);
    for (int id : {kOpticsWavelength, kOpticsFrequency})
        EXPECT_TRUE(Editable(id)) << id;
    EXPECT_FALSE(Editable(kOpticsPeriod));
    EXPECT_TRUE(Button(kOpticsGaussian)->IsEnabled());
    EXPECT_TRUE(Button(kOpticsConical)->IsEnabled());
    EXPECT_TRUE(pageField(CLvxLittrowPropertyPage::kOrder));
    EXPECT_TRUE(pageField(CLvxLittrowPropertyPage::kDeviation));
    for (int page = 0; page < kMountingPageCount; ++page) {
        const bool available = Params().GetControlFlag(MountingPageFlag(page)) == 1;
        EXPECT_EQ(LightOn(page), available) << page;
        EXPECT_EQ(view->GetSheet()->IsPageLocked(page), !available) << page;
    }
    ClickTab(kPageBragg);
    EXPECT_EQ(Mounting(), MOUNTING_BRAGG);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(OpticsViewTest, ARefusedPageValueStopsStartAndCheckBeforeAnythingIsSent) {
    CCountingPrompt prompt;
    frame->SetActiveView(view);
    // With the page's values right the link goes on to the Solver, which it asks for.
    frame->OnCheck();
    Pump(50ms);
    ASSERT_EQ(prompt.asked, 1) << "a check that is sent looks for the Solver";
    ASSERT_TRUE(Messages().empty()) << Messages().front();

    ShowPage(kPageConstantDeviation);
    ASSERT_EQ(Mounting(), MOUNTING_CONSTANT_DEVIATION);
    Type(CLvxLittrowPropertyPage::kDeviation, "abc");
    // The frame stores the view, then the shown page: its refusal ends both commands.
    EXPECT_FALSE(view->UpdateMountPage());
    reporter.shown.clear();
    frame->OnCheck();
    Pump(50ms);
    frame->OnStart();
    Pump(50ms);
    EXPECT_EQ(prompt.asked, 1) << "nothing sent";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Illegal format", "Illegal format"}));
    EXPECT_FALSE(frame->IsChecking());
    EXPECT_FALSE(frame->IsSolving());
    // While a page exchanges its fields the frame's store leaves it alone.
    view->SetPageExchange(true);
    EXPECT_TRUE(view->UpdateMountPage());
    view->SetPageExchange(false);
}

TEST_F(OpticsViewTest, ThePictureIsRedrawnOnlyWhenTheSceneChangedAndItsToolsAreOffered) {
    CLvx3DPicture* picture = view->GetPicture();
    ASSERT_NE(picture, nullptr);
    Pump(200ms);
    const int changes = view->GetSceneChanges();
    const auto frames = [&] {
        const CLvx3DPicture::SPaintCounts& c = picture->GetPaintCounts();
        return c.bitmapFrames + c.directFrames;
    };
    const int drawn = frames();
    for (int i = 0; i < 3; ++i)
        view->UpdateData(false);
    Pump(200ms);
    EXPECT_EQ(view->GetSceneChanges(), changes) << "nothing changed in the scene";
    EXPECT_EQ(frames(), drawn) << "so the picture was not rendered again";
    Click(kOpticsTE);
    Pump(200ms);
    EXPECT_EQ(view->GetSceneChanges(), changes + 1);
    EXPECT_GT(frames(), drawn);

    // The picture tools go to the picture, and showing the view puts them back to none.
    frame->RunCommand(CLvx3DPicture::kCommandRotate);
    ASSERT_TRUE(PumpUntil([&] { return picture->GetToolMode() == CLvx3DPicture::kToolRotate; }));
    wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kPictureBar);
    EXPECT_TRUE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandRotate)));
    ShowGeneralItem(0);
    ShowGeneralItem<CLvxOpticsDialogView>(2);
    for (int id : {32782, 32779, 32780, 32781, 32794})
        EXPECT_EQ(frame->GetCommandState(id), 1) << id;
    EXPECT_TRUE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandNoTool)))
        << "\"Take no action\"";
    EXPECT_FALSE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandRotate)));
    EXPECT_EQ(picture->GetToolMode(), CLvx3DPicture::kToolNone);
}

TEST_F(OpticsViewTest, HidingAReflectedOrderTakesItsRayOutOfThePictureAndShowingItPutsItBack) {
    lvxtest::CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    CLvxOrderSelector* strip = view->GetOrderStrip()->GetReflectedStrip();
    CLvxOrderSelectionLine& line = Params().GetOrderSelection().reflected;
    // 800 nm, 1000 lines/mm, 40°: reflected orders -2, -1 and 0 propagate.
    ASSERT_EQ(line.minOrder, -2);
    ASSERT_EQ(line.maxOrder, 0);
    ASSERT_NE(view->GetScene()->GetOrder(-1, CLvx3DDiffraction::kReflected), nullptr);
    const wxImage shown = Picture();
    ASSERT_TRUE(shown.IsOk());
    const ColorRef colour = line.GetColor(-1);
    const int rayPixels = CountColour(shown, colour, 40);
    ASSERT_GT(rayPixels, 30) << "order -1 is drawn in its colour";

    // Hidden from the strip's menu, as a person does it.
    prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
    // The middle of its cell, the strip's columns counted from its view's left edge.
    const COrderStripGeometry& geometry = strip->Geometry();
    const wxPoint cell(geometry.OrderToX(-1) - geometry.viewLeft + 20,
                       strip->GetClientSize().y / 2);
    lvxtest::MouseClickAt(strip, cell, wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return line.IsOrderHidden(-1); }));
    Pump(100ms);
    EXPECT_EQ(view->GetScene()->GetOrder(-1, CLvx3DDiffraction::kReflected), nullptr);
    const wxImage hidden = Picture();
    wxRect where;
    const int changed = CountDifferent(shown, hidden, 40, &where);
    EXPECT_GT(changed, 30);
    // What went is its ray: pixels of its colour (the rays of the incident wave and of
    // order -2 have colours near it and stay).
    EXPECT_GT(CountColourGone(shown, hidden, colour, 40), changed / 2) << "its ray is gone";
    EXPECT_LT(CountColour(hidden, colour, 40), rayPixels);
    lvxtest::SaveScreenshot(hidden, "optics_picture_without_order_-1");

    // Shown again: the first picture back.
    prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
    lvxtest::MouseClickAt(strip, cell, wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return line.IsOrderShown(-1); }));
    Pump(100ms);
    const wxImage again = Picture();
    EXPECT_LT(CountDifferent(shown, again, 40), 10);

    // TE instead of NP: another polarisation figure, the same orders.
    Click(kOpticsTE);
    Pump(100ms);
    const wxImage te = Picture();
    EXPECT_GT(CountDifferent(shown, te, 40), 30);
    for (int m = -2; m <= 0; ++m)
        EXPECT_NE(view->GetScene()->GetOrder(m, CLvx3DDiffraction::kReflected), nullptr) << m;
    EXPECT_EQ(line.minOrder, -2);
    EXPECT_EQ(line.maxOrder, 0);
    lvxtest::SaveScreenshot(shown, "optics_picture_np");
    lvxtest::SaveScreenshot(te, "optics_picture_te");
}

TEST_F(OpticsViewTest, EachPageShowsWholeInsideTheViewWithItsTabsInOneRow) {
    // Every mounting available: a lossless stack with two facets, on a plane grating.
    document->GetTreeRoot()->AppendBorder();
    document->GetTreeRoot()->RenumberLayers();
    Params().GetLayerBorder(2)->ShapeType().SetValue(
        Params().GetLayerBorder(1)->ShapeType().GetValue());
    Params().GetLayerBorder(2)->LeftAngle().SetValueIn(40, ANGLE_UNIT_DEG);
    for (int layer : {1, 2}) {
        CLayerParams* l = Params().GetLayerList().GetLayer(layer);
        l->UseCustomRI().SetValue(1);
        l->RefractiveIndexRe().SetValueIn(1.5, REAL_UNIT_PLAIN);
        l->RefractiveIndexIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
    }
    MakeLayerLossless();
    const char* names[kMountingPageCount] = {"general", "const_ad", "echelle",
                                             "bragg",   "blazed",   "fix_focus"};
    const char* tabs[kMountingPageCount] = {"General", "Const AD", "Echelle",
                                            "Bragg",   "Blazed",   "FixFocus"};
    CPropertySheetGood* sheet = view->GetSheet();
    ASSERT_EQ(sheet->GetPageCount(), 6u);
    EXPECT_EQ(sheet->GetHelpTopic(), "The Light and Optical Geometry Item.htm");
    for (int page = 0; page < kMountingPageCount; ++page) {
        SCOPED_TRACE(tabs[page]);
        EXPECT_EQ(sheet->GetPageText(static_cast<size_t>(page)).utf8_string(), tabs[page]);
        ASSERT_FALSE(sheet->IsPageLocked(page));
        ClickTab(page);
        ASSERT_EQ(ShownPage(), page);
        EXPECT_EQ(Mounting(), MountingOfPage(page));
        Pump(200ms);
        lvxtest::ExpectNotCutOff(view);
        lvxtest::ExpectNotCutOff(Page(page));
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view),
                                std::string("optics_view_") + names[page]);
    }
    // The six tabs whole in one row: each label's first and last column lie at one height
    // inside the sheet, left to right.
    int right = -1;
    for (int page = 0; page < kMountingPageCount; ++page) {
        wxPoint at;
        ASSERT_TRUE(TabPoint(page, at)) << page;
        int last = at.x;
        long flags = 0;
        while (last + 1 < sheet->GetSize().x &&
               sheet->HitTest(wxPoint(last + 1, at.y), &flags) == page)
            ++last;
        EXPECT_GT(at.x, right) << "page " << page << " right of the one before";
        EXPECT_LT(last + 4, sheet->GetSize().x) << "page " << page << " whole";
        wxPoint first;
        TabPoint(0, first);
        EXPECT_EQ(at.y, first.y) << "one row";
        right = last;
    }
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "optics_view_frame");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// One bad text in one field: the message it gets.
struct SBadInput {
    int page; // -1: a field of the view; else the page shown first
    int id;
    const char* text;
    const char* message;
};

// A name after the number that is no unit of the parameter's family ("parsec", "deg" in a
// length) is a format error, as a text that is no number; "Invalid unit" answers the parameter
// model's own unit errors, which no typed text reaches.
TEST_F(OpticsViewTest, BadInputInEveryFieldGetsItsMessageAndLosesNothing) {
    MakeLayerLossless();
    constexpr const char* kFormat = "Illegal format";
    constexpr const char* kRange = "Value out of range";
    constexpr const char* kOdd = "Please enter odd value";
    using L = CLvxLittrowPropertyPage;
    using B = CLvxBraggPropertyPage;
    using F = CLvxFixFocusPropertyPage;
    const SBadInput cases[] = {
        {-1, kOpticsWavelength, "abc", kFormat},
        {-1, kOpticsWavelength, "500 parsec", kFormat},
        {-1, kOpticsWavelength, "5 deg", kFormat},
        {-1, kOpticsWavelength, "0.001", kRange},
        {-1, kOpticsWaveFrontRadius, "abc", kFormat},
        {-1, kOpticsWaveFrontRadius, "5 parsec", kFormat},
        {-1, kOpticsAngularDivergence, "abc", kFormat},
        {-1, kOpticsAngularDivergence, "5 parsec", kFormat},
        {-1, kOpticsAngularDivergence, "190", kRange},
        {-1, kOpticsMeridionalWaves, "abc", kFormat},
        {-1, kOpticsMeridionalWaves, "101", kRange},
        {-1, kOpticsMeridionalWaves, "6", kOdd},
        {-1, kOpticsSagittalWaves, "abc", kFormat},
        {-1, kOpticsSagittalWaves, "4", kOdd},
        {-1, kOpticsAzimuth, "abc", kFormat},
        {-1, kOpticsAzimuth, "5 parsec", kFormat},
        {-1, kOpticsAzimuth, "95", kRange},
        {-1, kOpticsPolarizationAngle, "abc", kFormat},
        {-1, kOpticsPolarizationAngle, "5 parsec", kFormat},
        {-1, kOpticsPolarizationAngle, "100", kRange},
        {-1, kOpticsPhaseDifference, "abc", kFormat},
        {-1, kOpticsPhaseDifference, "5 parsec", kFormat},
        {-1, kOpticsPhaseDifference, "200", kRange},
        {-1, kOpticsPeriod, "abc", kFormat},
        {-1, kOpticsPeriod, "5 parsec", kFormat},
        {-1, kOpticsPeriod, "1e9", kRange},
        {-1, kOpticsPeriod, "1e12 nm", kRange},
        {-1, kOpticsFrequency, "abc", kFormat},
        {-1, kOpticsFrequency, "5 parsec", kFormat},
        {-1, kOpticsFrequency, "1e9", kRange},
        {kPageGeneral, CLvxGeneralPropertyPage::kPolarAngle, "abc", kFormat},
        {kPageGeneral, CLvxGeneralPropertyPage::kPolarAngle, "5 parsec", kFormat},
        {kPageGeneral, CLvxGeneralPropertyPage::kPolarAngle, "95", kRange},
        {kPageConstantDeviation, L::kOrder, "abc", kFormat},
        {kPageConstantDeviation, L::kOrder, "20000", kRange},
        {kPageConstantDeviation, L::kDeviation, "abc", kFormat},
        {kPageConstantDeviation, L::kDeviation, "5 parsec", kFormat},
        {kPageConstantDeviation, L::kDeviation, "200", kRange},
        {kPageBragg, B::kOrder, "abc", kFormat},
        {kPageBragg, B::kOrder, "20000", kRange},
        {kPageBragg, B::kDeviation, "abc", kFormat},
        {kPageBragg, B::kDeviation, "5 parsec", kFormat},
        {kPageBragg, B::kDeviation, "200", kRange},
        {kPageFixFocus, F::kOrder, "abc", kFormat},
        {kPageFixFocus, F::kOrder, "20000", kRange},
        {kPageFixFocus, F::kConstant, "abc", kFormat},
        {kPageFixFocus, F::kConstant, "1e9", kRange},
    };
    for (const SBadInput& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        // The field where it is typed into: a Gaussian front for the divergence (a spherical
        // one has the radius and both fans), conical diffraction for the azimuth, a general
        // polarization for its angle and phase, the period given for the period.
        Click(c.id == kOpticsAngularDivergence ? kOpticsGaussian : kOpticsSpherical);
        Click(c.id == kOpticsAzimuth ? kOpticsConical : kOpticsClassical);
        const bool general = c.id == kOpticsPolarizationAngle || c.id == kOpticsPhaseDifference;
        Click(general ? kOpticsGeneralPolarization : kOpticsNP);
        Click(c.id == kOpticsPeriod ? kOpticsPeriodButton : kOpticsFrequencyButton);
        if (c.page >= 0)
            ShowPage(c.page);
        CLvxParamEdit* field = Field(c.id);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(Editable(c.id));
        const std::string before = Text(c.id);
        const std::string unitBefore = field->GetUnitText();
        reporter.shown.clear();
        TypeAndLeave(c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        // Nothing lost: the stored value shows again with its unit, its text selected for the
        // person to mend.
        EXPECT_EQ(Text(c.id), before);
        EXPECT_EQ(field->GetUnitText(), unitBefore);
        EXPECT_TRUE(WholeTextSelected(field->GetEdit()));
    }
}

} // namespace
