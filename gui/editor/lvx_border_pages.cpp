/*
 * Implements the two pages of the border view's sheet. The profile type page holds a nested sheet
 * with one page per family of shapes; a refresh first brings the tab of the current border's type
 * to the front and then passes the exchange to that page, and a refusal travels back up through
 * Fail. Its two buttons read a border profile from a file or write one. The scanning page has no
 * save step, as a click on a radio writes straight into the border. Both pages find the border
 * anew through the active project, and neither exchanges data with its controls before its
 * OnInitDialog has run.
 */
#include "gui/editor/lvx_border_pages.h"

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "common/ui/dialog_template.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/lvx_cubic_spline_property_page.h"
#include "gui/editor/lvx_sect_property_page.h"
#include "gui/editor/lvx_sintra_property_page.h"
#include "gui/editor/lvx_tra_property_page.h"
#include "gui/editor/lvx_trig_property_page.h"
#include "gui/editor/lvx_userdef_property_page.h"
#include "gui/input/border_profile_files.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/main_frame.h"
#include "model/border_params.h"
#include "model/border_pool.h"

#include <wx/radiobut.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace {

constexpr const char* kCaption = "Lumavex";

// Gives null without a document or when the current border index is negative; otherwise it gives
// what the pool returns. Callers run it inside RunReported and test the result before using it.
CBorderParams* CurrentBorderOf(CProjectDoc* doc) {
    if (doc == nullptr)
        return nullptr;
    CLvxInParams& in = doc->GetInParams();
    if (in.GetCurrentBorder() < 0)
        return nullptr;
    return in.GetBorderPool().GetBorder(in.GetCurrentBorder());
}

} // namespace

SDialogTemplate BorderProfilePageTemplate() {
    SDialogTemplate t;
    t.caption = "Type of border profile";
    t.width = 345;
    t.height = 117;
    t.fontFace = "Microsoft Sans Serif";
    // The widths add up to the page: the sheet's place takes 0 to 303 and the buttons 303 to 345,
    // which is 303 + 42. A change to one of them must be made in the others too.
    t.controls = {
        At(DlgGroup("This will be replaced by the property sheet",
                    CLvxBrdProfilePropertyPage::kSheetPlace, {}, kDlgHidden),
           0, 0, 303, 115),
        DlgPushLikeCheck(CLvxBrdProfilePropertyPage::kLoadButton, "Load profile", 303, 5, 42, 21),
        DlgPushLikeCheck(CLvxBrdProfilePropertyPage::kSaveButton, "Save profile", 303, 83, 42, 21),
    };
    return t;
}

SDialogTemplate BorderScanPageTemplate() {
    SDialogTemplate t;
    t.caption = "Scanning modifiers";
    t.width = 297;
    t.height = 82;
    t.fontFace = "Microsoft Sans Serif";
    // The kDlgGroup flag on the first radio opens a group that the second one joins, so checking
    // either clears the other.
    t.controls = {
        At(DlgGroup("Type of profile size change (for scanning in period)", -1, {}), 7, 7, 283, 52),
        At(DlgRadio(CLvxBrdScanPropertyPage::kWholeProfile, "Resize the whole profile", kDlgGroup),
           19, 22, 200, 10),
        At(DlgRadio(CLvxBrdScanPropertyPage::kDependentOnly, "Affect dependent parameter only"), 19,
           38, 200, 10),
    };
    return t;
}

// ---- the profile type page

CLvxBrdProfilePropertyPage::CLvxBrdProfilePropertyPage(wxWindow* sheet)
    : CLvxPropertyPage(sheet, kTemplateId, BorderProfilePageTemplate(), EditorControlFactory()),
      m_caption(BorderProfilePageTemplate().caption) {
    for (int id : {kLoadButton, kSaveButton}) {
        // The template's push-like check box becomes one that shows the command's image (the
        // toolkit gives a button made with a text no image).
        wxToggleButton* made = GetButton(id);
        if (made == nullptr)
            continue;
        const wxRect place = made->GetRect();
        // The new button takes over the id of the old one, so GetButton and the handlers bound by
        // id below find it. Its place in the tab order is set relative to the old button, which
        // therefore has to exist until after that step.
        auto* button = new wxBitmapToggleButton(
            this, id, LoadLvxBitmap(id == kLoadButton ? kLoadBitmap : kSaveBitmap),
            place.GetPosition(), place.GetSize());
        button->MoveAfterInTabOrder(made);
        made->Destroy();
        button->SetToolTip(wxString::FromUTF8(id == kLoadButton ? kLoadPrompt : kSavePrompt));
        button->Bind(wxEVT_ENTER_WINDOW, [this, id](wxMouseEvent& e) {
            e.Skip();
            OnPointerOver(id, true);
        });
        button->Bind(wxEVT_LEAVE_WINDOW, [this, id](wxMouseEvent& e) {
            e.Skip();
            OnPointerOver(id, false);
        });
    }
    // Bound on the page and not on the button: a toggle is a command event, which climbs to the
    // parent, and the id picks out the button.
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnLoadProfile(); }, kLoadButton);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnSaveProfile(); }, kSaveButton);
    // Before OnInitDialog this refresh reaches only the enabled state of the buttons; the tab and
    // the page in front are left alone until the nested sheet is complete.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.GetEventObject() == this && e.IsShown())
            UpdateData(false);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        OnPageSize();
    });
}

