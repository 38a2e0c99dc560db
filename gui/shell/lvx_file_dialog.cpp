/*
 * Runs the file dialogs by file kind: the kind selects filter, default extension and starting
 * folder, and the constructor passes them to the toolkit dialog. DoModal then runs it, completes a
 * name typed without extension and keeps the result for GetPathWithDefaultExtension. The
 * remembered folder is one static string shared by all dialogs. The project prompt builds on the
 * same class but replaces title, filter and extension before running it, since its kind supplies
 * neither filter nor extension.
 */
#include "gui/shell/lvx_file_dialog.h"

#include "common/data_folders.h"
#include "common/ui/save_file_dialog.h"
#include "common/ui/wx_text.h"

#include <wx/filename.h>

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Returned by reference so that callers can also assign it; it is empty until a folder is first
// remembered.
std::string& RememberedFolder() {
    static std::string folder;
    return folder;
}

std::string CurrentFolder() {
    // No length limit: the buffer grows until the path fits.
    std::vector<char> buffer(512);
    // ERANGE means the buffer is too small, so it doubles from 512 to 1024 and so on. Other
    // errors, such as a deleted current folder, give an empty string.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

long DialogStyle(bool open, bool useDefaultFolder) {
    long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Without the default folder the chosen file's folder becomes current.
    if (!useDefaultFolder)
        style |= wxFD_CHANGE_DIR;
    return style;
}

// The folder a dialog starts in, as the toolkit takes it (without a trailing '/').
std::string FolderOf(int kind, bool useDefaultFolder) {
    std::string folder = useDefaultFolder ? FileKindFolder(kind) : RememberedFolder();
    // The size check keeps the root folder: "/a/b/" becomes "/a/b", while "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Only the file name part counts, so a dot in a folder does not: "/data.v2/run" has no extension.
bool HasExtension(const std::string& path) {
    const wxFileName name(ToWx(path));
    return name.HasExt();
}

} // namespace

// Descriptions and patterns alternate, separated by "|". The project kind falls to the default and
// gets an empty filter, which DoPromptFileName replaces.
std::string FileKindFilter(int kind) {
    switch (kind) {
    case kFileKindResults:
        return "Lumavex 6.7.1 result files (*.lvx)|*.lvx";
    case kFileKindText:
        return "Text files (*.txt)|*.txt|All Files (*.*)|*.*";
    case kFileKindSpreadsheet:
        return "MS Excel 2007 Files (*.xlsx)|*.xlsx|MS Excel Files (*.xls)|*.xls|"
               "All Files (*.*)|*.*";
    case kFileKindRefractiveIndex:
        return "Refractive Index Files (*.ri)|*.ri|Refractive Index Files In Additional Format "
               "(*.ari)|*.ari|All Files (*.*)|*.*";
    case kFileKindGrooveProfile:
        return "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*";
    case kFileKindXml:
        return "XML Files (*.xml)|*.xml|All Files (*.*)|*.*";
    default:
        return {};
    }
}

// Each extension matches the first pattern of the kind's filter, so this pairing has to be kept
// when a filter changes.
std::string FileKindExtension(int kind) {
    switch (kind) {
    case kFileKindResults:
        return "lvx";
    case kFileKindText:
        return "txt";
    case kFileKindSpreadsheet:
        return "xlsx";
    case kFileKindRefractiveIndex:
        return "ri";
    case kFileKindGrooveProfile:
        return "ggp";
    case kFileKindXml:
        return "xml";
    default:
        return {};
    }
}

// An unknown kind gives an empty folder.
std::string FileKindFolder(int kind) {
    std::string folder;
    switch (kind) {
    case kFileKindResults:
    case kFileKindText:
        GetResultsFolder(folder);
        break;
    case kFileKindSpreadsheet:
        GetExportsFolder(folder);
        break;
    case kFileKindRefractiveIndex:
        GetRefractiveIndicesFolder(folder);
        break;
    case kFileKindGrooveProfile:
        GetBorderProfilesFolder(folder);
        break;
    case kFileKindProject:
        GetProjectsFolder(folder);
        break;
    case kFileKindXml:
        GetVestrelFolder(folder);
        break;
    default:
        break;
    }
    return folder;
}

// The starting folder is computed twice because the base class needs it before the members exist.
CLvxFileDialog::CLvxFileDialog(bool open, int kind, bool useDefaultFolder,
                               const char* initialFileName)
    : wxFileDialog(nullptr, open ? "Open" : "Save As", ToWx(FolderOf(kind, useDefaultFolder)),
                   initialFileName ? ToWx(initialFileName) : wxString(), ToWx(FileKindFilter(kind)),
                   DialogStyle(open, useDefaultFolder)),
      m_kind(kind), m_useDefaultFolder(useDefaultFolder), m_extension(FileKindExtension(kind)),
      m_initialFolder(FolderOf(kind, useDefaultFolder)) {}

int CLvxFileDialog::DoModal() {
    // A path from an earlier run is dropped first, so a cancelled dialog leaves none behind.
    m_chosenPath.clear();
    int result = wxID_CANCEL;
    if (HasFlag(wxFD_SAVE)) {
        // The callback gives the save routine the completed name, so its check for an existing
        // file applies to the name really written.
        if (RunSaveFileDialog(
                *this, [this](const std::string& chosen, int) { return WithExtension(chosen); },
                m_chosenPath))
            result = wxID_OK;
    } else {
        result = ShowModal();
        if (result == wxID_OK)
            m_chosenPath = WithExtension(FromWx(GetPath()));
    }
    if (result != wxID_CANCEL && m_useDefaultFolder)
        RememberCurrentFolder();
    return result;
}

std::string CLvxFileDialog::WithExtension(const std::string& path) const {
    // Any extension counts as present: for a spreadsheet "report" becomes "report.xlsx", but
    // "run.2" stays as it is.
    if (!path.empty() && !m_extension.empty() && !HasExtension(path))
        return path + "." + m_extension;
    return path;
}

std::string CLvxFileDialog::GetPathWithDefaultExtension() const {
    // Before a confirmed run the toolkit's own path is completed instead.
    return m_chosenPath.empty() ? WithExtension(FromWx(GetPath())) : m_chosenPath;
}

void CLvxFileDialog::RememberCurrentFolder() {
    RememberedFolder() = CurrentFolder();
}

void CLvxFileDialog::RestoreRememberedFolder() {
    // An empty string means nothing was remembered, and the current folder is then left alone.
    if (!RememberedFolder().empty() && chdir(RememberedFolder().c_str()) != 0) {
        // A folder removed meanwhile: the current folder stays where it is.
    }
}

const std::string& CLvxFileDialog::GetRememberedFolder() {
    return RememberedFolder();
}

// A template named "Projects" with extension ".grt" gives "Projects|*.grt|All Files (*.*)|*.*".
// Without templates only the last pair remains.
std::string CLvxDocManager::BuildFilter(const STemplate* only) const {
    std::string filter;
    auto add = [&](const STemplate& t) {
        if (!filter.empty())
            filter += "|";
        filter += t.filterName + "|*" + t.extension;
    };
    if (only)
        add(*only);
    else
        for (const STemplate& t : m_templates)
            add(t);
    if (!filter.empty())
        filter += "|";
    return filter + "All Files (*.*)|*.*";
}

bool CLvxDocManager::DoPromptFileName(std::string& fileName, const std::string& title,
                                      long extraFlags, bool open, const STemplate* only) {
    CLvxFileDialog dialog(open, kFileKindProject, true,
                          fileName.empty() ? nullptr : fileName.c_str());
    dialog.SetTitle(ToWx(title));
    // The extra flags are added to the existing ones, because DoModal still reads the save flag to
    // choose its branch.
    dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | extraFlags);
    dialog.SetWildcard(ToWx(BuildFilter(only)));
    // The first template's extension is the default one.
    const STemplate* first = only ? only : (m_templates.empty() ? nullptr : &m_templates.front());
    // The leading dot is cut off, ".grt" becoming "grt", since WithExtension adds its own. This
    // has to precede DoModal, which completes the path on confirmation.
    if (first != nullptr && first->extension.size() > 1)
        dialog.SetDefaultExtension(first->extension.substr(1));
    // On cancel the caller's file name stays unchanged.
    if (dialog.DoModal() != wxID_OK)
        return false;
    fileName = dialog.GetPathWithDefaultExtension();
    return !fileName.empty();
}

bool CLvxDocManager::PromptFileName(std::string& path, const std::string& title, bool open) {
    return DoPromptFileName(path, title, 0, open, nullptr);
}
