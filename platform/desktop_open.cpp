#include "platform/desktop_open.h"

#include "platform/process.h"

#include <cctype>

namespace platform {

namespace {

// Percent-encodes every byte outside the URL's unreserved set (and '/' when it separates
// folders), so that blanks, '#' and '%' in file names survive the trip through the URL.
void AppendEncoded(std::string& url, const std::string& part, bool keepSlash) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : part) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           (keepSlash && c == '/');
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// A web address the viewer may take: its scheme, a host part, and only printable characters
// (a blank or a control character would be split or misread by the helpers xdg-open runs).
bool IsWebAddress(const std::string& url) {
    size_t start = 0;
    if (StartsWithNoCase(url, "http://"))
        start = 7;
    else if (StartsWithNoCase(url, "https://"))
        start = 8;
    else
        return false;
    if (url.size() <= start || url[start] == '/')
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

std::string FileUrl(const std::string& path, const std::string& fragment) {
    std::string url = "file://";
    AppendEncoded(url, path, true);
    if (!fragment.empty()) {
        url += '#';
        AppendEncoded(url, fragment, false);
    }
    return url;
}

bool IsViewerUrl(const std::string& url) {
    return url.rfind("file:///", 0) == 0 || IsWebAddress(url);
}

bool OpenWithDesktopViewer(const std::string& url) {
    if (!IsViewerUrl(url))
        return false;
    return StartProgramFromPath("xdg-open", {url}, true);
}

} // namespace platform
