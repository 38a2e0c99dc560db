#include "indexelle/app/child_frame.h"

#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/indexelle_commands.h"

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
    parent->SetUpChildFrame(this, IndexelleIcon(EIndexelleIcon::Document, 32),
                            IndexelleDocumentMenu());
}
