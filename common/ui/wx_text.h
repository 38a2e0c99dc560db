// Text between the suite's strings (UTF-8 in std::string) and the toolkit's.
#pragma once

#include <wx/string.h>

#include <string>

inline wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text.c_str(), text.size());
}

inline std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
