/*
 * Lets the user pick a folder in a modal dialog and hands the path back to the caller.
 * ChooseFolder builds the dialog on the stack; a new selection in the tree runs
 * OnSelectionChanged, which reads the path through GetSelectedFolder, shows it and sets the OK
 * button from the caller's test. The tree holds the selection itself, and the label and button are
 * derived from it.
 */
#include "common/ui/folder_prompt.h"

#include "common/ui/wx_text.h"

#include <wx/button.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <unistd.h>

namespace {

// A folder path as the callers take it: absolute, without a trailing '/' (except the root).
std::string WithoutTrailingSlash(std::string path) {
    // The size test keeps "/" whole and lets an empty path through; "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

CFolderPromptDialog::CFolderPromptDialog(wxWindow* parent, const std::string& title,
                                         const std::string& initialFolder,
                                         std::function<bool(const std::string&)> acceptable)
    : wxDialog(parent, wxID_ANY, ToWx(title.empty() ? std::string("Choose folder") : title),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_acceptable(std::move(acceptable)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tree = new wxGenericDirCtrl(this, kTreeId, wxDirDialogDefaultFolderStr, wxDefaultPosition,
                                  FromDIP(wxSize(360, 320)),
                                  static_cast<long>(wxDIRCTRL_DIR_ONLY) | wxBORDER_SUNKEN);
    m_path = new wxStaticText(this, kPathId, "", wxDefaultPosition, wxDefaultSize,
                              wxST_ELLIPSIZE_MIDDLE);
    top->Add(m_tree, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(m_path, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    auto* buttons = new wxStdDialogButtonSizer;
    m_ok = new wxButton(this, wxID_OK);
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);

    // OK starts disabled; every change of selection decides again.
    m_ok->Enable(false);
    m_ok->SetDefault();
    Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent&) { OnSelectionChanged(); });

    std::string start = initialFolder;
    if (start.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            start = cwd;
    }
    if (!start.empty())
        SelectFolder(start);
    // SelectFolder returns early for a folder that does not exist, so the label and OK are set
    // here from whatever the tree has selected.
    OnSelectionChanged();
    CentreOnParent();
}

std::string CFolderPromptDialog::GetSelectedFolder() const {
    const wxString path = m_tree->GetPath();
    if (path.empty())
        return {};
    return WithoutTrailingSlash(FromWx(path));
}

bool CFolderPromptDialog::SelectFolder(const std::string& folder) {
    if (!wxFileName::DirExists(ToWx(folder)))
        return false;
    m_tree->SetPath(ToWx(WithoutTrailingSlash(folder)));
    // Called directly so that label and button are right on return, whether or not SetPath raises
    // the selection event.
    OnSelectionChanged();
    return true;
}

void CFolderPromptDialog::OnSelectionChanged() {
    const std::string folder = GetSelectedFolder();
    m_path->SetLabel(ToWx(folder));
    // An empty m_acceptable accepts any selected folder. The test can run more than once for the
    // same folder, so it should be quick and free of side effects.
    m_ok->Enable(!folder.empty() && (!m_acceptable || m_acceptable(folder)));
}

IUserPrompt::EFolderChoice
CWxUserPrompt::ChooseFolder(const std::string& title, const std::string& initialFolder,
                            const std::function<bool(const std::string&)>& acceptable,
                            std::string& folder) {
    // The weak reference gives null once the main window is destroyed, and the dialog then opens
    // without that parent.
    CFolderPromptDialog dialog(m_mainWindow.get(), title, initialFolder, acceptable);
    if (dialog.ShowModal() != wxID_OK)
        return EFolderChoice::Cancelled;
    const std::string chosen = dialog.GetSelectedFolder();
    // OK is enabled only for an acceptable folder; a choice that names no folder of the file
    // system (the tree's empty root) is said so to the caller.
    if (chosen.empty() || !wxFileName::DirExists(ToWx(chosen)))
        return EFolderChoice::NoPath;
    // folder is written only here; on Cancelled and NoPath the caller's string keeps its value.
    folder = chosen;
    return EFolderChoice::Chosen;
}
