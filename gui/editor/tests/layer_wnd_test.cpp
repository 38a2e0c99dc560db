// The folder and layer pictures as real windows over an active project document: the section
// panel's place folded and unfolded, one fold for every picture, the off-screen paint with the
// panel left out, the bitmap kept from paint to paint, the pixels of a painted stack, the
// control factory, and both windows at their views' sizes in a 1280 by 1024 main frame.
#include "gui/editor/layer_wnd.h"

#include "common/message_reporter.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/project_doc.h"
#include "gui/editor/layer_colors.h"
#include "gui/editor/layer_picture.h"
#include "gui/editor/layer_picture_dc.h"
#include "gui/editor/tests/layer_stack_support.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/tests/app_test_support.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

namespace {

using D = CPositionOnGratingDlg;
using namespace lvxtest;

const wxColour kSentinel(255, 0, 255);

// The program-wide fold flag as the test found it, put back at its end.
struct SFoldFlagKept {
    const bool was = D::IsExpanded();
    ~SFoldFlagKept() { D::SetExpanded(was); }
};

wxColour Colour(ColorRef c) {
    return ToWxColour(c);
}

// A new project made active, its stack of three media: the medium of incidence, a glass layer
// 0.6 µm thick on a common trapezoid (ridge, land and depth a quarter period, 45° facets), and
// a substrate of index 2 below a sinusoid a quarter period deep; period 1 µm, light at 25°.
class LayerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        SetActiveProjectDoc(&doc);
        CLBTreeGrating* root = doc.GetTreeRoot();
        ASSERT_NE(root->AppendBorder(), nullptr);
        root->RenumberLayers();
        CLvxInParams& in = doc.GetInParams();
        ASSERT_EQ(in.GetLayerList().GetCount(), 3);
        in.Period().SetValueIn(kStackPeriodNm, LENGTH_UNIT_NM);
        for (int k = 1; k <= 2; ++k)
            SetOffset(in, k, 0.0);
        SetCommonTrapezoid(in, 1);
        SetSinusoid(in, 2);
        SetShift(in, 1, 0.6);
        SetIndex(&Layer(in, 1), 1.5, 0.0);
        SetIndex(&Layer(in, 2), 2.0, 0.0);
        in.CalculationMode() = CALCULATION_SEPARATING;
        in.NormalCalculationMode() = CONDUCTIVITY_FINITE;
        in.PolarAngle().SetValueIn(25.0, ANGLE_UNIT_DEG);
        in.SetCurrentLayer(1);
        in.SetFolderLayers(0, 2);
        in.SetCurrentSections(0, 0);
    }
    void TearDown() override {
        for (wxWeakRef<wxFrame>& f : frames)
            if (f)
                f->Destroy();
        PumpUntil([&] {
            for (wxWeakRef<wxFrame>& f : frames)
                if (f)
                    return false;
            return true;
        });
        SetActiveProjectDoc(nullptr);
    }
    CLvxInParams& In() { return doc.GetInParams(); }

    // A shown frame with a plain panel to put pictures on.
    wxPanel* NewFrame(const wxSize& size) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "pictures", wxPoint(0, 0), size);
        auto* panel = new wxPanel(frame);
        frame->Show();
        frames.emplace_back(frame);
        PumpUntil([&] { return frame->IsShownOnScreen(); });
        Pump(std::chrono::milliseconds(50));
        return panel;
    }
    // The picture painted onto a bitmap of `size` filled with the sentinel colour first.
    static wxImage PaintedImage(CLayerPictureWnd* picture, const wxSize& size, bool* painted) {
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kSentinel));
            dc.Clear();
            *painted = picture->PaintTo(dc, size);
        }
        return bitmap.ConvertToImage();
    }
    static int CountSentinel(const wxImage& image, const wxRect& area) {
        int n = 0;
        const wxRect r = area.Intersect(wxRect(image.GetSize()));
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            for (int x = r.x; x < r.GetRight() + 1; ++x)
                n += PixelAt(image, x, y) == kSentinel;
        return n;
    }

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped{&reporter};
    SFoldFlagKept fold;
    CProjectDoc doc;
    std::vector<wxWeakRef<wxFrame>> frames;
};

