/*
 * Shows and moves the project's current section from a small panel laid over a picture. The panel
 * keeps no section of its own: the buttons go through MoveSection and the typed indices through
 * UpdateData(true), both write to the active project's input, and UpdateData(false) reads the
 * result back into the controls. RefreshPictures then brings the picture and its view up to date.
 * Placement is separate: OnFold flips the shared flag and asks the host picture, which is expected
 * to call LayoutInPicture.
 */
#include "gui/shell/position_on_grating_dlg.h"

#include "common/number_text.h"
#include "gui/core/active_project_input.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_images.h"
#include "model/border_params.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

bool CPositionOnGratingDlg::s_expanded = false;

namespace {

SDialogControl PictureButton(int id) {
    return DlgButton(id, std::string());
}

// The leading blanks of a number printed in a field of fixed width.
std::string TrimLeft(const std::string& text) {
    // Text made of blanks alone gives an empty string; passing npos on to substr would throw.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// "Plane ", or the word of the curved surface, then the numbers of sections.
std::string GratingText(const CLvxInParams& in) {
    std::string text;
    // A failure shows its box, and the text stays as far as it was built.
    RunReported([&] {
        if (in.GratingShapeType().GetValue() == GRATING_PLANE) {
            text = "Plane ";
        } else {
            // A shape other than these three adds no word, so the text is then just the numbers,
            // such as "5 x 3".
            switch (in.ConcaveShape().GetValue()) {
            case CONCAVE_CYLINDRICAL:
                text = "Cylindrical ";
                break;
            case CONCAVE_SPHERICAL:
                text = "Spherical ";
                break;
            case CONCAVE_ASPHERICAL:
                text = "Aspherical ";
                break;
            default:
                break;
            }
        }
        text += FormatC("%i x %i", static_cast<int>(in.MeridionalSections().GetValue()),
                        static_cast<int>(in.SagittalSections().GetValue()));
    });
    return text;
}

// The profiles of a section-dependent border change from section to section, and so does the
// local period of the grating: the navigator shows it when every border of the stack is of that
// kind (a stack without borders has no profile to follow).
bool AllBordersSectionDependent(const CLvxInParams& in) {
    // Borders are numbered from 1 to count - 1, so three layers have borders 1 and 2. Without the
    // test for fewer than two layers the loop would not run and the answer would be true for a
    // stack with no border.
    const int count = in.GetLayerList().GetCount();
    if (count < 2)
        return false;
    for (int k = 1; k < count; ++k)
        if (in.GetLayerBorder(k)->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT)
            return false;
    return true;
}

// A typed index: the whole text an integer, else none.
bool ParseIndex(const std::string& text, int* index) {
    // Blanks after the number are skipped before the end test, so "3 " is taken while "3x" stops
    // at the x and is refused. The range is tested on the 64-bit value, before the cast to int
    // could cut it. On failure *index is left as it was.
    const char* end = nullptr;
    const int64_t value = ParseIntegerC(text.c_str(), &end);
    while (end != nullptr && *end == ' ')
        ++end;
    if (end == text.c_str() || end == nullptr || *end != 0 || value < -1000000 || value > 1000000)
        return false;
    *index = static_cast<int>(value);
    return true;
}

} // namespace

// For a picture of 800 by 600 and a panel of 300 by 200 the corner is (504, 404) expanded, so the
// panel ends at (804, 604), and (580, 570) folded. A picture smaller than the panel can give
// negative coordinates, which are passed on as they are.
wxRect GetPositionPanelRect(const wxSize& client, const wxSize& panel, bool expanded) {
    // Folded, the fold button and the grating text at the panel's top left (220 by 30 pixels)
    // stay inside the picture; unfolded, the panel's lower right corner reaches 4 pixels past
    // the picture's edges, where the panel's own margin is.
    if (expanded)
        return wxRect(client.x - panel.x + 4, client.y - panel.y + 4, panel.x, panel.y);
    return wxRect(client.x - 220, client.y - 30, panel.x, panel.y);
}

const char* GetPositionPanelFoldText(bool expanded) {
    return expanded ? ">>" : "<<";
}

SDialogTemplate PositionOnGratingTemplate() {
    using D = CPositionOnGratingDlg;
    SDialogTemplate t;
    t.width = 176;
    t.height = 126;
    // Texts made empty with an id are filled later by UpdateData; those without an id are fixed
    // captions. The fold button's "<<" is a first value that LayoutInPicture replaces to match the
    // flag.
    t.controls = {
        At(DlgButton(D::kFoldButton, "<<"), 4, 3, 22, 14),
        At(DlgText(std::string(), D::kGratingText), 30, 6, 142, 8),
        At(PictureButton(D::kUpperButton), 26, 22, 20, 16),
        At(PictureButton(D::kPreviousButton), 4, 40, 20, 16),
        At(PictureButton(D::kCentralButton), 26, 40, 20, 16),
        At(PictureButton(D::kNextButton), 48, 40, 20, 16),
        At(PictureButton(D::kLowerButton), 26, 58, 20, 16),
        At(DlgText("Section:"), 76, 24, 44, 8),
        At(DlgText(std::string(), D::kSectionText), 124, 24, 48, 8),
        At(DlgText("Meridional:"), 76, 42, 46, 8),
        At(DlgEdit(D::kMeridionalEdit), 124, 40, 48, 12),
        At(DlgText("Sagittal:"), 76, 60, 46, 8),
        At(DlgEdit(D::kSagittalEdit), 124, 58, 48, 12),
        At(DlgText(std::string(), D::kSectionLabel), 4, 82, 168, 8),
        At(DlgText(std::string(), D::kAbsoluteLabel), 4, 96, 72, 8),
        At(DlgText(std::string(), D::kAbsoluteText), 78, 96, 94, 8),
        At(DlgText(std::string(), D::kRelativeLabel), 4, 110, 72, 8),
        At(DlgText(std::string(), D::kRelativeText), 78, 110, 94, 8),
    };
    return t;
}

CPositionOnGratingDlg::CPositionOnGratingDlg(wxWindow* picture) {
    Create(picture);
}

bool CPositionOnGratingDlg::Create(wxWindow* picture) {
    if (!wxPanel::Create(picture, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL))
        return false;
    // The controls must exist before the loops below look them up by id to attach pictures, tips
    // and handlers.
    BuildDialogTemplate(this, PositionOnGratingTemplate());
    struct SButton {
        int id;
        int bitmap;
        const char* tip;
        void (CPositionOnGratingDlg::*handler)();
    };
    const SButton buttons[] = {
        {kPreviousButton, kNavigationPreviousBitmap, "Go to previous meridional section",
         &CPositionOnGratingDlg::OnPrevSection},
        {kNextButton, kNavigationNextBitmap, "Go to next meridional section",
         &CPositionOnGratingDlg::OnNextSection},
        {kLowerButton, kNavigationLowerBitmap, "Go to previous sagittal section",
         &CPositionOnGratingDlg::OnLowerSection},
        {kUpperButton, kNavigationUpperBitmap, "Go to next sagittal section",
         &CPositionOnGratingDlg::OnUpperSection},
        {kCentralButton, kNavigationCentralBitmap, "Go to central section",
         &CPositionOnGratingDlg::OnCentralSection},
        {kFoldButton, 0, "Show/hide navigation pane", &CPositionOnGratingDlg::OnFold},
    };
    for (const SButton& b : buttons) {
        auto* button = dynamic_cast<wxButton*>(FindWindow(b.id));
        if (button == nullptr)
            continue;
        // The fold button has no picture, marked by 0, and keeps its text.
        if (b.bitmap != 0)
            button->SetBitmap(LoadLvxBitmap(b.bitmap));
        button->SetToolTip(b.tip);
        // Copied by value because b refers to a local array that is gone once Create returns,
        // while the bound lambda lives on with the button.
        const auto handler = b.handler;
        button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    }
    for (int id : {kMeridionalEdit, kSagittalEdit})
        if (wxWindow* edit = FindWindow(id))
            edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
                // Lets the text control do its own handling of the focus loss as well, which
                // wxWidgets requires for focus events.
                event.Skip();
                // The focus also leaves while the panel is taken down.
                if (!IsBeingDeleted())
                    OnIndexKillFocus();
            });
    return true;
}

