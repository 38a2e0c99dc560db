// CAboutDlg: the About box of the suite's programs. Each program gives its caption, its version
// line and its build text, the control ids its box has always had and, when it has one, its
// own picture (else the information sign stands beside the texts); the box shows them with
// the suite's three About fonts (the version in 12-point "Times New Roman", the build date in
// 7-point "Arial", a link in 10-point "MS Sans Serif"), the OK button and "System Info...",
// which opens the system information of our own (CSystemInfoDlg).
//
//   SAboutBox box;
//   box.caption = "About Lumavex Sulcarel";
//   box.versionLine = "Lumavex Sulcarel Version 6.7.1";
//   box.buildText = MakeBuildText(__DATE__, __TIME__);   // the program's own build
//   CAboutDlg(frame, box).ShowModal();
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <string>

class CStaticLink;

struct SAboutBox {
    std::string caption;
    std::string versionLine;
    std::string buildText;
    // The control ids of the version line, the "Build date:" label, the build text and the
    // "System Info..." button (-1: the control gets an id of the toolkit's).
    int versionId = 1270;
    int buildLabelId = 1273;
    int buildTextId = 1023;
    int systemInfoId = 1264;
    // A link below the build date (CStaticLink), when linkId is not -1: the text it shows and
    // what a click opens (empty: the string resource of the id, else the text).
    int linkId = -1;
    std::string linkText;
    std::string link;
    // When set, what a click on the link does instead (CStaticLink::SetAction).
    std::function<bool()> linkAction;
    // The program's picture beside the texts (invalid: the information sign).
    wxBitmap picture;
};

// The build text "%s, %s" of a compiler's __DATE__ and __TIME__.
std::string MakeBuildText(const char* date, const char* time);

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, const SAboutBox& box);

    // The "System Info..." button: the system information, modal over the box.
    void OnSystemInfo();
    // The link (null: the box has none).
    CStaticLink* GetLink() const { return m_link; }

private:
    CStaticLink* m_link = nullptr;
};
