// Test support of the border view's pieces: a view laid out as the border view is (template
// 115: the border graph over the sheet of the profile type page) with a stand-in of the profile
// type page that implements IProfilePageHost, until the real ones exist.
//
// CTestProfileHost (template 113's place: the embedded sheet over group box 1092, "Load" and
// "Save" beside it) holds the six profile pages in the profile type page's tab order. It
// activates a page when its sheet shows it (OnSetActive), and counts as initialised once its
// sheet is built: the first tab, which the building activates, is no visit by the user. A
// loading exchange selects the tab of the current border's type, as the profile type page does,
// locks the tabs and its buttons while a task runs, then exchanges the active page.
//
// CTestBorderView (view id 7) makes the graph through BorderGraphControlFactory, its navigator,
// the outer sheet with the host, and hands the graph the two pages; it takes the picture tools
// (32780 move, 32781 zoom, 32782 none, 32794 zoom extents) and records them.
//
// ProfilePagesTest shows the view in SetUp (`view`, `host`) and works the pages as a person
// does:
//
//   class PagesTest : public ProfilePagesTest {};
//   TEST_F(PagesTest, ...) {
//       ClickTab(CTestProfileHost::kTrigonometricTab);      // the mouse on the tab
//       TypeAndLeave(host->trig, 1267, "abc");              // typed, then the focus leaves
//   }
#pragma once

#include "gui/editor/editor_controls.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/lvx_cubic_spline_property_page.h"
#include "gui/editor/lvx_sect_property_page.h"
#include "gui/editor/lvx_sintra_property_page.h"
#include "gui/editor/lvx_tra_property_page.h"
#include "gui/editor/lvx_trig_property_page.h"
#include "gui/editor/lvx_userdef_property_page.h"
#include "gui/editor/profile_page_host.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_property_page.h"
#include "gui/shell/lvx_property_sheet.h"
#include "model/border_params.h"
#include "model/border_pool.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <string>
#include <vector>

namespace lvxtest {

// The border view's template 115.
inline SDialogTemplate BorderViewTemplate() {
    SDialogTemplate t;
    t.width = 378;
    t.height = 256;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgGraphWnd(1058, 5, 5, 370, 107),
        At(DlgGroup("This will be replaced by property sheet", 1092, {}, kDlgHidden), 5, 112, 369,
           141),
    };
    return t;
}

// The profile type page's template 113, with plain buttons for the profile files.
inline SDialogTemplate ProfileHostTemplate() {
    SDialogTemplate t;
    t.caption = "Type of border profile";
    t.width = 345;
    t.height = 117;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        At(DlgGroup("This will be replaced by the property sheet", 1092, {}, kDlgHidden), 0, 0, 303,
           115),
        At(DlgButton(1132, "Load"), 303, 5, 42, 21),
        At(DlgButton(1135, "Save", kDlgDisabled), 303, 83, 42, 21),
    };
    return t;
}

class CTestProfileHost : public CLvxPropertyPage, public IProfilePageHost {
public:
    static constexpr int kTrapezoidTab = PROFILE_TAB_TRAPEZOIDAL;
    static constexpr int kSineTab = PROFILE_TAB_SINE_TRAPEZOIDAL;
    static constexpr int kPolygonalTab = PROFILE_TAB_POLYGONAL;
    static constexpr int kTrigonometricTab = PROFILE_TAB_TRIGONOMETRIC;
    static constexpr int kCubicSplineTab = PROFILE_TAB_CUBIC_SPLINE;
    static constexpr int kSectionTab = PROFILE_TAB_SECTION_DEPENDENT;
    // A tab of a family other than the trapezoid and sine-trapezoid ones.
    static constexpr int kOtherTab = kPolygonalTab;

    CTestProfileHost(wxWindow* sheet, CGraphWnd* graph)
        : CLvxPropertyPage(sheet, 113, ProfileHostTemplate(), EditorControlFactory()),
          m_graph(graph) {}

