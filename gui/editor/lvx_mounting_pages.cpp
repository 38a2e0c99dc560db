/*
 * Builds the mounting pages of the sheet from templates and moves their values between the
 * controls and the active project's input. Bringing a page to the front runs Activate and then
 * OnSetActive, which may switch the project's mounting, loads the fields and refreshes the host
 * view. The order pages share input parameters, so a load first copies the page's own values from
 * the mounting memory into them, and a save copies them back afterwards. The candidate pages write
 * nothing on a save, because their choice reaches the input when the list selection changes. The
 * project is looked up afresh on each use and may be absent.
 */
#include "gui/editor/lvx_mounting_pages.h"

#include "common/status_pane.h"
#include "common/ui/dialog_template.h"
#include "common/ui/wx_text.h"
#include "common/ui_switches.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/optics_view_rules.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/main_frame.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/param_codes.h"

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

// The controls of the pages come from the editor's factory (the shell's fields with their
// spins).
FCustomControlFactory PageFactory() {
    return EditorControlFactory();
}

// All pages get the same size and font here, so a template only places its controls within 156 by
// 41 dialog units. The list is taken by value and moved into the template.
SDialogTemplate PageTemplate(std::vector<SDialogControl> controls) {
    SDialogTemplate t;
    t.width = CLvxMountingPage::kPageWidth;
    t.height = CLvxMountingPage::kPageHeight;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = std::move(controls);
    return t;
}

// The read-only order of the Echelle and Blazed pages, its text centred.
SDialogControl OrderEdit(int id, int x, int y, int width, int height) {
    return At(DlgEdit(id, kDlgReadOnly | kDlgAlignCenter), x, y, width, height);
}

// ChangeValue sets the text without sending a text event, so showing a number is not mistaken for
// typing. Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 and the
// terminating zero.
void SetIntText(wxTextCtrl* edit, int value) {
    if (edit == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    edit->ChangeValue(text);
}

// The value in its unit, and that unit as its display unit.
void SetInUnit(CRealParam& p, double value, int unit) {
    p.SetUnit(unit);
    p.SetValue(value);
}

} // namespace

// ---- the templates

SDialogTemplate GeneralPageTemplate() {
    return PageTemplate({
        DlgParamEdit(1042, ",35,35,15,0,0,2,0,Polar angle,deg,10,q", 5, 5, 145, 11),
    });
}

SDialogTemplate ConstantDeviationPageTemplate() {
    return PageTemplate({
        DlgParamEdit(1055, ",70,30,0,-10000,10000,0,1,Constant A.D. order number,", 5, 5, 145, 12),
        DlgParamEdit(1054, ",45,35,15,0,0,2,0,Deviation angle,deg", 5, 20, 145, 11),
    });
}

// The drop-down list's closed control is taller here than the one the template was drawn for
// (34 pixels, where the template leaves it 18 units above the order row): the order row goes
// 4 units lower, below it.
SDialogTemplate EchellePageTemplate() {
    // The order row's label sits one unit lower than its edit and is two units shorter, so the two
    // are centred on each other: the edit spans 27 to 38, the label 28 to 37. Moving the row means
    // changing both.
    return PageTemplate({
        At(DlgText("Left angle"), 7, 7, 36, 10),
        At(DlgDropDown(1012, {}), 54, 5, 97, 63),
        OrderEdit(1207, 80, 27, 40, 11),
        At(DlgText("Echelle order number"), 7, 28, 72, 9),
    });
}

SDialogTemplate BraggPageTemplate() {
    return PageTemplate({
        DlgParamEdit(1047, ",70,30,0,-10000,10000,0,1,Bragg order number,", 5, 5, 145, 12),
        DlgParamEdit(1045, ",45,35,15,0,0,2,0,Deviation angle,deg", 5, 20, 145, 11),
    });
}

