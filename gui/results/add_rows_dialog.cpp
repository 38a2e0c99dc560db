/*
 * Lets the user gather table rows from the tree of computed steps into a pending list that the
 * caller takes after OK. Pressing "<" makes CollectTableRows extend m_rows from the selected tree
 * node, and the list box then shows the same rows as text. A list index therefore has to stay
 * equal to the index in m_rows, because removal passes list selections straight on as row indices.
 * The tree is filled when the dialog initialises, not in the constructor.
 */
#include "gui/results/add_rows_dialog.h"

#include "common/ui/wx_text.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/results/table_dialog_controls.h"
#include "gui/shell/view_help.h"

#include <wx/listbox.h>

#include <algorithm>

SDialogTemplate AddRowsDialogTemplate() {
    using D = CAddRowsDialog;
    SDialogTemplate t;
    t.caption = "Add rows";
    t.width = 330;
    t.height = 196;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        At(DlgText("Rows to be added"), 7, 7, 130, 8),
        DlgWideListBox(D::kRowsList, true, 7, 18, 140, 152),
        DlgPushLikeCheck(D::kAddButton, "<", 152, 70, 26, 14),
        DlgPushLikeCheck(D::kRemoveButton, ">|", 152, 90, 26, 14),
        At(DlgText("Scanning parameters"), 183, 7, 130, 8),
        DlgStepTree(D::kStepTree, 183, 18, 140, 152),
        At(DlgDefButton(1, "OK"), 217, 176, 50, 14),
        At(DlgButton(2, "Cancel"), 273, 176, 50, 14),
    };
    return t;
}

CAddRowsDialog::CAddRowsDialog(wxWindow* parent, FResultsSource results)
    : wxDialog(parent, wxID_ANY, wxString()) {
    // The controls exist only after this call, so the lookups below must follow it. A control that
    // is missing or of another class gives null, which the handlers test for.
    BuildDialogTemplate(this, AddRowsDialogTemplate(), TableDialogControlFactory());
    m_list = dynamic_cast<wxListBox*>(FindWindow(kRowsList));
    m_tree = dynamic_cast<CLvxScanstepTree*>(FindWindow(kStepTree));
    m_ok = FindWindow(wxID_OK);
    m_remove = FindWindow(kRemoveButton);
    // An empty results function is not passed on, so the tree's model keeps the source it already
    // has.
    if (m_tree != nullptr && results)
        m_tree->GetModel().SetResultsSource(std::move(results));
    Bind(wxEVT_INIT_DIALOG, &CAddRowsDialog::OnInitDialog, this);
    BindPushButton(this, kAddButton, [this] { OnAdd(); });
    BindPushButton(this, kRemoveButton, [this] { OnRemove(); });
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelection(); }, kRowsList);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    CentreOnParent();
}

void CAddRowsDialog::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (m_tree != nullptr)
        m_tree->Build();
    // Nothing is pending or selected yet, so neither removing nor confirming has anything to work
    // on.
    if (m_remove != nullptr)
        m_remove->Disable();
    if (m_ok != nullptr)
        m_ok->Disable();
}

void CAddRowsDialog::OnAdd() {
    if (m_tree == nullptr)
        return;
    const wxTreeItemId selected = m_tree->GetSelection();
    if (!selected.IsOk())
        return;
    // The old size marks where the new rows begin. With 3 rows before and 5 after, the loop
    // appends the texts of rows 3 and 4, leaving the entries already shown and their selection
    // alone.
    const size_t before = m_rows.Size();
    CollectTableRows(m_tree->GetModel(), m_tree->NodeOf(selected), m_rows);
    if (m_list != nullptr && m_rows.Size() > before) {
        wxArrayString texts;
        texts.reserve(m_rows.Size() - before);
        for (size_t i = before; i < m_rows.Size(); ++i)
            texts.Add(ToWx(m_rows.Texts()[i]));
        m_list->Append(texts);
    }
    if (m_ok != nullptr)
        m_ok->Enable();
}

void CAddRowsDialog::OnRemove() {
    if (m_list == nullptr)
        return;
    wxArrayInt selections;
    m_list->GetSelections(selections);
    std::vector<long> chosen(selections.begin(), selections.end());
    // Puts the indices in ascending order before they go to m_rows.Remove.
    std::sort(chosen.begin(), chosen.end());
    m_rows.Remove(chosen);
    // The list shows the rows left, in their order.
    wxArrayString texts;
    texts.reserve(m_rows.Size());
    for (const std::string& text : m_rows.Texts())
        texts.Add(ToWx(text));
    // Refilling the whole list brings its indices back in step with m_rows. It also drops the
    // selection, which is why the remove button goes off until a new choice is made.
    m_list->Set(texts);
    if (m_remove != nullptr)
        m_remove->Disable();
    if (m_ok != nullptr && m_rows.Empty())
        m_ok->Disable();
}

void CAddRowsDialog::OnListSelection() {
    if (m_remove != nullptr)
        m_remove->Enable();
}
