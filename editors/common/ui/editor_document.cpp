/*
 * Connects the toolkit's document life cycle to steps the derived classes supply. Opening runs
 * OpenStep, records the path and title, then has InitialUpdate set up the views; saving ends in
 * TakeWrittenPath. OnSaveModified decides whether a close may go on.
 */
#include "editors/common/ui/editor_document.h"

#include "common/message_reporter.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/editor_app.h"

#include <cstdio>

wxIMPLEMENT_ABSTRACT_CLASS(CEditorDocument, wxDocument);

// Only the pointer to `caption` is kept, so the text must outlive the document.
CEditorDocument::CEditorDocument(const CToolkitIdTable& ids, const char* caption)
    : m_caption(caption) {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Save(); }, ids.ToToolkit(kCmdFileSave));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SaveAs(); }, ids.ToToolkit(kCmdFileSaveAs));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (wxDocManager* manager = GetDocumentManager())
                manager->CloseDocument(this);
        },
        ids.ToToolkit(kCmdFileClose));
    for (int command : {kCmdFileSave, kCmdFileSaveAs, kCmdFileClose})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); },
            ids.ToToolkit(command));
}

bool CEditorDocument::OnOpenDocument(const wxString& wxPath) {
    // Must precede InitialUpdate, whose view set-up reads the file from the path stored here.
    OpenStep(FromWx(wxPath));
    SetFilename(wxPath, false);
    SetTitle(wxFileNameFromPath(wxPath));
    SetDocumentSaved(true);
    InitialUpdate();
    OnChangeFilename(true);
    return true;
}

void CEditorDocument::TakeWrittenPath(const std::string& path) {
    const wxString wxPath = wxString::FromUTF8(path);
    // Views are not told yet; OnChangeFilename(true) does that once the title is set too.
    SetFilename(wxPath, false);
    SetTitle(wxFileNameFromPath(wxPath));
    SetDocumentSaved(true);
    OnChangeFilename(true);
    if (CEditorApp* app = CEditorApp::GetEditorApp())
        app->AddToRecentFiles(path);
}

bool CEditorDocument::OnSaveModified() {
    if (!IsModified())
        return true;
    char text[512];
    // A very long title is cut to fit the buffer, never written past it.
    std::snprintf(text, sizeof text, kSaveQuestion, GetUserReadableName().utf8_str().data());
    SMessageBox box;
    box.text = text;
    box.caption = m_caption;
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNoCancel;
    box.defaultButton = EMessageAnswer::Yes;
    switch (ReportMessage(box)) {
    case EMessageAnswer::Yes:
        // A failed or cancelled save returns false and so keeps the document open.
        return Save();
    case EMessageAnswer::No:
        // Answered once: the close that follows does not ask again.
        Modify(false);
        return true;
    default:
        return false;
    }
}
