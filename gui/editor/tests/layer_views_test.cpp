// The folder and layer views in the real main frame over the program's project document, shown
// by selecting a folder and a layer in the Layers tab as a person does: the folder's check and
// removal of border intersections with its picture and thickness, and the layer's geometry,
// optical constants from typed values and from refractive-index library files, its roles (the
// medium of incidence, inner layers, a perfectly conducting last medium), a task's busy state,
// the trace records, the layout at the whole screen and bad input in every field.
#include "common/log_session.h"
#include "common/registry.h"
#include "common/storage.h"
#include "common/ui/wx_text.h"
#include "gui/editor/border_intersection.h"
#include "gui/editor/folder_intersections.h"
#include "gui/editor/layer_view_rules.h"
#include "gui/editor/layer_wnd.h"
#include "gui/editor/lvx_folder_dialog_view.h"
#include "gui/editor/lvx_layer_dialog_view.h"
#include "gui/editor/tests/layer_stack_support.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/input/input_edit.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/position_on_grating_dlg.h"
#include "kernel/ri_library_reader.h"
#include "model/check_exception.h"
#include "model/param_codes.h"
#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using lvxtest::SetIndex;

// The project's stack as the tests build it in the Layers tab:
//   Grating
//     Layer 0
//     Border 1      Layer 1
//     Folder
//       Border 2    Layer 2
//     Border 3      Layer 3     (the last medium)
// period 1 µm, every border flat, every layer one period thick and lossless, light of 500 nm.
class LayerViewsTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxLayerDialogView::kViewId] = [](wxWindow* parent) {
            return new CLvxLayerDialogView(parent);
        };
        views.rightPane[CLvxFolderDialogView::kViewId] = [](wxWindow* parent) {
            return new CLvxFolderDialogView(parent);
        };
    }
    void SetUp() override {
        ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathRILibraries, library.Path().c_str()));
        ClearRefractiveIndexCache();
        ViewsTest::SetUp();
        if (HasFatalFailure())
            return;
        CLBTreeGrating* root = document->GetTreeRoot();
        ASSERT_NE(root, nullptr);
        folder = root->AppendFolder();
        ASSERT_NE(folder, nullptr);
        ASSERT_NE(folder->AppendBorder(), nullptr);
        ASSERT_NE(root->AppendBorder(), nullptr);
        root->RenumberLayers();
        CLvxInParams& in = Params();
        ASSERT_EQ(in.BorderCount().GetValue(), 4);
        in.Period().SetValueIn(lvxtest::kStackPeriodNm, LENGTH_UNIT_NM);
        in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
        in.CalculationMode() = CALCULATION_SEPARATING;
        in.NormalCalculationMode() = CONDUCTIVITY_FINITE;
        for (int k = 0; k <= 4; ++k) {
            lvxtest::SetShift(in, k, 1.0);
            lvxtest::SetOffset(in, k, 0.0);
            if (k > 0) // the medium of incidence has no border of its own
                lvxtest::SetFlat(in, k);
            if (k < 4)
                lvxtest::SetVacuum(&lvxtest::Layer(in, k));
        }
        Project()->SelectTab(CProjectView::kLayersTab);
        PumpUntil([&] { return !Layers()->IsSelectionPending(); });
        Pump(50ms);
        // The new project's own notices are not the views'.
        reporter.shown.clear();
    }
    void TearDown() override {
        ViewsTest::TearDown();
        ClearRefractiveIndexCache();
    }

    CLayerParams& Layer(int k) { return lvxtest::Layer(Params(), k); }
    static wxTreeItemId ItemOf(const CLBTreeElem* e) { return CDragTreeCtrl::ItemOf(e->GetItem()); }

    // Selects an element in the Layers tab as a click does (again, when it is selected) and
    // waits for the view it shows.
    template <class View> View* SelectElement(const CLBTreeElem* e, int viewId) {
        CLayersTab* tab = Layers();
        const wxTreeItemId item = ItemOf(e);
        EXPECT_TRUE(item.IsOk());
        if (tab->GetSelection() == item)
            tab->Unselect();
        tab->SelectItem(item);
        PumpUntil([&] { return !tab->IsSelectionPending() && ShownView() == viewId; });
        Pump(80ms);
        EXPECT_EQ(ShownView(), viewId);
        return GetView<View>(viewId);
    }
    CLvxFolderDialogView* ShowFolder(const CLBTreeElem* e) {
        return SelectElement<CLvxFolderDialogView>(e, CLvxFolderDialogView::kViewId);
    }
    // The layer element of layer k.
    const CLBTreeElem* LayerElement(int k) const {
        const CLBTreeElem* found = nullptr;
        std::function<void(const CLBTreeElem*)> walk = [&](const CLBTreeElem* e) {
            for (const CLBTreeElem* c = e->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
                if (c->GetType() == CLBTreeElem::kLayerType && c->GetFirstLayerIndex() == k)
                    found = c;
                walk(c);
            }
        };
        walk(document->GetTreeRoot());
        return found;
    }
    CLvxLayerDialogView* ShowLayer(int k) {
        const CLBTreeElem* e = LayerElement(k);
        EXPECT_NE(e, nullptr) << "no element of layer " << k;
        if (e == nullptr)
            return nullptr;
        view = SelectElement<CLvxLayerDialogView>(e, CLvxLayerDialogView::kViewId);
        EXPECT_EQ(Params().GetCurrentLayer(), k);
        return view;
    }

    std::string WriteLibrary(const std::string& name, const std::string& rows) {
        const std::string path = library.Path() + "/" + name;
        std::ofstream(path) << rows;
        return path;
    }
    // Layer k takes its constants from a file of the library.
    void UseLibrary(int k, const std::string& name, int interpolation = 1) {
        Layer(k).UseCustomRI() = 0;
        Layer(k).FileName().SetString(name.c_str());
        Layer(k).InterpolationType() = interpolation;
    }

    // Nothing of a view is hidden from a person: its controls, the picture's position panel left
    // aside (folded, it lies in the picture's corner and mostly beyond it, as unfolded it
    // reaches a little past the corner), which lies where its placement puts it.
    static void ExpectViewNotCutOff(wxWindow* v, CLayerPictureWnd* picture) {
        ASSERT_NE(picture, nullptr);
        CPositionOnGratingDlg* panel = picture->GetPositionPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetRect(), GetPositionPanelRect(picture->GetClientSize(), panel->GetSize(),
                                                         CPositionOnGratingDlg::IsExpanded()));
        panel->Hide();
        lvxtest::ExpectNotCutOff(v);
        panel->Show();
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
    std::string StatusBarText() const {
        return frame->GetStatusBar()->GetStatusText(0).utf8_string();
    }

    // ---- the layer view's controls
    CLvxParamEdit* Field(int id) const { return FindParamEditField(view, id); }
    std::string Text(int id) const {
        if (CLvxParamEdit* field = Field(id))
            return field->GetText();
        auto* edit = lvxtest::FindChild<wxTextCtrl>(view, id);
        return edit != nullptr ? edit->GetValue().utf8_string()
                               : "(no control " + std::to_string(id) + ")";
    }
    // The number a field shows.
    double Value(int id) const { return std::stod(Text(id)); }
    bool Enabled(int id) const {
        if (CLvxParamEdit* field = Field(id))
            return field->IsEnabled() && field->GetEdit()->IsEnabled();
        wxWindow* w = view->FindWindow(id);
        return w != nullptr && w->IsEnabled();
    }
    bool Shown(int id) const {
        wxWindow* w = view->FindWindow(id);
        return w != nullptr && w->IsShown();
    }
    wxChoice* List(int id) const { return lvxtest::FindChild<wxChoice>(view, id); }
    // A choice in a drop-down list as the toolkit reports it.
    void Choose(int id, int selection) {
        wxChoice* list = List(id);
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->IsEnabled()) << id;
        list->SetSelection(selection);
        wxCommandEvent chosen(wxEVT_CHOICE, id);
        chosen.SetEventObject(list);
        chosen.SetInt(selection);
        list->ProcessWindowEvent(chosen);
        Pump(60ms);
    }
    // A click on a push-like button of the interpolation kind.
    void Press(int id) {
        auto* button = lvxtest::FindChild<wxToggleButton>(view, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled() && button->IsShownOnScreen()) << id;
        button->SetValue(!button->GetValue());
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, id);
        click.SetEventObject(button);
        click.SetInt(button->GetValue() ? 1 : 0);
        button->ProcessWindowEvent(click);
        Pump(60ms);
    }
    bool Pressed(int id) const {
        auto* button = lvxtest::FindChild<wxToggleButton>(view, id);
        return button != nullptr && button->GetValue();
    }
    // Focus into a field and its text replaced, as typed; then the focus leaves it for the
    // quantity list and its check runs (a refused text has its message and takes the focus
    // back at once).
    void TypeAndLeave(int id, const std::string& text) {
        CLvxParamEdit* field = Field(id);
        ASSERT_NE(field, nullptr) << id;
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); }, 2s))
            << "the field " << id << " takes the focus";
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
        wxWindow* away = List(kLayerQuantity);
        const size_t messages = reporter.shown.size();
        away->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > messages; },
                  2s);
        Pump(150ms);
    }
    static bool WholeTextSelected(wxTextCtrl* edit) {
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return !edit->IsEmpty() && from == 0 && to == edit->GetLastPosition();
    }

    lvxtest::TempFolder library;
    CLBTreeFolder* folder = nullptr;
    CLvxLayerDialogView* view = nullptr;
};

