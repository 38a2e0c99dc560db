#include "editors/common/ui/editor_file_dialogs.h"

#include "common/message_reporter.h"
#include "common/ui/wx_text.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <vector>

namespace {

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

// The question the desktop's dialog asks for a name it was given whole.
bool MayReplace(const std::string& path, const std::string& caption) {
    SMessageBox box;
    box.text = path + " already exists.\nDo you want to replace it?";
    box.caption = caption;
    box.icon = EMessageIcon::Warning;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

} // namespace

std::string ToolkitFilter(const std::string& filter) {
    std::string text = filter;
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    return text;
}

std::string EndingFor(const std::string& name, const std::string& filter, int index,
                      const std::string& defaultEnding) {
    if (std::filesystem::path(name).has_extension())
        return "";
    const std::vector<std::string> parts = SplitBars(ToolkitFilter(filter));
    const size_t pattern = 2 * static_cast<size_t>(index < 0 ? 0 : index) + 1;
    if (pattern < parts.size()) {
        // The first pattern of the entry: "*.ggp;*.xy" gives ".ggp".
        std::string first = parts[pattern].substr(0, parts[pattern].find(';'));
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
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = FromWx(dialog.GetPath());
    return !path.empty();
}

bool PromptSaveFile(wxWindow* parent, const SFileDialogForm& form, std::string& path) {
    const std::string caption = form.caption.empty() ? "Save As" : form.caption;
    std::string name = form.initialName;
    for (;;) {
        wxFileDialog dialog(parent, ToWx(caption), ToWx(form.folder), ToWx(name),
                            ToWx(ToolkitFilter(form.filter)), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const std::string chosen = FromWx(dialog.GetPath());
        if (chosen.empty())
            return false;
        path = chosen + EndingFor(chosen, form.filter, dialog.GetFilterIndex(), form.defaultEnding);
        std::error_code error;
        if (path == chosen || !std::filesystem::exists(path, error) || MayReplace(path, caption))
            return true;
        name = std::filesystem::path(path).filename().string();
    }
}
