// The program-wide message reporter (common/message_reporter.h) on the toolkit: every box a
// library hands up is shown as a modal message box with the caller's caption, text, icon and
// buttons, its default button taking Enter and the focus, owned by the program's main window
// when one is set, and kept above the windows of other programs when the caller asks.
// Lumavex, Sulcarel and Indexelle register one at start:
//
//   CWxMessageReporter reporter;            // lives as long as the program
//   SetMessageReporter(&reporter);
//   reporter.SetMainWindow(frame);          // once the main window exists; null when it goes
//
// The box is a dialog of our own rather than the desktop's message dialog, so that the buttons
// keep the order and the choice of default the descriptions give (Yes, No, Cancel; any of them
// the default), a box with Yes and No cannot be closed without an answer, and tests find its
// controls like those of any dialog (CMessageBoxDialog's control ids).
#pragma once

#include "common/message_reporter.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

class wxButton;

class CMessageBoxDialog : public wxDialog {
public:
    // The control ids of the text and the icon; the buttons are wxID_OK, wxID_CANCEL, wxID_YES
    // and wxID_NO.
    static constexpr int kTextId = 1300;
    static constexpr int kIconId = 1301;
    // The id of an answer's button.
    static int ButtonIdOf(EMessageAnswer answer);

    // `parent` null: a box of its own on the desktop.
    CMessageBoxDialog(wxWindow* parent, const SMessageBox& box);

    // Shows the box modally and returns the button pressed.
    EMessageAnswer Ask();

private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_escapable = false;
    EMessageAnswer m_escapeAnswer = EMessageAnswer::Ok;
    EMessageAnswer m_defaultAnswer = EMessageAnswer::Ok;
    wxButton* m_defaultButton = nullptr;
};

class CWxMessageReporter : public IMessageReporter {
public:
    explicit CWxMessageReporter(wxWindow* mainWindow = nullptr) : m_mainWindow(mainWindow) {}

    // The window that owns the boxes (null: none).
    void SetMainWindow(wxWindow* mainWindow) { m_mainWindow = mainWindow; }
    wxWindow* GetMainWindow() const { return m_mainWindow; }

    // On the toolkit's main thread, a modal box. From any other thread a box cannot be shown
    // without stopping that thread behind the main one: it is written to the error stream and
    // answered with its default button.
    EMessageAnswer ShowMessage(const SMessageBox& box) override;

private:
    wxWeakRef<wxWindow> m_mainWindow;
};