// ---- the folder view

// The pure black pixels (the border lines) of a picture's rows above `row`, the position
// panel's corner left out.
int BlackAbove(const wxImage& image, int row, const wxRect& panel) {
    int n = 0;
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += !panel.Contains(x, y) && lvxtest::PixelAt(image, x, y) == *wxBLACK;
    return n;
}

// The row with the most pure black pixels: the line of a flat border.
int FlatLineRow(const wxImage& image, const wxRect& panel) {
    int best = -1, most = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int n = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            n += !panel.Contains(x, y) && lvxtest::PixelAt(image, x, y) == *wxBLACK;
        if (n > most)
            most = n, best = y;
    }
    return best;
}

TEST_F(LayerViewsTest, RemoveSeparatesTheBordersOfTheFoldersLayerAndItsPictureFollows) {
    CLvxInParams& in = Params();
    in.Period().SetUnit(LENGTH_UNIT_MKM);
    // Layer 2, the folder's, a tenth of a period thick over a bump 0.3 periods high: its lower
    // border rises 0.2 periods through its upper one.
    lvxtest::SetShift(in, 2, 0.1);
    lvxtest::SetBump(in, 3, 0.3);
    CLvxFolderDialogView* fv = ShowFolder(folder);
    ASSERT_NE(fv, nullptr);
    EXPECT_EQ(in.GetFolderFirstLayer(), 2);
    EXPECT_EQ(in.GetFolderLastLayer(), 2);
    Pump(100ms);
    CFolderWnd* picture = fv->GetPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsShownOnScreen());
    const wxRect panel = picture->GetPositionPanel()->GetRect();
    wxImage before = lvxtest::CaptureWindow(picture);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(fv), "folder_view_crossing_borders");
    const int lineBefore = FlatLineRow(before, panel);
    ASSERT_GT(lineBefore, 0);
    EXPECT_GT(BlackAbove(before, lineBefore - 1, panel), 20)
        << "the bump's line crosses above the flat one";

    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kCheck));
    Pump(50ms);
    ASSERT_EQ(Messages(),
              (std::vector<std::string>{"Borders intersect. Please specify valid shifts"}));
    EXPECT_EQ(reporter.shown[0].caption, "Lumavex");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::None);
    reporter.shown.clear();

    const double separating = GetLayerSeparatingShift(in, 2);
    ASSERT_NEAR(separating, 0.3, 0.01);
    document->SetModifiedFlag(false);
    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kRemove));
    Pump(100ms);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    EXPECT_TRUE(document->IsModified());
    CRealParam& shift = Layer(2).Shift();
    EXPECT_EQ(shift.GetUnit(), LENGTH_UNIT_MKM) << "the shift shown in the period's unit";
    const double margin = kSeparationMargin * std::ldexp(1.0, kSeparationDoublings);
    EXPECT_GT(shift.GetValue(), separating * 1.0);
    EXPECT_LE(shift.GetValue(), (separating + margin) * 1.0 + 1e-12);
    EXPECT_NEAR(Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM), 1000.0, 1e-9) << "not the folder's";

    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kCheck));
    Pump(50ms);
    ASSERT_EQ(Messages(), (std::vector<std::string>{"No intersections detected"}));
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);

    // The picture drawn anew: the bump's line lies wholly below the flat one now, as far below
    // it as the layer's new thickness.
    const wxImage after = lvxtest::CaptureWindow(picture);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(fv), "folder_view_borders_separated");
    const int lineAfter = FlatLineRow(after, panel);
    ASSERT_GT(lineAfter, 0);
    EXPECT_EQ(BlackAbove(after, lineAfter - 1, panel), 0);
    EXPECT_NE(lineAfter, lineBefore) << "the flat line moved in the picture's new scale";
    // The thickness follows: the layer's shift over the period.
    EXPECT_NEAR(
        std::stod(FromWx(
            lvxtest::FindChild<wxTextCtrl>(fv, CLvxFolderDialogView::kThickness)->GetValue())),
        shift.GetValue(), 1e-12);
    ExpectViewNotCutOff(fv, fv->GetPicture());
}

