/*
 * Moves the five groove sizes between the current border, the edit fields and the picture. Loading
 * goes from the border to the fields and then to the preview record that the picture draws; a drag
 * in the picture runs the other way, from the record to the border and then to the fields. The
 * derived page supplies the type tests, the conversion and the dependent sizes through virtual
 * methods. Initialisation has to come first, since the exchange does nothing before it.
 */
#include "gui/editor/groove_profile_page.h"

#include "common/status_pane.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/main_frame.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/lvx_exception.h"

#include <wx/textctrl.h>
#include <wx/tglbtn.h>

SDialogControl DlgEtchedFrame(int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Frame;
    return At(c, x, y, width, height);
}

// The result 0 also stands for the first entry, so a caller cannot tell a missing field from
// selector 0.
int SelectorOfField(std::span<const int> table, int controlId) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == controlId)
            return static_cast<int>(i);
    return 0;
}

int FieldOfSelector(std::span<const int> table, int selector) {
    // Tested while still signed: a negative selector cast to size_t would become a huge index.
    if (selector < 0 || selector >= static_cast<int>(table.size()))
        return 0;
    return table[static_cast<size_t>(selector)];
}

CLvxGrooveProfilePage::CLvxGrooveProfilePage(wxWindow* sheet, IProfilePageHost* host,
                                             int templateId, const SDialogTemplate& page,
                                             const SFields& fields, int initialDependent)
    : CLvxProfilePage(sheet, host, templateId, page, EditorControlFactory()), m_fields(fields),
      m_dependent(initialDependent) {}

CLvxGrooveProfilePage::~CLvxGrooveProfilePage() {
    // The weak reference is null once the picture window is destroyed. The shape is cleared only
    // if it is still this page's record, because another page may have handed over its own since.
    if (CGraphWnd* graph = m_shownIn.get()) {
        if (graph->ShowsData(&m_preview))
            graph->ClearShape();
        graph->ForgetEditOwner(this);
    }
}

// SetValue sends no toggle event in wxWidgets, so checking a button here does not run its click
// handler.
void CLvxGrooveProfilePage::CheckButton(const std::vector<int>& buttons, int checked) {
    for (int id : buttons)
        if (auto* button = dynamic_cast<wxToggleButton*>(FindWindow(id)))
            button->SetValue(id == checked);
}

bool CLvxGrooveProfilePage::IsCentralMeridionalSection() const {
    CProjectDoc* doc = Document();
    return doc != nullptr && doc->GetInParams().GetCurrentMeridionalSection() == 0;
}

void CLvxGrooveProfilePage::OnInitDialog() {
    if (!m_initialised) {
        for (int id :
             {m_fields.ridge, m_fields.land, m_fields.depth, m_fields.left, m_fields.right})
            CheckFieldOnLeave(id);
        // Set before UpdateData, because DoDataExchange returns at once while it is false and the
        // fields would stay empty.
        m_initialised = true;
    }
    UpdateData(false);
}

bool CLvxGrooveProfilePage::OnSetActive() {
    // A page is made when it is first shown: its initialisation comes first.
    if (!m_initialised)
        OnInitDialog();
    if (m_host != nullptr)
        m_host->EnableSaveProfileButton();
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr)
        return true;
    CLvxInParams& in = doc->GetInParams();
    const bool busy = IsBusy();
    // Decided once, before the steps below change what it is based on: ShowPreview can set the
    // preview flag and ConvertBorder the border's type.
    const SProfileActivation a = DecideProfileActivation(
        busy, m_host != nullptr && m_host->IsProfileHostInitialised(),
        IsPagesType(border->ShapeType().GetValue()), in.GetPreviewShown() != 0);
    if (a.discardSectionProfiles)
        border->FreeSectionProfiles();
    if (a.busyPreview)
        ShowPreview();
    if (busy)
        return true;
    CStatusPaneBlock block;
    // Conversion precedes the reload so that the fields load the sizes of the converted border.
    if (a.convert) {
        doc->SetModifiedFlag(true);
        RunReported([&] { ConvertBorder(in, *border); });
    }
    if (a.reload) {
        UpdateData(false);
        if (CGraphWnd* graph = Graph())
            graph->UpdatePositionPanel();
    }
    return true;
}

void CLvxGrooveProfilePage::DoDataExchange(CDataExchange* pDX) {
    if (!m_initialised)
        return;
    CProjectDoc* doc = Document();
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return;
    CBorderParams* border = CurrentBorder();
    if (border == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool busy = IsBusy();
    const int type = border->ShapeType().GetValue();
    // Another family's border keeps its sizes: only this page's types are stored.
    if (pDX->IsSaving() && !IsPagesType(type))
        return;
    // Refreshed before the loop, which skips the dependent fields and must know the current ones.
    TakeDependents(*border);
    // While busy, saving stores no field; loading still fills them but leaves the controls
    // disabled.
    if (!(busy && pDX->IsSaving())) {
        for (int id :
             {m_fields.ridge, m_fields.land, m_fields.depth, m_fields.left, m_fields.right}) {
            // Without a second dependent field m_dependent2 is 0, which matches none of the five
            // fields.
            if (id == m_dependent || id == m_dependent2)
                continue;
            DDX_ParamEdit(pDX, id, doc);
            ReportParamExchangeError(pDX);
        }
        // Solved from the others when saving, so that the groove closes over the period.
        ExchangeDependents(pDX, doc);
        if (!pDX->IsSaving()) {
            EnableControls(!busy);
            ShowType(*border);
        }
    }
    // The trapezoid sizes decide which borders can serve the Echelle and Blazed mountings.
    if (!busy) {
        CStatusPaneBlock block;
        RunReported([&] { in.UpdateEchelleBlazeLists(); });
    }
    // While busy, the preview is drawn only if none has been shown yet and the border is of this
    // page's types.
    if (m_skipPreview)
        m_skipPreview = false; // the picture already shows what was dragged
    else if (!busy || (in.GetPreviewShown() == 0 && IsPagesType(type)))
        ShowPreview();
}

void CLvxGrooveProfilePage::HandPreview(int kind, int variant, bool exists) {
    CGraphWnd* graph = Graph();
    CProjectDoc* doc = Document();
    if (graph == nullptr || doc == nullptr)
        return;
    if (exists) {
        graph->SetShapeKind(kind);
        graph->SetShapeVariant(variant);
        // The picture receives the address of m_preview, not a copy, so its drags change this
        // record directly and the destructor has to withdraw it.
        graph->SetShapeData(&m_preview);
    } else {
        graph->ClearShape();
    }
    // Remembered even when no shape was handed over, so that the destructor can still remove this
    // page as edit owner.
    m_shownIn = graph;
    graph->Redraw();
    ++m_previewCount;
    doc->GetInParams().SetPreviewShown(1);
}

void CLvxGrooveProfilePage::ApplyGraphEdit() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    {
        CStatusPaneBlock block;
        RunReported([&] {
            // The border takes the sizes first, since the mounting lists are worked out from what
            // is stored there.
            WriteRecord(in, *border);
            if (UpdatesMountingLists())
                in.UpdateEchelleBlazeLists();
        });
    }
    // The fields show the new sizes; the picture already shows them.
    m_skipPreview = true;
    // Without the flag this load would end in ShowPreview, refilling from the border the record
    // that is being dragged.
    UpdateData(false);
    // DoDataExchange can return before it consumes the flag; clearing it here keeps the next
    // ordinary load from losing its preview.
    m_skipPreview = false;
}
