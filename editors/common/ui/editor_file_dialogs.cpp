/*
 * Turns a form into the desktop's file dialog and hands back the chosen path. Both prompts pass
 * the filter through ToolkitFilter; saving also gives RunSaveFileDialog a callback that uses
 * EndingFor to complete a name typed without an ending.
 */
#include "editors/common/ui/editor_file_dialogs.h"

#include "common/ui/save_file_dialog.h"
#include "common/ui/wx_text.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <vector>

namespace {

// Empty pieces are kept, so positions stay countable; an empty text gives one empty piece.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

} // namespace

std::string ToolkitFilter(const std::string& filter) {
    std::string text = filter;
    // Drops however many bars end the text, not just two.
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    return text;
}

std::string EndingFor(const std::string& name, const std::string& filter, int index,
                      const std::string& defaultEnding) {
    if (std::filesystem::path(name).has_extension())
        return "";
    const std::vector<std::string> parts = SplitBars(ToolkitFilter(filter));
    // Entries are pairs of text and pattern, so entry 1 has its pattern at position 3. A negative
    // index counts as the first entry.
    const size_t pattern = 2 * static_cast<size_t>(index < 0 ? 0 : index) + 1;
    if (pattern < parts.size()) {
        // The first pattern of the entry: "*.ggp;*.xy" gives ".ggp".
        std::string first = parts[pattern].substr(0, parts[pattern].find(';'));
        // "*.txt" gives ".txt"; "*.*" has a star after its dot and falls through to the default
        // ending, as does an index past the last entry.
        const size_t dot = first.rfind('.');
        if (dot != std::string::npos && first.find('*', dot) == std::string::npos &&
            dot + 1 < first.size())
            return first.substr(dot);
    }
    return defaultEnding;
}

bool PromptOpenFile(wxWindow* parent, const SFileDialogForm& form, std::string& path) {
    wxFileDialog dialog(parent, ToWx(form.caption.empty() ? "Open" : form.caption),
                        ToWx(form.folder), ToWx(form.initialName), ToWx(ToolkitFilter(form.filter)),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // On cancel `path` keeps its old value.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = FromWx(dialog.GetPath());
    return !path.empty();
}

bool PromptSaveFile(wxWindow* parent, const SFileDialogForm& form, std::string& path) {
    const std::string caption = form.caption.empty() ? "Save As" : form.caption;
    wxFileDialog dialog(parent, ToWx(caption), ToWx(form.folder), ToWx(form.initialName),
                        ToWx(ToolkitFilter(form.filter)), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return RunSaveFileDialog(
        dialog,
        [&form](const std::string& chosen, int filter) {
            return chosen + EndingFor(chosen, form.filter, filter, form.defaultEnding);
        },
        path);
}
