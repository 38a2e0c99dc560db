// CCSVDelimiterDialog: the choice of the delimiter of a CSV import or export, a closed list of
// the three characters blank, comma and semicolon (entries 0, 1, 2). The main frame keeps one,
// so the last choice stays selected; OK and Cancel follow CEditorToolDialog's common rule.
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <string>

struct SDelimiterDialogForm {
    std::string helpTopic; // empty: no help
};

// Sulcarel's dialog 164 (no help of its own) and Indexelle's 145.
SDelimiterDialogForm SulcarelDelimiterForm();
SDelimiterDialogForm IndexelleDelimiterForm();

class CCSVDelimiterDialog : public CEditorToolDialog {
public:
    static constexpr int kListId = 1014;

    explicit CCSVDelimiterDialog(wxWindow* parent,
                                 const SDelimiterDialogForm& form = SulcarelDelimiterForm());

    // The list index: 0 blank, 1 comma, 2 semicolon.
    int GetDelimiterIndex() const { return m_selection; }
    void SetDelimiterIndex(int index);
    // The character of the chosen entry.
    char GetDelimiter() const;
    // Shows the dialog: true with the chosen character, false when cancelled (the cancel flag
    // reset for the next showing).
    bool AskDelimiter(char& delimiter);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    int m_selection = 0;
};
