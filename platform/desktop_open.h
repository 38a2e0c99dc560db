// Handing a document to the desktop's viewer (xdg-open), the way a help topic is shown.
#pragma once

#include <string>

namespace platform {

// "file://" followed by the absolute `path` with every byte outside the unreserved set and '/'
// percent-encoded, then `fragment` (without '#') when it is not empty.
std::string FileUrl(const std::string& path, const std::string& fragment = std::string());

// Starts xdg-open on `url` as one argument (no shell) and does not wait for the viewer. The
// URL must be a "file://" URL, so that it can never be read as an option of xdg-open. False
// when it is not or when xdg-open cannot be started.
bool OpenWithDesktopViewer(const std::string& url);

} // namespace platform
