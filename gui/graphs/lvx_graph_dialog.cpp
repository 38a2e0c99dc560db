/*
 * Builds and runs the dialogs that describe a new graph. The templates share a frame and common
 * controls; the constructor finds the widgets by id and ties the edit to the name field's state.
 * ShowModal asks which arguments the scan plan offers and has Prepare fill the lists before the
 * window appears. Confirm reads the chosen rows back, settles the name and lets the derived class
 * write the axis types into the graph that the dialog owns. Adding that graph to the store is left
 * to the caller.
 */
#include "gui/graphs/lvx_graph_dialog.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/wx_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/shell/view_help.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

// The argument lists are wider than their first drawing (117 units), which cut off the longest
// type, "Length (A/nm/mkm/mm/m/relative)", in the desktop's font; the controls right of them
// and the frame move by as much.
constexpr int kWider = 23;

// What both templates share: the two lists of the left, their labels and the name's label.
std::vector<SDialogControl> CommonControls() {
    // Only the X list grows here, to 117 + 23 = 140 units; the Y list ends at 5 + 113 = 118, left
    // of it, and keeps its drawn width.
    return {
        At(DlgDropDown(CLvxGraphDialogBase::kXTypeId, {}), 124, 15, 117 + kWider, 65),
        At(DlgDropDown(CLvxGraphDialogBase::kYTypeId, {}), 5, 15, 113, 65),
        At(DlgText("Type of Y axis"), 5, 5, 50, 8),
        At(DlgText("Type of X axis"), 120, 5, 50, 8),
        At(DlgText("Graph name"), 5, 45, 40, 10),
    };
}

// The width comes in already enlarged: 246 + 23 = 269 units for the 2D dialog, 378 + 46 = 424 for
// the 3D one.
SDialogTemplate Frame(int width) {
    SDialogTemplate t;
    t.caption = "Add graph";
    t.width = width;
    t.height = 106;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    return t;
}

// A null `offered` lists the whole table. Otherwise it must have at least `count` entries.
void FillList(wxChoice* list, const SGraphAxisRow* rows, int count, const bool* offered) {
    if (list == nullptr)
        return;
    list->Clear();
    // The table row travels as client data because skipped rows shift the positions: with rows 0
    // and 2 offered, entry 1 carries row 2.
    for (int row = 0; row < count; ++row)
        if (offered == nullptr || offered[row])
            list->Append(ToWx(rows[row].text), reinterpret_cast<void*>(static_cast<intptr_t>(row)));
    if (list->GetCount() > 0)
        list->SetSelection(0);
}

} // namespace

SDialogTemplate CLvxGraphDialog::Template() {
    SDialogTemplate t = Frame(246 + kWider);
    // The buttons move by half the widening, 23 / 2 = 11 units in integer division, to stay near
    // the middle.
    t.controls = {At(DlgDefButton(1, "OK"), 48 + kWider / 2, 85, 50, 14),
                  At(DlgButton(2, "Cancel"), 142 + kWider / 2, 85, 50, 14)};
    for (SDialogControl& c : CommonControls())
        t.controls.push_back(c);
    t.controls.push_back(At(DlgEdit(kNameId), 5, 55, 236 + kWider, 12));
    return t;
}

SDialogTemplate CLvxGraphDialog3D::Template() {
    // The X and the Z list both grow, so the frame and the name field gain twice kWider, while the
    // Z controls move right by one kWider.
    SDialogTemplate t = Frame(378 + 2 * kWider);
    t.controls = {At(DlgDefButton(1, "OK"), 122 + kWider, 83, 50, 14),
                  At(DlgButton(2, "Cancel"), 216 + kWider, 83, 50, 14)};
    for (SDialogControl& c : CommonControls())
        t.controls.push_back(c);
    t.controls.push_back(At(DlgEdit(kNameId), 5, 55, 362 + 2 * kWider, 12));
    t.controls.push_back(At(DlgDropDown(kZTypeId, {}), 251 + kWider, 15, 117 + kWider, 65));
    t.controls.push_back(At(DlgText("Type of Z axis"), 247 + kWider, 5, 50, 8));
    return t;
}

CLvxGraphDialogBase::CLvxGraphDialogBase(wxWindow* parent, CLvxTaskParams* results,
                                         const SDialogTemplate& layout)
    : wxDialog(parent, wxID_ANY, wxString()), m_results(results) {
    BuildDialogTemplate(this, layout);
    m_x = dynamic_cast<wxChoice*>(FindWindow(kXTypeId));
    m_y = dynamic_cast<wxChoice*>(FindWindow(kYTypeId));
    // The 2D template has no such control, so m_z stays null there, which the other methods read
    // as a graph without a Z axis.
    m_z = dynamic_cast<wxChoice*>(FindWindow(kZTypeId));
    m_edit = dynamic_cast<wxTextCtrl*>(FindWindow(kNameId));
    if (m_edit != nullptr) {
        // ChangeValue sends no wxEVT_TEXT, so the text the field swaps in on a focus change does
        // not reach OnChange as if the user had typed it.
        m_edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            m_edit->ChangeValue(ToWx(m_field.OnSetFocus()));
            event.Skip();
        });
        m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            m_edit->ChangeValue(ToWx(m_field.OnKillFocus()));
            event.Skip();
        });
        m_edit->Bind(wxEVT_TEXT,
                     [this](wxCommandEvent&) { m_field.OnChange(FromWx(m_edit->GetValue())); });
    }
    // The handler does not skip the event, so the stock OK handling of wxDialog does not run and a
    // refused Confirm leaves the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    CentreOnParent();
}

