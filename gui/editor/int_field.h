// Integer edit fields of the dialogs: reading one with the desktop dialogs' usual refusals
// ("Please enter an integer.", "Please enter an integer between 1 and 5."), shown through the
// program's message reporter, after which the field gets the focus with its text selected; and
// a spin attached to one as its buddy (the spin sets the field's integer, the arrow keys in the
// field turn the spin, no thousands separators).
#pragma once

class CLvxUpDown;
class wxTextCtrl;
class wxWindow;

// Reads the integer of the text field `id` of `dialog`: optional blanks, a sign, digits,
// optional blanks, within 32 bits. False, after the refusal, for any other text.
bool ReadIntField(wxWindow* dialog, int id, int& value);
// False, after the refusal naming the bounds, when value lies outside low..high.
bool CheckIntFieldRange(wxWindow* dialog, int id, int value, int low, int high);
// Shows an integer in the text field `id` (no event of a person's typing is sent).
void ShowIntField(wxWindow* dialog, int id, int value);

// Makes `spin` the buddy of `edit`. The spin's range is the caller's; it follows the field's
// integer as it is typed.
void AttachSpinBuddy(CLvxUpDown* spin, wxTextCtrl* edit);
// Sets the spin's range and position (16-bit values, as the spin keeps them); the field's text
// stays as it is.
void SetSpinBuddy(CLvxUpDown* spin, int low, int high, int position);