CLvxBrdProfilePropertyPage::~CLvxBrdProfilePropertyPage() {
    // The picture lets go of the pages that take its edits before they go.
    if (m_graph != nullptr) {
        // These are the two pages handed to SetEditOwners. They are still alive here, because
        // child windows are destroyed only later, by the base class's destructor.
        m_graph->ForgetEditOwner(m_tra);
        m_graph->ForgetEditOwner(m_sintra);
    }
}

CProjectDoc* CLvxBrdProfilePropertyPage::Document() const {
    return GetActiveProjectDoc();
}

CMainFrame* CLvxBrdProfilePropertyPage::Frame() const {
    return dynamic_cast<CMainFrame*>(
        wxGetTopLevelParent(const_cast<CLvxBrdProfilePropertyPage*>(this)));
}

// Looks at direct children only, so a control with the same id inside the nested sheet cannot be
// taken for the button. A child being deleted is passed over, since the template's button and its
// replacement share an id.
wxToggleButton* CLvxBrdProfilePropertyPage::GetButton(int id) const {
    for (wxWindow* child : GetChildren())
        if (child->GetId() == id && !child->IsBeingDeleted())
            if (auto* button = dynamic_cast<wxToggleButton*>(child))
                return button;
    return nullptr;
}

// Null for a tab out of range, such as the -1 of GetActiveTab, and for every tab before
// OnInitDialog. Each tab below PROFILE_TAB_COUNT needs a case here, because OnInitDialog uses the
// result without a test.
CLvxProfilePage* CLvxBrdProfilePropertyPage::GetPage(int tab) const {
    switch (tab) {
    case PROFILE_TAB_TRAPEZOIDAL:
        return m_tra;
    case PROFILE_TAB_SINE_TRAPEZOIDAL:
        return m_sintra;
    case PROFILE_TAB_POLYGONAL:
        return m_userdef;
    case PROFILE_TAB_TRIGONOMETRIC:
        return m_trig;
    case PROFILE_TAB_CUBIC_SPLINE:
        return m_spline;
    case PROFILE_TAB_SECTION_DEPENDENT:
        return m_sect;
    default:
        return nullptr;
    }
}

int CLvxBrdProfilePropertyPage::GetActiveTab() const {
    return m_sheet != nullptr ? m_sheet->GetSelection() : -1;
}

