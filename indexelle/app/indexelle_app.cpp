/*
 * Fills the editor framework's hooks with Indexelle's own parts: a form for the base constructor,
 * then the document template, main window, Open dialog and About box when the base class asks for
 * them. The lookups hand the application, its frame and opened documents to other code under their
 * own types. The unchecked cast of the frame relies on MakeMainFrame making a CMainFrame.
 */
#include "indexelle/app/indexelle_app.h"

#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/ri_file_dialogs.h"
#include "indexelle/indexelle_commands.h"

#include <wx/docview.h>

namespace {

SEditorAppForm IndexelleAppForm() {
    SEditorAppForm form;
    form.title = CIndexelleApp::kTitle;
    // New documents are "Indexelle1", ...
    form.newFileName = CIndexelleApp::kTitle;
    // Must equal the count given to IsStandardFrameCommand, which helps decide whether the frame
    // takes a command.
    form.recentFileCount = kIndexelleRecentFiles;
    form.recentFileSection = CIndexelleApp::kRecentFileSection;
    return form;
}

} // namespace

CIndexelleApp::CIndexelleApp() : CEditorApp(IndexelleAppForm()) {}

CIndexelleApp* CIndexelleApp::GetApp() {
    // Null when there is no editor application or it is of another class.
    return dynamic_cast<CIndexelleApp*>(GetEditorApp());
}

CMainFrame* CIndexelleApp::GetMainFrame() const {
    return static_cast<CMainFrame*>(GetEditorFrame());
}

wxDocTemplate* CIndexelleApp::MakeTemplate(wxDocManager* manager) {
    // Any file opens as an Indexelle document (the reader decides what it holds).
    return new wxDocTemplate(manager, "Indexelle Files", "*.ri", wxString(), "ri", "Indexelle",
                             "Refractive Index Library", CLASSINFO(CIndexelleDocument),
                             CLASSINFO(CIndexelleView));
}

CEditorMainFrame* CIndexelleApp::MakeMainFrame(wxDocManager* manager) {
    return new CMainFrame(manager);
}

SFileDialogForm CIndexelleApp::OpenFileForm() const {
    return LibraryFileDialogForm("Open", "");
}

CIndexelleDocument* CIndexelleApp::OpenDocumentFile(const std::string& path) {
    return wxDynamicCast(OpenEditorDocument(path), CIndexelleDocument);
}

SAboutBox CIndexelleApp::AboutBox() const {
    SAboutBox box;
    box.caption = "About Indexelle";
    box.versionLine = kVersionLine;
    // The macros carry the time this source file was compiled, so relinking alone does not move
    // the date.
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    box.versionId = 1270;
    box.buildLabelId = 1273;
    box.buildTextId = 1004;
    box.systemInfoId = 1264;
    box.picture = IndexelleIcon(EIndexelleIcon::Program, 48);
    return box;
}
