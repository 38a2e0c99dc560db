// A right-pane view in the main frame over the program's project document, built as the input
// views are: its template and its page's place a 3D picture, spins and push-like buttons of
// chained factories beside the shell's fields and lights; the frame's initial update reaches
// the view's own, the frame's Copy its own copy, and a task makes the view and the Layers tab
// busy.
#include "common/ui/dialog_template.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_light.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_property_page.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/picture_controls.h"
#include "gui/view3d/tests/fixture_box_scene.h"

#include <gtest/gtest.h>

#include <wx/tglbtn.h>

#include <algorithm>
#include <string>

namespace {

using namespace std::chrono_literals;
using lvxtest::PumpUntil;

// The factories the input views chain: the picture's, then the editor's (which ends with the
// shell's).
FCustomControlFactory ViewFactory() {
    return ChainControlFactories({PictureControlFactory(), EditorControlFactory()});
}

SDialogControl Unknown(int id, int x, int y) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.className = "NoSuchControl";
    return At(c, x, y, 20, 10);
}

// A page of the sheet: a field with a spin of its own, a spin beside an edit, a push-like
// button.
SDialogTemplate PageForm() {
    SDialogTemplate t;
    t.width = 200;
    t.height = 41;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgParamEdit(1055, ",60,40,0,-10000,10000,0,1,Constant A.D. order number,", 5, 5, 190, 12),
        At(DlgEdit(1207, kDlgReadOnly), 5, 22, 40, 12),
        DlgSpin(1402, 46, 22, 10, 12),
        DlgPushLikeCheck(1401, "Conical", 100, 22, 50, 13),
    };
    return t;
}

class CChainedPage : public CLvxPropertyPage {
public:
    explicit CChainedPage(wxWindow* sheet)
        : CLvxPropertyPage(sheet, 105, PageForm(), ViewFactory()) {}
};

// A form as the light view's: the picture on the left, push-like buttons, a field, a spin, a
// light, a class no factory knows, and the placeholder of the sheet.
SDialogTemplate ViewForm() {
    SDialogTemplate t;
    t.width = 390;
    t.height = 240;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgPicture(1017, 4, 4, 175, 160),
        DlgPushLikeCheck(1000, "Plane", 189, 8, 42, 13),
        DlgPushLikeCheck(1002, "Cylindrical", 235, 8, 50, 13),
        DlgParamEdit(1024, ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)", 195, 28, 175, 11),
        At(DlgEdit(1315), 195, 45, 40, 12),
        DlgSpin(1300, 236, 45, 10, 12),
        DlgLight(1125, 189, 66, 25, 6),
        Unknown(1500, 260, 45),
        At(DlgText("", 1057, kDlgHidden), 185, 80, 200, 60),
    };
    return t;
}

class CChainedView : public CFormViewEx {
public:
    static constexpr int kViewId = 3;
    explicit CChainedView(wxWindow* parent) : CFormViewEx(parent, 101, ViewForm(), ViewFactory()) {}

    void OnInitialUpdate() override {
        ++initialUpdates;
        CFormViewEx::OnInitialUpdate();
    }
    void OnInitialUpdateSafe() override {
        CFormViewEx::OnInitialUpdateSafe();
        sheet = new CPropertySheetGood(this);
        page = new CChainedPage(sheet);
        sheet->AddPage(page, "Const AD");
        wxWindow* placeholder = FindWindow(1057);
        sheet->EmbedInParent(true, true, placeholder);
        sheet->SetSize(placeholder->GetRect());
        // The picture takes up the growth; everything right of it moves with the right edge.
        GetResizer().AddControl(1017, kAnchorReference);
        for (int id : {1000, 1002, 1024, 1315, 1300, 1125})
            GetResizer().AddControl(id, kAnchorMoveRight);
        GetResizer().AddWindow(sheet, kAnchorMoveRight);
        GetResizer().EnsureMinSize(GetFormSize());
    }
    bool UpdateData(bool save) override {
        (save ? stores : loads)++;
        return true;
    }
    // A view with something of its own to copy.
    bool CanEditCopy() const override { return copyOwn || CFormViewEx::CanEditCopy(); }
    void OnEditCopy() override {
        if (copyOwn)
            ++ownCopies;
        else
            CFormViewEx::OnEditCopy();
    }

