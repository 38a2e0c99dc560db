// CLvxFileDialog: the file dialog that knows the program's file kinds, their filters, default
// extensions and default folders; CLvxDocManager's project prompt is one.
//
// One folder is remembered for all file dialogs and the Open command: a dialog made with the
// kind's default folder starts there and leaves the process's current folder alone; a dialog
// without it starts in the remembered folder and makes the chosen file's folder current.
//
//   CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, nullptr);
//   if (dialog.DoModal() == wxID_OK) Export(dialog.GetPathWithDefaultExtension());
#pragma once

#include "gui/core/document_file_prompt.h"

#include <wx/filedlg.h>

#include <string>
#include <vector>

enum ELvxFileKind {
    kFileKindResults = 0,         // "*.lvx", the results folder
    kFileKindText = 1,            // "*.txt", the results folder
    kFileKindSpreadsheet = 2,     // "*.xlsx" and "*.xls", the exports folder
    kFileKindRefractiveIndex = 3, // "*.ri" and "*.ari", the refractive indices folder
    kFileKindGrooveProfile = 4,   // "*.ggp", the border profiles folder
    kFileKindProject = 5,         // the document manager's filter, the projects folder
    kFileKindXml = 6,             // "*.xml", the Vestrel folder
};

// A kind's filter in the toolkit's form ("description|pattern|..."), its default extension
// (without the dot, empty for none) and its default folder (with a trailing '/').
std::string FileKindFilter(int kind);
std::string FileKindExtension(int kind);
std::string FileKindFolder(int kind);

class CLvxFileDialog : public wxFileDialog {
public:
    CLvxFileDialog(bool open, int kind, bool useDefaultFolder, const char* initialFileName);

    // The dialog; after a confirmed dialog made with the default folder the current folder is
    // remembered. A save dialog asks before it replaces a file, also the file that a name
    // typed without its extension names once the extension is added (RunSaveFileDialog).
    int DoModal();

    // The chosen path, with the kind's extension added when the name has none.
    std::string GetPathWithDefaultExtension() const;
    const std::string& GetDefaultExtension() const { return m_extension; }
    // The extension a name typed without one takes (without the dot).
    void SetDefaultExtension(const std::string& extension) { m_extension = extension; }
    const std::string& GetInitialFolder() const { return m_initialFolder; }
    int GetKind() const { return m_kind; }

    // The process's current folder becomes the remembered one, and back.
    static void RememberCurrentFolder();
    static void RestoreRememberedFolder();
    static const std::string& GetRememberedFolder();

private:
    std::string WithExtension(const std::string& path) const;

    int m_kind;
    bool m_useDefaultFolder;
    std::string m_extension;
    std::string m_initialFolder;
    std::string m_chosenPath; // of the last confirmed dialog
};

// The project prompt of the document: a project-kind dialog in the projects folder, filtered by
// the document templates' filter names and extensions and "All Files (*.*)". The application
// registers one as the program's document file prompt.
class CLvxDocManager : public IDocumentFilePrompt {
public:
    struct STemplate {
        std::string filterName; // "Lumavex Grating Projects (*.grt)"
        std::string extension;  // ".grt"
    };
    explicit CLvxDocManager(std::vector<STemplate> templates) : m_templates(std::move(templates)) {}

    // The filter for one template (null: every template) in the toolkit's form.
    std::string BuildFilter(const STemplate* only) const;
    // Asks for a file name; true on OK, `fileName` then holds the path (with the template's
    // extension when typed without one). The title and the extra flags of the dialog are
    // given; `only` limits the filter to one template.
    bool DoPromptFileName(std::string& fileName, const std::string& title, long extraFlags,
                          bool open, const STemplate* only);
    // DoPromptFileName over every template, without extra flags (the project dialog requires
    // an existing file to open and asks before replacing one it saves into).
    bool PromptFileName(std::string& path, const std::string& title, bool open) override;

private:
    std::vector<STemplate> m_templates;
};