TEST_F(LayerWindowTest, AFreshRunShowsThePanelFoldedInItsStrip) {
    EXPECT_FALSE(D::IsExpanded()) << "every run starts with the panels folded";
    wxPanel* parent = NewFrame(wxSize(700, 500));
    auto* picture = new CLayerWnd(parent, 1098, wxPoint(10, 10), wxSize(546, 310));
    EXPECT_EQ(picture->GetPositionPanel(), nullptr);
    picture->CreatePositionPanel();
    Pump(std::chrono::milliseconds(100));
    D* panel = picture->GetPositionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    const wxSize client = picture->GetClientSize();
    // Folded: its upper left 220 by 30 pixels in the lower right corner, the rest outside.
    EXPECT_EQ(panel->GetPosition(), wxPoint(client.x - 220, client.y - 30));
    EXPECT_EQ(wxRect(client).Intersect(panel->GetRect()),
              wxRect(client.x - 220, client.y - 30, 220, 30));
    auto* foldButton = FindChild<wxButton>(panel, D::kFoldButton);
    ASSERT_NE(foldButton, nullptr);
    EXPECT_EQ(foldButton->GetLabel(), "<<");
    // The fold button lies whole inside the strip, and can be seen there.
    wxRect button(panel->GetPosition() + foldButton->GetPosition(), foldButton->GetSize());
    EXPECT_TRUE(wxRect(client.x - 220, client.y - 30, 220, 30).Contains(button));
    const wxImage shot = CaptureWindow(picture);
    EXPECT_GT(CountInk(shot, button.Deflate(3)), 0);
    SaveScreenshot(shot, "layer_picture_fresh_run");
}

TEST_F(LayerWindowTest, UnfoldingInTheLayerPictureUnfoldsTheFolderPictureAtItsNextLayout) {
    wxPanel* parent = NewFrame(wxSize(1200, 400));
    auto* layer = new CLayerWnd(parent, 1098, wxPoint(5, 5), wxSize(546, 310));
    auto* folder = new CFolderWnd(parent, 1100, wxPoint(600, 5), wxSize(500, 330));
    layer->CreatePositionPanel();
    folder->CreatePositionPanel();
    Pump(std::chrono::milliseconds(50));
    D* layerPanel = layer->GetPositionPanel();
    D* folderPanel = folder->GetPositionPanel();
    const wxSize size = layerPanel->GetSize();

    ASSERT_TRUE(ClickButton(layerPanel, D::kFoldButton));
    EXPECT_TRUE(D::IsExpanded());
    // The layer picture's panel whole, its lower right corner 4 pixels beyond the client area.
    const wxSize lc = layer->GetClientSize();
    EXPECT_EQ(layerPanel->GetRect(), wxRect(lc.x - size.x + 4, lc.y - size.y + 4, size.x, size.y));
    EXPECT_EQ(FindChild<wxButton>(layerPanel, D::kFoldButton)->GetLabel(), ">>");
    // The folder picture has not laid its panel out since.
    const wxSize fc = folder->GetClientSize();
    EXPECT_EQ(folderPanel->GetPosition(), wxPoint(fc.x - 220, fc.y - 30));
    Pump(std::chrono::milliseconds(50));
    SaveScreenshot(CaptureWindow(parent), "layer_and_folder_pictures_one_unfolded");
    // Its view lays it out when it is shown again.
    folder->LayoutPositionPanel();
    EXPECT_EQ(folderPanel->GetRect(), wxRect(fc.x - size.x + 4, fc.y - size.y + 4, size.x, size.y));
    EXPECT_EQ(FindChild<wxButton>(folderPanel, D::kFoldButton)->GetLabel(), ">>");

    // And back, from the folder picture this time.
    ASSERT_TRUE(ClickButton(folderPanel, D::kFoldButton));
    EXPECT_FALSE(D::IsExpanded());
    EXPECT_EQ(folderPanel->GetPosition(), wxPoint(fc.x - 220, fc.y - 30));
    EXPECT_EQ(FindChild<wxButton>(folderPanel, D::kFoldButton)->GetLabel(), "<<");
}

