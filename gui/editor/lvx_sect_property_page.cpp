/*
 * Lets the user choose, for the current section of the grating, which kind of groove profile it
 * uses and which profile of that kind. The project holds the truth: showing reads the section's
 * kind and slot from the border into the two lists, and storing writes an ordinary list choice
 * back. The list and button handlers change the border and then refresh the page, which refills
 * the profile list, sets what is editable and rebuilds the preview. Activating the page can itself
 * change the project, since it makes the border section-dependent. While a task runs, the page
 * only shows.
 */
#include "gui/editor/lvx_sect_property_page.h"

#include "common/data_folders.h"
#include "common/status_pane.h"
#include "common/ui/fonts.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_trig_property_page.h"
#include "gui/input/border_profile_files.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/input/section_profiles.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/lvx_param_edit.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/layer_list.h"
#include "model/param_codes.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <algorithm>
#include <random>

namespace {

using P = CLvxSectPropertyPage;

constexpr const char* kVariationField = ",0,100,0,0,0,0,0,none,none";
constexpr const char* kScaleField = ",0,100,0,0,0,0,0,,none";

// Here k counts from 0 whatever the buffer's own first index is: if that is 1, k = 2 reads element
// 3.
double At(CRealBufParam& a, int k) {
    return a.GetAt(a.GetFirstIndex() + k).GetValue();
}

} // namespace

SDialogTemplate SectionDependentPageTemplate() {
    SDialogTemplate t;
    t.caption = "Section-dependent";
    t.width = 282;
    // The lowest field starts at kScaleRow + 12 = 87 and is 11 high, so it ends at 98, one unit
    // inside this height. Moving the rows further down needs a taller page.
    t.height = 99;
    t.fontFace = "Microsoft Sans Serif";
    // This toolkit's drop-down lists stand taller than their template's line, and a file's
    // full name is long: the rows below the lists start lower, the name has a row of its own.
    constexpr int kFileRow = 29, kFolderRow = 43, kFormulaRow = 61, kScaleRow = 75;
    t.controls = {
        At(DlgText("Type"), 9, 10, 19, 9),
        At(DlgDropDown(P::kKindList, {"Polygonal", "Trigonometric", "Cubic spline"}), 30, 3, 66,
           46),
        At(DlgText("Profile"), 101, 10, 25, 9),
        At(DlgDropDown(P::kProfileList, {}), 127, 3, 152, 107),
        At(DlgText("File name:"), 9, kFileRow + 1, 37, 9),
        At(DlgEdit(P::kFileName, kDlgReadOnly), 48, kFileRow, 231, 12),
        At(DlgButton(P::kLoadFolder, "Load folder with border profiles"), 128, kFolderRow, 151, 14),
        // The formula row: d = A x² + B x + d0 (or f = ...).
        At(DlgText("d =", P::kFormulaStart), 3, kFormulaRow + 1, 14, 9),
        DlgParamEdit(P::kPeriodA, kVariationField, 18, kFormulaRow, 68, 11),
        At(DlgText(" x", P::kFormulaX2), 87, kFormulaRow + 1, 9, 9),
        At(DlgText("2", P::kFormulaSquare), 96, kFormulaRow - 1, 6, 8),
        At(DlgText("+", 1349), 103, kFormulaRow + 1, 7, 9),
        DlgParamEdit(P::kPeriodB, kVariationField, 111, kFormulaRow, 68, 11),
        At(DlgText(" x", P::kFormulaX), 180, kFormulaRow + 1, 9, 9),
        At(DlgText("+", 1350), 190, kFormulaRow + 1, 7, 9),
        DlgParamEdit(P::kPeriod, kVariationField, 198, kFormulaRow, 58, 11),
        At(DlgText("mkm", P::kUnit), 258, kFormulaRow + 1, 21, 9),
        At(DlgText("Profile scaling coefficient (polygonal)"), 9, kScaleRow + 2, 134, 9),
        DlgParamEdit(P::kScalePoly, kScaleField, 146, kScaleRow, 133, 11),
        At(DlgText("Profile scaling coefficient (trigonometric)"), 9, kScaleRow + 14, 134, 9),
        DlgParamEdit(P::kScaleTrig, kScaleField, 146, kScaleRow + 12, 133, 11),
    };
    return t;
}

