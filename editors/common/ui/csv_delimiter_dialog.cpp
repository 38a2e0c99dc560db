/*
 * Builds the delimiter dialog from a template and keeps the choice as an index into a fixed
 * character array. The index is copied to the list when the dialog's data goes to the window and
 * read back on the way out, and AskDelimiter turns it into a character.
 */
#include "editors/common/ui/csv_delimiter_dialog.h"

#include <wx/choice.h>

namespace {

// The entries in list order; sorted, they stay in this order (blank, comma, semicolon).
constexpr char kDelimiters[] = {' ', ',', ';'};
// Bounds the index in SetDelimiterIndex, so it must match both the array above and the drop-down's
// entries below.
constexpr int kDelimiterCount = 3;

SDialogTemplate DelimiterTemplate() {
    SDialogTemplate t;
    t.caption = "CSV delimiter selection";
    t.controls = {DlgText("Enter delimiter for CSV format:"),
                  DlgDropDown(CCSVDelimiterDialog::kListId, {" ", ",", ";"}, kDlgSorted),
                  DlgDefButton(1, "OK"), DlgButton(2, "Cancel")};
    return t;
}

} // namespace

SDelimiterDialogForm SulcarelDelimiterForm() {
    return {};
}

SDelimiterDialogForm IndexelleDelimiterForm() {
    return {"RI-The-File-Menu.html"};
}

CCSVDelimiterDialog::CCSVDelimiterDialog(wxWindow* parent, const SDelimiterDialogForm& form)
    : CEditorToolDialog(parent, DelimiterTemplate(), form.helpTopic, kListId) {}

// An index outside 0 to 2 is ignored and the earlier choice stays, for instance the -1 a wxChoice
// returns when nothing is selected.
void CCSVDelimiterDialog::SetDelimiterIndex(int index) {
    if (index >= 0 && index < kDelimiterCount)
        m_selection = index;
}

char CCSVDelimiterDialog::GetDelimiter() const {
    return kDelimiters[m_selection];
}

bool CCSVDelimiterDialog::TransferDataToWindow() {
    if (auto* list = dynamic_cast<wxChoice*>(FindWindow(kListId)))
        list->SetSelection(m_selection);
    return true;
}

bool CCSVDelimiterDialog::TransferDataFromWindow() {
    if (auto* list = dynamic_cast<wxChoice*>(FindWindow(kListId)))
        SetDelimiterIndex(list->GetSelection());
    return true;
}

// `delimiter` is written only on acceptance; after a cancel the caller's value is unchanged.
bool CCSVDelimiterDialog::AskDelimiter(char& delimiter) {
    ShowModal();
    if (IsCancelled()) {
        SetCancelled(false);
        return false;
    }
    delimiter = GetDelimiter();
    return true;
}
