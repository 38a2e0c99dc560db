// CEditorDocument: what the documents of both editors do alike in the toolkit's document
// framework: the Save, Save As and Close commands of the document's window (always enabled),
// the open step (the path stored; the program's reader runs in the table view's set-up right
// after), the question "Save changes to <title>?" before a modified document closes, and the
// written file becoming the document's path and title and entering the recent-file list.
//
//   class CSulcarelDocument : public CEditorDocument, private ISulcarelDocListener {
//       CSulcarelDocument() : CEditorDocument(SulcarelIds(), CSulcarelDoc::kCaption) {}
//       void OpenStep(const std::string& path) override { m_doc.OpenDocument(path); }
//       void InitialUpdate() override;  // the views' set-up
//       ...
//   };
#pragma once

#include <wx/docview.h>

#include <string>

class CToolkitIdTable;

class CEditorDocument : public wxDocument {
public:
    static constexpr const char* kSaveQuestion = "Save changes to %s?";

    // `ids`: the program's toolkit ids; `caption`: the caption of the document's questions.
    CEditorDocument(const CToolkitIdTable& ids, const char* caption);

    // Stores the path, runs the open step and the views' set-up; the file is read by the table
    // view's set-up, and one it cannot read is reported there.
    bool OnOpenDocument(const wxString& path) override;
    // Asks "Save changes to <title>?" (Yes, No, Cancel); false keeps the document open.
    bool OnSaveModified() override;

protected:
    // What the program does with the path being opened, before the views' set-up.
    virtual void OpenStep(const std::string& path) = 0;
    // The views' set-up after the open or new step.
    virtual void InitialUpdate() = 0;
    // The written file is the document's from now on: its path and title, and a place in the
    // recent-file list.
    void TakeWrittenPath(const std::string& path);

private:
    const char* m_caption;

    wxDECLARE_ABSTRACT_CLASS(CEditorDocument);
};
