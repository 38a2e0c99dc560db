// CEditorDocManager: the document framework of an editor with one kind of document. Any file
// opens with that kind's template (the program's reader decides what the file holds), new
// documents are named "<new-file name>1", "<new-file name>2", ..., and the toolkit keeps no
// recent-file list of its own: the program keeps its list in the suite's settings key
// (CRecentFileList, common/recent_file_list.h).
#pragma once

#include <wx/docview.h>

#include <string>

class CEditorDocManager : public wxDocManager {
public:
    explicit CEditorDocManager(std::string newFileName);

    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int count, bool sort) override;
    wxString MakeNewDocumentName() override;
    void AddFileToHistory(const wxString& file) override;

private:
    std::string m_newFileName;
    int m_untitled = 0;
};
