#include "platform/desktop_open.h"

#include "platform/process.h"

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

bool OpenWithDesktopViewer(const std::string& url) {
    if (url.rfind("file:///", 0) != 0)
        return false;
    return StartProgramFromPath("xdg-open", {url}, true);
}

} // namespace platform
