/*
 * Keyboard movement between edit fields, built on one flattened list of focusable windows.
 * HandleEditFieldKey acts only while an edit field inside the owner has the focus; Enter goes to
 * MoveToNextEditField, which searches the list from TabItems, while Tab merely queues a selection
 * for later. Because focus changes can run other handlers, windows needed afterwards are held by
 * weak references.
 */
#include "gui/shell/edit_navigation.h"

#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_property_sheet.h"

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

bool Reachable(const wxWindow* w) {
    return w->IsShown() && w->IsEnabled() && w->AcceptsFocusFromKeyboard();
}

// Walks the children depth first, so a panel's items take the panel's place in the order. A hidden
// or disabled panel drops out with everything in it, and an enabled sheet is added without asking
// whether it accepts the focus itself.
void CollectTabItems(wxWindow* owner, std::vector<wxWindow*>& items) {
    for (wxWindow* child : owner->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (dynamic_cast<CPropertySheetGood*>(child)) {
            if (child->IsEnabled())
                items.push_back(child);
            continue;
        }
        if (Reachable(child))
            items.push_back(child);
        else if (dynamic_cast<wxPanel*>(child) && child->IsEnabled())
            CollectTabItems(child, items);
    }
}

} // namespace

std::vector<wxWindow*> TabItems(wxWindow* owner) {
    std::vector<wxWindow*> items;
    CollectTabItems(owner, items);
    return items;
}

void SelectWholeText(wxWindow* window) {
    if (wxTextCtrl* text = EditTextOf(window))
        text->SelectAll();
}

void MoveToNextEditField(wxWindow* owner, wxWindow* from) {
    const std::vector<wxWindow*> items = TabItems(owner);
    const auto at = std::find(items.begin(), items.end(), from);
    if (at == items.end())
        return;
    const size_t start = static_cast<size_t>(at - items.begin());
    wxWindow* next = from;
    // Counting k up to items.size() brings the search back to the start: with three items and
    // start = 2 it looks at 0, 1, then 2. If no other edit field turns up, next is still `from`.
    for (size_t k = 1; k <= items.size(); ++k) {
        wxWindow* candidate = items[(start + k) % items.size()];
        if (IsEditField(candidate)) {
            next = candidate;
            break;
        }
    }
    if (next == from && items.size() > 1) {
        // The only edit field: leave it and come back, so its leave-field check runs.
        wxWeakRef<wxWindow> self(from);
        // Moving the focus away may run handlers that destroy the field, hence the weak reference
        // tested before the focus returns.
        items[(start + 1) % items.size()]->SetFocus();
        if (!self)
            return;
    }
    next->SetFocus();
    SelectWholeText(next);
}

bool HandleEditFieldKey(wxWindow* owner, wxKeyEvent& event) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !IsEditField(focus) || !owner->IsDescendant(focus))
        return false;
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        MoveToNextEditField(owner, focus);
        return true;
    }
    if (key == WXK_TAB && !event.ControlDown()) {
        // After the toolkit's own move: the field reached shows its text selected.
        wxWeakRef<wxWindow> where(owner);
        // Deferred because the focus has not moved yet while this key is being handled. By the
        // time it runs the owner may be gone or the focus may be elsewhere, so both are looked up
        // afresh.
        owner->CallAfter([where] {
            if (!where)
                return;
            wxWindow* reached = wxWindow::FindFocus();
            if (reached && IsEditField(reached) && where->IsDescendant(reached))
                SelectWholeText(reached);
        });
    }
    return false;
}