void CLvxBrdProfilePropertyPage::OnInitDialog() {
    if (m_initialised)
        return;
    m_sheet = new CPropertySheetGood(this);
    m_sheet->SetHelpTopic(kSheetHelpTopic);
    // The pages are made in this order and shown in tab order.
    m_tra = new CLvxTraPropertyPage(m_sheet, this);
    m_sintra = new CLvxSintraPropertyPage(m_sheet, this);
    m_userdef = new CLvxUserdefPropertyPage(m_sheet, this);
    m_trig = new CLvxTrigPropertyPage(m_sheet, this);
    m_sect = new CLvxSectPropertyPage(m_sheet, this);
    m_spline = new CLvxCubicSplinePropertyPage(m_sheet, this);
    // Goes by tab number and not by order of creation, so a page's index in the sheet equals its
    // PROFILE_TAB constant. GetPage, EnableControls and ShowTypeTab rely on that.
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab) {
        CLvxProfilePage* page = GetPage(tab);
        m_sheet->AddPage(page, wxString::FromUTF8(page->GetCaption()), tab == 0);
    }
    // Bound after the pages are added, so the selection made while adding them activates no page
    // through this handler.
    m_sheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        if (e.GetEventObject() == m_sheet)
            Activate(e.GetSelection());
    });
    wxWindow* place = FindWindow(kSheetPlace);
    const wxRect rect = place != nullptr ? place->GetRect() : wxRect();
    m_sheet->EmbedInParent(true, true, place);
    m_sheet->SetSize(rect);
    m_sheet->SetTabLook(true, true, wxSize(140, 18));
    // The first tab, which the sheet shows as it is built, is no visit by the user: its page
    // only shows the border.
    Activate(0);
    m_initialised = true;
    if (m_graph != nullptr)
        m_graph->SetEditOwners(m_tra, m_sintra);
    const wxSize size = GetClientSize();
    // GetRight is the last pixel inside a rectangle, x + width - 1, so these gaps are one larger
    // than the free space. In a page 500 wide, a button at x 440 with width 60 ends at 499 and has
    // a gap of 1. OnPageSize adds the 1 back.
    if (const wxToggleButton* load = GetButton(kLoadButton))
        m_buttonsRightGap = size.x - load->GetRect().GetRight();
    m_sheetRightGap = size.x - rect.GetRight();
}

void CLvxBrdProfilePropertyPage::OnPageSize() {
    // Size events also come while the page is being built; the gaps are not measured then, and
    // there may be no sheet to move.
    if (!m_initialised || m_sheet == nullptr)
        return;
    // The page is at least the template's size; the sheet takes what lies beyond it, and the
    // buttons stay on the right.
    const wxSize size = GetClientSize();
    wxRect rect = m_sheet->GetRect();
    for (int id : {kLoadButton, kSaveButton})
        if (wxToggleButton* button = GetButton(id)) {
            wxRect r = button->GetRect();
            // Continuing the example of a 60 wide button with a gap of 1: when the page grows from
            // 500 to 600, x becomes 600 - 1 - 60 + 1 = 540, and the button again ends one pixel
            // short of the page width, at 599.
            const int x = std::max(rect.GetRight(), size.x - m_buttonsRightGap - r.width + 1);
            if (r.x != x)
                button->Move(x, r.y);
        }
    // A sheet at x 0 with width 440 in a page of 500 has a gap of 500 - 439 = 61. At 600 its width
    // becomes 600 - 61 - 0 + 1 = 540, which ends just before the button at 540.
    const int width = std::max(rect.width, size.x - m_sheetRightGap - rect.x + 1);
    if (width != rect.width) {
        rect.width = width;
        m_sheet->SetSize(rect);
    }
}

void CLvxBrdProfilePropertyPage::AttachGraphWnd(CGraphWnd* graph) {
    m_graph = graph;
    // The picture may be attached before or after OnInitDialog. Whichever comes second hands over
    // the edit owners, since both the picture and the pages must exist for it.
    if (m_graph != nullptr && m_initialised)
        m_graph->SetEditOwners(m_tra, m_sintra);
}

void CLvxBrdProfilePropertyPage::Activate(int tab) {
    if (CLvxProfilePage* page = GetPage(tab))
        page->OnSetActive();
}

void CLvxBrdProfilePropertyPage::EnableSaveProfileButton() {
    // Follows the state of the whole page, so a call made while the controls are disabled does not
    // switch the button on.
    if (wxToggleButton* save = GetButton(kSaveButton))
        save->Enable(AreControlsEnabled());
}

void CLvxBrdProfilePropertyPage::DisableSaveProfileButton() {
    if (wxToggleButton* save = GetButton(kSaveButton))
        save->Disable();
}

bool CLvxBrdProfilePropertyPage::IsLoadProfileButtonEnabled() const {
    const wxToggleButton* load = GetButton(kLoadButton);
    return load != nullptr && load->IsEnabled();
}