SDialogTemplate BlazedPageTemplate() {
    return PageTemplate({
        At(DlgText("Left angle"), 7, 7, 36, 10),
        OrderEdit(1208, 80, 27, 50, 11),
        At(DlgText("Blaze order number"), 7, 28, 72, 9),
        At(DlgDropDown(1056, {}), 54, 5, 97, 63),
    });
}

SDialogTemplate FixFocusPageTemplate() {
    return PageTemplate({
        DlgParamEdit(1356, ",55,30,0,0,0,0,0,Fix Focus order number,", 5, 5, 145, 12),
        DlgParamEdit(1357, ",55,30,15,0,0,0,0,Fix Focus const.,", 5, 20, 145, 11),
    });
}

// ---- the shared machinery

CLvxMountingPage::CLvxMountingPage(wxWindow* sheet, IMountingPageHost* host, int page,
                                   int templateId, const SDialogTemplate& form)
    : CLvxPropertyPage(sheet, templateId, form, PageFactory()), m_host(host), m_page(page) {}

// The page's index on the sheet is not itself the mounting's code, so comparisons with
// MountingType have to go through this mapping.
int CLvxMountingPage::GetMounting() const {
    return MountingOfPage(m_page);
}

CProjectDoc* CLvxMountingPage::Document() const {
    return GetActiveProjectDoc();
}

// The pointer leads into the active document, so it is fetched again for each use and not kept
// across calls. The Stored... and HasIncidence methods dereference it unchecked; their callers
// make sure of a project first.
CLvxInParams* CLvxMountingPage::Input() const {
    CProjectDoc* doc = Document();
    return doc != nullptr ? &doc->GetInParams() : nullptr;
}

// Only a flag of exactly 1 counts as available. A true result also means that Input() is not null,
// which OnSetActive relies on when it uses the input without a further check.
bool CLvxMountingPage::IsMountingAvailable() const {
    const CLvxInParams* in = Input();
    return in != nullptr && in->GetControlFlag(MountingPageFlag(m_page)) == 1;
}

bool CLvxMountingPage::IsBusy() const {
    return IsFrameBusy(this);
}

// A parent that is not a book control gives false, and OnFieldKillFocus then does nothing.
bool CLvxMountingPage::IsCurrentPage() const {
    auto* sheet = dynamic_cast<wxBookCtrlBase*>(GetParent());
    return sheet != nullptr && sheet->GetCurrentPage() == this;
}

bool CLvxMountingPage::MayActivateMounting() const {
    return IsMountingAvailable() && !IsBusy();
}

void CLvxMountingPage::RefreshHost() {
    if (m_host != nullptr) {
        m_host->RefreshMountingState();
        m_host->RefreshOrderStrip();
    }
}

// Both flags are set before OnInitDialog runs, so a nested call would not initialise the page a
// second time. On the first activation the fields are therefore loaded before OnSetActive switches
// the mounting; on later ones OnSetActive switches first and loads afterwards. A load must for
// that reason work while another mounting is still the project's.
bool CLvxMountingPage::Activate() {
    if (!m_dialogInitialised) {
        m_dialogInitialised = true;
        m_firstSetActive = true;
        OnInitDialog();
    }
    return OnSetActive();
}

void CLvxMountingPage::OnInitDialog() {
    UpdateData(false);
}

// The flag is used up by the first call after OnInitDialog, which has just loaded the fields;
// every later call loads them again.
bool CLvxMountingPage::OnBaseSetActive() {
    if (m_firstSetActive) {
        m_firstSetActive = false;
        return true;
    }
    UpdateData(false);
    return true;
}

void CLvxMountingPage::SelectMounting() {
    if (CProjectDoc* doc = Document()) {
        doc->SetModifiedFlag(true);
        RunReported([&] { doc->GetInParams().MountingType().SetValue(GetMounting()); });
    }
}

