// The fields of Sulcarel's tool dialogs, exchanged as the desktop's dialogs exchange them: the
// text of an edit, the state of a check box or radio button, and numbers read from an edit when
// the dialog is confirmed. A field that holds no number is refused with "Please enter an
// integer." or "Please enter a number.", gets the focus with its text selected, and the dialog
// stays open.
#pragma once

#include <string>

class wxWindow;

std::string FieldText(wxWindow* dialog, int id);
void SetFieldText(wxWindow* dialog, int id, const std::string& text);
bool IsFieldChecked(wxWindow* dialog, int id);
void SetFieldChecked(wxWindow* dialog, int id, bool checked);
void EnableField(wxWindow* dialog, int id, bool enable);
void ShowField(wxWindow* dialog, int id, bool show);

// The edit's text as a whole number (blanks around it allowed); false, refused as above,
// for anything else.
bool ReadIntegerField(wxWindow* dialog, int id, int* value);
// The edit's text as a decimal number.
bool ReadRealField(wxWindow* dialog, int id, double* value);
// A number as such a field shows it: the 15 significant digits of a double.
std::string RealFieldText(double value);
