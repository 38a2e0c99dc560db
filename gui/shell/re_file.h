// CREFile: loads a file into a text control of the result views (a text report shown in the
// program), the file read in pieces through a stream so a read error ends the transfer with its
// code.
//
// Format 1 is plain text. Format 2, rich text, has no reader in the toolkit and no caller in the
// program: its transfer fails with kRichTextUnsupported.
#pragma once

#include <cstdio>
#include <string>

class wxTextCtrl;

class CREFile {
public:
    static constexpr int kPlainText = 1;
    static constexpr int kRichText = 2;
    // The error value of a transfer that cannot be made (rich text).
    static constexpr int kRichTextUnsupported = 95; // EOPNOTSUPP

    CREFile() = default;
    virtual ~CREFile();
    CREFile(const CREFile&) = delete;
    CREFile& operator=(const CREFile&) = delete;

    // Opens the file for reading with `format`; false when a file is open already or the file
    // cannot be opened (missing, unreadable).
    bool Open(const std::string& path, int format);
    // Streams the whole file into the control; the stream's error value (0 on success), -1
    // without an open file. Formats other than 1 and 2 transfer nothing and return 0.
    int Transfer(wxTextCtrl* control);
    // Closes the file (an error while closing is ignored).
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
    int m_format = kPlainText;
};
