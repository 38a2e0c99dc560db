/*
 * Runs the form in which the scanning plan is edited: a tree of the plan, value fields for the
 * selected item, and a list of parameters to add. The plan belongs to the active project document;
 * the view hands it to the tree before the tree is built, and the tree's selection decides what
 * the fields show. Typed values go back through StoreField, reached when an edit loses the focus,
 * when the person selects another item, and when the view's data is saved; a refused value holds
 * the selection and the focus where they are. Buttons, check boxes and the unit list go through
 * RunCommand instead. Notifications also arrive while the controls are being destroyed, so the
 * handlers of the tree, the list and the edits test m_destroying first.
 */
#include "gui/editor/lvx_scanning_view.h"

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "gui/core/item_ids.h"
#include "gui/core/project_doc.h"
#include "gui/core/scan_params_error.h"
#include "gui/editor/editor_controls.h"
#include "gui/input/editor_app.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdio>

namespace {

// The class names are plain keys: Template() writes them into the control descriptions and
// ControlFactory() compares them to choose which window to make, so both have to use the same
// constant.
constexpr const char* kTreeClass = "LvxScanningParameters";
constexpr const char* kListClass = "LvxParameterList";
// "<" and ">": buttons as narrow as a letter, which the desktop's padding would leave blank.
constexpr const char* kNarrowButtonClass = "LvxNarrowButton";
constexpr const char* kCaption = "Lumavex";
// The highest number a layer group or border may be given in the tree.
constexpr int kHighestItemNumber = 10000;
// Two reports of one refused value within this time come from one action of the person.
constexpr auto kRefusalEcho = std::chrono::milliseconds(500);

SDialogControl Custom(const char* className, int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.className = className;
    return At(c, x, y, width, height);
}

SDialogControl Frame(int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Frame;
    c.id = id;
    return At(c, x, y, width, height);
}

// The text is set on the finished description because Custom() knows nothing of it;
// ControlFactory() reads it back from there as the button's label.
SDialogControl NarrowButton(int id, const char* text, int x, int y) {
    SDialogControl c = Custom(kNarrowButtonClass, id, x, y, 12, 12);
    c.text = text;
    return c;
}

// Text beyond 159 characters is cut, since snprintf keeps the last of the 160 bytes for the
// terminator. The arguments reach a C format unchecked, so their types must match its specifiers:
// an int for %d or %i, a C string and not a std::string for %s.
template <class... Args> std::string Format(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The application's message box: caption "Lumavex", owned by the main window.
void Tell(const std::string& text, EMessageIcon icon) {
    ReportMessage(text, kCaption, icon);
}

} // namespace

// Rectangles are given as x, y, width and height within the 279 by 351 form. The tree spans 7 to
// 90 across, and the right-hand column starts at 100; the parameter list ends at 273 + 68 = 341,
// inside the height. A control added to the right-hand column also needs an entry in
// OnInitialUpdateSafe, or the resizer will not move it with its neighbours.
SDialogTemplate CLvxScanningView::Template() {
    SDialogTemplate t;
    t.width = 279;
    t.height = 351;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        At(DlgText("Scanning parameters:"), 7, 7, 69, 8),
        Custom(kTreeClass, kTree, 7, 17, 83, 323),
        Frame(kValuesFrame, 100, 17, 163, 156),
        At(DlgText("Scan range start value:", kStartLabel), 113, 21, 100, 8),
        At(DlgEdit(kStart), 112, 31, 140, 12),
        At(DlgText("Scan range step value:", kStepLabel), 113, 46, 100, 8),
        At(DlgEdit(kStep), 112, 56, 140, 13),
        At(DlgText("Scan range end value:", kEndLabel), 113, 71, 100, 8),
        At(DlgEdit(kEnd), 112, 81, 140, 12),
        // Two units wider than drawn, for the desktop's larger check box.
        At(DlgCheck(kOwnN, "Collocation points"), 112, 102, 73, 13),
        At(DlgCheck(kOwnL, "Terms/orders"), 193, 102, 57, 13),
        At(DlgText("Scan range number of collocation points:", kNLabel), 113, 122, 144, 8),
        At(DlgEdit(kN), 112, 132, 140, 12),
        At(DlgText("Scan range maximal number of terms/orders", kLLabel), 113, 147, 144, 8),
        At(DlgEdit(kL), 112, 157, 140, 12),
        At(DlgButton(kAdd2DScanning, "Add 2D scanning"), 101, 177, 77, 14),
        At(DlgButton(kRemove2DScanning, "Remove 2D scanning"), 186, 177, 77, 14),
        Frame(kButtonsFrame, 100, 196, 163, 66),
        At(DlgText("Scan range:", kRangeLabel), 114, 206, 43, 10),
        At(DlgButton(kAddRange, "Add"), 183, 204, 35, 12),
        At(DlgButton(kRemoveRange, "Delete"), 222, 204, 33, 12),
        At(DlgText("Layer/Border:", kLayerBorderLabel), 114, 222, 43, 10),
        At(DlgButton(kAddLayerBorder, "Add"), 184, 222, 35, 12),
        At(DlgButton(kRemoveLayerBorder, "Delete"), 222, 222, 34, 12),
        At(DlgText("Measurement unit:", kUnitLabel), 114, 244, 60, 10),
        At(DlgDropDown(kUnits, {}), 184, 241, 72, 58),
        At(DlgText("Parameters available for scanning:", kListLabel), 101, 262, 119, 9),
        NarrowButton(kAddParameter, "<", 101, 273),
        NarrowButton(kRemoveParameter, ">", 101, 289),
        Custom(kListClass, kList, 117, 273, 141, 68),
        // Without a function for the user: an edit of no width and a hidden button.
        At(DlgEdit(1358, kDlgHidden), 0, 0, 0, 12),
        At(DlgButton(1180, "Temp", kDlgHidden), 0, 0, 20, 12),
    };
    return t;
}