// The text is written only when it differs, which spares a redraw and leaves the cursor of an edit
// field alone. ChangeValue, unlike SetValue, sends no text event, so loading does not look like
// typing.
void CPositionOnGratingDlg::SetText(int id, const std::string& text) {
    const wxString value = wxString::FromUTF8(text.c_str());
    wxWindow* window = FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
        if (edit->GetValue() != value)
            edit->ChangeValue(value);
    } else if (window != nullptr && window->GetLabel() != value) {
        window->SetLabel(value);
    }
}

std::string CPositionOnGratingDlg::GetText(int id) const {
    const wxWindow* window = FindWindow(id);
    if (const auto* edit = dynamic_cast<const wxTextCtrl*>(window))
        return edit->GetValue().utf8_string();
    return window != nullptr ? window->GetLabel().utf8_string() : std::string();
}

bool CPositionOnGratingDlg::UpdateData(bool save) {
    CLvxInParams* in = GetActiveProjectInput();
    // Without an active project nothing is stored and the controls keep what they show.
    if (in == nullptr)
        return true;
    const int nM = in->MeridionalSections().GetValue();
    const int nS = in->SagittalSections().GetValue();
    if (save) {
        const int currentM = in->GetCurrentMeridionalSection();
        const int currentS = in->GetCurrentSagittalSection();
        int m = currentM, s = currentS;
        // A coarse filter, not the final range: with 5 sections a typed 4 passes, although the
        // plane sections run from -2 to 2, and is handed on to SetCurrentSections unclamped. A
        // typed 9 or a text that is no integer falls back to the current index. The two fields are
        // judged separately, so one bad entry does not discard the other.
        if (!ParseIndex(GetText(kMeridionalEdit), &m) || m < -nM || m > nM)
            m = currentM;
        if (!ParseIndex(GetText(kSagittalEdit), &s) || s < -nS || s > nS)
            s = currentS;
        if (m != currentM || s != currentS)
            in->SetCurrentSections(m, s);
        // Runs even when neither index changed. The edit fields are not rewritten on this path;
        // OnIndexKillFocus does that with a load afterwards.
        RefreshPictures();
        return true;
    }

    SetText(kGratingText, GratingText(*in));
    const int m = in->GetCurrentMeridionalSection(), s = in->GetCurrentSagittalSection();
    SetText(kSectionText, FormatC("(%i, %i)", m, s));
    SetText(kMeridionalEdit, FormatC("%i", m));
    SetText(kSagittalEdit, FormatC("%i", s));

    // The texts are collected here first and written to the controls at the end. When the borders
    // do not qualify they stay empty, which clears what an earlier state of the project left on
    // the panel.
    std::string label, absolute, relative, absoluteLabel, relativeLabel;
    const bool read = RunReported([&] {
        if (AllBordersSectionDependent(*in)) {
            const bool period = in->PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
            label = period ? "Section period" : "Section frequency";
            // The format pads to ten characters, so 1.25 prints as four blanks and "1.2500";
            // TrimLeft leaves "1.2500 mkm" for a period.
            absolute = TrimLeft(FormatC("%10.4lf %s", GetSectionCoordinate(in, m, s, false),
                                        period ? "mkm" : "1/mm"));
            relative = TrimLeft(FormatC("%10.4lf", GetSectionCoordinate(in, m, s, true)));
            absoluteLabel = "Absolute:";
            relativeLabel = "Relative to central:";
        }
    });
    // A failure part way would leave some texts set and others not, so all five are emptied
    // together.
    if (!read)
        label = absolute = relative = absoluteLabel = relativeLabel = std::string();
    SetText(kSectionLabel, label);
    SetText(kAbsoluteText, absolute);
    SetText(kRelativeText, relative);
    SetText(kAbsoluteLabel, absoluteLabel);
    SetText(kRelativeLabel, relativeLabel);
    return true;
}