void CLvxBrdProfilePropertyPage::EnableControls(bool enable) {
    // Goes through every tab, also those behind, so a page brought to the front later already has
    // the right state. Before OnInitDialog there is no sheet and only the buttons change.
    if (m_sheet != nullptr)
        for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab)
            m_sheet->EnablePage(tab, enable);
    for (int id : {kLoadButton, kSaveButton})
        if (wxToggleButton* button = GetButton(id))
            button->Enable(enable);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxBrdProfilePropertyPage::ShowTypeTab() {
    CProjectDoc* doc = Document();
    if (!m_initialised || doc == nullptr || doc->GetInParams().GetCurrentBorder() < 0)
        return;
    // Remembered because changing the tab can move the focus away from the control the user is
    // working in.
    wxWindow* focus = wxWindow::FindFocus();
    RunReported([&] {
        const CBorderParams* border = CurrentBorderOf(doc);
        if (border == nullptr)
            return;
        const int tab = ProfileTabOfType(border->ShapeType().GetValue());
        // A type without a tab gives a negative number and leaves the sheet as it is. An unchanged
        // tab is skipped too, so an ordinary refresh does not activate the page again.
        if (tab >= 0 && tab != m_sheet->GetSelection()) {
            // The sheet follows the border: no change of the user's, and no page to be left
            // first (the border the page showed is gone or has changed its type).
            m_sheet->ChangeSelection(static_cast<size_t>(tab));
            // ChangeSelection sends no page-change event, so the handler bound in OnInitDialog
            // does not run and the page has to be activated here.
            Activate(tab);
        }
    });
    // Given back only if it really moved and the control can still be seen; a field on the tab
    // that has just gone behind does not get it back.
    if (focus != nullptr && focus != wxWindow::FindFocus() && !focus->IsBeingDeleted() &&
        focus->IsShownOnScreen())
        focus->SetFocus();
}

void CLvxBrdProfilePropertyPage::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return;
    // The tab is chosen before GetCurrentPage below, so that the page refreshed is the one for the
    // border's type. On a save the tab must stay, since the page in front holds the values to
    // store.
    if (!pDX->IsSaving()) {
        EnableControls(true);
        ShowTypeTab();
        if (IsFrameBusy(this))
            EnableControls(false);
    }
    if (!m_initialised)
        return;
    auto* page = dynamic_cast<CDataExchangeBase*>(m_sheet->GetCurrentPage());
    // Makes this page's own UpdateData return false, which the border view in turn passes on as a
    // failure of its save.
    if (page != nullptr && !page->UpdateData(pDX->IsSaving()))
        pDX->Fail();
}

