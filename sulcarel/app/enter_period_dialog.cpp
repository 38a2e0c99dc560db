/*
 * Shows three numbers of a document in a row of edits and passes the text of the two editable ones
 * to handlers when they lose the focus. The setters store a value and write it to its edit; typed
 * text never changes the stored value here, so the owner has to answer a handler by calling the
 * setter. Enter first lets the owner move the focus and falls back to a direct call if the focus
 * stayed.
 */
#include "sulcarel/app/enter_period_dialog.h"

#include "common/helper_programs.h"
#include "common/number_text.h"
#include "common/ui/wx_text.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kEditWidth = 110;

std::string G12(double value) {
    return FormatGeneralC(value, 12);
}

} // namespace

CEnterPeriodDialog::CEnterPeriodDialog(wxWindow* parent)
    : wxPanel(parent, kBarId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {
    const auto edit = [this](int id, long style) {
        return new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(kEditWidth, -1),
                              style);
    };
    // Without wxTE_PROCESS_ENTER the edit would send no wxEVT_TEXT_ENTER, and OnTextEnter would
    // not run.
    m_periodEdit = edit(kPeriodId, wxTE_PROCESS_ENTER);
    m_depthEdit = edit(kDepthId, wxTE_READONLY);
    m_scalingEdit = edit(kScalingId, wxTE_PROCESS_ENTER);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const auto add = [this, row](const char* label, wxTextCtrl* control) {
        row->Add(new wxStaticText(this, wxID_ANY, label), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 2);
    };
    add("Period", m_periodEdit);
    add("Depth", m_depthEdit);
    add("Profile scaling coefficient", m_scalingEdit);
    row->AddSpacer(5);
    SetSizerAndFit(row);

    m_periodEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // The event is passed on because the native edit needs its own handling of the focus loss,
        // for instance to hide the caret.
        event.Skip();
        LeavePeriodEdit();
    });
    m_scalingEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        LeaveScalingEdit();
    });
    Bind(wxEVT_TEXT_ENTER, &CEnterPeriodDialog::OnTextEnter, this);
    Bind(wxEVT_CHAR_HOOK, &CEnterPeriodDialog::OnCharHook, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowHelp(); });
    m_helpOpener = [](const std::string& topic) { ShowHelpTopic(topic.c_str()); };
    // The edits start with the members' initial values, 1 and 1, and stay disabled until the owner
    // enables them.
    SetPeriod(m_period);
    SetScalingCoefficient(m_scaling);
    EnableEdits(false, false);
}

void CEnterPeriodDialog::SetPeriod(double period) {
    m_period = period;
    m_periodEdit->ChangeValue(ToWx(G12(period)));
}

void CEnterPeriodDialog::SetScalingCoefficient(double coefficient) {
    m_scaling = coefficient;
    m_scalingEdit->ChangeValue(ToWx(G12(coefficient)));
}

void CEnterPeriodDialog::SetDepth(double depth) {
    m_depth = depth;
    m_depthEdit->ChangeValue(ToWx(G12(depth)));
}

void CEnterPeriodDialog::ClearDepth() {
    m_depth = 0.0;
    m_depthEdit->ChangeValue(wxString());
}

void CEnterPeriodDialog::EnableEdits(bool period, bool scaling) {
    m_periodEdit->Enable(period);
    m_scalingEdit->Enable(scaling);
}

void CEnterPeriodDialog::LeavePeriodEdit() {
    // The flag is shared by both edits: while one handler runs, a focus loss of either is ignored,
    // so a message box cannot start a second round.
    if (m_leaving || !m_periodLeft)
        return;
    m_leaving = true;
    m_periodLeft(FromWx(m_periodEdit->GetValue()));
    m_leaving = false;
}

void CEnterPeriodDialog::LeaveScalingEdit() {
    if (m_leaving || !m_scalingLeft)
        return;
    m_leaving = true;
    m_scalingLeft(FromWx(m_scalingEdit->GetValue()));
    m_leaving = false;
}

void CEnterPeriodDialog::OnTextEnter(wxCommandEvent& event) {
    // The picture takes the focus, and the edit's loss of it takes the value.
    const int id = event.GetId();
    if (m_enter)
        m_enter();
    // Where the focus did not move (no document, or the desktop keeps it), the value is taken
    // all the same.
    wxWindow* focus = wxWindow::FindFocus();
    // If m_enter moved the focus, the edit is no longer focused and its kill-focus handler has
    // done the work; testing the focus keeps the value from being handed on twice.
    if (id == kPeriodId && focus == m_periodEdit)
        LeavePeriodEdit();
    else if (id == kScalingId && focus == m_scalingEdit)
        LeaveScalingEdit();
}

void CEnterPeriodDialog::OnCharHook(wxKeyEvent& event) {
    // The hook sees the key before the focused edit does. A plain F1 stops here; other keys,
    // Shift+F1 included, must be skipped or typing in the edits would fail.
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        ShowHelp();
        return;
    }
    event.Skip();
}

void CEnterPeriodDialog::ShowHelp() {
    if (m_helpOpener)
        m_helpOpener(kPeriodBarHelpTopic);
}