    // The embedded sheet, as the profile type page's first initialisation builds it: the six
    // pages in tab order; the tab `firstTab` is shown while the sheet is built.
    void Build(int firstTab = kTrapezoidTab) {
        inner = new CPropertySheetGood(this);
        tra = new CLvxTraPropertyPage(inner, this);
        sintra = new CLvxSintraPropertyPage(inner, this);
        poly = new CLvxUserdefPropertyPage(inner, this);
        trig = new CLvxTrigPropertyPage(inner, this);
        spline = new CLvxCubicSplinePropertyPage(inner, this);
        sect = new CLvxSectPropertyPage(inner, this);
        for (CLvxProfilePage* page : Pages())
            inner->AddPage(page, wxString::FromUTF8(page->GetCaption()));
        inner->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
            e.Skip();
            if (e.GetEventObject() == inner)
                Activate(e.GetSelection());
        });
        if (firstTab != inner->GetSelection())
            inner->ChangeSelection(static_cast<size_t>(firstTab));
        // Showing its first page activates it while the sheet is being built.
        Activate(inner->GetSelection());
        wxWindow* box = FindWindow(1092);
        inner->EmbedInParent(true, true, box);
        inner->SetSize(box->GetRect());
        // The profile type page's 140-pixel items stack in rows on the desktop it was drawn
        // for; one row of this toolkit's tabs holds the six only without that padding.
        inner->SetTabLook(true, true, wxSize(0, 0));
        m_initialised = true;
    }
    std::vector<CLvxProfilePage*> Pages() const { return {tra, sintra, poly, trig, spline, sect}; }
    // The user picks a tab.
    void SelectTab(int tab) { inner->SetSelection(static_cast<size_t>(tab)); }
    // The host shows a tab of its own accord, past the locks of a task (as its loading exchange
    // selects the tab of the current border's type).
    void ShowTab(int tab) {
        inner->ChangeSelection(static_cast<size_t>(tab));
        Activate(tab);
    }
    int ActiveTab() const { return inner != nullptr ? inner->GetSelection() : -1; }

    void EnableSaveProfileButton() override {
        ++saveEnables;
        if (wxWindow* save = FindWindow(1135))
            save->Enable();
    }
    void DisableSaveProfileButton() override {
        if (wxWindow* save = FindWindow(1135))
            save->Disable();
    }
    bool IsLoadProfileButtonEnabled() const override {
        const wxWindow* load = FindWindow(1132);
        return load != nullptr && load->IsEnabled();
    }
    bool IsProfileHostInitialised() const override { return m_initialised; }
    CGraphWnd* GetGraphWnd() const override { return m_graph; }
    bool IsSaveEnabled() const { return FindWindow(1135)->IsEnabled(); }

    // As the profile type page: every tab and both buttons on, or all locked and off.
    void EnableControls(bool enable) override {
        if (inner != nullptr)
            for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab)
                inner->EnablePage(tab, enable);
        for (int id : {1132, 1135})
            if (wxWindow* button = FindWindow(id))
                button->Enable(enable);
        CLvxPropertyPage::EnableControls(enable);
    }

    bool UpdateData(bool save) override {
        if (!m_initialised)
            return true;
        if (!save) {
            EnableControls(true);
            CProjectDoc* doc = GetActiveProjectDoc();
            if (doc != nullptr && doc->GetInParams().GetCurrentBorder() >= 0) {
                const int type = doc->GetInParams()
                                     .GetBorderPool()
                                     .GetBorder(doc->GetInParams().GetCurrentBorder())
                                     ->ShapeType()
                                     .GetValue();
                const int tab = ProfileTabOfType(type);
                if (tab >= 0 && inner->GetSelection() != tab)
                    inner->SetSelection(static_cast<size_t>(tab));
            }
            if (IsFrameBusy(this))
                EnableControls(false);
        }
        if (auto* page = dynamic_cast<CDataExchangeBase*>(inner->GetCurrentPage()))
            return page->UpdateData(save);
        return true;
    }

    CPropertySheetGood* inner = nullptr;
    CLvxTraPropertyPage* tra = nullptr;
    CLvxSintraPropertyPage* sintra = nullptr;
    CLvxUserdefPropertyPage* poly = nullptr;
    CLvxTrigPropertyPage* trig = nullptr;
    CLvxCubicSplinePropertyPage* spline = nullptr;
    CLvxSectPropertyPage* sect = nullptr;
    int saveEnables = 0;
    std::vector<int> activations;

private:
    void Activate(int tab) {
        activations.push_back(tab);
        if (auto* page = dynamic_cast<CLvxProfilePage*>(inner->GetPage(tab)))
            page->OnSetActive();
    }

    CGraphWnd* m_graph;
    bool m_initialised = false;
};