bool CLvxMountingPage::OnSetActive() {
    if (!MayActivateMounting())
        return OnBaseSetActive();
    const CLvxInParams* in = Input();
    // A page without a host is treated as past the first refresh. Comparing the mounting first
    // keeps a return to the page of the current mounting from marking the project as modified.
    if ((m_host == nullptr || !m_host->IsFirstRefresh()) &&
        in->MountingType().GetValue() != GetMounting())
        SelectMounting();
    const bool result = OnBaseSetActive();
    // The host is refreshed after the load, because loading an order page writes its remembered
    // values into the shared parameters and the view should be rebuilt from those.
    RefreshHost();
    return result;
}

bool CLvxMountingPage::OnKillActive() {
    if (m_host != nullptr)
        m_host->SetPageExchange(true);
    const bool ok = CLvxPropertyPage::OnKillActive();
    if (m_host != nullptr)
        m_host->SetPageExchange(false);
    return ok;
}

// The cast is there only because the lookup takes a non-const window. The result can be null, so
// callers test it.
CLvxParamEdit* CLvxMountingPage::Field(int id) const {
    return FindParamEditField(const_cast<CLvxMountingPage*>(this), id);
}

// Each call adds another handler, so it must run once per field; the pages ensure this with
// m_initialised. Skipping the event lets the text control do its own focus handling, which it
// needs to work properly.
void CLvxMountingPage::WatchFieldFocus(int id) {
    CLvxParamEdit* field = Field(id);
    if (field == nullptr || field->GetEdit() == nullptr)
        return;
    field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The check runs once the focus has arrived where it went (the field's text is
        // selected again there on a failure), and not while the page is taken down.
        wxWeakRef<CLvxMountingPage> self(this);
        CallAfter([self] {
            if (self && !self->IsBeingDeleted())
                self->OnFieldKillFocus();
        });
    });
}

void CLvxMountingPage::OnFieldKillFocus() {
    // A page the sheet has left was stored as it was left; leaving its field afterwards must
    // not show its mounting's values in the parameters the page now shown shares.
    if (m_inKillFocus || !IsCurrentPage() || !KillFocusCheckEnabled(false, 0) ||
        !IsMountingAvailable() || IsBusy())
        return;
    // The flag keeps a second check from starting inside this one, for example when the check
    // itself moves the focus and another field reports its loss.
    m_inKillFocus = true;
    if (m_host != nullptr)
        m_host->SetPageExchange(true);
    OnEditKillFocus();
    if (m_host != nullptr)
        m_host->SetPageExchange(false);
    m_inKillFocus = false;
    // The refresh waits until the exchange mark is cleared, since the host holds off its own
    // exchange of the page while the mark is set.
    RefreshHost();
}

// ---- General

CLvxGeneralPropertyPage::CLvxGeneralPropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxMountingPage(sheet, host, kPageGeneral, kTemplateId, GeneralPageTemplate()) {}

// DoDataExchange returns at once while m_initialised is false, so the flag has to be set before
// the base class loads the fields; otherwise the page would come up without its values.
void CLvxGeneralPropertyPage::OnInitDialog() {
    if (!m_initialised) {
        WatchFieldFocus(kPolarAngle);
        m_initialised = true;
    }
    CLvxMountingPage::OnInitDialog();
}

bool CLvxGeneralPropertyPage::OnSetActive() {
    // The General page shows itself after the work, and before the view's first refresh it
    // leaves the view alone as well.
    if (MayActivateMounting()) {
        const bool first = Host() != nullptr && Host()->IsFirstRefresh();
        // Refreshing the host ahead of the load is possible here because this page has no
        // remembered values to put into shared parameters: its load only shows what the input
        // already holds.
        if (!first && Input()->MountingType().GetValue() != GetMounting())
            SelectMounting();
        if (!first)
            RefreshHost();
    }
    return OnBaseSetActive();
}

