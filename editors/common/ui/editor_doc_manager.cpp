/*
 * Narrows the toolkit's document manager to a single template: path and type lookups both answer
 * with the first one, without asking the user.
 */
#include "editors/common/ui/editor_doc_manager.h"

#include "common/ui/wx_text.h"

CEditorDocManager::CEditorDocManager(std::string newFileName)
    : wxDocManager(0, true), m_newFileName(std::move(newFileName)) {}

wxDocTemplate* CEditorDocManager::FindTemplateForPath(const wxString&) {
    // Null when no template has been registered yet.
    return GetTemplates().IsEmpty()
               ? nullptr
               : static_cast<wxDocTemplate*>(GetTemplates().GetFirst()->GetData());
}

wxDocTemplate* CEditorDocManager::SelectDocumentType(wxDocTemplate** templates, int count, bool) {
    return count > 0 ? templates[0] : nullptr;
}

wxString CEditorDocManager::MakeNewDocumentName() {
    // The counter only goes up, so numbers of closed documents are not reused.
    return wxString::Format("%s%d", ToWx(m_newFileName), ++m_untitled);
}

void CEditorDocManager::AddFileToHistory(const wxString&) {}
