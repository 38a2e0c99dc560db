/*
 * Finds a dialog's controls by id and reads, writes or parses them for the dialogs' transfer
 * methods. An id that is absent or of another kind is tolerated: setters do nothing and getters
 * give an empty text or false. The two number readers share one path, from FieldText through a
 * parser to Refuse, and write to the caller's variable only on success.
 */
#include "sulcarel/app/dialog_fields.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/wx_text.h"
#include "sulcarel/sulcarel_doc.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cctype>
#include <climits>
#include <cmath>

namespace {

// The cast matters because isspace is undefined for a negative char, such as a byte of a non-ASCII
// letter.
bool OnlyBlanksFrom(const char* at) {
    while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    return *at == '\0';
}

// The result is false in every case, so a reader can warn, move the focus and fail in one return
// statement.
bool Refuse(wxWindow* dialog, int id, const char* text) {
    ReportMessage(text, CSulcarelDoc::kCaption, EMessageIcon::Warning);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) {
        edit->SetFocus();
        edit->SelectAll();
    }
    return false;
}

} // namespace

std::string FieldText(wxWindow* dialog, int id) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return edit != nullptr ? FromWx(edit->GetValue()) : std::string();
}

void SetFieldText(wxWindow* dialog, int id, const std::string& text) {
    // ChangeValue, unlike SetValue, sends no text event, so filling a field does not look like
    // typing.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)))
        edit->ChangeValue(ToWx(text));
}

bool IsFieldChecked(wxWindow* dialog, int id) {
    wxWindow* field = dialog->FindWindow(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(field))
        return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(field))
        return radio->GetValue();
    return false;
}

void SetFieldChecked(wxWindow* dialog, int id, bool checked) {
    wxWindow* field = dialog->FindWindow(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(field))
        check->SetValue(checked);
    else if (auto* radio = dynamic_cast<wxRadioButton*>(field))
        radio->SetValue(checked);
}

void EnableField(wxWindow* dialog, int id, bool enable) {
    if (wxWindow* field = dialog->FindWindow(id))
        field->Enable(enable);
}

void ShowField(wxWindow* dialog, int id, bool show) {
    if (wxWindow* field = dialog->FindWindow(id))
        field->Show(show);
}

bool ReadIntegerField(wxWindow* dialog, int id, int* value) {
    const std::string text = FieldText(dialog, id);
    const char* end = nullptr;
    // The number is read into 64 bits so that the limits of int can be tested before the cast:
    // 2147483648 is refused, not wrapped.
    const int64_t read = ParseIntegerC(text.c_str(), &end);
    // An end still at the start means that no number was found, as in an empty edit. With "12 "
    // the rest is blank and 12 is taken; with "12x" the x remains and the text is refused.
    if (end == text.c_str() || !OnlyBlanksFrom(end) || read < INT_MIN || read > INT_MAX)
        return Refuse(dialog, id, "Please enter an integer.");
    *value = static_cast<int>(read);
    return true;
}

bool ReadRealField(wxWindow* dialog, int id, double* value) {
    const std::string text = FieldText(dialog, id);
    const char* end = nullptr;
    const double read = ParseNumberC(text.c_str(), &end);
    // The finite test turns away infinities and NaN, which a parser may yield for an overflow or a
    // word.
    if (end == text.c_str() || !OnlyBlanksFrom(end) || !std::isfinite(read))
        return Refuse(dialog, id, "Please enter a number.");
    *value = read;
    return true;
}

std::string RealFieldText(double value) {
    return FormatGeneralC(value, 15);
}
