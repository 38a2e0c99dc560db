// Two small program-wide switches of the interactive programs.
#pragma once

// The kill-focus check switch: 0 at program start; the application sets it to 1 once its main
// window is shown, and the input pages validate on losing focus only while it is non-zero.
// With `set`, stores `value`; returns the (new) value.
int KillFocusCheckEnabled(bool set, int value);

// Whether the list views of the result tables may use the extended list features. The
// toolkit's list control offers them everywhere, so this is always true here.
bool IsComCtl471OrLater();
