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