TEST_F(LayerWindowTest, ResizingKeepsThePanelInTheCorner) {
    wxPanel* parent = NewFrame(wxSize(900, 600));
    auto* picture = new CFolderWnd(parent, 1100, wxPoint(0, 0), wxSize(500, 300));
    picture->CreatePositionPanel();
    D* panel = picture->GetPositionPanel();
    const wxSize size = panel->GetSize();
    for (bool expanded : {false, true}) {
        D::SetExpanded(expanded);
        picture->LayoutPositionPanel();
        for (const wxSize& s : {wxSize(640, 420), wxSize(400, 250), wxSize(820, 560)}) {
            SCOPED_TRACE(testing::Message() << expanded << " " << s.x << "x" << s.y);
            picture->SetSize(s);
            Pump(std::chrono::milliseconds(20));
            const wxSize c = picture->GetClientSize();
            EXPECT_EQ(panel->GetRect(), GetPositionPanelRect(c, size, expanded));
            EXPECT_EQ(panel->GetSize(), size) << "the panel keeps its size";
        }
    }
}

TEST(PositionPanelRect, FoldedAStripExpandedFourPixelsBeyondTheCorner) {
    const struct {
        wxSize client, panel;
        bool expanded;
        wxRect rect;
    } cases[] = {
        {{546, 310}, {264, 205}, true, {286, 109, 264, 205}},  // (546 − 264 + 4, 310 − 205 + 4)
        {{546, 310}, {264, 205}, false, {326, 280, 264, 205}}, // (546 − 220, 310 − 30)
        {{1000, 700}, {300, 190}, true, {704, 514, 300, 190}}, //
        {{1000, 700}, {300, 190}, false, {780, 670, 300, 190}}, //
        {{150, 20}, {264, 205}, false, {-70, -10, 264, 205}},   // a picture smaller than the strip
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPositionPanelRect(c.client, c.panel, c.expanded), c.rect)
            << c.client.x << "x" << c.client.y << " " << c.expanded;
    }
    EXPECT_STREQ(GetPositionPanelFoldText(true), ">>");
    EXPECT_STREQ(GetPositionPanelFoldText(false), "<<");
}

TEST_F(LayerWindowTest, ThePaintCoversTheWholeAreaButThePanel) {
    wxPanel* parent = NewFrame(wxSize(700, 500));
    const wxSize size(546, 310);
    auto* bare = new CLayerWnd(parent, 1098, wxPoint(0, 0), size);
    bool painted = false;
    // Without a panel every pixel is the picture's.
    wxImage image = PaintedImage(bare, size, &painted);
    ASSERT_TRUE(painted);
    EXPECT_EQ(CountSentinel(image, wxRect(size)), 0);

    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded);
        D::SetExpanded(expanded);
        auto* picture = new CLayerWnd(parent, 1098, wxPoint(0, 0), size);
        picture->CreatePositionPanel();
        const wxRect panel = picture->GetPositionPanel()->GetRect().Intersect(wxRect(size));
        image = PaintedImage(picture, size, &painted);
        ASSERT_TRUE(painted);
        // The panel's pixels are left to the panel: every one of them untouched by the copy.
        EXPECT_EQ(CountSentinel(image, panel), panel.width * panel.height);
        EXPECT_EQ(CountSentinel(image, wxRect(size)), panel.width * panel.height);
        picture->Destroy();
    }
}

TEST_F(LayerWindowTest, TheBitmapIsKeptUntilTheSizeChanges) {
    wxPanel* parent = NewFrame(wxSize(700, 500));
    auto* picture = new CFolderWnd(parent, 1100, wxPoint(0, 0), wxSize(400, 300));
    bool painted = false;
    PaintedImage(picture, wxSize(400, 300), &painted);
    ASSERT_TRUE(painted);
    ASSERT_NE(picture->GetShadow().GetDC(), nullptr);
    // Holding the bitmap keeps its data: a bitmap made anew could not share it.
    const wxBitmap first = picture->GetShadow().GetDC()->GetSelectedBitmap();
    PaintedImage(picture, wxSize(400, 300), &painted);
    EXPECT_TRUE(picture->GetShadow().GetDC()->GetSelectedBitmap().IsSameAs(first));
    PaintedImage(picture, wxSize(420, 300), &painted);
    EXPECT_FALSE(picture->GetShadow().GetDC()->GetSelectedBitmap().IsSameAs(first));
    EXPECT_EQ(picture->GetShadow().GetSize(), wxSize(420, 300));
}

