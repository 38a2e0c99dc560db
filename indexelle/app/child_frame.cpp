#include "indexelle/app/child_frame.h"

#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/indexelle_commands.h"

#include <wx/icon.h>

namespace {

SEditorChildForm IndexelleChildForm() {
    SEditorChildForm form;
    form.tableShareNumerator = 1;
    form.tableShareDenominator = 3;
    form.helpTopic = kEditingHelpTopic;
    form.ids = &IndexelleIds();
    return form;
}

} // namespace

CChildFrame::CChildFrame(wxDocument* document, wxView* view, CMainFrame* parent)
    : CEditorChildFrame(document, view, parent, IndexelleChildForm()) {
    wxIcon icon;
    icon.CopyFromBitmap(IndexelleIcon(EIndexelleIcon::Document, 32));
    SetIcon(icon);
    SetMenuBar(MakeMenuBar(IndexelleDocumentMenu(), IndexelleIds(), IndexellePrompt));
    parent->RefreshRecentFileMenu(GetMenuBar());
    // Help opens where the main window sends it (a test records it).
    SetHelpOpener([parent](const std::string& topic) { parent->ShowHelp(topic); });
}
