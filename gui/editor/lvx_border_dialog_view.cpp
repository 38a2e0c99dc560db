/*
 * Shows one border in a form: a picture above, and below it a property sheet laid over a hidden
 * group box of the template. The constructor makes only the template's controls;
 * OnInitialUpdateSafe then builds the sheet and its pages, and DoDataExchange does nothing until
 * they are embedded. From then on a page change, a showing of the view or a save goes through
 * DoDataExchange to the page in front. The border is looked up in the document at each use, so no
 * pointer to it is kept between calls.
 */
#include "gui/editor/lvx_border_dialog_view.h"

#include "common/ui/dialog_template.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/lvx_border_pages.h"
#include "gui/editor/lvx_cubic_spline_property_page.h"
#include "gui/editor/lvx_sect_property_page.h"
#include "gui/editor/lvx_sintra_property_page.h"
#include "gui/editor/lvx_tra_property_page.h"
#include "gui/editor/lvx_trig_property_page.h"
#include "gui/editor/lvx_userdef_property_page.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/main_frame.h"
#include "model/border_params.h"
#include "model/border_pool.h"

#include <wx/toplevel.h>

SDialogTemplate BorderDialogViewTemplate() {
    SDialogTemplate t;
    t.width = 378;
    t.height = 256;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgGraphWnd(CLvxBorderDialogView::kGraph, 5, 5, 370, 107),
        At(DlgGroup("This will be replaced by property sheet", CLvxBorderDialogView::kSheetPlace,
                    {}, kDlgHidden),
           5, 112, 369, 141),
    };
    return t;
}

CLvxBorderDialogView::CLvxBorderDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, BorderDialogViewTemplate(),
                  ChainControlFactories({BorderGraphControlFactory(), EditorControlFactory()})) {
    m_graph = dynamic_cast<CGraphWnd*>(FindWindow(kGraph));
    const std::pair<int, int> tools[] = {{CGraphWnd::kNoToolCommand, CGraphWnd::MODE_NONE},
                                         {CGraphWnd::kMoveCommand, CGraphWnd::MODE_MOVE},
                                         {CGraphWnd::kZoomCommand, CGraphWnd::MODE_ZOOM}};
    // The init-captures copy command and mode, since C++17 does not let a lambda capture a
    // structured binding by its plain name.
    for (const auto& [command, mode] : tools)
        Bind(
            wxEVT_MENU,
            [this, command = command, mode = mode](wxCommandEvent&) {
                OnPictureTool(command, mode);
            },
            WxIdOfResource(command));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnZoomExtents(); },
        WxIdOfResource(kZoomExtentsCommand));
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
}

CLvxBorderDialogView::~CLvxBorderDialogView() {
    // The pages go while the picture they draw in and edit through is whole.
    if (m_sheet != nullptr) {
        // The profile page's destructor calls ForgetEditOwner on the picture, a child window of
        // this view like the sheet. Left to the base class's clearing of children, the picture
        // could go first.
        m_sheet->Destroy();
        m_sheet = nullptr;
    }
}

CProjectDoc* CLvxBorderDialogView::Document() const {
    // The view's own document comes first, and the active project only stands in when there is
    // none of the right type. The result can still be null, so callers test it.
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

CMainFrame* CLvxBorderDialogView::Frame() const {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CLvxBorderDialogView*>(this)));
}

void CLvxBorderDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    m_sheet = new CPropertySheetGood(this);
    m_sheet->SetHelpTopic(kSheetHelpTopic);
    m_profilePage = new CLvxBrdProfilePropertyPage(m_sheet);
    m_scanPage = new CLvxBrdScanPropertyPage(m_sheet);
    if (m_graph != nullptr) {
        m_graph->CreatePositionPanel();
        m_profilePage->AttachGraphWnd(m_graph);
    }
    m_sheet->AddPage(m_profilePage, wxString::FromUTF8(m_profilePage->GetCaption()), true);
    m_sheet->AddPage(m_scanPage, wxString::FromUTF8(m_scanPage->GetCaption()));
    // Called by hand, because the page was selected while the sheet had no page-change handler
    // yet. The picture is attached before this, so OnInitDialog can name the pages that take its
    // edits.
    m_profilePage->OnInitDialog();
    m_sheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        // Book events travel up the window chain, so tab changes of the sheet nested in the
        // profile page arrive here as well; they must not refresh the whole view.
        if (e.GetEventObject() != m_sheet)
            return;
        // A page is made ready when it is first shown, and shows the border at every visit.
        if (e.GetSelection() == kScanTab && !m_scanPage->IsInitialised())
            m_scanPage->OnInitDialog();
        UpdateData(false);
    });
    wxWindow* place = FindWindow(kSheetPlace);
    m_sheet->EmbedInParent(true, true, place);
    // Opens DoDataExchange, which until now returned at once, so a refresh asked for during the
    // building touches no half-made sheet.
    m_sheetReady = 1;
    if (place != nullptr)
        m_sheet->SetSize(place->GetRect());

    // The picture takes the pane's growth; the sheet moves down and widens with it.
    CLvxResizer& resizer = GetResizer();
    if (m_graph != nullptr)
        resizer.AddWindow(m_graph, kAnchorReference);
    resizer.AddWindow(m_sheet, kAnchorMoveDown | kAnchorStretchRight);
    resizer.AddControl(kSheetPlace, kAnchorMoveDown | kAnchorStretchRight);
    resizer.EnsureMinSize(GetFormSize());
    const wxSize size = GetClientSize();
    // Applies the anchors once for the size the view already has, which need not be the
    // template's.
    resizer.Resize(size.x, size.y, false);
}

void CLvxBorderDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || doc->GetTreeRoot() == nullptr || m_sheetReady == 0)
        return;
    const bool save = pDX->IsSaving();
    if (!save)
        EnableControls(!IsFrameBusy(this));
    auto* page = dynamic_cast<CDataExchangeBase*>(m_sheet->GetCurrentPage());
    if (page != nullptr && !page->UpdateData(save))
        pDX->Fail();
    // Runs on a save too, and even then with false: the profile page behind is only refreshed from
    // the border, and its fields are not stored.
    if (m_sheet->GetSelection() == kScanTab) {
        m_profilePage->UpdateData(false);
        ShowPreviewOfType();
    }
}

void CLvxBorderDialogView::ShowPreviewOfType() {
    CProjectDoc* doc = Document();
    if (doc == nullptr || m_profilePage == nullptr || m_graph == nullptr)
        return;
    RunReported([&] {
        CLvxInParams& in = doc->GetInParams();
        if (in.GetCurrentBorder() < 0)
            return;
        const CBorderParams* border = in.GetBorderPool().GetBorder(in.GetCurrentBorder());
        if (border == nullptr)
            return;
        CLvxProfilePage* page = nullptr;
        // Several shapes share a page: a sawtooth border, for example, is drawn by the trapezoidal
        // page. A type without a case leaves page null, and nothing is drawn here.
        switch (border->ShapeType().GetValue()) {
        case BORDER_TRAPEZOIDAL:
        case BORDER_LAMELLAR:
        case BORDER_TRIANGULAR:
        case BORDER_SAWTOOTH:
            page = m_profilePage->GetTraPage();
            break;
        case BORDER_SINE_TRAPEZOIDAL:
        case BORDER_SINUSOIDAL:
            page = m_profilePage->GetSintraPage();
            break;
        case BORDER_TRIGONOMETRIC:
            page = m_profilePage->GetTrigPage();
            break;
        case BORDER_POLYGONAL:
            page = m_profilePage->GetUserdefPage();
            break;
        case BORDER_SECTION_DEPENDENT:
            // The profile of the current section, which the section page draws.
            page = m_profilePage->GetSectPage();
            break;
        case BORDER_CUBIC_SPLINE:
            page = m_profilePage->GetCubicSplinePage();
            break;
        default:
            break;
        }
        if (page == nullptr)
            return;
        // A page never shown yet is made ready first: its preview is built from its state.
        if (!page->IsInitialised())
            page->OnInitDialog();
        page->ShowPreview();
    });
}

// Sets the tool in two places, the frame's selection and the picture's mode. Without a main frame
// the picture still changes its mode.
void CLvxBorderDialogView::OnPictureTool(int command, int mode) {
    if (CMainFrame* frame = Frame()) {
        if (command == CGraphWnd::kMoveCommand)
            frame->SelectToolMove();
        else if (command == CGraphWnd::kZoomCommand)
            frame->SelectToolZoom();
        else
            frame->SelectToolNone();
    }
    if (m_graph != nullptr)
        m_graph->SetToolMode(mode);
}

void CLvxBorderDialogView::OnZoomExtents() {
    if (m_graph == nullptr)
        return;
    // The whole profile, drawn at once.
    m_graph->ZoomExtents();
}

void CLvxBorderDialogView::OnShow(bool shown) {
    if (IsInitialised() && m_graph != nullptr)
        m_graph->LayoutPositionPanel();
    if (!shown)
        return;
    EnableBorderGraphCommands(Frame());
    // Each showing starts without a tool, so a move or zoom mode from the last visit does not stay
    // on in the picture.
    if (IsInitialised() && m_graph != nullptr)
        m_graph->SetToolMode(CGraphWnd::MODE_NONE);
    UpdateData(false);
}