// wxEVT_CHOICE comes from a user's choice and not from SetSelection, so DoDataExchange can set
// both lists without starting these handlers again.
CLvxSectPropertyPage::CLvxSectPropertyPage(wxWindow* sheet, IProfilePageHost* host)
    : CLvxProfilePage(sheet, host, kTemplateId, SectionDependentPageTemplate(),
                      EditorControlFactory()) {
    if (wxWindow* kinds = FindWindow(kKindList))
        kinds->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindSelChange(); });
    if (wxWindow* profiles = FindWindow(kProfileList))
        profiles->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnProfileSelChange(); });
    if (wxWindow* folder = FindWindow(kLoadFolder))
        folder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadProfileFolder(); });
    // The grating's period is shown, never read back.
    if (CLvxParamEdit* period = Field(kPeriod)) {
        period->Enable(false);
        period->SetEditable(false);
    }
}

// The previews are handed out by address and live in this page's members, so each is released
// while its data still exists.
CLvxSectPropertyPage::~CLvxSectPropertyPage() {
    FreePreviewPolygon();
    FreePreviewList();
    FreePreviewCurve();
}

// ---- the cell

CLvxSectPropertyPage::SCell CLvxSectPropertyPage::CurrentCell() {
    SCell c{0, 0, 1, 1};
    if (CProjectDoc* doc = Document()) {
        const CLvxInParams& in = doc->GetInParams();
        c.ni = in.MeridionalSections().GetValue();
        c.nj = in.SagittalSections().GetValue();
        // The current section is counted from the middle one, the cell index from 0. With 5
        // sections the offset is 5 / 2 = 2, so section 0 becomes index 2 and section −2 index 0.
        c.i = in.GetCurrentMeridionalSection() + c.ni / 2;
        c.j = in.GetCurrentSagittalSection() + c.nj / 2;
    }
    return c;
}

int CLvxSectPropertyPage::CellKind(CBorderParams& border, const SCell& c) {
    return border.GetSectionKind(c.i, c.j, c.ni, c.nj);
}

// The list's entries, the slot a selection names and the place of the load entry are all worked
// out from this count. They agree only as long as they share it.
int CLvxSectPropertyPage::CountOf(CBorderParams& border, int kind) {
    return border.CountSectionProfiles(kind, kDefaultProfileFileName);
}

// Gives wxNOT_FOUND both when nothing is selected and when the control is missing, so callers need
// only one test.
int CLvxSectPropertyPage::KindSelection() const {
    auto* kinds = dynamic_cast<wxChoice*>(FindWindow(kKindList));
    return kinds != nullptr ? kinds->GetSelection() : wxNOT_FOUND;
}

int CLvxSectPropertyPage::ProfileSelection() const {
    auto* profiles = dynamic_cast<wxChoice*>(FindWindow(kProfileList));
    return profiles != nullptr ? profiles->GetSelection() : wxNOT_FOUND;
}

void CLvxSectPropertyPage::UpdateSaveButton(int kind, int selection) {
    if (m_host == nullptr)
        return;
    // Only the polygonal list's entry 1 is the absolute plane, which is no profile to save; the
    // same entry of the other kinds is their first custom profile.
    if (kind == SECTION_POLYGONAL && selection == 1)
        m_host->DisableSaveProfileButton();
    else
        m_host->EnableSaveProfileButton();
}

// Decides whether the period may vary. A single border of another type is enough for false, and so
// is a page without a document; a stack with nothing to check gives true.
bool CLvxSectPropertyPage::AllBordersSectionDependent() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return false;
    CLvxInParams& in = doc->GetInParams();
    const CLayerList& layers = in.GetLayerList();
    // The borders of the stack: those of nodes 0 ... count − 2; the last node's border lies
    // below the stack. A border shared by several layers counts once, as any other.
    const int borders = in.BorderCount().GetValue() - 1;
    CLayerNode* node = layers.First();
    for (int k = 0; k < borders && node != nullptr; ++k, node = node->next) {
        // A node without a border slot, or with a slot that holds no border, does not count
        // against the result.
        const int slot = node->layer.GetBorderIndex();
        if (slot < 0)
            continue;
        CBorderParams* border = in.GetBorderPool().GetBorder(slot);
        if (border != nullptr && border->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT)
            return false;
    }
    return true;
}