// Evaluated as an argument for the base class, before the view itself exists, so nothing here may
// touch the view's members. The lambda captures nothing for the same reason.
FCustomControlFactory CLvxScanningView::ControlFactory() {
    const FCustomControlFactory own = [](wxWindow* parent, const SDialogControl& c,
                                         const wxPoint& pos, const wxSize& size) -> wxWindow* {
        // Label editing is switched on for the whole tree, as the style cannot be given per item;
        // OnTreeBeginLabelEdit then refuses it for items other than layer groups and borders.
        if (c.className == kTreeClass)
            return new CLvxScanningParameters(parent, c.id, pos, size,
                                              CLvxScanningParameters::kDefaultStyle |
                                                  wxTR_EDIT_LABELS | wxBORDER_SUNKEN);
        if (c.className == kListClass)
            return new wxListCtrl(parent, c.id, pos, size,
                                  wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxBORDER_SUNKEN);
        if (c.className == kNarrowButtonClass)
            return new wxButton(parent, c.id, wxString::FromUTF8(c.text), pos, size, wxBU_EXACTFIT);
        // Null means that the class name is not one of this view's own, which leaves the control
        // to the editor's factory chained behind.
        return nullptr;
    };
    return ChainControlFactories({own, EditorControlFactory()});
}

CLvxScanningView::CLvxScanningView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, Template(), ControlFactory()) {
    // The controls are looked up once the base class has been constructed from the template. A
    // cast gives null for a control that is missing or of another class, so renumbering an id or
    // changing a class in Template() shows up here as a null member.
    m_tree = dynamic_cast<CLvxScanningParameters*>(FindWindow(kTree));
    m_list = dynamic_cast<wxListCtrl*>(FindWindow(kList));
    m_units = dynamic_cast<wxChoice*>(FindWindow(kUnits));
    m_ownN = dynamic_cast<wxCheckBox*>(FindWindow(kOwnN));
    m_ownL = dynamic_cast<wxCheckBox*>(FindWindow(kOwnL));
    m_fields.start = EditOf(kScanFieldStart);
    m_fields.step = EditOf(kScanFieldStep);
    m_fields.end = EditOf(kScanFieldEnd);
    m_fields.n = EditOf(kScanFieldN);
    m_fields.l = EditOf(kScanFieldL);
    m_fields.ownN = m_ownN;
    m_fields.ownL = m_ownL;
    m_fields.startLabel = dynamic_cast<wxStaticText*>(FindWindow(kStartLabel));
    m_fields.stepLabel = dynamic_cast<wxStaticText*>(FindWindow(kStepLabel));
    m_fields.endLabel = dynamic_cast<wxStaticText*>(FindWindow(kEndLabel));
    m_fields.nLabel = dynamic_cast<wxStaticText*>(FindWindow(kNLabel));
    m_fields.lLabel = dynamic_cast<wxStaticText*>(FindWindow(kLLabel));

    // The tree, list, button, check box and choice events are command events, which travel from
    // the control up to its parent; that is why they can be bound on the view with the control's
    // id.
    Bind(wxEVT_SHOW, &CLvxScanningView::OnShowWindow, this);
    Bind(wxEVT_TREE_SEL_CHANGING, &CLvxScanningView::OnTreeSelChanging, this, kTree);
    Bind(wxEVT_TREE_SEL_CHANGED, &CLvxScanningView::OnTreeSelChanged, this, kTree);
    Bind(wxEVT_TREE_DELETE_ITEM, &CLvxScanningView::OnTreeDeleteItem, this, kTree);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CLvxScanningView::OnTreeBeginLabelEdit, this, kTree);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CLvxScanningView::OnTreeEndLabelEdit, this, kTree);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CLvxScanningView::OnParameterListItemChanged, this, kList);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CLvxScanningView::OnParameterListItemChanged, this, kList);
    const std::pair<int, void (CLvxScanningView::*)()> buttons[] = {
        {kAddParameter, &CLvxScanningView::OnAddParameter},
        {kRemoveParameter, &CLvxScanningView::OnRemoveParameter},
        {kAddRange, &CLvxScanningView::OnAddRange},
        {kRemoveRange, &CLvxScanningView::OnRemoveRange},
        {kAddLayerBorder, &CLvxScanningView::OnAddLayerBorder},
        {kRemoveLayerBorder, &CLvxScanningView::OnRemoveLayerBorder},
        {kAdd2DScanning, &CLvxScanningView::OnAdd2DScanning},
        {kRemove2DScanning, &CLvxScanningView::OnRemove2DScanning},
    };
    for (const auto& [id, handler] : buttons) {
        // A lambda cannot capture a structured binding before C++20, so the handler is copied into
        // an ordinary variable. The lambda keeps its own copy, and the local array may go when the
        // constructor ends.
        const auto command = handler;
        Bind(
            wxEVT_BUTTON, [this, command](wxCommandEvent&) { RunCommand(command); }, id);
    }
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { RunCommand(&CLvxScanningView::OnOwnNClicked); },
        kOwnN);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { RunCommand(&CLvxScanningView::OnOwnLClicked); },
        kOwnL);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { RunCommand(&CLvxScanningView::OnUnitSelected); },
        kUnits);
    // Focus events do not travel up to the parent as command events do, so each edit gets a
    // handler of its own, which remembers the field it stands for.
    for (EScanField field :
         {kScanFieldStart, kScanFieldEnd, kScanFieldStep, kScanFieldN, kScanFieldL})
        if (wxTextCtrl* edit = EditOf(field))
            edit->Bind(wxEVT_KILL_FOCUS, [this, field](wxFocusEvent& event) {
                // Without Skip the toolkit's own focus handling for the edit would not run, and
                // its caret and focus state could be left wrong.
                event.Skip();
                OnEditKillFocus(field);
            });

    // The input stores the fields typed here before it changes the defaults of the plan.
    CLvxEditorApp::Get().SetStoreScanningViewHook([this] { UpdateData(true); });
}