TEST_F(LayerViewsTest, TheRootsCheckNeverTestsTheOuterMediaAndRemoveLeavesThem) {
    CLvxInParams& in = Params();
    // The medium of incidence and the last medium as thin as a shift may be; below the last
    // one a bump that would cross it if it had a pair of borders.
    Layer(0).Shift().SetValueIn(0.001, LENGTH_UNIT_NM);
    lvxtest::SetBump(in, 1, 0.25);
    Layer(3).Shift().SetValueIn(0.001, LENGTH_UNIT_NM);
    lvxtest::SetBump(in, 4, 0.25);
    ASSERT_EQ(MeasureBorderGap(in, Layer(3).GetBorderIndex(), Layer(4).GetBorderIndex(), 0.0, 0.0,
                               0.000001),
              1)
        << "the pair a careless check would take";
    CLvxFolderDialogView* fv = ShowFolder(document->GetTreeRoot());
    ASSERT_NE(fv, nullptr);
    EXPECT_EQ(in.GetFolderFirstLayer(), 0);
    EXPECT_EQ(in.GetFolderLastLayer(), 3);
    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kCheck));
    Pump(50ms);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No intersections detected"}));
    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kRemove));
    Pump(50ms);
    for (int k : {0, 3})
        EXPECT_NEAR(Layer(k).Shift().GetValueIn(LENGTH_UNIT_NM), 0.001, 1e-12) << k;
    EXPECT_EQ(Messages().size(), 1u);
}

// With equal x-intervals of integration a border must be a function of x: one that turns
// back cannot be built for the check. The check and the removal say so and stop, the project
// as it was.
TEST_F(LayerViewsTest, ABorderThatCannotBeBuiltStopsTheCheckWithItsMessage) {
    CLvxInParams& in = Params();
    in.IntegrationStepType() = INTEGRATION_EQUAL_X;
    lvxtest::SetPolygon(in, 3, {{0.0, 0.0}, {0.6, 0.2}, {0.4, 0.3}, {1.0, 0.0}});
    CLvxFolderDialogView* fv = ShowFolder(folder);
    ASSERT_NE(fv, nullptr);
    reporter.shown.clear();
    for (int command : {CLvxFolderDialogView::kCheck, CLvxFolderDialogView::kRemove}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(lvxtest::ClickButton(fv, command));
        Pump(50ms);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, CCheckException(CHECK_EQUAL_X_INTERVALS).GetMessage());
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
        reporter.shown.clear();
    }
    EXPECT_NEAR(Layer(2).Shift().GetValueIn(LENGTH_UNIT_NM), 1000.0, 1e-9);
    EXPECT_TRUE(fv->IsShownOnScreen());
}

