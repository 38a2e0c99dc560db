// CStatusView: the status pane's read-only text, in which the Solver conversation and long
// operations write their progress (the program's IStatusPane). The text follows CStatusText:
// LF line ends counted as one character, always ending with a line end and an empty last line.
// Typing into it is refused with the default beep; what it shows is never part of the project.
#pragma once

#include "common/status_pane.h"
#include "gui/core/status_text.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <string>

class wxTextCtrl;

class CStatusView : public wxWindow, public IStatusPane {
public:
    explicit CStatusView(wxWindow* parent, wxWindowID id = wxID_ANY);

    void SetText(const std::string& text);
    void AppendText(const std::string& text) override;
    void ReplaceLastLine(const std::string& text) override;
    // Shows the status pane, replaces the whole text, beeps when asked.
    void ShowNotice(const std::string& text, bool beep) override;
    void InsertText(const std::string& text, int position);
    void ReplaceRange(const std::string& text, int from, int to);

    const CStatusText& GetStatusText() const { return m_text; }
    std::string GetTextUtf8() const { return m_text.GetText(); }
    // The edit control that shows the text.
    wxTextCtrl* GetEdit() const { return m_edit; }
    // The focus goes to the text.
    void SetFocus() override;

    // The frame's activation: becoming active remembers the view that was active before (kept
    // until the status view is deactivated).
    void OnActivateView(bool activate, wxWindow* deactivated);
    wxWindow* GetViewActiveBefore() const { return m_activeBefore; }

    // What sounds for a refused key and a notice asking for it: the desktop's bell unless
    // replaced (tests); returns what it replaced.
    using FBeep = std::function<void()>;
    static FBeep SetBeep(FBeep beep);
    static void Beep();

private:
    // Shows the model's text with the caret behind the last change, kept in view.
    void ShowText();
    void OnChar(wxKeyEvent& event);

    CStatusText m_text;
    wxTextCtrl* m_edit = nullptr;
    wxWeakRef<wxWindow> m_activeBefore;
};
