// Test support of the border view's pieces: a view laid out as the border view is (template
// 115: the border graph over the sheet of the profile type page) with a stand-in of the profile
// type page that implements IProfilePageHost, until the real ones exist.
//
// CTestProfileHost (template 113's place: the embedded sheet over group box 1092, "Load" and
// "Save" beside it) holds the trapezoidal and the sine-trapezoidal page and a placeholder tab
// "Other" for the families of the other pages. It activates a page when its sheet shows it
// (OnSetActive), and counts as initialised once its sheet is built: the first tab, which the
// building activates, is no visit by the user. A loading exchange selects the tab of the
// current border's type, as the profile type page does, then exchanges the active page.
//
// CTestBorderView (view id 7) makes the graph through BorderGraphControlFactory, its navigator,
// the outer sheet with the host, and hands the graph the two pages; it takes the picture tools
// (32780 move, 32781 zoom, 32782 none, 32794 zoom extents) and records them.
//
//   class PagesTest : public BorderViewTest {};
//   TEST_F(PagesTest, ...) {
//       CTestBorderView* view = ShowBorderView();
//       view->host->SelectTab(CTestProfileHost::kTrapezoidTab);   // as a click on the tab
//   }
#pragma once

#include "gui/editor/editor_controls.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/lvx_sintra_property_page.h"
#include "gui/editor/lvx_tra_property_page.h"
#include "gui/editor/profile_page_host.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_property_page.h"
#include "gui/shell/lvx_property_sheet.h"
#include "model/border_params.h"
#include "model/border_pool.h"

#include <wx/uiaction.h>

#include <chrono>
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
    static constexpr int kTrapezoidTab = 0;
    static constexpr int kSineTab = 1;
    static constexpr int kOtherTab = 2;

    CTestProfileHost(wxWindow* sheet, CGraphWnd* graph)
        : CLvxPropertyPage(sheet, 113, ProfileHostTemplate(), EditorControlFactory()),
          m_graph(graph) {}

    // The embedded sheet, as the profile type page's first initialisation builds it.
    void Build() {
        inner = new CPropertySheetGood(this);
        tra = new CLvxTraPropertyPage(inner, this);
        sintra = new CLvxSintraPropertyPage(inner, this);
        other = new wxPanel(inner);
        inner->AddPage(tra, "Trapezoidal");
        inner->AddPage(sintra, "Sine trapezoidal");
        inner->AddPage(other, "Other");
        inner->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
            e.Skip();
            if (e.GetEventObject() == inner)
                Activate(e.GetSelection());
        });
        // Showing its first page activates it while the sheet is being built.
        Activate(inner->GetSelection());
        wxWindow* box = FindWindow(1092);
        inner->EmbedInParent(true, true, box);
        inner->SetSize(box->GetRect());
        inner->SetTabLook(true, true, wxSize(140, 18));
        m_initialised = true;
    }
    // The user picks a tab.
    void SelectTab(int tab) { inner->SetSelection(static_cast<size_t>(tab)); }
    int ActiveTab() const { return inner != nullptr ? inner->GetSelection() : -1; }

    void EnableSaveProfileButton() override {
        ++saveEnables;
        if (wxWindow* save = FindWindow(1135))
            save->Enable();
    }
    bool IsProfileHostInitialised() const override { return m_initialised; }
    CGraphWnd* GetGraphWnd() const override { return m_graph; }

    bool UpdateData(bool save) override {
        if (!m_initialised)
            return true;
        if (!save) {
            CProjectDoc* doc = GetActiveProjectDoc();
            if (doc != nullptr && doc->GetInParams().GetCurrentBorder() >= 0) {
                const int type = doc->GetInParams()
                                     .GetBorderPool()
                                     .GetBorder(doc->GetInParams().GetCurrentBorder())
                                     ->ShapeType()
                                     .GetValue();
                const int tab = type <= BORDER_SAWTOOTH     ? kTrapezoidTab
                                : type <= BORDER_SINUSOIDAL ? kSineTab
                                                            : kOtherTab;
                if (inner->GetSelection() != tab)
                    inner->SetSelection(static_cast<size_t>(tab));
            }
        }
        if (auto* page = dynamic_cast<CDataExchangeBase*>(inner->GetCurrentPage()))
            return page->UpdateData(save);
        return true;
    }

    CPropertySheetGood* inner = nullptr;
    CLvxTraPropertyPage* tra = nullptr;
    CLvxSintraPropertyPage* sintra = nullptr;
    wxPanel* other = nullptr;
    int saveEnables = 0;
    std::vector<int> activations;

private:
    void Activate(int tab) {
        activations.push_back(tab);
        if (auto* page = dynamic_cast<CLvxGrooveProfilePage*>(inner->GetPage(tab)))
            page->OnSetActive();
    }

    CGraphWnd* m_graph;
    bool m_initialised = false;
};

class CTestBorderView : public CFormViewEx {
public:
    static constexpr int kViewId = 7;

    explicit CTestBorderView(wxWindow* parent)
        : CFormViewEx(
              parent, 115, BorderViewTemplate(),
              ChainControlFactories({BorderGraphControlFactory(), EditorControlFactory()})) {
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
        host->Build();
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

} // namespace lvxtest
