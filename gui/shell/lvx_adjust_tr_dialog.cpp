/*
 * Edits column visibility on a working copy: opening the dialog copies the flags out of the
 * settings, each arrow button changes the copy and refills both lists from it, and OK writes back
 * what the shown list then holds. List entries carry no column index, so a column is found again
 * by its name, and names have to be unique. The settings pointer has to be set before the dialog
 * opens, because initialisation reads it.
 */
#include "gui/shell/lvx_adjust_tr_dialog.h"

#include "gui/shell/view_help.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/listbox.h>

#include <algorithm>

SDialogTemplate AdjustTableReportTemplate() {
    SDialogTemplate t;
    t.caption = "Adjust table report columns";
    t.width = 190;
    t.height = 137;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    auto list = [](int id) {
        SDialogControl c;
        c.kind = EDialogControlKind::ListBox;
        c.id = id;
        c.flags = kDlgMultiSelect;
        return c;
    };
    t.controls = {
        At(DlgText("Shown"), 3, 7, 80, 8),
        At(list(CLvxAdjustTRDialog::kShownList), 3, 17, 80, 86),
        // The desktop's buttons need room for their frame around a one-letter label.
        At(DlgButton(CLvxAdjustTRDialog::kHideButton, ">"), 84, 42, 22, 14),
        At(DlgButton(CLvxAdjustTRDialog::kShowButton, "<"), 84, 62, 22, 14),
        At(DlgText("Hidden"), 107, 7, 80, 8),
        At(list(CLvxAdjustTRDialog::kHiddenList), 107, 17, 80, 86),
        At(DlgDefButton(1, "OK"), 81, 116, 50, 14),
        At(DlgButton(2, "Cancel"), 137, 116, 50, 14),
    };
    return t;
}

CLvxAdjustTRDialog::CLvxAdjustTRDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // The template creates the controls, so it has to run before the two lists are looked up.
    BuildDialogTemplate(this, AdjustTableReportTemplate());
    m_shownList = dynamic_cast<wxListBox*>(FindWindow(kShownList));
    m_hiddenList = dynamic_cast<wxListBox*>(FindWindow(kHiddenList));
    Bind(wxEVT_INIT_DIALOG, &CLvxAdjustTRDialog::OnInitDialog, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowColumns(); }, kShowButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnHideColumns(); }, kHideButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { OnHelpRequest(); });
    CentreOnParent();
}

// Without settings every working flag stays 0. The snapshot taken here is what IsChanged compares
// with, so moving a column away and back counts as no change.
void CLvxAdjustTRDialog::OnInitDialog(wxInitDialogEvent&) {
    m_shown.fill(0);
    if (m_settings != nullptr)
        for (int i = 0; i < kOrderColumnCount; ++i)
            m_shown[static_cast<size_t>(i)] = (*m_settings)[static_cast<size_t>(i)].visible ? 1 : 0;
    m_saved = m_shown;
    UpdateData(false);
}

bool CLvxAdjustTRDialog::IsChanged() const {
    return m_shown != m_saved;
}

bool CLvxAdjustTRDialog::UpdateData(bool save) {
    // Storing has nothing to do here, and without settings both lists stay as they are.
    if (save || m_settings == nullptr)
        return true;
    m_shownList->Clear();
    m_hiddenList->Clear();
    // Refilling in index order keeps each list in column order, whatever order the columns were
    // moved in.
    for (int i = 0; i < kOrderColumnCount; ++i) {
        const wxString name = CLvxOrderSelection::GetColumnName(i);
        (m_shown[static_cast<size_t>(i)] != 0 ? m_shownList : m_hiddenList)->Append(name);
    }
    return true;
}

void CLvxAdjustTRDialog::MoveSelected(wxListBox* from, bool show) {
    wxArrayInt selected;
    // The selected texts are read while the lists are still intact; UpdateData clears both at the
    // end, which would make these positions invalid.
    from->GetSelections(selected);
    // A list holds at most the twelve columns.
    const size_t count = std::min<size_t>(selected.size(), kOrderColumnCount);
    for (size_t s = 0; s < count; ++s) {
        const wxString text = from->GetString(static_cast<unsigned>(selected[s]));
        for (int i = 0; i < kOrderColumnCount; ++i)
            if (text == CLvxOrderSelection::GetColumnName(i))
                m_shown[static_cast<size_t>(i)] = show ? 1 : 0;
    }
    UpdateData(false);
}

void CLvxAdjustTRDialog::OnShowColumns() {
    MoveSelected(m_hiddenList, true);
}

void CLvxAdjustTRDialog::OnHideColumns() {
    MoveSelected(m_shownList, false);
}

void CLvxAdjustTRDialog::OnOK() {
    if (m_settings != nullptr) {
        // Clearing every flag first means that only names found in the shown list end up visible.
        for (OrderColumnSetting& setting : *m_settings)
            setting.visible = false;
        for (unsigned n = 0; n < m_shownList->GetCount(); ++n) {
            const wxString text = m_shownList->GetString(n);
            for (int i = 0; i < kOrderColumnCount; ++i)
                if (text == CLvxOrderSelection::GetColumnName(i))
                    (*m_settings)[static_cast<size_t>(i)].visible = true;
        }
    }
    EndModal(wxID_OK);
}

void CLvxAdjustTRDialog::OnHelpRequest() {
    OpenHelpTopic(kHelpTopic);
}