TEST_F(LayerViewsTest, TheThicknessShowsFifteenDigitsAndStaysWithoutAFolder) {
    CLvxInParams& in = Params();
    in.Period().SetValueIn(700.0, LENGTH_UNIT_NM);
    Layer(2).Shift().SetValueIn(100.0, LENGTH_UNIT_NM);
    CLvxFolderDialogView* fv = ShowFolder(folder);
    ASSERT_NE(fv, nullptr);
    auto* thickness = lvxtest::FindChild<wxTextCtrl>(fv, CLvxFolderDialogView::kThickness);
    ASSERT_NE(thickness, nullptr);
    // 100 / 700 with its 15 significant digits.
    EXPECT_EQ(thickness->GetValue().utf8_string(), "0.142857142857143");
    EXPECT_FALSE(thickness->IsEnabled());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "folder_view");

    // No folder selected: the text shown stays whatever the layers do.
    in.SetFolderLayers(-1, -1);
    Layer(2).Shift().SetValueIn(350.0, LENGTH_UNIT_NM);
    fv->UpdateData(false);
    Pump(50ms);
    EXPECT_EQ(thickness->GetValue().utf8_string(), "0.142857142857143");
    ASSERT_TRUE(lvxtest::ClickButton(fv, CLvxFolderDialogView::kCheck));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No intersections detected"}));
    // The folder again: the new thickness.
    ShowFolder(folder);
    EXPECT_EQ(thickness->GetValue().utf8_string(), "0.5");
    EXPECT_TRUE(reporter.shown.size() == 1u);
}

TEST_F(LayerViewsTest, WhileATaskRunsBothFolderCommandsAreDisabled) {
    CLvxFolderDialogView* fv = ShowFolder(folder);
    ASSERT_NE(fv, nullptr);
    wxWindow* check = fv->FindWindow(CLvxFolderDialogView::kCheck);
    wxWindow* remove = fv->FindWindow(CLvxFolderDialogView::kRemove);
    ASSERT_NE(check, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_TRUE(remove->IsEnabled());
    SetChecking(true);
    Pump(80ms);
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_FALSE(remove->IsEnabled());
    // Shown again while busy (another folder), still disabled.
    ShowFolder(document->GetTreeRoot());
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_FALSE(remove->IsEnabled());
    SetChecking(false);
    Pump(80ms);
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_TRUE(remove->IsEnabled());
}

// ---- the layer view

TEST_F(LayerViewsTest, LayerZeroHasNoThicknessAndALosslessMedium) {
    Layer(0).PermeabilityRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
    ASSERT_NE(ShowLayer(0), nullptr);
    for (int id : {kLayerShift, kLayerMinThickness, kLayerMaxDistance})
        EXPECT_EQ(Text(id), "Semi-infinity") << id;
    EXPECT_EQ(Text(kLayerOffset), "0");
    for (int id : {kLayerShift, kLayerOffset, kLayerConstantIm, kLayerPermeabilityIm})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {kLayerConstantRe, kLayerPermeabilityRe, kLayerQuantity, kLayerSource,
                   kLayerPositive, kLayerNegative})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.0);
    EXPECT_EQ(List(kLayerSource)->GetSelection(), 0) << "Custom";
    for (int id : kLayerLibraryControls)
        EXPECT_FALSE(Shown(id)) << id;
    ExpectViewNotCutOff(view, view->GetPicture());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "layer_view_layer0");
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
}

TEST_F(LayerViewsTest, CustomStartsLayerZeroFromVacuumAndKeepsTheValuesOfOtherLayers) {
    WriteLibrary("water.ri", "400 1.33 0\n600 1.34 0\n");
    for (int k : {0, 1}) {
        UseLibrary(k, "water.ri");
        SetIndex(&Layer(k), 1.2, 0.0);
    }
    for (int k : {1, 0}) {
        SCOPED_TRACE(k);
        ASSERT_NE(ShowLayer(k), nullptr);
        // Shown: the library's value at 500 nm.
        EXPECT_NEAR(Layer(k).RefractiveIndexRe().GetValue(), 1.335, 1e-12);
        EXPECT_EQ(List(kLayerSource)->GetSelection(), 1);
        EXPECT_TRUE(Shown(kLayerFileName));
        EXPECT_EQ(Text(kLayerFileName), "water.ri");
        EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.335);
        Choose(kLayerSource, 0);
        EXPECT_EQ(Layer(k).UseCustomRI().GetValue(), 1);
        EXPECT_FALSE(Shown(kLayerFileName));
        EXPECT_TRUE(Enabled(kLayerConstantRe));
        const double n = k == 0 ? 1.0 : 1.335;
        EXPECT_DOUBLE_EQ(Layer(k).RefractiveIndexRe().GetValue(), n);
        EXPECT_DOUBLE_EQ(Layer(k).RefractiveIndexIm().GetValue(), 0.0);
        EXPECT_NEAR(Layer(k).PermittivityRe().GetValue(), n * n, 1e-9);
        EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), n);
    }
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
}