// Each load calls this, so it returns early when nothing changes. The base class is called last,
// after the field has followed the new state.
void CLvxGeneralPropertyPage::EnableControls(bool enable) {
    if (enable == AreControlsEnabled())
        return;
    if (CLvxParamEdit* field = Field(kPolarAngle))
        field->Enable(enable);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxGeneralPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (!m_initialised || doc == nullptr || !IsMountingAvailable())
        return;
    // A save is refused unless General is the project's mounting, so a page that is not in charge
    // cannot write its angle. A load has no such test, because the first one runs before the
    // mounting is switched.
    if (pDX->IsSaving() && doc->GetInParams().MountingType().GetValue() != MOUNTING_GENERAL)
        return;
    // This is where the controls are disabled during a task and enabled again by the first load
    // after it.
    if (!pDX->IsSaving())
        EnableControls(!IsBusy());
    DDX_ParamEdit(pDX, kPolarAngle, doc);
    ReportParamExchangeError(pDX);
}

// ---- Constant A.D., Bragg, Fix Focus

CLvxOrderMountingPage::CLvxOrderMountingPage(wxWindow* sheet, IMountingPageHost* host, int page,
                                             int templateId, const SDialogTemplate& form,
                                             int orderField, int valueField)
    : CLvxMountingPage(sheet, host, page, templateId, form), m_orderField(orderField),
      m_valueField(valueField) {
    // The field's spin passes its turn on to the page after it wrote its raw position.
    Bind(wxEVT_SPIN, &CLvxOrderMountingPage::OnOrderSpin, this, m_orderField);
}

// The focus handlers are attached once, and the flag is set before the base class loads the
// fields, since the exchange does nothing without it.
void CLvxOrderMountingPage::OnInitDialog() {
    if (!m_initialised) {
        WatchFieldFocus(m_orderField);
        WatchFieldFocus(m_valueField);
        m_initialised = true;
    }
    CLvxMountingPage::OnInitDialog();
}

void CLvxOrderMountingPage::EnableControls(bool enable) {
    if (enable == AreControlsEnabled())
        return;
    for (int id : {m_orderField, m_valueField})
        if (CLvxParamEdit* field = Field(id))
            field->Enable(enable);
    CLvxPropertyPage::EnableControls(enable);
}

// A save runs from the fields to the shared parameters to the mounting memory, a load the other
// way round. With order 2 remembered for constant deviation and 5 for Bragg, showing the Bragg
// page sets "order number" to 5, and going back sets it to 2 again.
void CLvxOrderMountingPage::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (!m_initialised || doc == nullptr || !IsMountingAvailable())
        return;
    CLvxInParams& in = doc->GetInParams();
    // While another mounting is the project's, the shared parameters hold that mounting's values,
    // and a save would copy them into this page's memory.
    if (pDX->IsSaving() && in.MountingType().GetValue() != GetMounting())
        return;
    // Casting both sides to the common base makes the conditional yield a reference to the live
    // parameter, so that writing through it changes the input.
    CRealParam& value = IsDeviationPage() ? static_cast<CRealParam&>(in.DeviationAngle())
                                          : static_cast<CRealParam&>(in.FixFocusConst());
    if (pDX->IsSaving()) {
        ExchangeFields(pDX);
        // What the mounting keeps while another one shares its parameters.
        RunReported([&] {
            // The memory is filled from the parameters and not from the field texts, so it takes
            // what the exchange left in the input, with the unit belonging to the value.
            StoredOrder() = in.OrderNumber().GetValue();
            StoredUnit() = value.GetUnit();
            StoredValue() = value.GetValue();
        });
        return;
    }
    EnableControls(!IsBusy());
    // The mounting's own values into the parameters it shares with the others.
    if (!RunReported([&] {
            // This has to come before ExchangeFields, which shows the parameters: in the other
            // order the fields would show the values of the mounting that used them last. If it
            // fails, the fields stay as they are.
            in.OrderNumber().SetValue(StoredOrder());
            SetInUnit(value, StoredValue(), StoredUnit());
        }))
        return;
    ExchangeFields(pDX);
    // The spin starts from the order shown.
    if (CLvxParamEdit* order = Field(m_orderField))
        order->SetSpinPos(in.OrderNumber().GetValue());
}