// The active project is looked up at each call when no store was given; the result is null when no
// project is open.
CLvxTaskParams* CLvxGraphDialogBase::Results() const {
    if (m_results != nullptr)
        return m_results;
    CProjectDoc* document = GetActiveProjectDoc();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

bool CLvxGraphDialogBase::Prepare(const SGraphArgumentOffer& offer) {
    FillList(m_x, kGraphArgumentRows, kGraphArgumentRowCount, offer.offered.data());
    FillList(m_z, kGraphArgumentRows, kGraphArgumentRowCount, offer.offered.data());
    FillList(m_y, kGraphValueRows, kGraphValueRowCount, nullptr);
    m_field.Open();
    if (m_edit != nullptr)
        m_edit->ChangeValue(ToWx(m_field.Text()));
    if (m_x != nullptr)
        m_x->SetFocus();
    // A missing list counts as filled, so the 2D dialog is not refused for its absent Z list.
    return (m_x == nullptr || m_x->GetCount() > 0) && (m_z == nullptr || m_z->GetCount() > 0) &&
           (m_y == nullptr || m_y->GetCount() > 0);
}

// Gives the row in the axis table, not the position in the list; the cast undoes the one made in
// FillList.
int CLvxGraphDialogBase::SelectedRow(const wxChoice* list) {
    if (list == nullptr || list->GetSelection() == wxNOT_FOUND)
        return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(
        list->GetClientData(static_cast<unsigned>(list->GetSelection()))));
}

bool CLvxGraphDialogBase::Confirm() {
    const int xRow = SelectedRow(m_x);
    const int yRow = SelectedRow(m_y);
    // Without a Z list row 0 is a placeholder: it passes the test below and is a valid table
    // index, and the 2D overrides ignore it.
    const int zRow = m_z != nullptr ? SelectedRow(m_z) : 0;
    if (xRow < 0 || yRow < 0 || zRow < 0)
        return false;
    // Brings the field's state up to date when the edit shows something it was not told about.
    if (m_edit != nullptr && m_edit->GetValue() != ToWx(m_field.Text()))
        m_field.OnChange(FromWx(m_edit->GetValue()));
    const CLvxTaskParams* results = Results();
    std::string name;
    // A default name skips the test for a taken name below, since the name maker is handed
    // HasGraphOf for that.
    if (m_field.IsDefault()) {
        name = MakeDefaultName(yRow, xRow, zRow);
        if (m_edit != nullptr)
            m_edit->ChangeValue(ToWx(name));
    } else {
        name = m_field.Text();
        if (results != nullptr && results->HasGraph(name) != 0) {
            ReportMessage(
                FormatC("Graph \"%s\" already exists.\nPlease specify another name", name.c_str()),
                "Lumavex", EMessageIcon::Information);
            if (m_edit != nullptr)
                m_edit->SetFocus();
            return false;
        }
    }
    // Axis types and name are written only after the last refusal, so a refused OK leaves the
    // graph as it was.
    SetAxes(kGraphArgumentRows[xRow].axisType, kGraphValueRows[yRow].axisType,
            kGraphArgumentRows[zRow].axisType);
    m_graph.SetName(name);
    // EndModal may be called only while the dialog runs modally; a direct call of Confirm just
    // records the return code.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

CLvxGraphDialog::CLvxGraphDialog(wxWindow* parent, CLvxTaskParams* results)
    : CLvxGraphDialogBase(parent, results, Template()) {}

int CLvxGraphDialog::ShowModal() {
    CLvxTaskParams* results = Results();
    Prepare(OfferedGraphArguments(results != nullptr ? results->GetScanParams() : nullptr));
    return wxDialog::ShowModal();
}

std::string CLvxGraphDialog::MakeDefaultName(int yRow, int xRow, int) const {
    return NextDefaultGraphName(yRow, xRow, HasGraphOf(Results()));
}

void CLvxGraphDialog::SetAxes(int xType, int yType, int) {
    GetGraph().SetAxisTypes(xType, yType);
}

CLvxGraphDialog3D::CLvxGraphDialog3D(wxWindow* parent, CLvxTaskParams* results)
    : CLvxGraphDialogBase(parent, results, Template()) {}

int CLvxGraphDialog3D::ShowModal() {
    CLvxTaskParams* results = Results();
    const SGraphArgumentOffer offer =
        OfferedGraph3DArguments(results != nullptr ? results->GetScanParams() : nullptr);
    if (offer.resultsBad)
        ReportMessage(kGraphResultsBadText, "Lumavex error", EMessageIcon::Error);
    // The message alone does not end the call: wxID_CANCEL comes from a list that stayed empty.
    if (!Prepare(offer))
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

std::string CLvxGraphDialog3D::MakeDefaultName(int yRow, int xRow, int zRow) const {
    return NextDefaultGraph3DName(yRow, xRow, zRow, HasGraphOf(Results()));
}

void CLvxGraphDialog3D::SetAxes(int xType, int yType, int zType) {
    GetGraph().SetAxisTypes3(xType, yType, zType);
}