TEST_F(LayerViewsTest, APerfectlyConductingLastMediumHasNoConstantsAndNoSign) {
    WriteLibrary("gold.ri", "400 1.5 1.9\n600 0.25 3.0\n");
    UseLibrary(3, "gold.ri");
    Params().NormalCalculationMode() = CONDUCTIVITY_PERFECT;
    for (int permittivity : {0, 1}) {
        SCOPED_TRACE(permittivity);
        Layer(3).UseCustomPermittivity() = permittivity;
        ASSERT_NE(ShowLayer(3), nullptr);
        if (permittivity == 0) {
            EXPECT_EQ(Text(kLayerConstantRe), "0");
            EXPECT_EQ(Text(kLayerConstantIm), "Infinity");
        } else {
            EXPECT_EQ(Text(kLayerConstantRe), "-Infinity");
            EXPECT_EQ(Text(kLayerConstantIm), "0");
        }
        EXPECT_EQ(Text(kLayerShift), "Semi-infinity");
        EXPECT_EQ(Layer(3).UseCustomRI().GetValue(), 1) << "forced to custom values";
        EXPECT_EQ(List(kLayerSource)->GetSelection(), 0);
        for (int id : kLayerLibraryControls)
            EXPECT_FALSE(Shown(id)) << id;
        for (int id : {kLayerConstantRe, kLayerConstantIm, kLayerPermeabilityRe,
                       kLayerPermeabilityIm, kLayerSource, kLayerPositive, kLayerNegative})
            EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_TRUE(Enabled(kLayerQuantity));
        EXPECT_TRUE(Enabled(kLayerOffset));
        if (permittivity == 0) {
            ExpectViewNotCutOff(view, view->GetPicture());
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "layer_view_perfect_last");
        }
        // A click on a sign reaches nothing.
        auto* negative = lvxtest::FindChild<wxRadioButton>(view, kLayerNegative);
        ASSERT_NE(negative, nullptr);
        EXPECT_FALSE(negative->IsEnabled());
    }
    // Finite conductivity again: the layer's sign and constants are back.
    Params().NormalCalculationMode() = CONDUCTIVITY_FINITE;
    Layer(3).UseCustomPermittivity() = 0;
    ShowLayer(3);
    for (int id :
         {kLayerConstantRe, kLayerConstantIm, kLayerPositive, kLayerNegative, kLayerSource})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_DOUBLE_EQ(Value(kLayerConstantIm), 0.0);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
}

TEST_F(LayerViewsTest, ALibraryValueBeyondItsTableIsUsedAndMarked) {
    // n from 1.5 at 400 nm to 1.7 + 0.01i at 600 nm; at 700 nm the line goes on to 1.8 +
    // 0.015i.
    WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    UseLibrary(1, "glass.ri");
    ASSERT_NE(ShowLayer(1), nullptr);
    EXPECT_EQ(view->GetLibraryBitmap(), kLibraryInTableBitmap);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.6);
    EXPECT_EQ(StatusBarText(), "RI updated");
    for (int id : kLayerLibraryControls)
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_TRUE(Pressed(kLayerLinear));
    EXPECT_FALSE(Enabled(kLayerConstantRe)) << "a library's value is not typed";
    ExpectViewNotCutOff(view, view->GetPicture());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "layer_view_library_layer");

    Params().Wavelength().SetValueIn(700.0, LENGTH_UNIT_NM);
    ShowLayer(1);
    EXPECT_EQ(view->GetLibraryBitmap(), kLibraryExtrapolatedBitmap);
    EXPECT_NEAR(Layer(1).RefractiveIndexRe().GetValue(), 1.8, 1e-12);
    EXPECT_NEAR(Layer(1).RefractiveIndexIm().GetValue(), 0.015, 1e-12);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.8);
    EXPECT_EQ(Layer(1).UseCustomRI().GetValue(), 0);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "layer_view_library_extrapolated");
}

TEST_F(LayerViewsTest, ALibraryThatCannotBeUsedMakesTheLayerCustomWithItsMessage) {
    WriteLibrary("broken.ri", "400 -1 0\n600 1.5 0\n");
    WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    const struct {
        const char* file;
        int kind;
        const char* message;
        const char* status;
    } cases[] = {
        {"absent.ri", 1, "Error: can't find RI library", "Error updating RI"},
        {"broken.ri", 1, "Error: RI library contains errors", "Error updating RI"},
        // A kind no reader knows, as a stored project may hold it.
        {"glass.ri", 5, "RI library doesn't match: bad results of interpolation/extrapolation",
         "RI library doesn't match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        UseLibrary(1, c.file);
        CStorage kind;
        kind << c.kind;
        kind.Rewind();
        Layer(1).InterpolationType().Read(&kind);
        SetIndex(&Layer(1), 1.25, 0.5);
        reporter.shown.clear();
        ASSERT_NE(ShowLayer(1), nullptr);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(StatusBarText(), c.status);
        EXPECT_EQ(Layer(1).UseCustomRI().GetValue(), 1);
        EXPECT_STREQ(Layer(1).FileName().GetString(), "none");
        EXPECT_EQ(List(kLayerSource)->GetSelection(), 0) << "the list shows Custom";
        EXPECT_FALSE(Shown(kLayerFileName));
        EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.25) << "the values stay";
        EXPECT_TRUE(Enabled(kLayerConstantRe));
    }
}

