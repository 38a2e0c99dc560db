// CSingleDocument: what a program's one document does whatever it holds: new, open, save and
// save as, the modified flag, the title, the recent-file list and the question about unsaved
// changes. The document lives for the whole program and is reused for every project; a derived
// document gives it the file form (Serialize) and adds its own content.
//
// Files are read and written as CArchive (common/archive.h) does: a save collects the whole
// file in memory and replaces the file in one step, so a failed save leaves the old file as it
// was. An open hands the archive to Serialize, which must take the new content only once all
// of it has been read: a file that cannot be read leaves the document as it was. Failures and
// the save question go to the program's message reporter; the file of Save As comes from the
// program's document file prompt (document_file_prompt.h).
//
//   if (document.SaveModified() && document.OnOpenDocument(path)) ...   // File Open
//   document.DoFileSave();                                              // File Save
#pragma once

#include "gui/core/project_document.h"

#include <string>
#include <utility>

class CArchive;
class CRecentFileList;

// A file whose content the document cannot take, or a content it cannot write: the reason, a
// sentence for the person ("Its scanning plan cannot be read.").
class CDocumentError {
public:
    explicit CDocumentError(std::string reason) : m_reason(std::move(reason)) {}
    const std::string& GetReason() const { return m_reason; }

private:
    std::string m_reason;
};

class CSingleDocument : public IProjectDocument {
public:
    // `defaultTitle` names a new document ("Grating1"); `extension` (".grt") is given to a
    // file name typed without one.
    CSingleDocument(std::string defaultTitle, std::string extension);
    ~CSingleDocument() override;
    CSingleDocument(const CSingleDocument&) = delete;
    CSingleDocument& operator=(const CSingleDocument&) = delete;

    // The document becomes a new one: no file, not modified, the default title.
    bool OnNewDocument() override;
    // Reads the file through Serialize. True: the file is the document's, its name the title,
    // not modified, first in the recent-file list. False: "Cannot open ..." with the file's
    // name and the reason has been shown, and the document is as it was.
    bool OnOpenDocument(const std::string& path) override;
    // Nothing to ask when not modified. Otherwise "Save changes to <file or title>?" with Yes,
    // No and Cancel: Yes saves (false when that fails), No keeps nothing, Cancel gives false.
    bool SaveModified() override;
    // The base asks SaveModified.
    bool CanCloseFrame() override;
    void OnCloseDocument() override;
    std::string GetTitle() const override { return m_title; }
    std::string GetPathName() const override { return m_path; }
    bool DoFileSave() override;
    bool DoSaveAs() override;

    // Writes the document into that file. True: the file is the document's, as after an open.
    // False: "Cannot save ..." with the file's name and the reason has been shown; the file is
    // as it was.
    bool OnSaveDocument(const std::string& path);

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified) { m_modified = modified; }
    void SetTitle(const std::string& title) { m_title = title; }
    // The document's file; its name (with its extension) becomes the title, and the file goes
    // to the top of the recent-file list.
    void SetPathName(const std::string& path);
    // The list opened and saved files go to (null: none); not owned.
    void SetRecentFileList(CRecentFileList* list) { m_recentFiles = list; }

    // Stores the document (storing archive) or reads it (loading archive). A load that throws
    // leaves the document as it was. Throws CArchiveException, CDocumentError, and the
    // parameter model's and memory manager's exceptions.
    virtual void Serialize(CArchive& archive) = 0;

private:
    // Saves into `path`, or, when it is empty, into a file the prompt names.
    bool DoSave(const std::string& path);

    std::string m_defaultTitle;
    std::string m_extension;
    std::string m_title;
    std::string m_path;
    bool m_modified = false;
    CRecentFileList* m_recentFiles = nullptr;
};