// ---- the page

void CLvxSectPropertyPage::OnInitDialog() {
    // The setup runs once, but the refresh below runs on every call. OnSetActive calls this method
    // when the page is activated before its setup.
    if (!m_initialised) {
        // The grating's period is not in this list because it cannot be edited.
        for (int id : {kScalePoly, kScaleTrig, kPeriodA, kPeriodB})
            CheckFieldOnLeave(id);
        // The formula row: the two x in italics, the square a small raised "2".
        const wxFont italic = MakeFont("MS Sans Serif", 8, SFontStyle{false, true, false});
        for (int id : {kFormulaX2, kFormulaX})
            if (wxWindow* x = FindWindow(id))
                x->SetFont(italic);
        if (wxWindow* square = FindWindow(kFormulaSquare)) {
            square->SetFont(MakeFont("Symbol", 6));
            square->SetLabel(FaceText("Symbol", "2"));
        }
        // Must be set before UpdateData, because DoDataExchange returns at once while it is false.
        m_initialised = true;
    }
    UpdateData(false);
}

// Rebuilds the list only when its entries differ from those the cell's kind needs. Clear also
// drops the selection, so the caller has to select afterwards. Without a border the list becomes
// empty.
void CLvxSectPropertyPage::FillProfileList() {
    auto* profiles = dynamic_cast<wxChoice*>(FindWindow(kProfileList));
    CBorderParams* border = CurrentBorder();
    if (profiles == nullptr)
        return;
    std::vector<std::string> entries;
    if (border != nullptr) {
        const int kind = CellKind(*border, CurrentCell());
        entries = SectionProfileListEntries(kind, CountOf(*border, kind));
    }
    bool same = profiles->GetCount() == entries.size();
    for (unsigned k = 0; same && k < entries.size(); ++k)
        same = profiles->GetString(k).utf8_string() == entries[k];
    if (same)
        return;
    profiles->Clear();
    for (const std::string& entry : entries)
        profiles->Append(wxString::FromUTF8(entry));
}

