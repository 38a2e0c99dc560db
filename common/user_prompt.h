// IUserPrompt: the questions the common services ask the user (today: choosing a folder).
//
// The interactive programs implement it with their own dialogs and register it with
// SetUserPrompt; the command-line programs register a CConsoleUserPrompt. Without a registered
// prompt every question counts as cancelled.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class IUserPrompt {
public:
    enum class EFolderChoice {
        Cancelled, // the user gave up
        Chosen,    // `folder` holds the chosen folder's path, without a trailing '/'
        NoPath,    // the choice names no folder of the file system
    };

    virtual ~IUserPrompt() = default;

    // Lets the user pick a folder. The choice can be confirmed only for a folder that
    // `acceptable` approves (the dialog's OK button stays disabled otherwise). initialFolder,
    // when not empty, is selected first.
    virtual EFolderChoice ChooseFolder(const std::string& title, const std::string& initialFolder,
                                       const std::function<bool(const std::string&)>& acceptable,
                                       std::string& folder) = 0;
};

// The prompt of the program (null: none); not owned.
void SetUserPrompt(IUserPrompt* prompt);
IUserPrompt* GetUserPrompt();

// Asks on a text console: prints the title and reads a folder path, one a line; an empty line
// or the end of input cancels; a folder that is not acceptable is refused and asked again.
// A relative path is taken from the current directory.
class CConsoleUserPrompt : public IUserPrompt {
public:
    CConsoleUserPrompt(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}
    EFolderChoice ChooseFolder(const std::string& title, const std::string& initialFolder,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override;

private:
    std::istream& m_in;
    std::ostream& m_out;
};
