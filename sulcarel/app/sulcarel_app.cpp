/*
 * Supplies the program-specific pieces that the shared editor application asks for: title and
 * recent-file settings at construction, then template, main window and dialog contents through
 * overrides. The base class holds the application and frame objects, and the accessors here only
 * cast them to Sulcarel's types.
 */
#include "sulcarel/app/sulcarel_app.h"

#include "common/data_folders.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/app/sulcarel_view.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/docview.h>

namespace {

SEditorAppForm SulcarelAppForm() {
    SEditorAppForm form;
    form.title = CSulcarelApp::kTitle;
    form.newFileName = CSulcarelApp::kNewFileName;
    form.recentFileCount = kSulcarelRecentFiles;
    form.recentFileSection = CSulcarelApp::kRecentFileSection;
    return form;
}

} // namespace

CSulcarelApp::CSulcarelApp() : CEditorApp(SulcarelAppForm()) {}

CSulcarelApp* CSulcarelApp::GetApp() {
    // An application of another class gives null here, as does a null pointer.
    return dynamic_cast<CSulcarelApp*>(GetEditorApp());
}

CMainFrame* CSulcarelApp::GetMainFrame() const {
    // The unchecked cast holds because MakeMainFrame creates nothing but a CMainFrame.
    return static_cast<CMainFrame*>(GetEditorFrame());
}

wxDocTemplate* CSulcarelApp::MakeTemplate(wxDocManager* manager) {
    // The template registers itself with the manager, which then owns it. The class infos let it
    // create documents and views by itself, so both classes need default constructors.
    return new wxDocTemplate(manager, "Lumavex Groove Profile Files (*.ggp)", "*.ggp", wxString(),
                             "ggp", "Profil", "Profile", CLASSINFO(CSulcarelDocument),
                             CLASSINFO(CSulcarelView));
}

CEditorMainFrame* CSulcarelApp::MakeMainFrame(wxDocManager* manager) {
    return new CMainFrame(manager);
}

SFileDialogForm CSulcarelApp::OpenFileForm() const {
    SFileDialogForm form;
    form.caption = "Open";
    GetBorderProfilesFolder(form.folder);
    form.filter = "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*||";
    return form;
}

CSulcarelDocument* CSulcarelApp::OpenDocumentFile(const std::string& path) {
    return wxDynamicCast(OpenEditorDocument(path), CSulcarelDocument);
}

SAboutBox CSulcarelApp::AboutBox() const {
    SAboutBox box;
    box.caption = "About Sulcarel";
    box.versionLine = kVersionLine;
    // These macros give the time this source file was compiled, so the text changes only when it
    // is rebuilt.
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    box.picture = SulcarelIcon(ESulcarelIcon::Program, 48);
    return box;
}