void CLvxOrderMountingPage::OnOrderSpin(wxSpinEvent& event) {
    CProjectDoc* doc = Document();
    CLvxParamEdit* field = Field(m_orderField);
    if (doc == nullptr || field == nullptr || !IsMountingAvailable() || IsBusy())
        return;
    CLvxInParams& in = doc->GetInParams();
    // The step is counted from the remembered order and not from the field's text, which the spin
    // has already overwritten with its raw position.
    const int n = StoredOrder();
    // The spin's step arrives as its new position (an up-down control's thumb position).
    const int order = OrderSpinOrder(kScrollThumbPosition, n, event.GetPosition());
    try {
        if (order != n) {
            doc->SetModifiedFlag(true);
            const int keptOrder = StoredOrder();
            const int keptUnit = StoredUnit();
            const double keptValue = StoredValue();
            const int keptNumber = in.OrderNumber().GetValue();
            // The new order is tried out in place, because HasIncidence reads the input's current
            // parameters. The memory has to change along with "order number", since the load below
            // copies the memory back over it. Going from 3 to 4 without a solution puts 3 back in
            // both, and the load then shows 3.
            StoredOrder() = order;
            in.OrderNumber().SetValue(order);
            if (HasIncidence()) {
                RefreshHost();
            } else {
                // An order without a solution of the mounting's equation is never taken.
                StoredOrder() = keptOrder;
                StoredUnit() = keptUnit;
                StoredValue() = keptValue;
                in.OrderNumber().SetValue(keptNumber);
            }
            UpdateData(false);
        } else {
            // The order did not change, but the field may show the spin's raw position, so the
            // valid order is written over it.
            SetIntText(field->GetEdit(), n);
        }
        // The spin is set to the order finally kept, taken or refused, so its next step starts
        // from there.
        field->SetSpinPos(StoredOrder());
    } catch (const CLvxException& e) {
        ReportKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
    }
}

CLvxLittrowPropertyPage::CLvxLittrowPropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxOrderMountingPage(sheet, host, kPageConstantDeviation, kTemplateId,
                            ConstantDeviationPageTemplate(), kOrder, kDeviation) {}

// The three accessors return references into the input's mounting memory, so assigning to them
// changes the project at once. They need an active project, and the references should not be held
// while another project may become active.
int& CLvxLittrowPropertyPage::StoredOrder() {
    return Input()->GetMountingMemory().constantDeviationOrder;
}
int& CLvxLittrowPropertyPage::StoredUnit() {
    return Input()->GetMountingMemory().constantDeviationUnit;
}
double& CLvxLittrowPropertyPage::StoredValue() {
    return Input()->GetMountingMemory().constantDeviation;
}

// The value goes before the order, and each exchange is followed by its own error report, so a
// failure is reported before the next field is handled. The mounting check comes last because it
// needs both parameters in their new state.
void CLvxLittrowPropertyPage::ExchangeFields(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    DDX_ParamEdit(pDX, kDeviation, doc);
    ReportParamExchangeError(pDX);
    DDX_ParamEdit(pDX, kOrder, doc);
    ReportParamExchangeError(pDX);
    ValidateConstantDeviationMounting(pDX, doc);
}

// Only whether a solution exists matters here; the computed angle is dropped.
bool CLvxLittrowPropertyPage::HasIncidence() const {
    double angle = 0.0;
    return Input()->ComputeConstantDeviationIncidence(&angle);
}

CLvxBraggPropertyPage::CLvxBraggPropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxOrderMountingPage(sheet, host, kPageBragg, kTemplateId, BraggPageTemplate(), kOrder,
                            kDeviation) {}

