// What the Solver's window asks its user, behind one interface: the frame and the view ask it,
// the program answers with the real dialogs (CSolverDialogs), tests with scripted answers.
//
// Every question is asked with no lock of the server held, so that the server's threads go on
// while a dialog is open; whatever a question was about is looked up again afterwards.
#pragma once

#include "common/message_reporter.h" // EMessageIcon

#include <string>

class wxWindow;

// The close dialog's three radio groups, each the 0-based index of the chosen button:
//   solved   0 automatic save, 1 manual save, 2 delete all
//   running  0 try to stop, 1 delete all
//   queued   0 delete all
struct SCloseDialogAnswer {
    int solved = 0;
    int running = 0;
    int queued = 0;
};

// The options dialog's fields.
struct SOptionsAnswer {
    bool enableReset = false;
    int threads = 1; // 1 .. 32
    std::string resultsFolder;
    std::string autosaveFolder;
};

class ISolverDialogs {
public:
    virtual ~ISolverDialogs() = default;
    // "Lumavex Solver closing": false for Cancel. `answer` comes preset.
    virtual bool AskCloseChoices(SCloseDialogAnswer& answer) = 0;
    // A question with Yes and No, No being the default: true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // "Lumavex problem saving": true for "Save" with the entered name, false for "Don't save".
    virtual bool AskSaveTaskName(std::string& name) = 0;
    // "Rename task": true for OK with the entered name.
    virtual bool AskRenameTask(std::string& name) = 0;
    // "Lumavex Solver options": true for OK with the entered values; the number of threads can
    // be changed only when `threadsEditable`. The dialog itself keeps asking while a folder
    // does not exist or the number lies outside 1 .. 32.
    virtual bool AskOptions(SOptionsAnswer& options, bool threadsEditable) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             EMessageIcon icon) = 0;
    // "About Lumavex Solver", with its "System Info..." dialog.
    virtual void ShowAbout() = 0;
    // Opens a page of the help.
    virtual void ShowHelp(const char* topic) = 0;
};

// The help pages of the Solver's window and dialogs.
inline constexpr const char* kHelpMainWindow = "The-Lumavex-6.7-Solver-Application.html";
inline constexpr const char* kHelpOptions = "The-Lumavex-Solver-Options-Dialog.html";
inline constexpr const char* kHelpClosing = "Exiting-Solver-During-Computations.html";
inline constexpr const char* kHelpRename = "S-The-Tools-Menu.html";

// The first of the two folders that does not exist as a directory: 1 for the results folder,
// 2 for the autosave folder, 0 when both do.
int FindMissingOptionsFolder(const SOptionsAnswer& options);

// The real dialogs, modal over `parent`.
class CSolverDialogs : public ISolverDialogs {
public:
    explicit CSolverDialogs(wxWindow* parent) : m_parent(parent) {}
    void SetParent(wxWindow* parent) { m_parent = parent; }

    bool AskCloseChoices(SCloseDialogAnswer& answer) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool AskSaveTaskName(std::string& name) override;
    bool AskRenameTask(std::string& name) override;
    bool AskOptions(SOptionsAnswer& options, bool threadsEditable) override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     EMessageIcon icon) override;
    void ShowAbout() override;
    void ShowHelp(const char* topic) override;

private:
    wxWindow* m_parent = nullptr;
};