TEST_F(LayerViewsTest, CancellingTheFileDialogOfFromLibraryGoesBackToCustomAndReady) {
    ASSERT_NE(ShowLayer(1), nullptr);
    frame->SetStatusText("RI updated", 0);
    // The stored name of a custom layer is no file: "From library" asks for one, quietly.
    lvxtest::AnswerNextFileDialog("");
    Choose(kLayerSource, 1);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u) << "the file dialog was shown";
    EXPECT_EQ(List(kLayerSource)->GetSelection(), 0);
    EXPECT_EQ(Layer(1).UseCustomRI().GetValue(), 1);
    EXPECT_FALSE(Shown(kLayerFileName));
    EXPECT_EQ(StatusBarText(), "Ready");
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    lvxtest::ForgetModalScript();
}

TEST_F(LayerViewsTest, AChosenFileIsStoredByItsBareNameAndANewKindReadsItAgain) {
    const std::string path = WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    ASSERT_NE(ShowLayer(1), nullptr);
    Layer(1).InterpolationType() = 1;
    lvxtest::AnswerNextFileDialog(path);
    Choose(kLayerSource, 1);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_STREQ(Layer(1).FileName().GetString(), "glass.ri") << "a file of the folder";
    EXPECT_EQ(Text(kLayerFileName), "glass.ri");
    EXPECT_EQ(Layer(1).UseCustomRI().GetValue(), 0);
    EXPECT_EQ(List(kLayerSource)->GetSelection(), 1);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.6);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantIm), 0.005);
    // The nearest row at once (a tie goes to the later one), then the line again.
    Press(kLayerConstant);
    EXPECT_EQ(Layer(1).InterpolationType().GetValue(), 0);
    EXPECT_TRUE(Pressed(kLayerConstant));
    EXPECT_FALSE(Pressed(kLayerLinear));
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.7);
    Press(kLayerLinear);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantRe), 1.6);
    // "Browse..." for a file elsewhere: kept by its whole path.
    lvxtest::TempFolder elsewhere;
    const std::string outside = elsewhere.Path() + "/metal.ri";
    std::ofstream(outside) << "400 0.5 3\n600 0.5 3\n";
    lvxtest::AnswerNextFileDialog(outside);
    ASSERT_TRUE(lvxtest::ClickButton(view, kLayerBrowse));
    Pump(60ms);
    EXPECT_EQ(std::string(Layer(1).FileName().GetString()), outside);
    EXPECT_DOUBLE_EQ(Value(kLayerConstantIm), 3.0);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
}

TEST_F(LayerViewsTest, TheFacetThicknessesOfTwoEqualTrapezoids) {
    CLvxInParams& in = Params();
    // Layer 1 300 nm thick between two equal trapezoids with 45° facets a quarter period deep:
    // normal to a facet it is 300 · cos 45° thick. Layer 2 lies between a trapezoid and a flat
    // border.
    lvxtest::SetCommonTrapezoid(in, 1);
    lvxtest::SetCommonTrapezoid(in, 2);
    ASSERT_NEAR(lvxtest::BorderOfLayer(in, 1).LeftAngle().GetValueIn(ANGLE_UNIT_DEG), 45.0, 1e-9);
    Layer(1).Shift().SetValueIn(300.0, LENGTH_UNIT_NM);
    ASSERT_NE(ShowLayer(1), nullptr);
    EXPECT_EQ(Text(kLayerLeftFacet), "212.1320343560"); // 300/√2 = 212.13203435596424
    EXPECT_EQ(Text(kLayerRightFacet), "212.1320343560");
    EXPECT_EQ(Text(kLayerLeftFacetUnit), "nm");
    ShowLayer(2);
    EXPECT_EQ(Text(kLayerLeftFacet), "Not defined");
    EXPECT_EQ(Text(kLayerRightFacet), "Not defined");
}

TEST_F(LayerViewsTest, TheDistancesBetweenBordersAreInTheShiftsUnit) {
    CLvxInParams& in = Params();
    in.Period().SetValueIn(700.0, LENGTH_UNIT_NM);
    // Half a period thick over a bump 0.2 periods high: 0.3 periods at the bump's crest, 0.5
    // where it starts.
    Layer(1).Shift().SetValueIn(350.0, LENGTH_UNIT_NM);
    Layer(1).Shift().SetUnit(LENGTH_UNIT_MKM);
    lvxtest::SetBump(in, 2, 0.2);
    ASSERT_NE(ShowLayer(1), nullptr);
    EXPECT_EQ(Text(kLayerMinThicknessUnit), "mkm");
    EXPECT_EQ(Text(kLayerMaxDistanceUnit), "mkm");
    EXPECT_NEAR(std::stod(Text(kLayerMinThickness)), 0.3 * 0.7, 1e-4);
    EXPECT_NEAR(std::stod(Text(kLayerMaxDistance)), 0.5 * 0.7, 1e-4);
    EXPECT_DOUBLE_EQ(Value(kLayerShift), 0.35);
    // Changed through the field: shown again at once.
    TypeAndLeave(kLayerShift, "420 nm");
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    EXPECT_NEAR(Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM), 420.0, 1e-9);
    EXPECT_EQ(Text(kLayerMaxDistanceUnit), "nm");
    EXPECT_NEAR(std::stod(Text(kLayerMaxDistance)), 420.0, 0.1);
    EXPECT_NEAR(std::stod(Text(kLayerMinThickness)), 420.0 - 0.2 * 700.0, 0.1);
}

