/*
 * Gives the profile pages their common ground: access to the current border, field and status bar
 * helpers, and the handing of preview data to the picture. A page builds its data through
 * BuildPreview, passes it to HandPreview, and calls ReleasePreview before it changes or frees that
 * data, because the picture is given a pointer to data the page owns. The two free functions
 * choose the tab for a profile type and what activating a tab does to the border.
 */
#include "gui/editor/profile_page.h"

#include "gui/core/project_doc.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/main_frame.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/lvx_exception.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

// Types and tabs are not in the same order (type 6 is tab 3, type 7 is tab 2), so neither can be
// computed from the other.
int ProfileTabOfType(int type) {
    switch (type) {
    case BORDER_TRAPEZOIDAL:
    case BORDER_LAMELLAR:
    case BORDER_TRIANGULAR:
    case BORDER_SAWTOOTH:
        return PROFILE_TAB_TRAPEZOIDAL;
    case BORDER_SINE_TRAPEZOIDAL:
    case BORDER_SINUSOIDAL:
        return PROFILE_TAB_SINE_TRAPEZOIDAL;
    case BORDER_TRIGONOMETRIC:
        return PROFILE_TAB_TRIGONOMETRIC;
    case BORDER_POLYGONAL:
        return PROFILE_TAB_POLYGONAL;
    case BORDER_CUBIC_SPLINE:
        return PROFILE_TAB_CUBIC_SPLINE;
    case BORDER_SECTION_DEPENDENT:
        return PROFILE_TAB_SECTION_DEPENDENT;
    default:
        return -1;
    }
}

SProfileActivation DecideProfileActivation(bool busy, bool hostInitialised, bool typeIsPages,
                                           bool previewShown) {
    SProfileActivation a;
    // Returning here leaves reload, convert and discardSectionProfiles false, which is what keeps
    // the border untouched during a task.
    if (busy) {
        a.busyPreview = typeIsPages && !previewShown;
        return a;
    }
    a.reload = true;
    a.discardSectionProfiles = hostInitialised;
    // A border of another family activated while the host is still being built gets reload alone;
    // the same activation later also frees the section profiles and converts.
    a.convert = hostInitialised && !typeIsPages;
    return a;
}

CLvxProfilePage::CLvxProfilePage(wxWindow* sheet, IProfilePageHost* host, int templateId,
                                 const SDialogTemplate& page, const FCustomControlFactory& factory)
    : CLvxPropertyPage(sheet, templateId, page, factory), m_host(host), m_caption(page.caption) {}

CProjectDoc* CLvxProfilePage::Document() {
    return GetActiveProjectDoc();
}

// A slot of 0 or more does not promise a border: CurrentBorder can still return null for it when
// the pool lookup throws.
int CLvxProfilePage::CurrentBorderSlot() {
    CProjectDoc* doc = Document();
    return doc != nullptr ? doc->GetInParams().GetCurrentBorder() : -1;
}

CBorderParams* CLvxProfilePage::CurrentBorder() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return nullptr;
    CLvxInParams& in = doc->GetInParams();
    if (in.GetCurrentBorder() < 0)
        return nullptr;
    try {
        return in.GetBorderPool().GetBorder(in.GetCurrentBorder());
    } catch (const CLvxException&) {
        // A current border the pool no longer holds: nothing to show.
        return nullptr;
    }
}

CLvxParamEdit* CLvxProfilePage::Field(int id) const {
    return FindParamEditField(const_cast<CLvxProfilePage*>(this), id);
}

void CLvxProfilePage::EnableField(int id, bool enabled, bool editable) {
    CLvxParamEdit* field = Field(id);
    if (field == nullptr)
        return;
    field->Enable(enabled);
    // A disabled field keeps its earlier editable state, and the argument is ignored.
    if (enabled)
        field->SetEditable(editable);
}

CGraphWnd* CLvxProfilePage::Graph() const {
    return m_host != nullptr ? m_host->GetGraphWnd() : nullptr;
}

bool CLvxProfilePage::IsBusy() const {
    return IsFrameBusy(this);
}

void CLvxProfilePage::CheckFieldOnLeave(int id) {
    CLvxParamEdit* field = Field(id);
    if (field == nullptr || field->GetEdit() == nullptr)
        return;
    // Each call binds one more handler, so register a field once, or leaving it runs
    // OnEditKillFocus twice. Skip lets the edit do its own focus handling.
    field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The focus also leaves while the page is taken down.
        if (!IsBeingDeleted())
            OnEditKillFocus();
    });
}

void CLvxProfilePage::ShowStatusText(const char* text) {
    auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    if (frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

void CLvxProfilePage::ShowIdleStatus() {
    ShowIdleStatusText(dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)));
}

void CLvxProfilePage::SetControlText(int id, const std::string& text) {
    wxWindow* control = FindWindow(id);
    const wxString value = wxString::FromUTF8(text);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        // ChangeValue, unlike SetValue, sends no text event, so text written here is not taken for
        // typing.
        if (edit->GetValue() != value)
            edit->ChangeValue(value);
    } else if (control != nullptr && control->GetLabel() != value) {
        control->SetLabel(value);
    }
}

CLvxProfilePage::~CLvxProfilePage() {
    // The derived page's members are already destroyed here, so m_shownData may serve only as an
    // address to compare and must not be read through.
    ReleasePreview(m_shownData);
}

// The caller has already set the shape data, so the picture must not be drawn until kind, variant
// and scale match it; hence Redraw comes after them. Only the latest data is remembered for the
// destructor.
void CLvxProfilePage::Handed(CGraphWnd* graph, int kind, const void* data) {
    graph->SetShapeKind(kind);
    graph->SetShapeVariant(0);
    graph->SetVerticalScale(1.0);
    m_shownIn = graph;
    m_shownData = data;
    graph->Redraw();
    Refresh();
    ++m_previewCount;
}

void CLvxProfilePage::HandPreview(const std::vector<SGraphHarmonic>* terms) {
    // Without a picture nothing is recorded and the preview count stays the same.
    if (CGraphWnd* graph = Graph()) {
        graph->SetShapeData(terms);
        Handed(graph, 2, terms);
    }
}

void CLvxProfilePage::HandPreview(const CGTPolygon* polygon) {
    if (CGraphWnd* graph = Graph()) {
        graph->SetShapeData(polygon);
        Handed(graph, 3, polygon);
    }
}

void CLvxProfilePage::HandPreview(const SCubicSplineCurve* curve) {
    if (CGraphWnd* graph = Graph()) {
        graph->SetShapeData(curve);
        Handed(graph, 4, curve);
    }
}

void CLvxProfilePage::ReleasePreview(const void* data) {
    // Asks the picture that took the data, not the host's present one; the weak reference is null
    // once that window is destroyed. The ShowsData test keeps another page's preview from being
    // cleared.
    CGraphWnd* graph = m_shownIn.get();
    if (graph != nullptr && data != nullptr && graph->ShowsData(data))
        graph->ClearShape();
}

bool CLvxProfilePage::BuildPreview(const std::function<void()>& build,
                                   const std::function<void()>& free) {
    // Since build may stop halfway, free must cope with partly built data. It runs before the
    // report, so that data is gone while the message is shown. Other exception types pass to the
    // caller without free being run.
    try {
        build();
        return true;
    } catch (const CLvxException& e) {
        free();
        ReportKernelException(e);
    } catch (const CMemException& e) {
        free();
        ReportMemException(e);
    }
    return false;
}
