/*
 * Moves integers between dialog text fields and the code that uses them, and ties a spin control
 * to such a field. One strict parser serves both paths: reading a field reports bad text and
 * returns focus to it, while live typing ignores bad text silently. Callers read a field first,
 * then pass the result to the range check.
 */
#include "gui/editor/int_field.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/wx_text.h"
#include "gui/shell/lvx_up_down.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr const char* kCaption = "Lumavex";

// Null for a null dialog, an unknown id, or an id that belongs to another kind of control.
wxTextCtrl* Field(wxWindow* dialog, int id) {
    return dialog ? dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)) : nullptr;
}

bool ParseInt(const std::string& text, int& value) {
    const char* start = text.c_str();
    const char* end = start;
    const int64_t v = ParseIntegerC(start, &end, 10);
    if (end == start)
        return false;
    // Only blanks may follow the digits: "12 " gives 12, while "12a" and "1.5" are rejected. The
    // cast matters because isspace is undefined for negative char values.
    for (const char* p = end; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

// The refusal, then the field takes the focus with its whole text selected, so the person can
// type the value again.
void Refuse(wxWindow* dialog, int id, const std::string& text) {
    ReportMessage(text, kCaption, EMessageIcon::Warning);
    if (wxTextCtrl* field = Field(dialog, id)) {
        field->SetFocus();
        field->SelectAll();
    }
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t Short(int v) {
    return static_cast<int16_t>(std::clamp<int>(v, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

} // namespace

bool ReadIntField(wxWindow* dialog, int id, int& value) {
    wxTextCtrl* field = Field(dialog, id);
    // A missing field fails without a message; value stays untouched on every failure.
    if (!field)
        return false;
    int v = 0;
    if (!ParseInt(FromWx(field->GetValue()), v)) {
        Refuse(dialog, id, "Please enter an integer.");
        return false;
    }
    value = v;
    return true;
}

bool CheckIntFieldRange(wxWindow* dialog, int id, int value, int low, int high) {
    // Both bounds are inclusive. The field isn't read again; id only says where the focus goes
    // after a refusal.
    if (value >= low && value <= high)
        return true;
    Refuse(dialog, id, FormatC("Please enter an integer between %d and %d.", low, high));
    return false;
}

void ShowIntField(wxWindow* dialog, int id, int value) {
    if (wxTextCtrl* field = Field(dialog, id))
        field->ChangeValue(wxString::Format("%d", value));
}

void AttachSpinBuddy(CLvxUpDown* spin, wxTextCtrl* edit) {
    if (!spin || !edit)
        return;
    // The handlers hold raw pointers to both controls, so neither may be destroyed while the other
    // can still deliver events. ChangeValue sends no wxEVT_TEXT, so a spin doesn't echo back
    // through the typing handler below.
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) {
        // The integer as it is, without thousands separators.
        edit->ChangeValue(wxString::Format("%d", e.GetPosition()));
    });
    // A typed integer is where the spin goes on from.
    edit->Bind(wxEVT_TEXT, [spin, edit](wxCommandEvent& e) {
        e.Skip();
        int v = 0;
        // Half-typed text such as "-" or an empty field leaves the spin at its last value.
        if (ParseInt(FromWx(edit->GetValue()), v))
            spin->SetValue(v);
    });
    edit->Bind(wxEVT_KEY_DOWN, [spin, edit](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key != WXK_UP && key != WXK_DOWN) {
            e.Skip();
            return;
        }
        // The arrow key isn't skipped, so the text control doesn't also act on it.
        spin->Step(key == WXK_UP ? 1 : -1);
    });
}

void SetSpinBuddy(CLvxUpDown* spin, int low, int high, int position) {
    // An empty range (a line without orders) leaves the spin as it is.
    if (!spin || low > high)
        return;
    spin->SetRange(Short(low), Short(high));
    spin->SetValue(Short(position));
}