// Bragg has memory of its own although it uses the same two shared parameters as constant
// deviation, so changing the order or angle on one page leaves the other's remembered values
// alone.
int& CLvxBraggPropertyPage::StoredOrder() {
    return Input()->GetMountingMemory().braggOrder;
}
int& CLvxBraggPropertyPage::StoredUnit() {
    return Input()->GetMountingMemory().braggUnit;
}
double& CLvxBraggPropertyPage::StoredValue() {
    return Input()->GetMountingMemory().braggDeviation;
}

// The sequence is that of the constant-deviation page, with the Bragg check at its end.
void CLvxBraggPropertyPage::ExchangeFields(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    DDX_ParamEdit(pDX, kDeviation, doc);
    ReportParamExchangeError(pDX);
    DDX_ParamEdit(pDX, kOrder, doc);
    ReportParamExchangeError(pDX);
    ValidateBraggMounting(pDX, doc);
}

bool CLvxBraggPropertyPage::HasIncidence() const {
    double angle = 0.0;
    return Input()->ComputeBraggIncidence(&angle);
}

CLvxFixFocusPropertyPage::CLvxFixFocusPropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxOrderMountingPage(sheet, host, kPageFixFocus, kTemplateId, FixFocusPageTemplate(), kOrder,
                            kConstant) {}

// Of the shared parameters this mounting uses only "order number"; its value belongs to "fix focus
// const." The unit is remembered all the same, because the common load sets unit and value
// together.
int& CLvxFixFocusPropertyPage::StoredOrder() {
    return Input()->GetMountingMemory().fixFocusOrder;
}
int& CLvxFixFocusPropertyPage::StoredUnit() {
    return Input()->GetMountingMemory().fixFocusUnit;
}
double& CLvxFixFocusPropertyPage::StoredValue() {
    return Input()->GetMountingMemory().fixFocusConstant;
}

void CLvxFixFocusPropertyPage::ExchangeFields(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    DDX_ParamEdit(pDX, kConstant, doc);
    ReportParamExchangeError(pDX);
    DDX_ParamEdit(pDX, kOrder, doc);
    ReportParamExchangeError(pDX);
    ValidateFixFocusMounting(pDX, doc);
}

bool CLvxFixFocusPropertyPage::HasIncidence() const {
    const CLvxInParams* in = Input();
    double angle = 0.0;
    // Order and constant are passed explicitly and read at the moment of the call, so OnOrderSpin
    // has to write the tried order into the input beforehand.
    return in->ComputeFixFocusIncidence(in->OrderNumber().GetValue(),
                                        in->FixFocusConst().GetValue(), &angle);
}

// ---- Echelle, Blazed

CLvxCandidatePage::CLvxCandidatePage(wxWindow* sheet, IMountingPageHost* host, int page,
                                     int templateId, const SDialogTemplate& form, int listId,
                                     int orderId)
    : CLvxMountingPage(sheet, host, page, templateId, form) {
    // A control that is missing or of another type gives null, which the methods using these
    // pointers allow for.
    m_list = dynamic_cast<wxChoice*>(FindWindow(listId));
    m_orderEdit = dynamic_cast<wxTextCtrl*>(FindWindow(orderId));
    // wxChoice sends this event for the user's choice and not for SetSelection, so refilling the
    // list during a load does not come back as a selection change.
    if (m_list != nullptr)
        m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectionChange(); });
}

// Only the list is switched; the order edit is read-only in either state.
void CLvxCandidatePage::EnableControls(bool enable) {
    if (enable == AreControlsEnabled())
        return;
    if (m_list != nullptr)
        m_list->Enable(enable);
    CLvxPropertyPage::EnableControls(enable);
}

void CLvxCandidatePage::ShowOrder() {
    SetIntText(m_orderEdit, m_order);
}

