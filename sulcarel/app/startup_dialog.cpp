/*
 * Shows the profile types as icons and turns the one taken into a type and subtype pair, which the
 * caller reads after the modal loop ends. One table supplies label, icon and pair, and its row
 * number serves as image index and list index too, so a list position leads straight back to its
 * pair. OK and item activation both go through Choose, which stores the pair before ending the
 * dialog; Cancel and Escape set a flag instead and leave the pair as it was.
 */
#include "sulcarel/app/startup_dialog.h"

#include "common/helper_programs.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace {

struct SChooserItem {
    const char* label;
    ESulcarelIcon icon;
    int type;
    int subtype;
};

// Row order is the list's item order. kItemCount fixes the array size: an extra row does not
// compile, but a missing one would leave a zeroed row with a null label.
const SChooserItem kItems[CStartupDialog::kItemCount] = {
    {"Trapezoidal", ESulcarelIcon::Trapezoidal, 0, 0},
    {"Lamellar", ESulcarelIcon::Lamellar, 0, 1},
    {"Triangular", ESulcarelIcon::Triangular, 0, 2},
    {"Sawtooth", ESulcarelIcon::Sawtooth, 0, 3},
    {"Sine trapezoidal", ESulcarelIcon::SineTrapezoidal, 1, 0},
    {"Sinusoidal", ESulcarelIcon::Sinusoidal, 1, 1},
    {"Trigonometric", ESulcarelIcon::Trigonometric, 2, 0},
    {"Polygonal", ESulcarelIcon::Polygonal, 3, 0},
    {"Cubic spline", ESulcarelIcon::CubicSpline, 4, 0},
};

constexpr int kIconSize = 32;

} // namespace

void CStartupDialog::ItemType(int index, int& type, int& subtype) {
    // An index outside 0 to 8 gives (5, 0), the pair the members also start with; index 5, for
    // example, gives (1, 1).
    if (index < 0 || index >= kItemCount) {
        type = 5;
        subtype = 0;
        return;
    }
    type = kItems[index].type;
    subtype = kItems[index].subtype;
}

CStartupDialog::CStartupDialog(wxWindow* parent)
    : wxDialog(parent, kDialogId, "Select type of profile border") {
    // A default opener, so that help works when the caller never sets its own.
    m_helpOpener = [](const std::string& topic) { ShowHelpTopic(topic.c_str()); };
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(470, 190),
                            wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE | wxBORDER_SUNKEN);
    // The list owns its images.
    auto* images = new wxImageList(kIconSize, kIconSize, true, kItemCount);
    // Images go in by table order, so image i belongs to item i, as InsertItem expects below.
    for (const SChooserItem& item : kItems)
        images->Add(SulcarelIcon(item.icon, kIconSize));
    m_list->AssignImageList(images, wxIMAGE_LIST_NORMAL);
    for (int i = 0; i < kItemCount; ++i)
        m_list->InsertItem(i, kItems[i].label, i);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_list, 1, wxEXPAND | wxALL, 10);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(column);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &CStartupDialog::OnOk, this, wxID_OK);
    // The toolkit's default handling of the close box sends this same Cancel command, so closing
    // the window sets the flag too.
    Bind(wxEVT_BUTTON, &CStartupDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CStartupDialog::OnCharHook, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CStartupDialog::OnActivated, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { m_helpOpener(kNewProfileHelpTopic); });
}

int CStartupDialog::ShowModal() {
    // Cleared on each showing, so an earlier cancel does not carry over.
    m_cancelled = false;
    m_list->SetFocus();
    return wxDialog::ShowModal();
}

void CStartupDialog::Choose(int index) {
    ItemType(index, m_type, m_subtype);
    m_cancelled = false;
    EndModal(wxID_OK);
}

void CStartupDialog::OnOk(wxCommandEvent&) {
    // The search from -1 starts before the first item and gives -1 when nothing is selected, which
    // the range test rejects.
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Without a choice OK does nothing: the dialog waits for one.
    if (selected >= 0 && selected < kItemCount)
        Choose(static_cast<int>(selected));
}

void CStartupDialog::OnCancel(wxCommandEvent&) {
    m_cancelled = true;
    EndModal(wxID_CANCEL);
}

void CStartupDialog::OnActivated(wxListEvent& event) {
    // A double click on an item (or Enter on the one with the focus) takes it.
    if (event.GetIndex() >= 0 && event.GetIndex() < kItemCount)
        Choose(static_cast<int>(event.GetIndex()));
}

void CStartupDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        if (m_helpOpener)
            m_helpOpener(kNewProfileHelpTopic);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        m_cancelled = true;
        EndModal(wxID_CANCEL);
        return;
    }
    // The hook sees keys before the focused control does, so the other keys must be passed on or
    // the list and buttons would lose keyboard input.
    event.Skip();
}