// Works in both directions. Showing fills the lists, texts and fields first, and only then sets
// the enabling and the preview, which depend on them. Storing takes the parameter fields before
// the cell's profile. Without a document or border, or before the setup, nothing is exchanged.
void CLvxSectPropertyPage::DoDataExchange(CDataExchange* pDX) {
    if (!m_initialised)
        return;
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool busy = IsBusy();
    // While a task runs the page changes nothing in the project.
    if (pDX->IsSaving() && busy)
        return;
    const SCell c = CurrentCell();
    // Only a border that is already section-dependent has its cell stored; for any other type the
    // lists' selections are not written.
    const bool sectional = border->ShapeType().GetValue() == BORDER_SECTION_DEPENDENT;
    const bool periodGiven = in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    auto* kinds = dynamic_cast<wxChoice*>(FindWindow(kKindList));
    auto* profiles = dynamic_cast<wxChoice*>(FindWindow(kProfileList));

    if (!pDX->IsSaving()) {
        RunReported([&] {
            // Comes before SetSelection, since the index belongs to the refilled list and a refill
            // loses the old selection.
            FillProfileList();
            const int kind = CellKind(*border, c);
            if (profiles != nullptr)
                profiles->SetSelection(
                    kind == SECTION_NONE
                        ? wxNOT_FOUND
                        : SectionListIndexOfSlot(border->GetSectionIndex(c.i, c.j, c.ni, c.nj)));
            // The kind's value is used directly as the list index, so the entries in the page
            // template must stay in the order of the SECTION_ constants.
            if (kinds != nullptr)
                kinds->SetSelection(kind == SECTION_NONE ? wxNOT_FOUND : kind);
            // The block the cell uses, read as it is: a common polygon is not reset to the
            // default polygon by being shown. (Which scaling coefficient is editable follows
            // the kind list, EnableControls.)
            const char* name = nullptr;
            switch (kind) {
            case SECTION_POLYGONAL:
                name =
                    border->SelectSectionPolyProfile(c.i, c.j, c.ni, c.nj)->FileName().GetString();
                break;
            case SECTION_TRIGONOMETRIC:
                name =
                    border->ResolveSectionTrigProfile(c.i, c.j, c.ni, c.nj)->FileName().GetString();
                break;
            case SECTION_CUBIC_SPLINE:
                name = border->ResolveSectionSplineProfile(c.i, c.j, c.ni, c.nj)
                           ->FileName()
                           .GetString();
                break;
            default:
                break;
            }
            // A cell without a profile kind leaves the name null, which clears the text kept from
            // the cell shown before.
            m_fileName = name != nullptr ? name : "";
        });
        m_unitText = periodGiven ? "mkm" : "1/mm";
        SetControlText(kFileName, m_fileName);
        SetControlText(kUnit, m_unitText);
        SetControlText(kFormulaStart, periodGiven ? "d =" : "f =");
        // The grating's period in micrometres, or its frequency as it is shown elsewhere.
        std::string period;
        RunReported([&] {
            if (periodGiven) {
                // The unit is changed only for this one text and then put back, so showing the
                // period does not change the unit the project keeps for it.
                CRealParam& d = in.Period();
                const int unit = d.GetUnit();
                d.SetUnit(LENGTH_UNIT_MKM);
                period = d.Format();
                d.SetUnit(unit);
            } else {
                period = in.Frequency().Format();
            }
        });
        if (CLvxParamEdit* field = Field(kPeriod))
            if (field->GetText() != period)
                field->SetText(period);
    }

    // kPeriod is missing on purpose: its text is set above when showing, and a store must not read
    // it back.
    for (int id : {kScaleTrig, kScalePoly, kPeriodA, kPeriodB}) {
        DDX_ParamEdit(pDX, id, doc);
        ReportParamExchangeError(pDX);
    }
    if (CGraphWnd* graph = Graph())
        graph->UpdatePositionPanel();

    if (pDX->IsSaving() && sectional) {
        // An ordinary entry of the profile list names the cell's profile; the load entry is
        // taken by its handler.
        const int kind = SectionKindOfSelection(KindSelection());
        RunReported([&] {
            const std::optional<SSectionChoice> choice =
                SectionCellOfSelection(kind, ProfileSelection(), CountOf(*border, kind));
            // The comparison keeps a store that changes nothing from marking the project modified.
            // An empty choice, as for the load entry, leaves the cell alone.
            if (choice && (CellKind(*border, c) != choice->kind ||
                           border->GetSectionIndex(c.i, c.j, c.ni, c.nj) != choice->slot)) {
                doc->SetModifiedFlag(true);
                border->SetSection(c.i, c.j, c.ni, c.nj, choice->kind, choice->slot);
            }
        });
    }

    if (!pDX->IsSaving()) {
        if (busy) {
            EnableControls(false);
            // During a task the preview is built only if none is recorded as shown; otherwise each
            // refresh rebuilds it.
            if (in.GetPreviewShown() == 0 && sectional)
                ShowPreview();
        } else {
            // Has to follow the selection of the kind, because the choice of the editable scaling
            // field reads the kind list.
            EnableControls(true);
            ShowPreview();
            // The absolute plane is no profile to save (the host has just offered it).
            if (m_host != nullptr && KindSelection() == SECTION_POLYGONAL &&
                ProfileSelection() == 1)
                m_host->DisableSaveProfileButton();
        }
    }
    // Every refresh updates these lists when no task runs; a store does so only for a
    // section-dependent border, whose cell it may just have changed.
    if (!busy && (!pDX->IsSaving() || sectional)) {
        CStatusPaneBlock block;
        RunReported([&] { in.UpdateEchelleBlazeLists(); });
    }
}