void CLvxCandidatePage::DoDataExchange(CDataExchange* pDX) {
    // The order is only ever shown: its edit is read-only.
    if (!pDX->IsSaving())
        ShowOrder();
    CLvxInParams* in = Input();
    if (in == nullptr || !IsMountingAvailable() || pDX->IsSaving())
        return;
    EnableControls(!IsBusy());
    CStatusPaneBlock block;
    RunReported([&] {
        // The steps depend on each other: the candidates are rebuilt, the list is filled from
        // them, and then the order of the selected one is read. If a step fails, the rest are
        // skipped and the order shown above, from the last successful load or choice, stays.
        in->UpdateEchelleBlazeLists();
        FillList();
        m_order = CandidateOrder();
        ShowOrder();
        in->UpdateBeamFootprint(m_list != nullptr ? m_list->GetId() : 0);
    });
}

void CLvxCandidatePage::SelectMounting() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    RunReported([&] {
        // The candidates are rebuilt before the mounting is set, both in one reported block, so a
        // failed rebuild leaves the project with its former mounting.
        doc->GetInParams().UpdateEchelleBlazeLists();
        doc->GetInParams().MountingType().SetValue(GetMounting());
    });
}

void CLvxCandidatePage::OnSelectionChange() {
    CProjectDoc* doc = Document();
    if (doc == nullptr || m_list == nullptr || !IsMountingAvailable())
        return;
    doc->SetModifiedFlag(true);
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    RunReported([&] {
        // The entry is passed on by its text, not its position. The order is then read back from
        // the input, so the edit shows what the input holds after the choice and not something
        // worked out from the list.
        SelectEntry(FromWx(m_list->GetString(static_cast<unsigned>(selected))));
        m_order = CandidateOrder();
    });
    ShowOrder();
    // The list is not reloaded here; the host is told to rebuild its picture and order strip for
    // the new candidate.
    RefreshHost();
}

namespace {

// The selection is an index into the items in the order given, so the list must not be a sorting
// one. Clearing drops the old selection, which is why it is set again at the end; a negative index
// leaves nothing selected, while 0 selects the first item.
void Fill(wxChoice* list, const CLvxInParams::SComboContent& content) {
    if (list == nullptr)
        return;
    list->Clear();
    for (const std::string& item : content.items)
        list->Append(ToWx(item));
    list->SetSelection(content.selected >= 0 ? content.selected : wxNOT_FOUND);
}

} // namespace

CLvxEchellePropertyPage::CLvxEchellePropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxCandidatePage(sheet, host, kPageEchelle, kTemplateId, EchellePageTemplate(), kList,
                        kOrder) {}

// The strings and the selected index come from one call, so they describe the same state of the
// candidates. Input() is not tested here, as the load calling this has already done so.
void CLvxEchellePropertyPage::FillList() {
    Fill(GetList(), Input()->FillEchelleCombo());
}

bool CLvxEchellePropertyPage::SelectEntry(const std::string& text) {
    return Input()->SelectEchelleEntry(text);
}

// This gives the order of the candidate the input has selected, so it is read only after the list
// was rebuilt or an entry chosen.
int CLvxEchellePropertyPage::CandidateOrder() const {
    return Input()->GetEchelleOrder();
}

CLvxResonancePropertyPage::CLvxResonancePropertyPage(wxWindow* sheet, IMountingPageHost* host)
    : CLvxCandidatePage(sheet, host, kPageBlazed, kTemplateId, BlazedPageTemplate(), kList,
                        kOrder) {}

// This page differs from the Echelle page only in asking the input for its blaze candidates;
// loading, choosing and showing the order are the shared code of the base class.
void CLvxResonancePropertyPage::FillList() {
    Fill(GetList(), Input()->FillBlazeCombo());
}

bool CLvxResonancePropertyPage::SelectEntry(const std::string& text) {
    return Input()->SelectBlazeEntry(text);
}

int CLvxResonancePropertyPage::CandidateOrder() const {
    return Input()->GetBlazeOrder();
}