TEST_F(LayerViewsTest, WhileATaskRunsTheLayerCannotBeEdited) {
    ASSERT_NE(ShowLayer(1), nullptr);
    SetChecking(true);
    Pump(80ms);
    for (int id :
         {kLayerShift, kLayerOffset, kLayerConstantRe, kLayerConstantIm, kLayerPermeabilityRe,
          kLayerPermeabilityIm, kLayerQuantity, kLayerSource, kLayerPositive, kLayerNegative})
        EXPECT_FALSE(Enabled(id)) << id;
    // The sign group is not reached through a click either.
    view->OnSign(1);
    EXPECT_EQ(Layer(1).OpticalConstantSign().GetValue(), 0);
    // Another layer shown while busy: the last medium's distances are its own.
    ShowLayer(3);
    EXPECT_EQ(Text(kLayerMinThickness), "Semi-infinity");
    EXPECT_EQ(Text(kLayerMaxDistance), "Semi-infinity");
    EXPECT_FALSE(Enabled(kLayerPositive));
    SetChecking(false);
    Pump(80ms);
    for (int id : {kLayerOffset, kLayerConstantRe, kLayerPositive, kLayerNegative})
        EXPECT_TRUE(Enabled(id)) << id;
    auto* negative = lvxtest::FindChild<wxRadioButton>(view, kLayerNegative);
    negative->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, kLayerNegative);
    click.SetEventObject(negative);
    negative->ProcessWindowEvent(click);
    Pump(50ms);
    EXPECT_EQ(Layer(3).OpticalConstantSign().GetValue(), 1);
}

// One bad text in one field: the message it gets.
TEST_F(LayerViewsTest, BadInputInEveryFieldGetsItsMessageAndLosesNothing) {
    WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    constexpr const char* kFormat = "Illegal format";
    constexpr const char* kRange = "Value out of range";
    // A name after the number that is no unit of the parameter's family is a format error, as
    // a text that is no number.
    const struct {
        int id;
        bool permittivity; // the constants as a permittivity
        bool library;      // the layer's constants from the library
        const char* text;
        const char* message;
    } cases[] = {
        {kLayerShift, false, false, "abc", kFormat},
        {kLayerShift, false, true, "5 parsec", kFormat},
        {kLayerShift, false, false, "5 deg", kFormat},
        {kLayerShift, false, true, "0", kRange},
        {kLayerShift, false, false, "1e13", kRange},
        {kLayerOffset, false, false, "abc", kFormat},
        {kLayerOffset, false, false, "5 parsec", kFormat},
        {kLayerOffset, false, true, "1e11", kRange},
        {kLayerConstantRe, false, false, "abc", kFormat},
        {kLayerConstantRe, false, false, "1.5 nm", kFormat},
        {kLayerConstantRe, false, false, "-1", kRange},
        {kLayerConstantIm, false, false, "abc", kFormat},
        {kLayerConstantIm, false, false, "20000", kRange},
        {kLayerConstantRe, true, false, "abc", kFormat},
        {kLayerConstantRe, true, false, "2 mkm", kFormat},
        {kLayerConstantRe, true, false, "2e8", kRange},
        {kLayerConstantIm, true, false, "x1", kFormat},
        {kLayerConstantIm, true, false, "-1", kRange},
        {kLayerPermeabilityRe, false, true, "abc", kFormat},
        {kLayerPermeabilityRe, false, false, "1 deg", kFormat},
        {kLayerPermeabilityRe, false, false, "2e8", kRange},
        {kLayerPermeabilityIm, false, true, "abc", kFormat},
        {kLayerPermeabilityIm, false, false, "-1", kRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"" +
                     (c.permittivity ? " permittivity" : "") + (c.library ? " library" : ""));
        SetIndex(&Layer(1), 1.5, 0.25);
        UpdatePermittivityFromIndex(&Layer(1));
        Layer(1).UseCustomPermittivity() = c.permittivity ? 1 : 0;
        if (c.library)
            UseLibrary(1, "glass.ri");
        else
            Layer(1).UseCustomRI() = 1;
        ASSERT_NE(ShowLayer(1), nullptr);
        CLvxParamEdit* field = Field(c.id);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(Enabled(c.id));
        const double indexRe = Layer(1).RefractiveIndexRe().GetValue();
        const double epsilonRe = Layer(1).PermittivityRe().GetValue();
        const double shift = Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM);
        const double offset = Layer(1).ProfileOffset().GetValueIn(LENGTH_UNIT_NM);
        const double mu = Layer(1).PermeabilityRe().GetValue();
        const std::string before = Text(c.id);
        const std::string unitBefore = field->GetUnitText();
        reporter.shown.clear();
        TypeAndLeave(c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Text(c.id), before);
        EXPECT_EQ(field->GetUnitText(), unitBefore);
        EXPECT_TRUE(WholeTextSelected(field->GetEdit()));
        EXPECT_EQ(wxWindow::FindFocus(), field->GetEdit()) << "the focus back in the field";
        // Nothing lost: the values and the source of the layer.
        EXPECT_EQ(Layer(1).RefractiveIndexRe().GetValue(), indexRe);
        EXPECT_EQ(Layer(1).PermittivityRe().GetValue(), epsilonRe);
        EXPECT_EQ(Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM), shift);
        EXPECT_EQ(Layer(1).ProfileOffset().GetValueIn(LENGTH_UNIT_NM), offset);
        EXPECT_EQ(Layer(1).PermeabilityRe().GetValue(), mu);
        EXPECT_EQ(Layer(1).UseCustomRI().GetValue(), c.library ? 0 : 1);
        if (c.library) {
            EXPECT_STREQ(Layer(1).FileName().GetString(), "glass.ri");
        }
        // Away from the field for the next case without a check of its text.
        KillFocusCheckEnabled(true, 0);
        List(kLayerQuantity)->SetFocus();
        Pump(60ms);
        KillFocusCheckEnabled(true, 1);
    }
}

