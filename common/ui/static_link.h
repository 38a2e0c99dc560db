// CStaticLink: a text that opens a web address or a file when clicked.
//
// The text is underlined and blue (RGB 0, 0, 255) until a link was opened, then purple
// (RGB 128, 0, 128); the pointer over it is a hand. The link is the program's string table
// entry of the control's id (common/string_resources.h) when there is one, else the text it
// shows. It is handed to the desktop's viewer as one argument, never through a shell
// (OpenLink); when that cannot be done the program beeps and the text stays as it was.
//
//   new CStaticLink(this, 1266, "https://example.invalid/lumavex");
#pragma once

// The port's static text first: the generic one, included alone, keeps it from being declared.
#include <wx/stattext.h>

#include <wx/generic/stattextg.h>

#include <functional>
#include <string>

// Hands a link to the desktop: an "http://" or "https://" address or a "file://" URL as it is
// (when the viewer takes its form, platform::IsViewerUrl), anything else as the path of an
// existing file (from the current folder when relative). False when the link is none of these
// or the desktop cannot be asked.
bool OpenLink(const std::string& link);

class CStaticLink : public wxGenericStaticText {
public:
    static const wxColour kUnvisitedColour; // RGB(0, 0, 255)
    static const wxColour kVisitedColour;   // RGB(128, 0, 128)

    // What opens a link and what sounds on a failure: OpenLink and the desktop's bell unless
    // replaced (tests). Each setter returns what it replaced.
    using FOpener = std::function<bool(const std::string& link)>;
    using FBeep = std::function<void()>;
    static FOpener SetOpener(FOpener opener);
    static FBeep SetBeep(FBeep beep);

    CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0);

    // The link opened by a click; empty until first needed, then taken from the string table
    // or the text. SetLink fixes it beforehand.
    const std::string& GetLink() const { return m_link; }
    void SetLink(const std::string& link) { m_link = link; }
    // What a click does instead of opening the link (a link whose target is not there yet
    // tells the user so); true counts as opened.
    void SetAction(std::function<bool()> action) { m_action = std::move(action); }
    wxColour GetCurrentColour() const { return m_colour; }

    // What a click does: runs the action when one is set; else finds the link, opens it, and
    // turns purple on success; beeps when it cannot be opened. An empty link does nothing.
    // True when the link was opened.
    bool OpenNow();

private:
    void OnLeftDown(wxMouseEvent& event);

    std::string m_link;
    std::function<bool()> m_action;
    wxColour m_colour = kUnvisitedColour;
};