// The page's own controls are touched only after the setup, but the base class is called in any
// case.
void CLvxSectPropertyPage::EnableControls(bool enable) {
    if (m_initialised) {
        for (int id : {kKindList, kProfileList, kLoadFolder})
            if (wxWindow* w = FindWindow(id))
                w->Enable(enable);
        // The flag comes from OnSetActive, so a change of another border's type shows in these two
        // fields when the page is next activated.
        EnableField(kPeriodA, enable, m_variationEditable);
        EnableField(kPeriodB, enable, m_variationEditable);
        EnableField(kPeriod, enable, false);
        const int kind = KindSelection();
        // Exactly one of the two scaling fields is editable: the polygonal one for a polygonal
        // selection, the trigonometric one for everything else, an empty selection included.
        EnableField(kScalePoly, enable, kind == SECTION_POLYGONAL);
        EnableField(kScaleTrig, enable, kind != SECTION_POLYGONAL);
    }
    CLvxProfilePage::EnableControls(enable);
}

// Brings the project into the state this page needs, then shows it. The order matters: the
// border's type is switched before the borders are checked, and the check comes before the refresh
// that enables the fields by its result. Every path returns true, so the page can always be
// opened.
bool CLvxSectPropertyPage::OnSetActive() {
    if (!m_initialised)
        OnInitDialog();
    CBorderParams* border = CurrentBorder();
    CProjectDoc* doc = Document();
    if (m_host != nullptr) {
        if (KindSelection() == SECTION_POLYGONAL && ProfileSelection() == 1)
            m_host->DisableSaveProfileButton();
        else
            m_host->EnableSaveProfileButton();
    }
    if (doc == nullptr || border == nullptr)
        return true;
    CLvxInParams& in = doc->GetInParams();
    // A running task may be using the project, so the steps below, which write to it, are skipped.
    if (IsBusy()) {
        ShowPreview();
        return true;
    }
    // Polygonal slot 0 is always the absolute plane, whatever a file or a project put there.
    RunReported([&] { SetAbsolutePlaneProfile(*border->GetSectionPolyProfile(0)); });
    CStatusPaneBlock block;
    // Opening the page is what makes the border section-dependent. The host must be initialised
    // first, so that an activation while it is still being set up does not change the border's
    // type.
    if (border->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT && m_host != nullptr &&
        m_host->IsProfileHostInitialised()) {
        doc->SetModifiedFlag(true);
        RunReported([&] {
            border->ShapeType() = BORDER_SECTION_DEPENDENT;
            if (border->ProfileChanging().GetValue() != PROFILE_IDEAL_HOLOGRAPHIC)
                border->ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
        });
    }
    // The period may vary across the grating only when every border follows the sections.
    m_variationEditable = AllBordersSectionDependent();
    // In d = A x² + B x + d0, zero for A and B leaves d = d0, the same period everywhere. The test
    // avoids marking a project modified when both are zero already.
    if (!m_variationEditable &&
        (in.PeriodA().GetValue() != 0.0 || in.PeriodB().GetValue() != 0.0)) {
        doc->SetModifiedFlag(true);
        RunReported([&] {
            in.PeriodA() = 0.0;
            in.PeriodB() = 0.0;
        });
    }
    UpdateData(false);
    if (CGraphWnd* graph = Graph())
        graph->UpdatePositionPanel();
    return true;
}

// ---- the handlers

void CLvxSectPropertyPage::OnKindSelChange() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy()) {
        UpdateData(false);
        return;
    }
    const int kind = SectionKindOfSelection(KindSelection());
    if (m_host != nullptr)
        m_host->EnableSaveProfileButton();
    const SCell c = CurrentCell();
    if (kind != CellKind(*border, c)) {
        RunReported([&] {
            // The profile list still shows the old kind's entries here, so its selection is
            // converted with the new kind's count before it becomes a slot. A result of 3 is
            // stored as slot 2.
            const int selection =
                SectionSelectionAfterKindChange(ProfileSelection(), kind, CountOf(*border, kind));
            doc->SetModifiedFlag(true);
            border->SetSection(c.i, c.j, c.ni, c.nj, kind, selection - 1);
        });
    }
    // The profile list depends on the cell's kind, so it is refilled only now that the cell has
    // the new one.
    UpdateData(false);
}

