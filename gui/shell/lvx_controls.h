// The program's own controls in templates: a Custom control of class "LvxParamEdit" is a
// parameter edit field, one of class "LvxLight" an indicator light. Form views and pages build
// their templates with this factory.
#pragma once

#include "common/ui/dialog_template.h"

FCustomControlFactory LvxControlFactory();

// A template entry of a parameter edit field (its text the creation string) at a rectangle in
// dialog units.
SDialogControl DlgParamEdit(int id, const std::string& creation, int x, int y, int width,
                            int height);
// A template entry of an indicator light.
SDialogControl DlgLight(int id, int x, int y, int width, int height);

// Whether a window takes typed text the views treat as an edit field: a one-line text control
// (the inner edit of a parameter edit field is one), or a parameter edit field itself.
bool IsEditField(const wxWindow* window);
// The text control that holds the text of an edit field, rich edit or parameter edit field
// (null for any other window).
class wxTextCtrl;
wxTextCtrl* EditTextOf(wxWindow* window);