    CPropertySheetGood* sheet = nullptr;
    CChainedPage* page = nullptr;
    int initialUpdates = 0;
    int loads = 0;
    int stores = 0;
    bool copyOwn = false;
    int ownCopies = 0;
};

class ChainedViewTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CChainedView::kViewId] = [](wxWindow* parent) {
            return new CChainedView(parent);
        };
    }
    // "Beam and mounting geometry", the item of view 3.
    CChainedView* ShowTheView() { return ShowGeneralItem<CChainedView>(2); }
};

TEST_F(ChainedViewTest, TheViewStandsInTheRightPaneOverTheActiveProject) {
    auto* view = GetView<CChainedView>(CChainedView::kViewId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetActiveProjectDoc(), document.get());
    EXPECT_EQ(view->GetDocument(), static_cast<IFormViewDocument*>(document.get()));
    EXPECT_EQ(view->initialUpdates, 1) << "the frame's initial update reaches the view's own";
    EXPECT_TRUE(view->IsInitialised());
    EXPECT_NE(view->sheet, nullptr);

    EXPECT_EQ(ShowTheView(), view);
    EXPECT_TRUE(view->IsShownOnScreen());
    // The other items show placeholders; the Layers tab shows the project's tree.
    EXPECT_EQ(ShowGeneralItem<CChainedView>(0), nullptr);
    EXPECT_NE(GetView(CGeneralTab::kItems[0].viewId), nullptr);
    Project()->SelectTab(CProjectView::kLayersTab);
    EXPECT_TRUE(PumpUntil([&] {
        return lvxtest::DumpTree(Layers()) == "Grating\n  Layer 0\n  Border 1\n    Layer 1\n";
    })) << lvxtest::DumpTree(Layers());

    // A new project (File New) runs the initial update again; the one-time part stays done.
    ASSERT_TRUE(document->OnNewDocument());
    frame->InitialUpdateViews();
    EXPECT_EQ(view->initialUpdates, 2);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;

    ShowTheView();
    lvxtest::ExpectNotCutOff(view);
    lvxtest::ExpectNotCutOff(view->page);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "chained_view_frame");
}