// Handles two sorts of entry. An ordinary one is stored by UpdateData(true), which does not touch
// the list, so the selection can still be read afterwards. The load entry is not stored there and
// opens the file dialog instead.
void CLvxSectPropertyPage::OnProfileSelChange() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy()) {
        UpdateData(false);
        return;
    }
    // An ordinary entry goes into the cell; a bad text in a field keeps its focus.
    if (!UpdateData(true))
        return;
    const SCell c = CurrentCell();
    const int kind = CellKind(*border, c);
    const int selection = ProfileSelection();
    // The first test excludes an empty selection, which is negative.
    if (selection >= 0 && selection == SectionLoadEntryIndex(kind, CountOf(*border, kind))) {
        // After a cancelled or failed load the cell keeps its profile, and the refresh below moves
        // the list from the load entry back to it.
        if (LoadCustomProfileForSection(kind)) {
            if (m_host != nullptr)
                m_host->EnableSaveProfileButton();
            // The profile just loaded is the kind's last one.
            RunReported([&] {
                // The count is taken again after the load, so it includes the new profile: a count
                // of 3 gives slot 2.
                border->SetSection(c.i, c.j, c.ni, c.nj, kind, CountOf(*border, kind) - 1);
            });
        }
    } else {
        UpdateSaveButton(kind, selection);
    }
    UpdateData(false);
}

// Adds the chosen file's profile to the border but does not assign it to a cell; the caller does
// that when this returns true. False means a cancelled dialog, a failed load, or no document or
// border.
bool CLvxSectPropertyPage::LoadCustomProfileForSection(int kind) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || CurrentBorder() == nullptr)
        return false;
    CLvxFileDialog dialog(true, kFileKindGrooveProfile, true, nullptr);
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    if (dialog.DoModal() != wxID_OK) {
        ShowIdleStatus();
        return false;
    }
    const std::string path = dialog.GetPath().utf8_string();
    // Stays false unless the load runs to its end and reports success, so an interrupted load also
    // ends in the failure text.
    bool loaded = false;
    RunReported([&] {
        loaded =
            LoadCustomSectionProfile(&doc->GetInParams(), CurrentBorderSlot(), kind, path.c_str());
    });
    ShowStatusText(loaded ? "Profile loaded" : "Failed to load profile");
    return loaded;
}

void CLvxSectPropertyPage::OnLoadProfileFolder() {
    CProjectDoc* doc = Document();
    CBorderParams* border = CurrentBorder();
    if (doc == nullptr || border == nullptr || IsBusy())
        return;
    std::string folder;
    GetBorderProfilesFolder(folder);
    // A cancelled choice returns before the project is marked modified.
    if (!ChooseBorderProfileFolder(folder))
        return;
    doc->SetModifiedFlag(true);
    {
        // The inner braces end this status block before the refresh below, which opens one of its
        // own.
        CStatusPaneBlock block;
        // With m_fillSeed set, each fill starts the generator from the same number and draws the
        // same sequence, which makes the result repeatable. Otherwise SectionFillSeed supplies the
        // start.
        std::mt19937 generator(m_fillSeed ? *m_fillSeed : SectionFillSeed());
        RunReported([&] {
            FillSectionsFromFiles(doc->GetInParams(), CurrentBorderSlot(),
                                  ListBorderProfileFiles(folder), RandomIndexOf(generator));
        });
    }
    UpdateData(false);
}

// ---- the preview

void CLvxSectPropertyPage::FreePreviewPolygon() {
    // Released before the nodes are cleared, because the preview was handed out as a pointer to
    // this member. The two methods below keep the same order.
    ReleasePreview(&m_polygon);
    m_polygon.nodes.clear();
}

void CLvxSectPropertyPage::FreePreviewList() {
    ReleasePreview(&m_terms);
    m_terms.clear();
}

void CLvxSectPropertyPage::FreePreviewCurve() {
    ReleasePreview(&m_curve);
    // A fresh object drops the nodes together with whatever Build worked out from them.
    m_curve = SCubicSplineCurve();
}

