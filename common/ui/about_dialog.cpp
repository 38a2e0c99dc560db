/*
 * Builds the About box: the constructor turns an SAboutBox into controls in three columns,
 * picture, texts and buttons, which nested sizers arrange. The constructor alone reads the box
 * data, and the link is the one control kept afterwards, in m_link. The "System Info..." button
 * opens a second modal dialog over this one.
 */
#include "common/ui/about_dialog.h"

#include "common/ui/fonts.h"
#include "common/ui/static_link.h"
#include "common/ui/system_info_dialog.h"
#include "common/ui/wx_text.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// Any negative id, not just -1, becomes wxID_ANY, so the toolkit picks one.
int IdOr(int id) {
    return id >= 0 ? id : wxID_ANY;
}

} // namespace

// A null argument counts as empty, while the separator stays: null and "10:20:30" give ",
// 10:20:30".
std::string MakeBuildText(const char* date, const char* time) {
    return std::string(date != nullptr ? date : "") + ", " + (time != nullptr ? time : "");
}

CAboutDlg::CAboutDlg(wxWindow* parent, const SAboutBox& box)
    : wxDialog(parent, wxID_ANY, ToWx(box.caption)) {
    const wxFont linkFont = MakeFont("MS Sans Serif", 10);
    const wxFont smallFont = MakeFont("Arial", 7);
    const wxFont titleFont = MakeFont("Times New Roman", 12);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* version = new wxStaticText(this, IdOr(box.versionId), ToWx(box.versionLine));
    version->SetFont(titleFont);
    texts->Add(version, 0, wxBOTTOM, 8);
    auto* built = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, IdOr(box.buildLabelId), "Build date:");
    label->SetFont(smallFont);
    auto* date = new wxStaticText(this, IdOr(box.buildTextId), ToWx(box.buildText));
    date->SetFont(smallFont);
    built->Add(label, 0, wxRIGHT, 5);
    built->Add(date, 0);
    texts->Add(built, 0, wxBOTTOM, 8);
    if (box.linkId >= 0) {
        m_link = new CStaticLink(this, box.linkId, ToWx(box.linkText));
        m_link->SetFont(linkFont.Underlined());
        if (!box.link.empty())
            m_link->SetLink(box.link);
        if (box.linkAction)
            m_link->SetAction(box.linkAction);
        texts->Add(m_link, 0, wxBOTTOM, 8);
    }

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 5);
    auto* info = new wxButton(this, IdOr(box.systemInfoId), "System Info...");
    buttons->Add(info, 0, wxEXPAND);
    // The handler may hold `this`, since the button is a child and dies with the dialog.
    info->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSystemInfo(); });

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap picture = box.picture.IsOk()
                                 ? box.picture
                                 : wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX);
    row->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL, 10);
    row->Add(texts, 1, wxTOP | wxBOTTOM | wxRIGHT, 10);
    row->Add(buttons, 0, wxALL, 10);
    // Fitting comes before centring, because CentreOnParent works from the size the box has by
    // then.
    SetSizerAndFit(row);
    ok->SetFocus();
    CentreOnParent();
}

// The dialog can live on the stack because ShowModal returns only after it is closed.
void CAboutDlg::OnSystemInfo() {
    CSystemInfoDlg dialog(this);
    dialog.ShowModal();
}