TEST_F(LayerWindowTest, WithoutAnOffscreenSurfaceThePaintIsSkipped) {
    wxPanel* parent = NewFrame(wxSize(700, 500));
    auto* picture = new CLayerWnd(parent, 1098, wxPoint(0, 0), wxSize(400, 300));
    // No surface for a side of 0, nor for one beyond what the toolkit draws on.
    for (const wxSize& size :
         {wxSize(0, 100), wxSize(100, 0), wxSize(CShadowDC::kMaxSide + 1, 4)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        wxBitmap target(120, 120);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(wxBrush(kSentinel));
            dc.Clear();
            EXPECT_FALSE(picture->PaintTo(dc, size));
        }
        EXPECT_EQ(CountSentinel(target.ConvertToImage(), wxRect(0, 0, 120, 120)), 120 * 120);
    }
    // A window squeezed to nothing paints without fault when it is shown again.
    picture->SetSize(0, 300);
    picture->Refresh();
    Pump(std::chrono::milliseconds(50));
    picture->SetSize(400, 300);
    picture->Refresh();
    Pump(std::chrono::milliseconds(50));
    EXPECT_GT(CountInk(CaptureWindow(picture), wxRect(0, 0, 400, 300)), 0);
}

TEST_F(LayerWindowTest, TheTwoLayersOfAPaintedStackCarryTheirColours) {
    // Layers 1 and 2 of a stack whose glass layer is 2 µm thick: its height from the
    // trapezoid's ridge (a quarter period above b_1's line) to b_2's line, H = 2250 nm, fits
    // 300 by 200 pixels at n = 4: w = 75, margin trunc((200 − 168.75)/2) = 15; s = 170/2250.
    // b_1's line on row 15 + trunc(18.9) = 33, its ridge 18 rows higher on row 15; b_2's line
    // on row 33 + trunc(151.1) = 184.
    SetShift(In(), 1, 2.0);
    In().SetFolderLayers(1, 2);
    wxPanel* parent = NewFrame(wxSize(400, 300));
    auto* picture = new CFolderWnd(parent, 1100, wxPoint(0, 0), wxSize(300, 200));
    bool painted = false;
    const wxImage image = PaintedImage(picture, wxSize(300, 200), &painted);
    ASSERT_TRUE(painted);
    SaveScreenshot(image, "layer_picture_pixels");
    const wxColour glass = Colour(GetLayerColor(In(), 1));
    const wxColour substrate = Colour(GetLayerColor(In(), 2));
    ASSERT_NE(glass, substrate);
    // The trapezoid, p the pixel in its 75-pixel period: the left facet to p = 18, the ridge
    // from p = 19 to 37 (row 15), the right facet to p = 54, the land (row 33) from p = 55.
    // The sinusoid: row 184 at p = 0, and trunc(9·(cos 2π·37/75 − 1)) = −17 rows at p = 37.
    const struct {
        int x, y;
        const char* what;
    } black[] = {{60, 33, "land"},   {135, 33, "land"},      {28, 15, "ridge"},
                 {103, 15, "ridge"}, {0, 184, "b_2"},        {75, 184, "b_2"},
                 {150, 184, "b_2"},  {37, 167, "b_2 crest"}, {112, 167, "b_2 crest"}};
    for (const auto& p : black)
        EXPECT_EQ(PixelAt(image, p.x, p.y), *wxBLACK) << p.what << " " << p.x << "," << p.y;
    const struct {
        int x, y;
    } inGlass[] = {{60, 40}, {60, 100}, {28, 20}, {37, 150}, {0, 170}, {290, 120}},
      inSubstrate[] = {{0, 190}, {37, 175}, {60, 199}, {299, 195}};
    for (const auto& p : inGlass)
        EXPECT_EQ(PixelAt(image, p.x, p.y), glass) << p.x << "," << p.y;
    for (const auto& p : inSubstrate)
        EXPECT_EQ(PixelAt(image, p.x, p.y), substrate) << p.x << "," << p.y;
    // Above b_1 the picture keeps its background: the tile, repeating from the origin.
    for (int x = 55; x < 75; ++x)
        for (int y = 0; y < 33; ++y)
            EXPECT_EQ(PixelAt(image, x, y), Colour(LayerBackgroundTilePixel(x, y)))
                << x << "," << y;
    for (int x = 19; x <= 37; ++x)
        for (int y = 0; y < 15; ++y)
            EXPECT_EQ(PixelAt(image, x, y), Colour(LayerBackgroundTilePixel(x, y)))
                << x << "," << y;
}