// Picks the profile that applies to the current cell, copies its points into a member and hands
// that member out. Each branch frees its old preview, builds the new one, and stops without
// handing anything out if the build fails.
void CLvxSectPropertyPage::ShowPreview() {
    CBorderParams* border = CurrentBorder();
    CProjectDoc* doc = Document();
    if (!m_initialised || border == nullptr || doc == nullptr)
        return;
    const SCell c = CurrentCell();
    const int type = border->ShapeType().GetValue();
    int kind = SECTION_CUBIC_SPLINE;
    // Other types than the section-dependent one occur here too: when the page is opened during a
    // task, OnSetActive does not switch the type.
    switch (type) {
    case BORDER_POLYGONAL:
        kind = SECTION_POLYGONAL;
        break;
    case BORDER_TRIGONOMETRIC:
        kind = SECTION_TRIGONOMETRIC;
        break;
    case BORDER_CUBIC_SPLINE:
        break;
    case BORDER_SECTION_DEPENDENT:
        kind = CellKind(*border, c);
        break;
    default:
        // A trapezoid-family groove has no table to draw here.
        return;
    }
    CLvxInParams& in = doc->GetInParams();
    if (kind == SECTION_POLYGONAL) {
        FreePreviewPolygon();
        if (!BuildPreview(
                [&] {
                    CPolyProfile& p = *border->SelectSectionPolyProfile(c.i, c.j, c.ni, c.nj);
                    const double scale = border->ScaleCoeffPoly().GetValue();
                    // The buffers are brought to their current size before their counts are read
                    // below.
                    p.X().UpdateSize();
                    p.Y().UpdateSize();
                    // The smallest of the three counts keeps the loop inside both buffers: 5
                    // segments with 5 x values and 4 y values give 4 points.
                    const int n =
                        std::min({p.SegmentCount().GetValue(), p.X().GetCount(), p.Y().GetCount()});
                    // Only the height is scaled: with a coefficient of 0.5 the point (0.2, 0.4) is
                    // drawn at (0.2, 0.2).
                    for (int k = 0; k < n; ++k)
                        m_polygon.nodes.push_back({At(p.X(), k), scale * At(p.Y(), k)});
                },
                [&] { FreePreviewPolygon(); }))
            return;
        if (!m_polygon.nodes.empty())
            HandPreview(&m_polygon);
        // Recorded even when the table was empty and nothing was handed out, so a refresh during a
        // task does not try again.
        in.SetPreviewShown(1);
    } else if (kind == SECTION_TRIGONOMETRIC) {
        FreePreviewList();
        if (!BuildPreview(
                [&] {
                    // The trigonometric coefficient goes into the terms here, so the stored
                    // profile stays unscaled.
                    m_terms =
                        HarmonicTerms(*border->ResolveSectionTrigProfile(c.i, c.j, c.ni, c.nj),
                                      border->ScaleCoeffTrig().GetValue());
                },
                [&] { FreePreviewList(); }))
            return;
        if (!m_terms.empty())
            HandPreview(&m_terms);
        in.SetPreviewShown(1);
    } else {
        FreePreviewCurve();
        if (!BuildPreview(
                [&] {
                    CCubicSplineProfile& s =
                        *border->ResolveSectionSplineProfile(c.i, c.j, c.ni, c.nj);
                    s.NodeX().UpdateSize();
                    s.NodeY().UpdateSize();
                    // As for the polygon, the smallest count limits the reading. The heights are
                    // taken as they are, without a scaling coefficient.
                    const int n = std::min(
                        {s.NodeCount().GetValue(), s.NodeX().GetCount(), s.NodeY().GetCount()});
                    for (int k = 0; k < n; ++k)
                        m_curve.nodes.push_back({At(s.NodeX(), k), At(s.NodeY(), k)});
                    // Runs once all nodes are in, since the curve is worked out from the whole
                    // set.
                    m_curve.Build();
                },
                [&] { FreePreviewCurve(); }))
            return;
        HandPreview(&m_curve);
    }
}