TEST_F(ChainedViewTest, TheTemplatesPlaceThePictureSpinsAndPushLikeButtonsOfTheChain) {
    CChainedView* view = ShowTheView();
    ASSERT_NE(view, nullptr);
    const CDialogUnits units(view, view->GetFont());
    view->Scroll(0, 0);
    // The picture takes up the pane's growth from its place; the controls right of it keep
    // their rectangles, moved right by that growth.
    auto* picture = lvxtest::FindChild<CLvx3DPicture>(view, 1017);
    ASSERT_NE(picture, nullptr) << "the picture's factory makes the picture";
    const wxRect pictureAt = units.ToPixels(SDialogRect{4, 4, 175, 160});
    EXPECT_EQ(picture->GetPosition(), pictureAt.GetPosition());
    const int growth = picture->GetSize().x - pictureAt.width;
    EXPECT_GT(growth, 0) << "the pane is wider than the form";
    EXPECT_GE(picture->GetSize().y, pictureAt.height);
    const auto placed = [&](wxWindow* w, const SDialogRect& r) {
        const wxRect at = units.ToPixels(r);
        return w != nullptr && w->GetRect() == wxRect(at.x + growth, at.y, at.width, at.height);
    };
    // It shows a scene: the box's coloured faces where the picture lies.
    lvxtest::CBoxScene scene;
    picture->SetPrimitive(&scene);
    picture->Refresh();
    lvxtest::Pump(200ms);
    const wxImage shown = lvxtest::CaptureWindow(view);
    int coloured = 0;
    const wxRect area = picture->GetRect();
    for (int y = area.y; y < area.GetBottom(); y += 2)
        for (int x = area.x; x < area.GetRight(); x += 2) {
            const wxColour c = lvxtest::PixelAt(shown, x, y);
            const int high = std::max({c.Red(), c.Green(), c.Blue()});
            const int low = std::min({c.Red(), c.Green(), c.Blue()});
            coloured += high - low > 120 ? 1 : 0;
        }
    EXPECT_GT(coloured, 200) << "the picture draws its scene";
    lvxtest::SaveScreenshot(shown, "chained_view");
    picture->SetPrimitive(nullptr);
    EXPECT_TRUE(placed(lvxtest::FindChild<wxToggleButton>(view, 1000), {189, 8, 42, 13}));
    EXPECT_NE(lvxtest::FindChild<wxToggleButton>(view, 1002), nullptr);
    EXPECT_TRUE(placed(lvxtest::FindChild<CLvxUpDown>(view, 1300), {236, 45, 10, 12}));
    EXPECT_NE(lvxtest::FindChild<CLvxParamEdit>(view, 1024), nullptr) << "and the shell's field";
    EXPECT_NE(lvxtest::FindChild<CLvxLight>(view, 1125), nullptr) << "and the shell's light";
    EXPECT_EQ(view->FindWindow(1500), nullptr) << "a class no factory knows is left out";

    // The page's template through the same chain.
    CChainedPage* page = view->page;
    ASSERT_NE(page, nullptr);
    auto* field = lvxtest::FindChild<CLvxParamEdit>(page, 1055);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetSpin(), nullptr);
    EXPECT_NE(lvxtest::FindChild<CLvxUpDown>(page, 1402), nullptr);
    EXPECT_NE(lvxtest::FindChild<wxToggleButton>(page, 1401), nullptr);
}

TEST_F(ChainedViewTest, TheFramesCopyGoesToTheViewsOwnCopy) {
    CChainedView* view = ShowTheView();
    ASSERT_NE(view, nullptr);
    frame->SetActiveView(view);
    wxWindow* button = view->FindWindow(1000);
    button->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == button; }, 2s));
    // On a button there is nothing to copy, unless the view has something of its own.
    EXPECT_FALSE(frame->IsCommandEnabled(kResEditCopy));
    EXPECT_FALSE(frame->RunCommand(kResEditCopy));
    view->copyOwn = true;
    EXPECT_TRUE(frame->IsCommandEnabled(kResEditCopy));
    EXPECT_TRUE(frame->RunCommand(kResEditCopy));
    EXPECT_EQ(view->ownCopies, 1);
}

TEST_F(ChainedViewTest, ATaskMakesTheViewThePageAndTheLayersTabBusyAndItsEndShowsTheFields) {
    CChainedView* view = ShowTheView();
    ASSERT_NE(view, nullptr);
    wxWindow* inPage = view->page->FindWindow(1402);
    EXPECT_FALSE(IsFrameBusy(view));
    EXPECT_FALSE(Layers()->IsBusy());
    const int loads = view->loads;
    SetChecking(true);
    EXPECT_TRUE(IsFrameBusy(view));
    EXPECT_TRUE(IsFrameBusy(inPage));
    EXPECT_TRUE(Layers()->IsBusy()) << "the tab asks its frame";
    EXPECT_EQ(view->loads, loads + 1) << "the task's start shows the right pane again";
    SetChecking(false);
    EXPECT_FALSE(IsFrameBusy(inPage));
    EXPECT_FALSE(Layers()->IsBusy());
    EXPECT_EQ(view->loads, loads + 2) << "so does its end";
    EXPECT_TRUE(reporter.shown.empty());
}

} // namespace