// The new indices are passed on without a bounds test, so a step past the last section relies on
// SetCurrentSections. Loading afterwards reads the indices back from the project, so the fields
// show what it holds and not what was asked for. With central set, dm and ds are ignored.
void CPositionOnGratingDlg::MoveSection(int dm, int ds, bool central) {
    CLvxInParams* in = GetActiveProjectInput();
    if (in == nullptr)
        return;
    const int m = central ? 0 : in->GetCurrentMeridionalSection() + dm;
    const int s = central ? 0 : in->GetCurrentSagittalSection() + ds;
    in->SetCurrentSections(m, s);
    UpdateData(false);
    RefreshPictures();
}

void CPositionOnGratingDlg::OnNextSection() {
    MoveSection(1, 0, false);
}

void CPositionOnGratingDlg::OnPrevSection() {
    MoveSection(-1, 0, false);
}

void CPositionOnGratingDlg::OnUpperSection() {
    MoveSection(0, 1, false);
}

void CPositionOnGratingDlg::OnLowerSection() {
    MoveSection(0, -1, false);
}

void CPositionOnGratingDlg::OnCentralSection() {
    MoveSection(0, 0, true);
}

// The load after the store puts back the index in force: with section 1 current, a typed "abc" is
// refused and the field returns to "1".
void CPositionOnGratingDlg::OnIndexKillFocus() {
    UpdateData(true);
    UpdateData(false);
}