CLvxScanningView::~CLvxScanningView() {
    // The hook captures this view, so it is taken away before anything else goes; a call after the
    // destructor would reach a dead object.
    CLvxEditorApp::Get().SetStoreScanningViewHook(nullptr);
    // The tree deletes its items and the edits lose the focus as they go: their notifications
    // must find the view whole, and doing nothing.
    m_destroying = true;
    // Left to the toolkit's base destructor, the children would go after this class's members had
    // been destroyed, and a late notification could not even read m_destroying.
    DestroyChildren();
}

// ---- the frame's

void CLvxScanningView::RebuildPlan() {
    // Before the initial update the view has nothing built; the update builds it.
    if (!IsInitialised() || m_tree == nullptr)
        return;
    // The plan's address is taken afresh from the active document, so that the tree does not go on
    // with the plan of an earlier one. With no document the tree is rebuilt from the plan it
    // already has.
    if (CProjectDoc* document = Document())
        m_tree->SetPlan(&document->GetScanParams());
    m_tree->BuildSubtree(true, true, true);
    m_tree->FillParameterList(m_list);
}

void CLvxScanningView::OnInitialUpdate() {
    if (m_tree != nullptr) {
        CProjectDoc* document = Document();
        // The plan is set before the base class's update because DoDataExchange returns at once
        // while there is no plan. Without a document the tree gets null, and the test below then
        // leaves it unbuilt.
        m_tree->SetPlan(document != nullptr ? &document->GetScanParams() : nullptr);
    }
    CFormViewEx::OnInitialUpdate();
    if (m_tree == nullptr || m_tree->GetPlan() == nullptr)
        return;
    m_tree->BuildSubtree(true, true, true);
    m_tree->FillParameterList(m_list);
    // The buttons and fields depend on the selection in the tree and the list, so they are brought
    // up to date after both have been filled.
    UpdateControls();
}

void CLvxScanningView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kTree, kAnchorReference);
    resizer.AddControl(kList, kAnchorMoveRight | kAnchorStretchDown);
    // These controls share one anchor, so the right-hand column moves as a block while the
    // distances within it stay the same. The list above has the same anchor, with stretching
    // downwards added.
    for (int id : {kValuesFrame,
                   kButtonsFrame,
                   kStartLabel,
                   kStart,
                   kStepLabel,
                   kAdd2DScanning,
                   kRemove2DScanning,
                   kStep,
                   kEndLabel,
                   kEnd,
                   kNLabel,
                   kLLabel,
                   kN,
                   kL,
                   kOwnN,
                   kOwnL,
                   kAddRange,
                   kAddLayerBorder,
                   kAddParameter,
                   kRemoveRange,
                   kRemoveLayerBorder,
                   kRemoveParameter,
                   kRangeLabel,
                   kLayerBorderLabel,
                   kListLabel,
                   kUnitLabel,
                   kUnits})
        resizer.AddControl(id, kAnchorMoveRight);
    resizer.EnsureMinSize(GetFormSize());
    // Both boxes start ticked because StoreDefaultCounts takes a clear box as an order to write
    // the default into N or L and store it. Ticked, they keep it from doing so until
    // ShowSelectedItemValues has set them for a selected item.
    if (m_ownN != nullptr)
        m_ownN->SetValue(true);
    if (m_ownL != nullptr)
        m_ownL->SetValue(true);
    // The name column takes 92 percent of the list's width: a client area of 200 pixels gives 200
    // * 92 / 100 = 184. The multiplication comes first, as 92 / 100 in whole numbers would be 0. A
    // list that already has a column is left alone.
    if (m_list != nullptr && m_list->GetColumnCount() == 0)
        m_list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, m_list->GetClientSize().x * 92 / 100);
}

void CLvxScanningView::EnableControls(bool enable) {
    if (m_list != nullptr)
        m_list->Enable(enable);
    // The base class applies the flag first; UpdateControls then reads it through
    // AreControlsEnabled() and narrows the buttons and fields to what the selection allows. In the
    // other order the buttons could end up enabled for edits that the selected item does not
    // permit.
    CFormViewEx::EnableControls(enable);
    // A project being loaded shows its plan once its views have all been updated.
    const IFormViewDocument* document = GetDocument();
    if (document == nullptr || !document->IsLoadingViews())
        UpdateControls();
}

