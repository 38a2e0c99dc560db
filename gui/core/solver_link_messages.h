// The message boxes of the Solver link: owned by the main window and kept above the windows of
// every other program, since they often answer a Solver whose window the user is looking at.
#pragma once

#include "common/message_reporter.h"

#include <string>

inline constexpr const char* kLinkErrorCaption = "Lumavex error";
inline constexpr const char* kLinkInfoCaption = "Lumavex information";
// Input validation.
inline constexpr const char* kLinkPlainCaption = "Lumavex";

// An OK box with the text, caption and icon.
void ShowLinkMessage(const std::string& text, const char* caption, EMessageIcon icon);
// A Yes/No question with No as the default: true for Yes.
bool AskLinkQuestion(const std::string& text, const char* caption);