TEST_F(LayerWindowTest, TheFactoryMakesBothPicturesAndHandsOnTheRest) {
    wxPanel* parent = NewFrame(wxSize(800, 600));
    SDialogTemplate form;
    form.width = 384;
    form.height = 241;
    form.fontFace = "Microsoft Sans Serif";
    SDialogControl other;
    other.kind = EDialogControlKind::Custom;
    other.id = 1300;
    other.className = "SomethingElse";
    form.controls = {DlgFolderPicture(1100, 9, 10, 364, 191), DlgLayerPicture(1098, 9, 10, 100, 50),
                     At(other, 0, 0, 10, 10)};
    std::vector<std::string> handedOn;
    const FCustomControlFactory next = [&](wxWindow*, const SDialogControl& c, const wxPoint&,
                                           const wxSize&) -> wxWindow* {
        handedOn.push_back(c.className);
        return nullptr;
    };
    BuildDialogTemplate(parent, form, LayerPictureControlFactory(next));
    auto* folder = dynamic_cast<CFolderWnd*>(parent->FindWindow(1100));
    auto* layer = dynamic_cast<CLayerWnd*>(parent->FindWindow(1098));
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(handedOn, (std::vector<std::string>{"SomethingElse"}));
    // At the template's rectangle in the form's dialog units.
    const CDialogUnits units(parent, parent->GetFont());
    EXPECT_EQ(folder->GetRect(), units.ToPixels(SDialogRect{9, 10, 364, 191}));
    // The two pictures draw the layers they are for.
    int first = 0, last = 0;
    folder->GetLayerRange(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    layer->GetLayerRange(&first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // No folder selected: nothing but the background.
    In().SetFolderLayers(-1, -1);
    folder->GetLayerRange(&first, &last);
    EXPECT_EQ(first, -1);
    // Without a factory to hand on to, another control is left out.
    wxPanel* plain = new wxPanel(parent);
    const std::vector<wxWindow*> made =
        BuildDialogTemplate(plain, form, LayerPictureControlFactory());
    EXPECT_EQ(made.back(), nullptr);
    EXPECT_TRUE(reporter.shown.empty());
}

// ---- at the sizes of their views

// A right-pane view in place of the folder view (template 118: a form of 384 by 241 dialog
// units whose picture at 9, 10, 364, 191 takes up the pane's growth) or, at the same size, of
// the layer view.
class CPictureView : public CFormViewEx {
public:
    CPictureView(wxWindow* parent, int templateId, bool folder)
        : CFormViewEx(parent, templateId, Form()), m_folder(folder) {}
    void OnInitialUpdateSafe() override {
        CFormViewEx::OnInitialUpdateSafe();
        const wxRect place = CDialogUnits(this, GetFont()).ToPixels(SDialogRect{9, 10, 364, 191});
        SDialogControl c = m_folder ? DlgFolderPicture(1100, 9, 10, 364, 191)
                                    : DlgLayerPicture(1098, 9, 10, 364, 191);
        picture = dynamic_cast<CLayerPictureWnd*>(
            LayerPictureControlFactory()(this, c, place.GetPosition(), place.GetSize()));
        picture->CreatePositionPanel();
        GetResizer().AddWindow(picture, kAnchorReference);
        for (int id : {1127, 1131})
            if (wxWindow* button = FindWindow(id))
                GetResizer().AddWindow(button, kAnchorMoveDown);
        GetResizer().EnsureMinSize(GetFormSize());
    }
    static SDialogTemplate Form() {
        SDialogTemplate t;
        t.width = 384;
        t.height = 241;
        t.fontFace = "Microsoft Sans Serif";
        t.controls = {At(DlgButton(1127, "Check for"), 12, 218, 40, 14),
                      At(DlgButton(1131, "Remove"), 56, 218, 40, 14)};
        return t;
    }
    CLayerPictureWnd* picture = nullptr;

private:
    bool m_folder;
};

TEST_F(LayerWindowTest, AtTheirViewsSizesInAFullFrameThePanelSitsWhereThePlacementSays) {
    AppHome home;
    SViewFactories views;
    CPictureView* folderView = nullptr;
    CPictureView* layerView = nullptr;
    views.rightPane[8] = [&](wxWindow* parent) {
        return folderView = new CPictureView(parent, 118, true);
    };
    views.rightPane[6] = [&](wxWindow* parent) {
        return layerView = new CPictureView(parent, 103, false);
    };
    auto* frame = new CMainFrame;
    frames.emplace_back(frame);
    ASSERT_TRUE(frame->Create(views));
    frame->SetSize(0, 0, 1280, 1024);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->InitialUpdateViews();
    ASSERT_NE(folderView, nullptr);
    ASSERT_NE(layerView, nullptr);
    // The project tree selects its root once the frame is up, which shows the grating's view.
    Pump(std::chrono::milliseconds(300));
    AW_CMultiViewSplitter* pane = frame->GetMainSplitter();
    const struct {
        int id;
        CPictureView** view;
        const char* name;
    } shown[] = {{8, &folderView, "folder"}, {6, &layerView, "layer"}};
    for (bool expanded : {false, true}) {
        D::SetExpanded(expanded);
        for (const auto& s : shown) {
            SCOPED_TRACE(testing::Message() << s.name << (expanded ? " unfolded" : " folded"));
            pane->ShowView(s.id);
            CPictureView* view = *s.view;
            ASSERT_TRUE(PumpUntil([&] {
                int row = -1, column = -1, current = -1;
                pane->GetViewPane(s.id, row, column);
                pane->GetCurrentView(row, column, &current);
                return current == s.id && view->IsShownOnScreen();
            }));
            view->picture->LayoutPositionPanel(); // as the view does when it is shown
            CLayerPictureWnd* picture = view->picture;
            picture->Refresh();
            picture->Update();
            // A pane shown for the first time is drawn on the screen a moment later. The picture
            // shows its periods left of the panel: the black border lines reach across the
            // picture's width.
            const auto leftOfPanel = [&] {
                const wxSize size = picture->GetClientSize();
                return wxRect(0, 0, size.x - picture->GetPositionPanel()->GetSize().x, size.y);
            };
            const auto across = [&](const wxImage& shot) {
                const wxRect left = leftOfPanel();
                const wxRect ink = InkBounds(shot, left, 60);
                return ink.x < 10 && ink.GetRight() > left.GetRight() - 10;
            };
            PumpUntil([&] { return across(CaptureWindow(picture)); }, std::chrono::seconds(3));
            const wxSize client = picture->GetClientSize();
            // The picture grew with the pane beyond its template's size.
            EXPECT_GT(client.x, CDialogUnits(view, view->GetFont()).ToPixels(wxSize(364, 191)).x);
            EXPECT_TRUE(wxRect(view->GetClientSize()).Contains(picture->GetRect()));
            D* panel = picture->GetPositionPanel();
            EXPECT_EQ(panel->GetRect(), GetPositionPanelRect(client, panel->GetSize(), expanded));
            const wxRect inside = wxRect(client).Intersect(panel->GetRect());
            if (!expanded) {
                EXPECT_EQ(inside.GetSize(), wxSize(220, 30)) << "no more than its strip";
            } else {
                EXPECT_EQ(inside.GetSize(), panel->GetSize() - wxSize(4, 4));
            }
            const wxImage shot = CaptureWindow(picture);
            SaveScreenshot(shot,
                           std::string(s.name) + "_picture_" + (expanded ? "unfolded" : "folded"));
            EXPECT_TRUE(across(shot)) << "ink spans " << InkBounds(shot, leftOfPanel(), 60).x
                                      << " to " << InkBounds(shot, leftOfPanel(), 60).GetRight();
        }
    }
    SaveScreenshot(CaptureWindow(frame), "main_frame_layer_view_unfolded");
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    // The frame goes while the test's home is still there.
    frame->Destroy();
    PumpUntil([&] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
}

} // namespace