void CLvxScanningView::UpdateControls() {
    if (m_destroying || m_tree == nullptr)
        return;
    // The frame's flag is combined with the tree's own answer for every button, so a running task
    // disables them whatever is selected, and the end of the task brings back just those that fit
    // the selection.
    const bool e = AreControlsEnabled();
    EnableButton(kAddParameter, CLvxScanningParameters::HasListSelection(m_list) && e);
    EnableButton(kRemoveParameter, m_tree->IsParameterSelected() && e);
    EnableButton(kAddRange, m_tree->CanAddRange() && e);
    EnableButton(kRemoveRange, m_tree->CanRemoveRange() && e);
    EnableButton(kAddLayerBorder, m_tree->CanAddLayerBorderItem() && e);
    EnableButton(kRemoveLayerBorder, m_tree->CanRemoveLayerBorderItem() && e);
    EnableButton(kRemove2DScanning, IsScanningSelected() && e);
    EnableButton(kAdd2DScanning, m_tree->CanAdd2DScanning() && e);
    m_tree->FillUnitCombo(m_units, e);
    m_tree->ShowSelectedItemValues(m_fields, e);
    // Has to come after ShowSelectedItemValues: it reads the two check boxes, which until then
    // still show the state of the item selected before. Run earlier, a box left clear by that item
    // would put the default counts into the newly selected one.
    StoreDefaultCounts();
}

void CLvxScanningView::DoDataExchange(CDataExchange* pDX) {
    CScanParams* plan = GetPlan();
    if (m_destroying || plan == nullptr)
        return;
    // The plan's N and L for the ranges without their own follow the input.
    if (CProjectDoc* document = Document()) {
        // Done for both directions of the exchange, so the plan's defaults are up to date whether
        // the fields are about to be stored or shown. L comes from the input's GreenTerms and N
        // from its CollocationPoints.
        CLvxInParams& in = document->GetInParams();
        Scan_SetDefaultL(plan, in.GreenTerms().GetValue());
        Scan_SetDefaultN(plan, in.CollocationPoints().GetValue());
    }
    // Fields without their own value take the new default before a save reads them. Otherwise
    // StoreN and StoreL below would pick up the old number still standing in the edit and store
    // that.
    StoreDefaultCounts();
    if (!IsInitialised())
        return;
    if (pDX->IsSaving()) {
        const wxTreeItemId item = m_tree->GetSelection();
        // The chain stops at the first refused field, so one save reports one problem; the fields
        // before it are in the plan already. A field that the item does not have counts as stored,
        // so a parameter or an empty selection passes without a message.
        if (!StoreStart(item) || !StoreEnd(item) || !StoreStep(item) || !StoreN(item) ||
            !StoreL(item) || !StoreOwnN(item) || !StoreOwnL(item))
            pDX->Fail(); // the field has said why and has the focus
    } else {
        // Showing goes through EnableControls, which ends in UpdateControls and so refills the
        // fields from the plan; while a project is still loading its views, that last step is left
        // out.
        EnableControls(!IsFrameBusy(this));
    }
}

void CLvxScanningView::StoreDefaultCounts() {
    CScanParams* plan = GetPlan();
    if (plan == nullptr)
        return;
    const wxTreeItemId item = m_tree->GetSelection();
    // A clear box means that the item follows the plan's default. With a defaultL of 5 the edit is
    // set to "5", then the flag and the number are stored for the selected item. If the item has
    // no such field, StoreField leaves the plan untouched. N below works in the same way.
    if (m_ownL != nullptr && !m_ownL->GetValue()) {
        m_fields.l->ChangeValue(Format("%d", plan->defaultL));
        StoreOwnL(item);
        StoreL(item);
    }
    if (m_ownN != nullptr && !m_ownN->GetValue()) {
        m_fields.n->ChangeValue(Format("%d", plan->defaultN));
        StoreOwnN(item);
        StoreN(item);
    }
}

// ---- the store operations

bool CLvxScanningView::StoreStart(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldStart);
}

bool CLvxScanningView::StoreEnd(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldEnd);
}

bool CLvxScanningView::StoreStep(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldStep);
}

bool CLvxScanningView::StoreN(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldN);
}

bool CLvxScanningView::StoreL(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldL);
}

bool CLvxScanningView::StoreOwnN(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldOwnN);
}

bool CLvxScanningView::StoreOwnL(const wxTreeItemId& item) {
    return StoreField(item, kScanFieldOwnL);
}

wxTextCtrl* CLvxScanningView::EditOf(EScanField field) const {
    // Indexed by the field's enum value, so the order must stay that of EScanField: start, step,
    // end, N, L. The two own-value fields lie outside this range and give null, which is how
    // StoreField tells a check box from an edit.
    const int ids[] = {kStart, kStep, kEnd, kN, kL};
    if (field < kScanFieldStart || field > kScanFieldL)
        return nullptr;
    return dynamic_cast<wxTextCtrl*>(FindWindow(ids[field]));
}

SScanItemRef CLvxScanningView::ItemRef(const wxTreeItemId& item) const {
    // Without a tree or a plan the result is an empty reference, so callers can compare its item
    // kind without a test of their own.
    if (m_tree == nullptr || m_tree->GetPlan() == nullptr)
        return {};
    return ScanItemRefOf(m_tree->GetModel(), m_tree->NodeOf(item));
}

