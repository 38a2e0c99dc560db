// CHarmonicsNumberDialog (dialog 163): the number of harmonics of the conversion to a
// trigonometric series, one digits-only edit (1013) that takes the focus, OK and Cancel
// (CEditorToolDialog's common rule). The main window keeps one, so the text stays between
// uses; the command fills it with the profile's own count before every showing. F1 and the
// help commands open "BP-The-Tools-Menu.html".
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <string>

class CHarmonicsNumberDialog : public CEditorToolDialog {
public:
    static constexpr int kCountId = 1013;

    explicit CHarmonicsNumberDialog(wxWindow* parent);

    // The text exchanged with the edit: shown on every showing, taken on OK.
    const std::string& GetCountText() const { return m_count; }
    void SetCountText(const std::string& text) { m_count = text; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    std::string m_count;
};
