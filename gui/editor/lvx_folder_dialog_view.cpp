/*
 * Shows the picture and total thickness of the layers between the folder's first and last layer,
 * and runs the intersection check and removal on that same range. The layer range and the current
 * section live in the document's CLvxInParams and are read anew by each handler. Showing the view
 * and removing intersections both end in UpdateData(false), which passes through DoDataExchange to
 * refresh the thickness, the enabled state of the commands and the picture. Work on the layers
 * runs inside RunViewStep, whose result tells whether it succeeded.
 */
#include "gui/editor/lvx_folder_dialog_view.h"

#include "common/message_reporter.h"
#include "common/ui/wx_text.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/folder_intersections.h"
#include "gui/editor/layer_view_rules.h"
#include "gui/editor/layer_wnd.h"
#include "gui/input/lvx_in_params.h"
#include "gui/shell/main_frame.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

SDialogControl Group(const std::string& text, int id, int x, int y, int width, int height) {
    return At(DlgGroup(text, id, {}), x, y, width, height);
}

} // namespace

SDialogTemplate FolderViewTemplate() {
    using V = CLvxFolderDialogView;
    SDialogTemplate t;
    t.width = 384;
    t.height = 241;
    t.fontFace = "Microsoft Sans Serif";
    // The group boxes before what they hold, so that they lie below it.
    t.controls = {
        Group("", V::kPictureGroup, 6, 3, 372, 202),
        DlgFolderPicture(V::kPicture, 9, 10, 364, 191),
        Group("Intersections", V::kIntersectionsGroup, 5, 208, 98, 28),
        At(DlgButton(V::kCheck, "Check for"), 12, 218, 40, 14),
        At(DlgButton(V::kRemove, "Remove"), 56, 218, 40, 14),
        Group("Info", V::kInfoGroup, 108, 208, 228, 28),
        At(DlgText("Total layer thickness (relative to period)", V::kThicknessLabel,
                   kDlgAlignCenter),
           112, 220, 132, 11),
        At(DlgEdit(V::kThickness, kDlgReadOnly), 247, 219, 83, 12),
    };
    return t;
}

CLvxFolderDialogView::CLvxFolderDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, FolderViewTemplate(),
                  LayerPictureControlFactory(EditorControlFactory())) {
    // Null if the template's control is not a CFolderWnd, which is why later uses test it.
    m_picture = dynamic_cast<CFolderWnd*>(FindWindow(kPicture));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckIntersections(); }, kCheck);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveIntersections(); }, kRemove);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // Skipped so that further handlers of the show event still run.
        e.Skip();
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
}

// The view's own document comes first; the active project stands in when the view has none of that
// class.
CProjectDoc* CLvxFolderDialogView::Document() const {
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

CMainFrame* CLvxFolderDialogView::Frame() const {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CLvxFolderDialogView*>(this)));
}

void CLvxFolderDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    // The position panel is created before the resizer lays the form out for the first time.
    if (m_picture != nullptr)
        m_picture->CreatePositionPanel();
    // The picture takes the pane's growth, its group box around it; the commands and the
    // thickness below it move down.
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kPicture, kAnchorReference);
    resizer.AddControl(kPictureGroup, kAnchorStretchRight | kAnchorStretchDown);
    for (int id : {kCheck, kRemove, kThickness, kThicknessLabel, kIntersectionsGroup, kInfoGroup})
        resizer.AddControl(id, kAnchorMoveDown);
    resizer.EnsureMinSize(GetFormSize());
    // The pane may already differ in size from the template, so the layout is brought to the
    // current client size at once.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, false);
}

void CLvxFolderDialogView::ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) {
    // The control the person reached gets the focus after the activation; moving it to the
    // control of the last activation would take it away again.
    wxWindow* arrived = wxWindow::FindFocus();
    if (arrived != nullptr && arrived != this && IsDescendant(arrived))
        return;
    CFormViewEx::ActivateFocus(activated, deactivated);
}

void CLvxFolderDialogView::EnableControls(bool enable) {
    for (int id : {kCheck, kRemove})
        if (wxWindow* button = FindWindow(id))
            button->Enable(enable);
    CFormViewEx::EnableControls(enable);
}

void CLvxFolderDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    // The thickness field is read-only, so the view has nothing to store and only the loading
    // direction does any work.
    if (pDX->IsSaving() || doc == nullptr)
        return;
    const CLvxInParams& in = doc->GetInParams();
    auto* thickness = dynamic_cast<wxTextCtrl*>(FindWindow(kThickness));
    const int first = in.GetFolderFirstLayer();
    // A first layer of -1 means no folder; the field then keeps its last text.
    if (doc->GetTreeRoot() != nullptr && first >= 0 && thickness != nullptr) {
        RunViewStep([&] {
            // Current sections count from the middle one, while GetVerticalShift is given an index
            // moved by half the count. With 5 sections, current section -1 gives -1 + 2 = 1, and 0
            // gives the middle index 2.
            const int i = in.GetCurrentMeridionalSection() + in.MeridionalSections().GetValue() / 2;
            const int j = in.GetCurrentSagittalSection() + in.SagittalSections().GetValue() / 2;
            m_totalThickness = in.GetVerticalShift(first, in.GetFolderLastLayer(), i, j);
            thickness->ChangeValue(ToWx(FormatExchangeDouble(m_totalThickness)));
        });
        thickness->Disable();
    }
    // The thickness above is filled even before the initial update; the commands and the picture
    // wait for it.
    if (!IsInitialised())
        return;
    EnableControls(!IsFrameBusy(this));
    if (m_picture != nullptr)
        m_picture->Refresh(true);
}

void CLvxFolderDialogView::OnShow(bool shown) {
    // Runs on hiding as well as on showing, so it stands before the return for a hidden view.
    if (IsInitialised() && m_picture != nullptr)
        m_picture->LayoutPositionPanel();
    if (!shown)
        return;
    if (CMainFrame* frame = Frame())
        frame->DisablePictureCommands();
    // The folder, the section or the layers may have changed while the view was hidden, so
    // everything is read again.
    UpdateData(false);
}

void CLvxFolderDialogView::OnCheckIntersections() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    const CLvxInParams& in = doc->GetInParams();
    int found = -1;
    // A failed step leaves without a message from here; found would still be -1 and would be
    // reported as no intersections.
    if (!RunViewStep([&] {
            found = FindIntersectingLayer(in, in.GetFolderFirstLayer(), in.GetFolderLastLayer());
        }))
        return;
    if (found >= 0)
        ReportMessage("Borders intersect. Please specify valid shifts", "Lumavex",
                      EMessageIcon::None);
    else
        ReportMessage("No intersections detected", "Lumavex", EMessageIcon::Information);
}

void CLvxFolderDialogView::OnRemoveIntersections() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    doc->SetModifiedFlag(true);
    CLvxInParams& in = doc->GetInParams();
    const int first = in.GetFolderFirstLayer(), last = in.GetFolderLastLayer();
    if (!HasLayersToSeparate(in, first, last))
        return;
    RunViewStep([&] { RemoveFolderIntersections(in, first, last); });
    // Runs whether or not the step succeeded, so the thickness and the picture show the shifts the
    // layers hold now.
    UpdateData(false);
}
