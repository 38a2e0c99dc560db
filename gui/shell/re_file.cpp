#include "gui/shell/re_file.h"

#include <wx/textctrl.h>

#include <cerrno>
#include <string>

CREFile::~CREFile() {
    Close();
}

bool CREFile::Open(const std::string& path, int format) {
    m_format = format;
    if (m_file)
        return false;
    m_file = std::fopen(path.c_str(), "rb");
    return m_file != nullptr;
}

int CREFile::Transfer(wxTextCtrl* control) {
    if (!m_file)
        return -1;
    if (m_format == kRichText)
        return kRichTextUnsupported;
    if (m_format != kPlainText || !control)
        return 0;
    // Read in pieces, as the control's stream callback would take them.
    std::string bytes;
    char piece[4096];
    for (;;) {
        const size_t got = std::fread(piece, 1, sizeof piece, m_file);
        bytes.append(piece, got);
        if (got < sizeof piece) {
            if (std::ferror(m_file))
                return errno != 0 ? errno : EIO;
            break;
        }
    }
    // Reports are written as UTF-8; a file in another single-byte code page still shows.
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    control->SetValue(text);
    return 0;
}

void CREFile::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}