bool CLvxScanningView::StoreField(const wxTreeItemId& item, EScanField field) {
    CScanParams* plan = GetPlan();
    const SScanItemRef ref = ItemRef(item);
    // True means that nothing stands in the way, not that something was written: an item without
    // this field passes as well. False is kept for a refused value, so callers can join the store
    // operations with && and stop at the first refusal.
    if (plan == nullptr || !ScanItemHasField(ref, field))
        return true;
    wxTextCtrl* edit = EditOf(field);
    wxCheckBox* check = field == kScanFieldOwnN   ? m_ownN
                        : field == kScanFieldOwnL ? m_ownL
                                                  : nullptr;
    if (edit == nullptr && check == nullptr)
        return true;
    // From here on exactly one of edit and check is set. A check box is passed on as "1" or "0",
    // so flags and numbers take the same path through StoreScanField.
    const std::string text = edit != nullptr ? edit->GetValue().utf8_string()
                                             : std::string(check->GetValue() ? "1" : "0");
    const SScanStoreOutcome done = StoreScanField(plan, ref, field, text);
    if (done.refused) {
        // The typed text stays, to be mended where it is.
        if (IsNewRefusal(field, ref, text)) {
            SMessageBox box;
            box.text = done.message;
            box.caption = kCaption;
            box.icon = EMessageIcon::Information;
            box.owner = EMessageOwner::None;
            ReportMessage(box);
            // The time is taken again once the message has been reported, so reading it does not
            // use up the half second. If the box stays open for three seconds and its closing
            // brings the same refusal back, that still counts as an echo.
            m_lastRefusal.at = std::chrono::steady_clock::now();
        }
        if (edit != nullptr)
            RefocusEdit(edit);
        return false;
    }
    // An accepted value ends the run of echoes: the same bad text typed again straight afterwards
    // gets its message.
    m_hasRefusal = false;
    // The edit is given the text as the store operation returns it, which may differ from what was
    // typed. ChangeValue sends no text event, unlike SetValue.
    if (edit != nullptr)
        edit->ChangeValue(wxString::FromUTF8(done.shown));
    else
        check->SetValue(done.shown == "1");
    if (done.changed)
        MarkModified(true);
    // A layer group's label is made from its number, start, end and step, so a stored value can
    // make it out of date. The header is read back from the plan, not from the edits, and if that
    // fails the error is reported and the old label stays.
    if (ref.item == EScanFieldItem::kLayerGroup) {
        int start = 0, end = 0, step = 0;
        const bool read =
            ScanLB_GetItemHeader(plan, ref.kind.kind, ref.number, ref.scanning, &start, &end, &step,
                                 nullptr, nullptr, nullptr, nullptr);
        ReportScanParamsError(plan, read);
        if (read)
            m_tree->SetItemText(item, ScanLayerGroupLabel(ref.number, start, end, step));
    }
    return true;
}

// One click on another tree item can refuse a value twice: first as the edit loses the focus, then
// in OnTreeSelChanging. The second refusal has the same field, item and text and comes within 500
// ms, so it is not reported again.
bool CLvxScanningView::IsNewRefusal(EScanField field, const SScanItemRef& item,
                                    const std::string& text) {
    const auto now = std::chrono::steady_clock::now();
    const bool same =
        m_hasRefusal && m_lastRefusal.field == field && m_lastRefusal.item.item == item.item &&
        m_lastRefusal.item.kind.kind == item.kind.kind &&
        m_lastRefusal.item.kind.type == item.kind.type &&
        m_lastRefusal.item.number == item.number && m_lastRefusal.item.scanning == item.scanning &&
        m_lastRefusal.item.slot == item.slot && m_lastRefusal.text == text &&
        now - m_lastRefusal.at < kRefusalEcho;
    // Recorded for echoes too, so the time counts from the latest refusal and not from the first.
    // Refusals at 0, 300 and 700 ms give one message, as the third comes 400 ms after the second.
    m_lastRefusal = {field, item, text, now};
    m_hasRefusal = true;
    return !same;
}

void CLvxScanningView::RefocusEdit(wxTextCtrl* edit) {
    const auto select = [](wxTextCtrl* e) {
        // An edit on a hidden page, or one hidden for the selected item, is left alone; the focus
        // would vanish into a control that the person cannot see.
        if (!e->IsShownOnScreen())
            return;
        e->SetFocus();
        // A one-line edit scrolls its caret, at the selection's end, into view.
        e->SelectAll();
    };
    select(edit);
    // The control the focus went to may take it after this (a tree takes it as it is clicked).
    wxWeakRef<wxTextCtrl> weak(edit);
    // The second attempt runs from the event loop, after the click or key that moved the focus has
    // been dealt with. The edit may have been destroyed by then, hence the weak reference.
    CallAfter([this, weak, select] {
        if (!m_destroying && weak)
            select(weak.get());
    });
}

void CLvxScanningView::OnEditKillFocus(EScanField field) {
    if (m_destroying || m_tree == nullptr || !IsInitialised())
        return;
    // The value goes to the item selected at this moment. The result is not needed: on a refusal
    // StoreField has already reported it and asked for the focus back.
    StoreField(m_tree->GetSelection(), field);
}