void CPositionOnGratingDlg::OnFold() {
    // Flipped before the host is called, because the layout reads the flag. Other navigators share
    // it but are not moved from here; they follow when their own pictures lay them out.
    s_expanded = !s_expanded;
    if (auto* host = dynamic_cast<IPositionPanelHost*>(GetParent()))
        host->LayoutPositionPanel();
}

void CPositionOnGratingDlg::RefreshPictures() {
    // Refresh only marks the window for painting; Update paints it at once, so the new section is
    // drawn before the view below reloads its data.
    if (wxWindow* picture = GetParent()) {
        picture->Refresh(true);
        picture->Update();
    }
    Refresh(true);
    Update();
    // The panel's parent is the picture and the picture's parent the view; if either is missing,
    // or the view has no data exchange, this step is skipped.
    wxWindow* view = GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
    if (CDataExchangeBase* base = view != nullptr ? CDataExchangeBase::Of(view) : nullptr)
        base->UpdateData(false);
}

void CPositionOnGratingDlg::MoveToPlace() {
    wxWindow* picture = GetParent();
    if (picture == nullptr)
        return;
    const wxRect place = GetPositionPanelRect(picture->GetClientSize(), GetSize(), s_expanded);
    // Compared first, so resizing does not repaint a panel that is already in place. Only the
    // position of the rectangle is used.
    if (place.GetPosition() != GetPosition()) {
        Move(place.GetPosition());
        Refresh(true);
    }
}

// Place and fold text depend on the flag alone, so they are right even with no project open, when
// the final load does nothing.
void CPositionOnGratingDlg::LayoutInPicture() {
    MoveToPlace();
    SetText(kFoldButton, GetPositionPanelFoldText(s_expanded));
    UpdateData(false);
}

bool CPositionOnGratingDlg::IsExpanded() {
    return s_expanded;
}

void CPositionOnGratingDlg::SetExpanded(bool expanded) {
    // Sets the flag alone; a panel on screen moves at its next MoveToPlace, and its fold text
    // changes at its next LayoutInPicture.
    s_expanded = expanded;
}
