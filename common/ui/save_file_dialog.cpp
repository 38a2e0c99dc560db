/*
 * Runs a save dialog in a loop until a path is settled or the user gives up. Each chosen name goes
 * through pathOf, and only a name changed by it can lead to the replace question here.
 */
#include "common/ui/save_file_dialog.h"

#include "common/message_reporter.h"
#include "common/ui/wx_text.h"

#include <wx/filedlg.h>

#include <filesystem>

bool AskToReplaceFile(const std::string& path, const std::string& caption) {
    SMessageBox box;
    box.text = path + " already exists.\nDo you want to replace it?";
    box.caption = caption;
    box.icon = EMessageIcon::Warning;
    box.buttons = EMessageButtons::YesNo;
    // Enter alone keeps the existing file.
    box.defaultButton = EMessageAnswer::No;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

bool RunSaveFileDialog(wxFileDialog& dialog, const FSavePathOf& pathOf, std::string& path) {
    const std::string caption = FromWx(dialog.GetTitle());
    for (;;) {
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const std::string chosen = FromWx(dialog.GetPath());
        if (chosen.empty())
            return false;
        const std::string full = pathOf ? pathOf(chosen, dialog.GetFilterIndex()) : chosen;
        std::error_code error;
        // The name as typed was the desktop's to ask about.
        if (full == chosen || !std::filesystem::exists(full, error) ||
            AskToReplaceFile(full, caption)) {
            // The only assignment to path, so a cancelled dialog leaves the caller's value as it
            // was.
            path = full;
            return true;
        }
        // After "No" the dialog reopens on the completed name: "x" turned into "x.grt" comes back
        // as "x.grt".
        const std::filesystem::path named(full);
        dialog.SetDirectory(ToWx(named.parent_path().string()));
        dialog.SetFilename(ToWx(named.filename().string()));
    }
}