void CLvxScanningView::OnOwnNClicked() {
    CProjectDoc* document = Document();
    if (m_tree == nullptr || document == nullptr)
        return;
    const SScanItemRef item = ItemRef(m_tree->GetSelection());
    // In a range that scans the number of collocation points, N is the scanned quantity itself, so
    // its edit stays disabled even with the box ticked.
    const bool scansN = item.kind.IsInteger() && item.kind.kind == SCAN_INT_COLLOCATION_POINTS;
    m_fields.n->Enable(m_ownN->GetValue() && !scansN);
    // The input's count is filled in for either state of the box. Ticked, it is a starting value
    // to be changed; cleared, it replaces the item's own number, so that StoreN below does not
    // store the old one again.
    m_fields.n->ChangeValue(Format("%d", document->GetInParams().CollocationPoints().GetValue()));
    const wxTreeItemId selected = m_tree->GetSelection();
    StoreOwnN(selected);
    StoreN(selected);
}

void CLvxScanningView::OnOwnLClicked() {
    CProjectDoc* document = Document();
    if (m_tree == nullptr || document == nullptr)
        return;
    // No test of the scanned kind is needed here, unlike for N: for a range over the number of
    // terms the tree keeps the L check box itself disabled, so no click comes from there.
    m_fields.l->Enable(m_ownL->GetValue());
    m_fields.l->ChangeValue(Format("%d", document->GetInParams().GreenTerms().GetValue()));
    const wxTreeItemId selected = m_tree->GetSelection();
    StoreOwnL(selected);
    StoreL(selected);
}

void CLvxScanningView::OnUnitSelected() {
    CScanParams* plan = GetPlan();
    if (plan == nullptr || m_units == nullptr)
        return;
    const SScanItemRef item = ItemRef(m_tree->GetSelection());
    // A range has no unit of its own but shows its parent's, with the list disabled; it is passed
    // by here, as is a 2D root.
    if (item.item != EScanFieldItem::kParameter && item.item != EScanFieldItem::kLayerGroup &&
        item.item != EScanFieldItem::kBorder)
        return;
    MarkModified(false);
    const SScanItemRef unitItem = ScanUnitItemOf(item);
    // A frequency has a single unit: nothing to switch.
    if (unitItem.kind.valueKind != 3 && unitItem.kind.valueKind != 4)
        return;
    // The unit is handed on by its text and not by its position, so the strings that FillUnitCombo
    // puts into the list must be ones that SetScanUnit understands.
    const int chosen = m_units->GetSelection();
    if (chosen != wxNOT_FOUND)
        SetScanUnit(plan, unitItem, m_units->GetString(chosen).utf8_string());
}

// ---- the tree's notifications

void CLvxScanningView::OnTreeSelChanging(wxTreeEvent& event) {
    if (m_destroying || m_tree == nullptr || !IsInitialised())
        return;
    // The tree's own selections are never refused, nor one that takes the selection away.
    if (!m_tree->IsUserSelection() || !event.GetItem().IsOk())
        return;
    const wxTreeItemId old = event.GetOldItem();
    // The fields still hold the values of the item being left, so they are stored under the old
    // item and not the new one. Parameters and 2D roots have no typed values and let the selection
    // go at once.
    const EScanFieldItem what = ItemRef(old).item;
    if (what != EScanFieldItem::kLayerGroup && what != EScanFieldItem::kBorder &&
        what != EScanFieldItem::kRange)
        return;
    const bool stored = StoreStart(old) && StoreEnd(old) && StoreStep(old) && StoreN(old) &&
                        StoreL(old) && StoreOwnN(old) && StoreOwnL(old);
    // The veto keeps the item selected to which the refused text belongs. If the selection moved
    // on, UpdateControls would overwrite the text with the new item's values.
    if (!stored)
        event.Veto();
}

void CLvxScanningView::OnTreeSelChanged(wxTreeEvent&) {
    if (m_destroying || !IsInitialised())
        return;
    // Runs for the tree's own selections too, as there is no test of IsUserSelection here: the
    // fields must follow the selection whoever moved it.
    m_hasRefusal = false;
    UpdateControls();
}

void CLvxScanningView::OnTreeDeleteItem(wxTreeEvent& event) {
    event.Skip();
    if (m_destroying || m_tree == nullptr)
        return;
    EnableButton(kRemoveParameter, m_tree->GetCount() >= 2 && m_tree->IsParameterSelected());
}

void CLvxScanningView::OnParameterListItemChanged(wxListEvent& event) {
    event.Skip();
    if (m_destroying || m_tree == nullptr)
        return;
    EnableButton(kAddParameter, CLvxScanningParameters::HasListSelection(m_list));
    EnableButton(kRemoveParameter, m_tree->IsParameterSelected());
}

void CLvxScanningView::OnTreeBeginLabelEdit(wxTreeEvent& event) {
    if (m_destroying || m_tree == nullptr) {
        event.Veto();
        return;
    }
    const SScanItemRef item = ItemRef(event.GetItem());
    // Only the numbers of layer groups and borders, and nothing while a task runs.
    if ((item.item != EScanFieldItem::kLayerGroup && item.item != EScanFieldItem::kBorder) ||
        !AreControlsEnabled()) {
        event.Veto();
        return;
    }
    // The tree makes its edit control after this notification: it then holds the number
    // alone.
    wxWeakRef<CLvxScanningParameters> tree(m_tree);
    // ApplyItemNumber parses the edited text as one whole number, so the rest of the label must be
    // out of the edit before the person types. The number is copied now, since the item may have
    // changed when the delayed call runs.
    const wxString number = Format("%i", item.number);
    CallAfter([tree, number] {
        if (!tree)
            return;
        if (wxTextCtrl* edit = tree->GetEditControl()) {
            edit->ChangeValue(number);
            edit->SelectAll();
        }
    });
}

