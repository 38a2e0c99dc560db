/*
 * Mirrors a text model into an edit control that refuses typing. Each writing operation changes
 * m_text first and then calls ShowText, which rewrites the control from the model, so the model is
 * the source and the control a copy. ShowNotice takes the same path after opening the pane, and
 * refused keys and notices share one replaceable beep.
 */
#include "gui/shell/status_view.h"

#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/status_pane_split.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// One function serves all views; it is built on first use.
CStatusView::FBeep& BeepHook() {
    static CStatusView::FBeep beep = [] { wxBell(); };
    return beep;
}

} // namespace

CStatusView::CStatusView(wxWindow* parent, wxWindowID id) : wxWindow(parent, id) {
    m_edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL |
                                wxTE_NOHIDESEL | wxBORDER_SUNKEN);
    m_edit->SetFont(MakeFont("Courier New", 9));
    // Read-only for the keyboard; the program writes through the operations below.
    m_edit->SetEditable(false);
    m_edit->Bind(wxEVT_CHAR, &CStatusView::OnChar, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { m_edit->SetSize(GetClientSize()); });
}

void CStatusView::SetFocus() {
    m_edit->SetFocus();
}

CStatusView::FBeep CStatusView::SetBeep(FBeep beep) {
    FBeep previous = BeepHook();
    // An empty function brings back the bell, so Beep has something to call.
    BeepHook() = beep ? std::move(beep) : FBeep([] { wxBell(); });
    return previous;
}

void CStatusView::Beep() {
    BeepHook()();
}

void CStatusView::SetText(const std::string& text) {
    m_text.SetText(text);
    ShowText();
}

void CStatusView::AppendText(const std::string& text) {
    m_text.AppendText(text);
    ShowText();
}

void CStatusView::ReplaceLastLine(const std::string& text) {
    m_text.ReplaceLastLine(text);
    ShowText();
}

void CStatusView::InsertText(const std::string& text, int position) {
    m_text.InsertText(text, position);
    ShowText();
}

void CStatusView::ReplaceRange(const std::string& text, int from, int to) {
    m_text.ReplaceRange(text, from, to);
    ShowText();
}

void CStatusView::ShowNotice(const std::string& text, bool beep) {
    // The pane is opened only when the splitter is the direct parent; under another parent the
    // text is still set.
    if (auto* split = dynamic_cast<CStatusPaneSplit*>(GetParent()))
        split->ShowStatusPane(true);
    SetText(text);
    if (beep)
        Beep();
}

void CStatusView::ShowText() {
    // Unlike SetValue, ChangeValue sends no text event.
    m_edit->ChangeValue(ToWx(m_text.GetText()));
    const long caret = m_text.GetCaret();
    m_edit->SetSelection(caret, caret);
    m_edit->ShowPosition(caret);
}

void CStatusView::OnActivateView(bool activate, wxWindow* deactivated) {
    // Deactivation clears the reference, and so does an activation that names this view as the one
    // left. The weak reference also turns null when its window is destroyed.
    m_activeBefore = activate && deactivated != this ? deactivated : nullptr;
}

void CStatusView::OnChar(wxKeyEvent& event) {
    // Moving through the text stays possible; every character is refused.
    const int key = event.GetKeyCode();
    const bool moving = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN ||
                        key == WXK_HOME || key == WXK_END || key == WXK_PAGEUP ||
                        key == WXK_PAGEDOWN;
    // HasModifiers covers Ctrl and Alt but not Shift alone, so Ctrl+C passes while a capital
    // letter beeps.
    if (moving || event.HasModifiers()) {
        event.Skip();
        return;
    }
    Beep();
}