class CTestBorderView : public CFormViewEx {
public:
    static constexpr int kViewId = 7;

    // `firstTab`: the tab the host's sheet shows while it is built.
    explicit CTestBorderView(wxWindow* parent, int firstTab = CTestProfileHost::kTrapezoidTab)
        : CFormViewEx(parent, 115, BorderViewTemplate(),
                      ChainControlFactories({BorderGraphControlFactory(), EditorControlFactory()})),
          firstTab(firstTab) {
        const std::pair<int, int> tools[] = {{CGraphWnd::kNoToolCommand, CGraphWnd::MODE_NONE},
                                             {CGraphWnd::kMoveCommand, CGraphWnd::MODE_MOVE},
                                             {CGraphWnd::kZoomCommand, CGraphWnd::MODE_ZOOM}};
        for (const auto& [command, mode] : tools)
            Bind(
                wxEVT_MENU,
                [this, command, mode](wxCommandEvent& e) {
                    commands.push_back(command);
                    senders.push_back(e.GetEventObject());
                    if (graph != nullptr)
                        graph->SetToolMode(mode);
                },
                WxIdOfResource(command));
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { graph->ZoomExtents(); }, WxIdOfResource(32794));
    }

    void OnInitialUpdateSafe() override {
        CFormViewEx::OnInitialUpdateSafe();
        graph = dynamic_cast<CGraphWnd*>(FindWindow(1058));
        graph->CreatePositionPanel();
        sheet = new CPropertySheetGood(this);
        host = new CTestProfileHost(sheet, graph);
        sheet->AddPage(host, "Type of border profile");
        wxWindow* placeholder = FindWindow(1092);
        sheet->EmbedInParent(true, true, placeholder);
        sheet->SetSize(placeholder->GetRect());
        host->Build(firstTab);
        graph->SetEditOwners(host->tra, host->sintra);
        GetResizer().AddWindow(graph, kAnchorReference);
        GetResizer().AddWindow(sheet, kAnchorMoveDown | kAnchorStretchRight);
        GetResizer().AddControl(1092, kAnchorMoveDown | kAnchorStretchRight);
        GetResizer().EnsureMinSize(GetFormSize());
    }
    bool UpdateData(bool save) override {
        if (!IsInitialised() || host == nullptr)
            return true;
        if (!save)
            EnableControls(!IsFrameBusy(this));
        return host->UpdateData(save);
    }

    int firstTab;
    CGraphWnd* graph = nullptr;
    CPropertySheetGood* sheet = nullptr;
    CTestProfileHost* host = nullptr;
    std::vector<int> commands;
    std::vector<wxObject*> senders;
};

class BorderViewTest : public ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CTestBorderView::kViewId] = [](wxWindow* parent) {
            return new CTestBorderView(parent);
        };
    }
    void SetUp() override {
        m_expandedBefore = CPositionOnGratingDlg::IsExpanded();
        // A run starts with the navigators folded.
        CPositionOnGratingDlg::SetExpanded(false);
        ViewsTest::SetUp();
    }
    void TearDown() override {
        ViewsTest::TearDown();
        CPositionOnGratingDlg::SetExpanded(m_expandedBefore);
    }

    CTestBorderView* ShowBorderView() {
        auto* view = ShowView<CTestBorderView>(CTestBorderView::kViewId);
        if (view != nullptr)
            view->UpdateData(false);
        Pump(std::chrono::milliseconds(50));
        return view;
    }
    CBorderParams& Border() {
        CLvxInParams& in = Params();
        return *in.GetBorderPool().GetBorder(in.GetCurrentBorder());
    }

    // A person's mouse on a window: points in its client coordinates.
    static void MoveTo(wxWindow* w, const wxPoint& p) {
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(p));
        Pump(std::chrono::milliseconds(30));
    }
    static void ClickAt(wxWindow* w, const wxPoint& p, int button = wxMOUSE_BTN_LEFT) {
        MoveTo(w, p);
        wxUIActionSimulator sim;
        sim.MouseClick(button);
        Pump(std::chrono::milliseconds(60));
    }
    static void Drag(wxWindow* w, const wxPoint& from, const wxPoint& to, int steps) {
        MoveTo(w, from);
        wxUIActionSimulator sim;
        sim.MouseDown();
        Pump(std::chrono::milliseconds(30));
        for (int i = 1; i <= steps; ++i)
            MoveTo(w, from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
        sim.MouseUp();
        Pump(std::chrono::milliseconds(60));
    }

private:
    bool m_expandedBefore = true;
};