void CLvxScanningView::OnTreeEndLabelEdit(wxTreeEvent& event) {
    // The label the person typed never stands: the rebuilt branch gives the new one.
    event.Veto();
    if (m_destroying || m_tree == nullptr || event.IsEditCancelled())
        return;
    const SScanItemRef item = ItemRef(event.GetItem());
    if (item.item != EScanFieldItem::kLayerGroup && item.item != EScanFieldItem::kBorder)
        return;
    // The parent and the item's kind and number are taken while the item surely exists. The
    // delayed call works on these copies, because the rebuild replaces the items of the branch.
    const ScanNode parameter = m_tree->GetModel().GetParent(m_tree->NodeOf(event.GetItem()));
    // The tree's edit control still refers to the item: the branch is rebuilt once it has
    // gone.
    const std::string text = event.GetLabel().utf8_string();
    CallAfter([this, parameter, item, text] {
        if (!m_destroying)
            ApplyItemNumber(parameter, item, text);
    });
}

void CLvxScanningView::ApplyItemNumber(ScanNode parameter, SScanItemRef item, std::string text) {
    const CScanPlanTree& model = m_tree->GetModel();
    // The parameter may have been removed between the end of the label edit and this delayed call.
    if (!model.Exists(parameter))
        return;
    // Layer groups may have the number 0, borders start at 1: typing 0 is accepted for a layer and
    // refused for a border, and 10001 is refused for both. The comparison is made in long long,
    // before the value is narrowed to int.
    const int lowest = item.item == EScanFieldItem::kLayerGroup ? 0 : 1;
    long long value = 0;
    if (!ParseWholeNumber(text, &value)) {
        Tell("Please enter a number", EMessageIcon::Information);
        return;
    }
    if (value < lowest || value > kHighestItemNumber) {
        Tell(Format("Please enter a value between %i and %i", lowest, kHighestItemNumber),
             EMessageIcon::Information);
        return;
    }
    if (value == item.number)
        return;
    // Starts as false, so an exception that ends the call early leaves the tree as it was.
    bool renumbered = false;
    RunReported([&] {
        renumbered = RenumberItem(model.GetItemId(parameter), item.number, static_cast<int>(value),
                                  item.scanning);
    });
    if (!renumbered)
        return;
    const wxTreeItemId parameterItem = m_tree->ItemOf(parameter);
    // The selection leaves the branch before its items are replaced. It does so silently, because
    // OnTreeSelChanging would otherwise store the fields under the old number, which the plan no
    // longer has.
    m_tree->SelectSilently(parameterItem);
    m_tree->RebuildBranch(parameterItem);
    m_tree->Expand(parameterItem);
}

bool CLvxScanningView::RenumberItem(uint32_t parameterId, int oldNumber, int newNumber,
                                    int scanning) {
    CScanParams* plan = GetPlan();
    const SScanKindOf of = ScanKindOf(parameterId);
    if (plan == nullptr || !of.IsLayerOrBorder())
        return false;
    const bool done = ScanLB_SetItemNumber(plan, of.kind, oldNumber, scanning, newNumber);
    if (!done) {
        // A number already in use is an ordinary slip and gets a plain message, such as "Layer 3
        // already exists" when layer 2 is renumbered to 3. Other errors go to the general report.
        // The error code is read straight after the call, before another plan operation can change
        // it.
        if (plan->errorCode == SCAN_ERR_ITEM_EXISTS)
            Tell(Format(of.type == kItemTypeLayer ? "Layer %i already exists"
                                                  : "Border %i already exists",
                        newNumber),
                 EMessageIcon::Information);
        else
            ReportScanParamsError(plan, done);
        return false;
    }
    MarkModified(false);
    return true;
}

bool CLvxScanningView::IsScanningSelected() const {
    return m_tree != nullptr &&
           m_tree->GetModel().TypeOf(m_tree->GetModel().GetSelection()) == kScanItem2DRoot;
}

// ---- commands

void CLvxScanningView::RunCommand(void (CLvxScanningView::*command)()) {
    // The handlers rely on this test and use the tree without one of their own, so they should be
    // started through here and not called directly.
    if (m_destroying || m_tree == nullptr || m_tree->GetPlan() == nullptr)
        return;
    CStatusPaneBlock block;
    RunReported([&] { (this->*command)(); });
}

void CLvxScanningView::OnAddParameter() {
    if (!CLvxScanningParameters::HasListSelection(m_list)) {
        Tell("Can't add, please select parameter from list", EMessageIcon::Information);
        return;
    }
    // An invalid item means that nothing was added. The tree keeps the reason until it is asked,
    // and the function leaves before the project is marked as modified.
    if (!m_tree->AddParameter(m_list, false).IsOk()) {
        switch (m_tree->GetLastAddFailure()) {
        case kScanAddGlobalThere:
            Tell("Can't create two one dimensional scannings with the same parameter",
                 EMessageIcon::None);
            break;
        case kScanAddTwoParameters:
            Tell("Can't add more than 2 parameters to a 2d scanning", EMessageIcon::None);
            break;
        case kScanAddItemInScanning:
            Tell("The same parameter already exist in this scanning", EMessageIcon::None);
            break;
        default:
            Tell("Error adding parameter", EMessageIcon::None);
            break;
        }
        return;
    }
    MarkModified(false);
    // The focus goes to the button that can be used next: while the list still has a selection,
    // Add can be pressed again; otherwise the focus moves to the button that undoes the step.
    FocusControl(CLvxScanningParameters::HasListSelection(m_list) ? kAddParameter
                                                                  : kRemoveParameter);
}

