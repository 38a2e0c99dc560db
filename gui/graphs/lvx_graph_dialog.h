// The two "Add graph" dialogs that make a new, empty graph of the open result:
// CLvxGraphDialog (template 169) a 2D graph, with the types of its Y and X axes and its name;
// CLvxGraphDialog3D (template 1540) a 3D graph over a 2D scanning, with a Z axis besides. The X
// (and Z) lists offer "Discrete", "Difraction angle" and the types of the scanned parameters
// that have computed steps (graph_dialog_rules.h); the name field shows "<default>" until the
// user types a name, and a default name is made on OK from the axis types and a counter of the
// program run. A name a graph of the open result already has keeps the dialog open. The 3D
// dialog over a 2D scanning with a failed step says "Results are bad!" and ends cancelled
// without showing. F1 opens "The-Graphs-Item.html".
//
//   CLvxGraphDialog dialog(nullptr, &store);
//   if (dialog.ShowModal() == wxID_OK) store.AddGraph(dialog.GetGraph());
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/core/function_set.h"
#include "gui/graphs/graph_dialog_rules.h"

#include <wx/dialog.h>

#include <string>

class CLvxTaskParams;
class wxChoice;
class wxTextCtrl;

// What both dialogs share: the lists, the name field and OK.
class CLvxGraphDialogBase : public wxDialog {
public:
    static constexpr int kXTypeId = 1326;
    static constexpr int kYTypeId = 1327;
    static constexpr int kNameId = 1328;
    static constexpr int kZTypeId = 1329;
    static constexpr const char* kHelpTopic = "The-Graphs-Item.html";

    // The new graph: empty ("Noname") until OK gives it its axis types and name.
    CFunctionSet& GetGraph() { return m_graph; }
    const CFunctionSet& GetGraph() const { return m_graph; }
    // The name field's state.
    const CGraphNameField& GetNameField() const { return m_field; }
    wxTextCtrl* GetNameEdit() const { return m_edit; }
    wxChoice* GetXList() const { return m_x; }
    wxChoice* GetYList() const { return m_y; }
    // The Z list of the 3D dialog; null in the 2D one.
    wxChoice* GetZList() const { return m_z; }

    // OK as its button does it: true when the dialog ends with the graph made.
    bool Confirm();

protected:
    // `results`: the store of the open result (null: the active project's).
    CLvxGraphDialogBase(wxWindow* parent, CLvxTaskParams* results, const SDialogTemplate& layout);

    CLvxTaskParams* Results() const;
    // Fills the lists and opens the name field; false when a list stays empty.
    bool Prepare(const SGraphArgumentOffer& offer);
    // The row a list's selected entry stands for (-1: none).
    static int SelectedRow(const wxChoice* list);

private:
    virtual std::string MakeDefaultName(int yRow, int xRow, int zRow) const = 0;
    virtual void SetAxes(int xType, int yType, int zType) = 0;

    CLvxTaskParams* m_results;
    CFunctionSet m_graph;
    CGraphNameField m_field;
    wxChoice* m_x = nullptr;
    wxChoice* m_y = nullptr;
    wxChoice* m_z = nullptr;
    wxTextCtrl* m_edit = nullptr;
};

class CLvxGraphDialog : public CLvxGraphDialogBase {
public:
    static constexpr int kTemplateId = 169;

    explicit CLvxGraphDialog(wxWindow* parent, CLvxTaskParams* results = nullptr);
    // Offers the X types of the open result's plan, then shows the dialog.
    int ShowModal() override;

    static SDialogTemplate Template();

private:
    std::string MakeDefaultName(int yRow, int xRow, int zRow) const override;
    void SetAxes(int xType, int yType, int zType) override;
};

class CLvxGraphDialog3D : public CLvxGraphDialogBase {
public:
    static constexpr int kTemplateId = 1540;

    explicit CLvxGraphDialog3D(wxWindow* parent, CLvxTaskParams* results = nullptr);
    // Offers the X and Z types of the plan's 2D scannings, then shows the dialog; a failed
    // step of a 2D scanning: the message, and wxID_CANCEL without showing.
    int ShowModal() override;

    static SDialogTemplate Template();

private:
    std::string MakeDefaultName(int yRow, int xRow, int zRow) const override;
    void SetAxes(int xType, int yType, int zType) override;
};