// The border view shown with its host, and what a person does with the pages: tabs picked
// with the mouse, fields typed into and left, labels right-clicked.
class ProfilePagesTest : public BorderViewTest {
protected:
    void SetUp() override {
        BorderViewTest::SetUp();
        if (HasFatalFailure())
            return;
        view = ShowBorderView();
        ASSERT_NE(view, nullptr);
        host = view->host;
        ASSERT_NE(host, nullptr);
        reporter.shown.clear();
    }

    static CLvxParamEdit* Field(wxWindow* page, int id) { return FindParamEditField(page, id); }
    static bool Enabled(wxWindow* page, int id) { return Field(page, id)->IsEnabled(); }
    static bool Editable(wxWindow* page, int id) {
        CLvxParamEdit* f = Field(page, id);
        return f->IsEnabled() && f->GetEdit()->IsEditable();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
    int Type() { return Border().ShapeType().GetValue(); }

    // The point of a tab of the inner sheet, as its hit test finds it.
    bool TabPoint(int tab, wxPoint& point) const {
        CPropertySheetGood* sheet = host->inner;
        for (int y = 2; y < 40; y += 2)
            for (int x = 0; x < sheet->GetSize().x; x += 2) {
                long flags = 0;
                if (sheet->HitTest(wxPoint(x, y), &flags) == tab) {
                    point = wxPoint(x + 8, y + 3);
                    return true;
                }
            }
        return false;
    }
    // The user picks a tab of the inner sheet with the mouse.
    void ClickTab(int tab) {
        wxPoint point;
        ASSERT_TRUE(TabPoint(tab, point)) << "the tab " << tab << " is shown";
        ClickAt(host->inner, point);
        PumpUntil([&] { return host->ActiveTab() == tab; }, std::chrono::seconds(2));
        Pump(std::chrono::milliseconds(80));
        ASSERT_EQ(host->ActiveTab(), tab);
    }
    // A real click in the middle of a window (a subtype button, the check box's box).
    static void ClickWindow(wxWindow* w, wxPoint at = wxDefaultPosition) {
        if (at == wxDefaultPosition)
            at = wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2);
        ClickAt(w, at);
        Pump(std::chrono::milliseconds(60));
    }
    // A right click on a field's label.
    static void RightClickLabel(wxWindow* page, int id) {
        wxWindow* label = Field(page, id)->GetLabelPart();
        ASSERT_NE(label, nullptr) << id;
        ClickAt(label, wxPoint(label->GetClientSize().x / 2, label->GetClientSize().y / 2),
                wxMOUSE_BTN_RIGHT);
        Pump(std::chrono::milliseconds(60));
    }
    // Focus into a field and its text replaced, as typed; then the focus leaves to the host's
    // "Load" button, and the field's check has run.
    void Type(wxWindow* page, int id, const std::string& text) {
        CLvxParamEdit* field = Field(page, id);
        ASSERT_NE(field, nullptr) << id;
        // A click into the field, as a person gives it the focus.
        ClickAt(field->GetEdit(), wxPoint(4, field->GetEdit()->GetClientSize().y / 2));
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); },
                              std::chrono::seconds(2)))
            << "the field " << id << " takes the focus";
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
    }
    void Leave() {
        wxWindow* away = host->FindWindow(1132);
        const size_t shown = reporter.shown.size();
        away->SetFocus();
        // The focus moves on, or the field's check refused the text with a message.
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > shown; },
                  std::chrono::seconds(2));
        Pump(std::chrono::milliseconds(150));
    }
    void TypeAndLeave(wxWindow* page, int id, const std::string& text) {
        Type(page, id, text);
        Leave();
    }
    static bool WholeTextSelected(wxTextCtrl* edit) {
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition() &&
               to > 0;
    }
    // The current meridional section, and the view shown again.
    void AtSection(int meridional) {
        Params().SetCurrentSections(meridional, 0);
        view->UpdateData(false);
        Pump(std::chrono::milliseconds(50));
    }

    CTestBorderView* view = nullptr;
    CTestProfileHost* host = nullptr;
};

} // namespace lvxtest