void CLvxScanningView::OnRemoveParameter() {
    if (!m_tree->IsParameterSelected()) {
        Tell("Can't remove, please select parameter from tree", EMessageIcon::Information);
        return;
    }
    m_tree->RemoveParameter(false);
    MarkModified(false);
    // An emptied tree has no next item whose selection would bring the controls up to date, so it
    // is done here. It comes before the focus is moved, because FocusControl passes a disabled
    // button by.
    if (m_tree->GetCount() == 0)
        UpdateControls();
    FocusControl(m_tree->IsParameterSelected() ? kRemoveParameter : kAddParameter);
}

void CLvxScanningView::OnAddRange() {
    if (!m_tree->CanAddRange()) {
        Tell("Can't add, please select parameter or layer/border from tree",
             EMessageIcon::Information);
        return;
    }
    if (!m_tree->AddRange(false).IsOk()) {
        Tell("Error adding range", EMessageIcon::None);
        return;
    }
    MarkModified(false);
    // The edit may have moved the selection to an item that takes no range, which disables the
    // button just pressed. The tree then gets the focus, so that the keyboard still has a place to
    // work from; the next three commands do the same.
    if (!m_tree->CanAddRange())
        FocusControl(kTree);
}

void CLvxScanningView::OnRemoveRange() {
    if (!m_tree->CanRemoveRange()) {
        Tell("Can't remove, please select a range from tree", EMessageIcon::Information);
        return;
    }
    m_tree->RemoveRange(false);
    MarkModified(false);
    if (!m_tree->CanRemoveRange())
        FocusControl(kTree);
}

void CLvxScanningView::OnAddLayerBorder() {
    if (!m_tree->CanAddLayerBorderItem()) {
        Tell("Can't add, please select parameter from tree", EMessageIcon::Information);
        return;
    }
    m_tree->AddLayerBorderItem(false);
    MarkModified(false);
    if (!m_tree->CanAddLayerBorderItem())
        FocusControl(kTree);
}

void CLvxScanningView::OnRemoveLayerBorder() {
    if (!m_tree->CanRemoveLayerBorderItem()) {
        Tell("Can't remove, please select a layer or border from tree", EMessageIcon::Information);
        return;
    }
    m_tree->RemoveLayerBorderItem(false);
    MarkModified(false);
    if (!m_tree->CanRemoveLayerBorderItem())
        FocusControl(kTree);
}

void CLvxScanningView::OnAdd2DScanning() {
    // The plan gains nothing until a parameter is added to the new scanning: the project is
    // not marked.
    const wxTreeItemId root = m_tree->Add2DScanning();
    // SelectItem is the toolkit's call and so counts as the person's selection: OnTreeSelChanging
    // stores the fields of the item being left and may refuse the move.
    if (root.IsOk())
        m_tree->SelectItem(root);
    m_tree->Renumber2DScannings();
}

void CLvxScanningView::OnRemove2DScanning() {
    if (!IsScanningSelected()) {
        SMessageBox box;
        box.text = "Can't delete. Not a 2d scanning";
        box.caption = "Error";
        box.icon = EMessageIcon::Error;
        ReportMessage(box);
    } else {
        const wxTreeItemId root = m_tree->GetSelection();
        // RemoveParameter works on the selection, so the root is selected again after each round,
        // silently to avoid storing fields midway. With two parameters the count of direct
        // children goes 2, 1, 0, and the root itself is deleted after that.
        while (m_tree->ItemHasChildren(root)) {
            const size_t before = m_tree->GetChildrenCount(root, false);
            m_tree->RemoveParameter(false);
            m_tree->SelectSilently(root);
            if (m_tree->GetChildrenCount(root, false) >= before)
                break; // the parameter would not go: no endless round
        }
        m_tree->Delete(root);
        MarkModified(false);
    }
    // Closes the gap in the numbering that a removed scanning leaves among the others.
    m_tree->Renumber2DScannings();
    UpdateControls();
}

// ---- helpers

void CLvxScanningView::OnShowWindow(wxShowEvent& event) {
    event.Skip();
    if (m_destroying || !event.IsShown())
        return;
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        frame->DisablePictureCommands();
    // The input may have changed in another view while this one was hidden. The exchange takes
    // over its N and L as the plan's defaults and refills the fields.
    UpdateData(false);
}

void CLvxScanningView::MarkModified(bool exchange) {
    CProjectDoc* document = Document();
    if (document == nullptr)
        return;
    // Showing a just-opened project stores its fields, and changes nothing the person did.
    if (exchange && document->IsLoading())
        return;
    document->SetModifiedFlag(true);
}

CProjectDoc* CLvxScanningView::Document() const {
    return GetActiveProjectDoc();
}

void CLvxScanningView::EnableButton(int id, bool enable) {
    if (wxWindow* button = FindWindow(id))
        button->Enable(enable);
}

void CLvxScanningView::FocusControl(int id) {
    // A disabled control is passed by and the focus stays where it is, so callers need not know
    // whether the last update left the button enabled.
    if (wxWindow* control = FindWindow(id); control != nullptr && control->IsEnabled())
        control->SetFocus();
}
