// The folder prompt of the interactive programs: IUserPrompt::ChooseFolder (common/user_prompt.h)
// as a dialog of folders whose OK button is enabled only while the selected folder passes the
// caller's test (the launcher's "holds the program file", the border-profile prompt's "holds a
// *.ggp file"). Lumavex, Sulcarel and Indexelle register one at start:
//
//   CWxUserPrompt prompt;                  // lives as long as the program
//   SetUserPrompt(&prompt);
//   prompt.SetMainWindow(frame);           // owner of the dialog once the main window exists
//
// The dialog is our own (a folder tree, the selected path and OK and Cancel) rather than the
// desktop's folder chooser, which cannot keep its OK button off for a folder the caller refuses.
#pragma once

#include "common/user_prompt.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <functional>
#include <string>

class wxButton;
class wxGenericDirCtrl;
class wxStaticText;

class CFolderPromptDialog : public wxDialog {
public:
    // Control ids of the folder tree and of the text showing the selected folder.
    static constexpr int kTreeId = 1400;
    static constexpr int kPathId = 1401;

    CFolderPromptDialog(wxWindow* parent, const std::string& title,
                        const std::string& initialFolder,
                        std::function<bool(const std::string&)> acceptable);

    // The folder selected now, without a trailing '/'; empty when none.
    std::string GetSelectedFolder() const;
    // Selects a folder as a click in the tree would (tests, and the initial folder).
    bool SelectFolder(const std::string& folder);
    wxGenericDirCtrl* GetTree() const { return m_tree; }

private:
    void OnSelectionChanged();

    std::function<bool(const std::string&)> m_acceptable;
    wxGenericDirCtrl* m_tree = nullptr;
    wxStaticText* m_path = nullptr;
    wxButton* m_ok = nullptr;
};

class CWxUserPrompt : public IUserPrompt {
public:
    explicit CWxUserPrompt(wxWindow* mainWindow = nullptr) : m_mainWindow(mainWindow) {}
    void SetMainWindow(wxWindow* mainWindow) { m_mainWindow = mainWindow; }

    EFolderChoice ChooseFolder(const std::string& title, const std::string& initialFolder,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override;

private:
    wxWeakRef<wxWindow> m_mainWindow;
};
