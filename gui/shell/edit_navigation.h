// The keys of the views and pages: Enter moves from one edit field to the next (so a person can
// type a column of values without the mouse) and Tab selects the whole text of the field it
// reaches. CFormViewEx and CPropertySheetGood share them.
#pragma once

#include <vector>

class wxKeyEvent;
class wxWindow;

// The windows of `owner` a Tab reaches, in tab order: its visible, enabled children that take
// the focus from the keyboard, looking into plain panels but not into an embedded sheet (the
// sheet is one item of its owner).
std::vector<wxWindow*> TabItems(wxWindow* owner);

// Enter in `from`: the next edit field after it in `owner`'s tab order, wrapping around, gets
// the focus and its whole text selected. When `from` is the only edit field, the focus first
// visits the next tab item and comes back, so the field goes through its leave-field handling.
void MoveToNextEditField(wxWindow* owner, wxWindow* from);

// Selects the whole text of an edit field (nothing for other windows).
void SelectWholeText(wxWindow* window);

// A key of the views' keyboard handling (a char-hook event of `owner`): Enter in an edit field
// moves to the next one and is consumed (true); Tab without Ctrl goes on as usual and then
// selects the whole text of the field it reached (false). Any other key: false.
bool HandleEditFieldKey(wxWindow* owner, wxKeyEvent& event);
