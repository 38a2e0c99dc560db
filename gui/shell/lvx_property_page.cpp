#include "gui/shell/lvx_property_page.h"

#include "common/ui_switches.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/view_help.h"

CLvxPropertyPage::CLvxPropertyPage(wxWindow* sheet, int templateId, const SDialogTemplate& page,
                                   const FCustomControlFactory& factory)
    : wxPanel(sheet, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_templateId(templateId) {
    BuildDialogTemplate(this, page, factory);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { OnHelp(); });
}

CLvxPropertyPage::CLvxPropertyPage(wxWindow* sheet)
    : wxPanel(sheet, wxID_ANY), m_templateId(kDefaultTemplate) {
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { OnHelp(); });
}

bool CLvxPropertyPage::OnKillActive() {
    // A click on another tab takes the focus first: the field's own check has just refused
    // the text and shown the stored value again, which would pass now. The page stays, with
    // the field, which took the focus back, in front.
    if (m_fieldRefused) {
        m_fieldRefused = false;
        return false;
    }
    const bool ok = UpdateData(true);
    UpdateData(false);
    if (!ok) {
        wxWindow* focus = wxWindow::FindFocus();
        if (focus && IsEditField(focus))
            SelectWholeText(focus);
    }
    return ok;
}

void CLvxPropertyPage::OnEditKillFocus() {
    if (!KillFocusCheckEnabled(false, 0))
        return;
    const bool ok = UpdateData(true);
    // The refusal counts for what the same input goes on to do (the click on a tab that took
    // the focus); once the loop is idle again the field is checked anew when next left.
    m_fieldRefused = !ok;
    if (!ok)
        CallAfter([this] { m_fieldRefused = false; });
    wxWindow* focus = wxWindow::FindFocus();
    UpdateData(false);
    if (!ok && focus && IsEditField(focus))
        SelectWholeText(focus);
}

void CLvxPropertyPage::EnableControls(bool enable) {
    m_enabled = enable;
}

void CLvxPropertyPage::OnHelp() {
    OpenHelpTopic(PropertyPageHelpTopic(m_templateId));
}