void CLvxBrdProfilePropertyPage::ShowStatusText(const char* text) {
    CMainFrame* frame = Frame();
    // A wxFrame without a status bar raises an assertion on SetStatusText, hence the test.
    if (frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

void CLvxBrdProfilePropertyPage::ReportFileError(const char* text) {
    SMessageBox box;
    box.text = text;
    box.caption = kCaption;
    box.icon = EMessageIcon::Error;
    ReportMessage(box);
}

void CLvxBrdProfilePropertyPage::OnPointerOver(int id, bool entered) {
    if (entered) {
        ShowStatusText(id == kLoadButton ? kLoadPrompt : kSavePrompt);
        m_promptShown = true;
    } else if (m_promptShown) {
        m_promptShown = false;
        ShowIdleStatusText(Frame());
    }
}

void CLvxBrdProfilePropertyPage::OnLoadProfile() {
    wxToggleButton* button = GetButton(kLoadButton);
    CProjectDoc* doc = Document();
    // A click leaves the push-like button pressed, so every way out of the method has to let it up
    // again.
    const auto release = [button] {
        if (button != nullptr)
            button->SetValue(false);
    };
    if (doc == nullptr || doc->GetTreeRoot() == nullptr || IsFrameBusy(this)) {
        release();
        return;
    }
    CLvxInParams& in = doc->GetInParams();
    const int slot = in.GetCurrentBorder();
    bool sectionDependent = false;
    bool known = RunReported([&] {
        const CBorderParams* border = CurrentBorderOf(doc);
        sectionDependent =
            border != nullptr && border->ShapeType().GetValue() == BORDER_SECTION_DEPENDENT;
    });
    // If the border's type could not be read, loading stops here, before the question and the file
    // dialog.
    if (!known || slot < 0) {
        release();
        return;
    }
    CLvxFileDialog dialog(true, kFileKindGrooveProfile, true, nullptr);
    if (sectionDependent) {
        SMessageBox box;
        box.text = kSectionLoadQuestion;
        box.caption = kCaption;
        box.icon = EMessageIcon::Question;
        box.buttons = EMessageButtons::YesNo;
        box.defaultButton = EMessageAnswer::No;
        // Any answer but Yes ends the command before the project is marked as modified or a file
        // is chosen.
        if (ReportMessage(box) != EMessageAnswer::Yes) {
            release();
            return;
        }
    }
    doc->SetModifiedFlag(true);
    {
        CStatusPaneBlock block;
        if (dialog.DoModal() == wxID_OK) {
            const std::string path = dialog.GetPath().utf8_string();
            bool loaded = false;
            // The result in loaded counts only when RunReported returns true. If it returns false,
            // no message is added here, but the refresh below still runs.
            if (RunReported([&] { loaded = LoadBorderProfile(&in, slot, path.c_str()); })) {
                if (loaded) {
                    ShowStatusText("Profile loaded");
                } else {
                    ReportFileError("Error: can't load profile");
                    ShowStatusText("Error loading profile");
                }
            }
            // Whatever the reader left in the border is shown, on the tab of its type.
            UpdateData(false);
        } else {
            ShowIdleStatusText(Frame());
        }
    }
    release();
}

void CLvxBrdProfilePropertyPage::OnSaveProfile() {
    wxToggleButton* button = GetButton(kSaveButton);
    CProjectDoc* doc = Document();
    // The -1 stands for no document, so the one test below covers a missing document and a missing
    // border alike.
    const int slot = doc != nullptr ? doc->GetInParams().GetCurrentBorder() : -1;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr && slot >= 0 && !IsFrameBusy(this)) {
        CLvxFileDialog dialog(false, kFileKindGrooveProfile, true, nullptr);
        if (dialog.DoModal() == wxID_OK) {
            // The file may not exist yet, so the name is completed with the default extension;
            // loading takes the chosen path as it is.
            const std::string path = dialog.GetPathWithDefaultExtension();
            bool saved = false;
            if (RunReported(
                    [&] { saved = SaveBorderProfile(&doc->GetInParams(), slot, path.c_str()); })) {
                if (saved) {
                    ShowStatusText("Profile saved");
                } else {
                    ReportFileError("Error: can't save profile");
                    ShowStatusText("Error saving profile");
                }
            }
        } else {
            ShowIdleStatusText(Frame());
        }
    }
    if (button != nullptr)
        button->SetValue(false);
}

// ---- the scanning modifiers page

CLvxBrdScanPropertyPage::CLvxBrdScanPropertyPage(wxWindow* sheet)
    : CLvxPropertyPage(sheet, kTemplateId, BorderScanPageTemplate(), EditorControlFactory()),
      m_caption(BorderScanPageTemplate().caption) {
    // The toolkit sends this event for the radio that becomes checked, so each handler can pass
    // its fixed value without asking for the state.
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnResizing(RESIZE_WHOLE_PROFILE); },
        kWholeProfile);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnResizing(RESIZE_DEPENDENT_ONLY); },
        kDependentOnly);
}

void CLvxBrdScanPropertyPage::OnInitDialog() {
    // Set before the refresh, because DoDataExchange and the radio part of EnableControls do
    // nothing while it is false.
    m_initialised = true;
    UpdateData(false);
}

void CLvxBrdScanPropertyPage::EnableControls(bool enable) {
    if (m_initialised)
        for (int id : {kWholeProfile, kDependentOnly})
            if (wxWindow* radio = FindWindow(id))
                radio->Enable(enable);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxBrdScanPropertyPage::OnResizing(int value) {
    CProjectDoc* doc = GetActiveProjectDoc();
    if (doc == nullptr || doc->GetTreeRoot() == nullptr || IsFrameBusy(this)) {
        // The toolkit has already moved the check mark when the event arrives. If the frame is
        // busy, this refresh puts it back on the stored value.
        UpdateData(false);
        return;
    }
    RunReported([&] {
        CBorderParams* border = CurrentBorderOf(doc);
        if (border == nullptr)
            return;
        doc->SetModifiedFlag(true);
        border->ResizingForScanning() = value;
    });
    // Shows what the border now holds, also when the change did not go through.
    UpdateData(false);
}

void CLvxBrdScanPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = GetActiveProjectDoc();
    // The radios store their value at once, through their commands.
    if (!m_initialised || doc == nullptr || doc->GetTreeRoot() == nullptr || pDX->IsSaving())
        return;
    EnableControls(!IsFrameBusy(this));
    RunReported([&] {
        const CBorderParams* border = CurrentBorderOf(doc);
        if (border == nullptr)
            return;
        // Every value other than RESIZE_WHOLE_PROFILE shows as the second radio.
        const bool whole = border->ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE;
        if (auto* radio =
                dynamic_cast<wxRadioButton*>(FindWindow(whole ? kWholeProfile : kDependentOnly)))
            radio->SetValue(true);
    });
}