TEST_F(LayerViewsTest, TheLayoutHoldsForEveryRoleAtTheWholeScreen) {
    WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    UseLibrary(2, "glass.ri");
    for (int k : {0, 1, 2, 3}) {
        SCOPED_TRACE(k);
        ASSERT_NE(ShowLayer(k), nullptr);
        ExpectViewNotCutOff(view, view->GetPicture());
        // The picture fills its frame, which takes up the pane's growth.
        wxWindow* frameBox = view->FindWindow(kLayerFrame);
        ASSERT_NE(frameBox, nullptr);
        EXPECT_TRUE(frameBox->GetRect().Contains(view->GetPicture()->GetRect()));
        EXPECT_GT(view->GetPicture()->GetSize().x, view->GetClientSize().x / 2);
        EXPECT_GT(lvxtest::CountInk(lvxtest::CaptureWindow(view->GetPicture()),
                                    wxRect(view->GetPicture()->GetClientSize())),
                  0);
    }
    // The groups below the picture end inside the pane; the file name reaches the pane's
    // right side with Browse beside it.
    wxWindow* browse = view->FindWindow(kLayerBrowse);
    ShowLayer(2);
    ASSERT_TRUE(browse->IsShownOnScreen());
    const wxRect group = view->FindWindow(kLayerConstantsGroup)->GetRect();
    EXPECT_LE(group.GetRight(), view->GetClientSize().x);
    EXPECT_GT(group.width, view->GetClientSize().x * 3 / 4);
}

// ---- the trace

class LayerViewTraceTest : public LayerViewsTest {
protected:
    void SetUp() override {
        SetLogging(1);
        {
            // The program's session, as the program has one from its start.
            session = std::make_unique<CLogSession>("Lumavex");
        }
        LayerViewsTest::SetUp();
    }
    void TearDown() override {
        LayerViewsTest::TearDown();
        session.reset();
        SetLogging(0);
    }
    void SetLogging(uint32_t level) {
        platform::SettingsStore key(CRegistry::kKeyName);
        ASSERT_EQ(key.Set("Logging", "Timeout", platform::SettingValue::Dword(1000)),
                  platform::SettingsStatus::Ok);
        ASSERT_EQ(key.Set("Logging", "CommonLog Timeout", platform::SettingValue::Dword(1000)),
                  platform::SettingsStatus::Ok);
        ASSERT_EQ(key.Set("Logging", "Lumavex Level", platform::SettingValue::Dword(level)),
                  platform::SettingsStatus::Ok);
        ASSERT_TRUE(ReadLogSettings());
    }
    std::vector<std::string> Records() const {
        std::ifstream in(GetLogFolder() + "Lumavex.log", std::ios::binary);
        std::vector<std::string> texts;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                texts.push_back(line.substr(tab + 1));
        }
        return texts;
    }
    // A record of the text with the view's source name and a line behind it.
    static bool HasRecord(const std::vector<std::string>& records, const std::string& text) {
        static const std::regex location("  ###  +LvxLayerDialogView: [0-9]+");
        for (const std::string& r : records)
            if (r.size() > text.size() && r.compare(0, text.size(), text) == 0 &&
                std::regex_match(r.substr(text.size()), location))
                return true;
        return false;
    }

    lvxtest::TempFolder run;
    lvxtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", run.Path()};
    std::unique_ptr<CLogSession> session;
};

TEST_F(LayerViewTraceTest, TheInitialUpdateAndAChosenFileReachTheLog) {
    EXPECT_TRUE(HasRecord(Records(), "OnInitialUpdateSafe() : "));
    const std::string path = WriteLibrary("glass.ri", "400 1.5 0\n600 1.7 0.01\n");
    ASSERT_NE(ShowLayer(1), nullptr);
    lvxtest::AnswerNextFileDialog(path);
    Choose(kLayerSource, 1);
    EXPECT_TRUE(HasRecord(Records(), "Path to RI Library: " + path));
    // Off: nothing more.
    SetLogging(0);
    const size_t count = Records().size();
    lvxtest::AnswerNextFileDialog(path);
    ASSERT_TRUE(lvxtest::ClickButton(view, kLayerBrowse));
    Pump(60ms);
    EXPECT_EQ(Records().size(), count);
}

} // namespace
