// Text on the desktop's clipboard, as the editors' Copy and Paste commands exchange table rows.
#pragma once

#include <optional>
#include <string>

// Empties the clipboard and puts `text` (UTF-8) on it; false when the clipboard cannot be
// opened.
bool SetClipboardText(const std::string& text);
// The clipboard's text; none when it cannot be opened or holds no text.
std::optional<std::string> GetClipboardText();
