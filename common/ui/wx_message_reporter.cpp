#include "common/ui/wx_message_reporter.h"

#include "common/ui/wx_text.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include <algorithm>
#include <iostream>

namespace {

// The desktop's labels: Yes and No with their mnemonics.
wxString ButtonLabel(EMessageAnswer answer) {
    const wxString name = AnswerName(answer);
    return answer == EMessageAnswer::Yes || answer == EMessageAnswer::No ? "&" + name : name;
}

wxArtID ArtOf(EMessageIcon icon) {
    switch (icon) {
    case EMessageIcon::Error:
        return wxART_ERROR;
    case EMessageIcon::Warning:
        return wxART_WARNING;
    case EMessageIcon::Information:
        return wxART_INFORMATION;
    case EMessageIcon::Question:
        return wxART_QUESTION;
    case EMessageIcon::None:
        break;
    }
    return wxArtID();
}

long StyleOf(const SMessageBox& box, bool parented, bool escapable) {
    long style = wxCAPTION | wxSYSTEM_MENU;
    if (escapable)
        style |= wxCLOSE_BOX;
    if (box.keepAbove)
        style |= wxSTAY_ON_TOP;
    if (!parented)
        style |= wxDIALOG_NO_PARENT; // or the toolkit would give it the top window
    return style;
}

// The width at which long lines wrap: half the display, within limits that keep a short
// message compact and a long one readable.
int WrapWidth(wxWindow* near) {
    const int index = near != nullptr ? wxDisplay::GetFromWindow(near) : wxNOT_FOUND;
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    return std::clamp(display.GetClientArea().GetWidth() / 2, 300, 640);
}

} // namespace

int CMessageBoxDialog::ButtonIdOf(EMessageAnswer answer) {
    switch (answer) {
    case EMessageAnswer::Ok:
        return wxID_OK;
    case EMessageAnswer::Cancel:
        return wxID_CANCEL;
    case EMessageAnswer::Yes:
        return wxID_YES;
    case EMessageAnswer::No:
        return wxID_NO;
    }
    return wxID_OK;
}

CMessageBoxDialog::CMessageBoxDialog(wxWindow* parent, const SMessageBox& box) {
    m_escapable = EscapeAnswerOf(box.buttons, m_escapeAnswer);
    m_defaultAnswer = DefaultAnswerOf(box);
    Create(parent, wxID_ANY, ToWx(box.caption), wxDefaultPosition, wxDefaultSize,
           StyleOf(box, parent != nullptr, m_escapable));

    const int margin = FromDIP(12);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = ArtOf(box.icon);
    if (!art.empty()) {
        const wxBitmap picture = wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
        if (picture.IsOk())
            body->Add(new wxStaticBitmap(this, kIconId, picture), 0, wxRIGHT | wxALIGN_TOP, margin);
    }
    auto* text = new wxStaticText(this, kTextId, ToWx(box.text));
    text->Wrap(WrapWidth(parent));
    body->Add(text, 1, wxALIGN_CENTER_VERTICAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (EMessageAnswer answer : ButtonsOf(box.buttons)) {
        auto* b = new wxButton(this, ButtonIdOf(answer), ButtonLabel(answer));
        buttons->Add(b, 0, wxLEFT, FromDIP(6));
        if (answer == m_defaultAnswer)
            m_defaultButton = b;
    }
    Bind(wxEVT_BUTTON, &CMessageBoxDialog::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMessageBoxDialog::OnClose, this);
    // Enter presses the default button; Escape gives the escape answer when there is one.
    SetAffirmativeId(ButtonIdOf(m_defaultAnswer));
    SetEscapeId(m_escapable ? ButtonIdOf(m_escapeAnswer) : wxID_NONE);
    m_defaultButton->SetDefault();
    // The default button has the focus once the box is shown, whatever the toolkit picks first.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        m_defaultButton->SetFocus();
    });

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, margin);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    SetSizerAndFit(top);
    if (parent != nullptr)
        CentreOnParent();
    else
        CentreOnScreen();
}

EMessageAnswer CMessageBoxDialog::Ask() {
    switch (ShowModal()) {
    case wxID_CANCEL:
        return EMessageAnswer::Cancel;
    case wxID_YES:
        return EMessageAnswer::Yes;
    case wxID_NO:
        return EMessageAnswer::No;
    case wxID_OK:
        return EMessageAnswer::Ok;
    default:
        // Ended some other way (closed by the program): as Escape would, else the default.
        return m_escapable ? m_escapeAnswer : m_defaultAnswer;
    }
}

void CMessageBoxDialog::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == wxID_OK || id == wxID_CANCEL || id == wxID_YES || id == wxID_NO) {
        if (FindWindow(id) != nullptr) // only the box's own buttons answer
            EndModal(id);
        return;
    }
    event.Skip();
}

void CMessageBoxDialog::OnClose(wxCloseEvent& event) {
    if (!m_escapable && event.CanVeto()) {
        event.Veto(); // Yes and No: only a button answers
        return;
    }
    EndModal(ButtonIdOf(m_escapeAnswer));
}

EMessageAnswer CWxMessageReporter::ShowMessage(const SMessageBox& box) {
    if (!wxIsMainThread()) {
        CStreamMessageReporter console(std::cerr);
        return console.ShowMessage(box);
    }
    wxWindow* owner = nullptr;
    if (box.owner == EMessageOwner::MainWindow && m_mainWindow && m_mainWindow->IsShown())
        owner = m_mainWindow;
    CMessageBoxDialog dialog(owner, box);
    return dialog.Ask();
}
