/*
 * A bar with a picture and a drop-down list that shows the subtypes of the current profile type
 * and reports the user's pick. ShowType fills the list and remembers the type, SelectSubtype sets
 * the entry and its picture, and OnChoice passes a pick on to the handler. The position in the
 * list is the subtype number throughout, so the names and the icons must keep the same order.
 */
#include "sulcarel/app/choose_ex_type_dialog.h"

#include "common/ui/wx_text.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/profile_records.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <string>
#include <vector>

namespace {

// The picture beside the list: the kind of the type and subtype.
ESulcarelIcon KindIcon(int type, int subtype) {
    switch (type) {
    case kSulcarelTrapezoidal: {
        // Indexed by subtype: 3 gives Sawtooth, while -1 or 4 falls outside the array and gives
        // the general Trapezoidal icon.
        const ESulcarelIcon kinds[] = {ESulcarelIcon::Trapezoidal, ESulcarelIcon::Lamellar,
                                       ESulcarelIcon::Triangular, ESulcarelIcon::Sawtooth};
        return subtype >= 0 && subtype < 4 ? kinds[subtype] : ESulcarelIcon::Trapezoidal;
    }
    case kSulcarelSineTrapezoidal:
        return subtype == 1 ? ESulcarelIcon::Sinusoidal : ESulcarelIcon::SineTrapezoidal;
    case kSulcarelTrigonometric:
        return ESulcarelIcon::Trigonometric;
    case kSulcarelPolygonal:
        return ESulcarelIcon::Polygonal;
    case kSulcarelCubicSpline:
        return ESulcarelIcon::CubicSpline;
    default:
        return ESulcarelIcon::Document;
    }
}

constexpr int kPictureSize = 20;

} // namespace

// An unknown type yields no names, which leaves the list empty.
std::vector<std::string> ProfileSubtypeNames(int type) {
    switch (type) {
    case kSulcarelTrapezoidal:
        return {"Trapezoidal", "Lamellar", "Triangular", "Sawtooth"};
    case kSulcarelSineTrapezoidal:
        return {"Sine Trapezoidal", "Sinusoidal"};
    case kSulcarelTrigonometric:
        return {"Trigonometric"};
    case kSulcarelPolygonal:
        return {"Polygonal"};
    case kSulcarelCubicSpline:
        return {"Cubic Spline"};
    default:
        return {};
    }
}

CChooseExTypeDialog::CChooseExTypeDialog(wxWindow* parent)
    : wxPanel(parent, kBarId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {
    m_picture =
        new wxStaticBitmap(this, wxID_ANY, SulcarelIcon(ESulcarelIcon::Document, kPictureSize));
    m_combo = new wxChoice(this, kComboId, wxDefaultPosition, wxSize(150, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_picture, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row->Add(m_combo, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    SetSizerAndFit(row);
    // Nothing can be picked until ShowType has supplied a type.
    m_combo->Disable();
    m_combo->Bind(wxEVT_CHOICE, &CChooseExTypeDialog::OnChoice, this);
}

void CChooseExTypeDialog::ShowType(int type, int subtype) {
    m_combo->Enable();
    m_combo->Clear();
    for (const std::string& name : ProfileSubtypeNames(type))
        m_combo->Append(ToWx(name));
    // Stored before SelectSubtype, which reads it to choose the picture.
    m_type = type;
    SelectSubtype(subtype);
}

void CChooseExTypeDialog::Clear() {
    m_combo->Clear();
    m_combo->Disable();
    m_type = kSulcarelNoProfile;
    m_picture->SetBitmap(SulcarelIcon(ESulcarelIcon::Document, kPictureSize));
}

// A subtype outside the list clears the selection but still sets a picture: 2 for a sine
// trapezoid, which has entries 0 and 1, shows the SineTrapezoidal icon. Setting the selection from
// code raises no wxEVT_CHOICE, so the handler is not called.
void CChooseExTypeDialog::SelectSubtype(int subtype) {
    if (subtype >= 0 && subtype < static_cast<int>(m_combo->GetCount()))
        m_combo->SetSelection(subtype);
    else
        m_combo->SetSelection(wxNOT_FOUND);
    m_picture->SetBitmap(SulcarelIcon(KindIcon(m_type, subtype), kPictureSize));
}

// Gives wxNOT_FOUND (-1) when no entry is selected, so callers must allow for it.
int CChooseExTypeDialog::GetSubtype() const {
    return m_combo->GetSelection();
}

void CChooseExTypeDialog::OnChoice(wxCommandEvent& event) {
    if (event.GetSelection() == wxNOT_FOUND)
        return;
    // The picture is updated before the handler runs, and also when no handler is set.
    m_picture->SetBitmap(SulcarelIcon(KindIcon(m_type, event.GetSelection()), kPictureSize));
    if (m_handler)
        m_handler(event.GetSelection());
}
