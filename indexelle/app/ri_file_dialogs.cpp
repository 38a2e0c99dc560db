#include "indexelle/app/ri_file_dialogs.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/wx_text.h"
#include "indexelle/indexelle_doc.h"
#include "indexelle/ri_library_file.h"

#include <wx/filedlg.h>

#include <filesystem>

namespace {

std::string LibraryFolder() {
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    return folder;
}

// The question the desktop's dialog asks for a name it was given whole.
bool MayReplace(const std::string& path) {
    SMessageBox box;
    box.text = path + " already exists.\nDo you want to replace it?";
    box.caption = "Save As";
    box.icon = EMessageIcon::Warning;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

} // namespace

bool PromptOpenLibraryPath(wxWindow* parent, std::string& path) {
    wxFileDialog dialog(parent, "Open", ToWx(LibraryFolder()), wxString(), kRILibraryFileFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = FromWx(dialog.GetPath());
    return !path.empty();
}

bool PromptSaveLibraryPath(wxWindow* parent, const std::string& initialName, std::string& path) {
    std::string name = initialName;
    for (;;) {
        wxFileDialog dialog(parent, "Save As", ToWx(LibraryFolder()), ToWx(name),
                            kRILibraryFileFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const std::string chosen = FromWx(dialog.GetPath());
        if (chosen.empty())
            return false;
        path = WithRILibraryEnding(chosen, dialog.GetFilterIndex());
        std::error_code error;
        if (path == chosen || !std::filesystem::exists(path, error) || MayReplace(path))
            return true;
        name = std::filesystem::path(path).filename().string();
    }
}
