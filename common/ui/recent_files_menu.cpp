/*
 * Rebuilds the recent-file entries of a menu in place and resolves a picked entry to a path. Entry
 * i carries the toolkit id of firstCommand + i, so the index handed to TakeRecentFile has to come
 * from the same list the menu was built from.
 */
#include "common/ui/recent_files_menu.h"

#include "common/message_reporter.h"
#include "common/recent_file_list.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"

#include <wx/menu.h>

#include <filesystem>
#include <system_error>

namespace {

// The recent file's label in the File menu: its place and its path, '&' kept as a letter.
wxString RecentFileLabel(int index, const std::string& path) {
    wxString text = ToWx(path);
    // Doubled so the menu shows it instead of taking it as a mnemonic: "R&D.txt" at index 0
    // becomes "&1 R&&D.txt".
    text.Replace("&", "&&");
    return wxString::Format("&%d %s", index + 1, text);
}

} // namespace

void ShowRecentFiles(wxMenuBar* menuBar, const CToolkitIdTable& ids, int firstCommand, int maxFiles,
                     const std::vector<std::string>& files, const FCommandPrompt& prompt) {
    if (menuBar == nullptr)
        return;
    wxMenu* menu = nullptr;
    if (menuBar->FindItem(ids.ToToolkit(firstCommand), &menu) == nullptr || menu == nullptr)
        return;
    // The entries stand where the first one stands.
    size_t place = static_cast<size_t>(
        menu->GetMenuItems().IndexOf(menu->FindItem(ids.ToToolkit(firstCommand))));
    // The position was read beforehand because this loop destroys the entry that marks it.
    for (int i = 0; i < maxFiles; ++i)
        if (wxMenuItem* item = menu->FindItem(ids.ToToolkit(firstCommand + i)))
            menu->Destroy(item);
    const auto help = [&](int command) {
        return ToWx(PromptStatusText(prompt ? prompt(command) : std::string()));
    };
    if (files.empty()) {
        // The placeholder reuses the first entry's id, so the next call finds its place again.
        menu->Insert(place, ids.ToToolkit(firstCommand), "Recent File", help(firstCommand));
        return;
    }
    for (int i = 0; i < static_cast<int>(files.size()) && i < maxFiles; ++i)
        menu->Insert(place++, ids.ToToolkit(firstCommand + i),
                     RecentFileLabel(i, files[static_cast<size_t>(i)]), help(firstCommand + i));
}

std::string TakeRecentFile(CRecentFileList& files, int index, const std::string& caption) {
    if (index < 0 || index >= static_cast<int>(files.GetFiles().size()))
        return {};
    const std::string path = files.GetFiles()[static_cast<size_t>(index)];
    std::error_code error;
    // The error_code form does not throw; a check that fails counts as not found, and the entry is
    // dropped too.
    if (std::filesystem::exists(path, error))
        return path;
    files.Remove(path);
    ReportMessage("The file " + path + " cannot be found.\nIt has been removed from the list.",
                  caption, EMessageIcon::Warning);
    return {};
}
