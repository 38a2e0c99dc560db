// Handing a document or a web address to the desktop's viewer (xdg-open), the way a help topic
// or a hyperlink is shown.
#pragma once

#include <string>

namespace platform {

// "file://" followed by the absolute `path` with every byte outside the unreserved set and '/'
// percent-encoded, then `fragment` (without '#') when it is not empty.
std::string FileUrl(const std::string& path, const std::string& fragment = std::string());

// Starts xdg-open on `url` as one argument (no shell) and does not wait for the viewer. The
// URL must be a "file://" URL or an "http://" or "https://" address (scheme in any case) with
// something after the scheme and no blank or control character, so that it can never be read as
// an option of xdg-open nor split by the desktop's helpers. False when it is not or when
// xdg-open cannot be started.
bool OpenWithDesktopViewer(const std::string& url);

// True when `url` has a form OpenWithDesktopViewer takes.
bool IsViewerUrl(const std::string& url);

} // namespace platform
