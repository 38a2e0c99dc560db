// The controls the table view's dialogs place beyond the editor's (gui/editor/editor_controls.h):
// list boxes that scroll sideways to their widest entry and the step tree of the open result,
// as Custom controls of the templates; and the push-like checks those dialogs use as buttons.
#pragma once

#include "common/ui/dialog_template.h"

#include <functional>

// The factory of the controls below, then the editor's.
FCustomControlFactory TableDialogControlFactory();

// A list box of one selectable entry, or of several, that scrolls sideways.
SDialogControl DlgWideListBox(int id, bool multipleSelection, int x, int y, int width, int height);
// The tree of the open result's computed steps (CLvxScanstepTree).
SDialogControl DlgStepTree(int id, int x, int y, int width, int height);

// Runs `run` when the push-like check (or button) `id` of `dialog` is pressed; the check
// springs back first, so that it stays a button.
void BindPushButton(wxWindow* dialog, int id, std::function<void()> run);
