// The controls the editor's templates place beyond the shell's (gui/shell/lvx_controls.h): the
// order strip ("LvxOrderSelector"), horizontal scroll bars, spin buttons, push-like check boxes
// and owner-drawn buttons, each a Custom control of its class name. The factory makes the
// shell's controls as well.
#pragma once

#include "common/ui/dialog_template.h"

FCustomControlFactory EditorControlFactory();

// Template entries, at rectangles in dialog units.
SDialogControl DlgOrderSelector(int id, int x, int y, int width, int height);
SDialogControl DlgScrollBar(int id, int x, int y, int width, int height);
// A spin of two stacked arrow buttons (CLvxUpDown).
SDialogControl DlgSpin(int id, int x, int y, int width, int height);
// A check box drawn as a push button that stays pressed while it is checked.
SDialogControl DlgPushLikeCheck(int id, const std::string& text, int x, int y, int width,
                                int height);
SDialogControl DlgOwnerDrawnButton(int id, const std::string& text, int x, int y, int width,
                                   int height);
