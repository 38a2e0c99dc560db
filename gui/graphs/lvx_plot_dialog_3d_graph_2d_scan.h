// CLvxPlotDialog3DGraph2DScan ("Add function to graph", template 1542): the modal dialog that
// picks one function of a 3D graph over a 2D scanning: a quantity of the graph function menu
// (with an order and a side for the per-order quantities) and two ranges of two parameters of
// one 2D scanning, one in each of two trees of the open result's scanning plan. OK builds the
// grid into the dialog's own plot, along the parameter the scanning runs first, whichever tree
// it was picked in. The dialog keeps its template's size.
//
// The 3D picture control also asks the dialog, without showing it, whether a menu row fits:
//
//   CLvxPlotDialog3DGraph2DScan dialog(nullptr);
//   dialog.InitForGraph(graph);
//   if (!dialog.IsFunctionAllowed(15)) ...      // "Efficiency" not for this polarization
//   if (dialog.ShowModal() == wxID_OK) ... dialog.GetPlot() ...
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/core/plot.h"
#include "gui/graphs/plot_dialog_rules.h"

#include <wx/dialog.h>

class CFunctionSet;
class CLvxScanningParameters;
class wxChoice;
class wxTreeEvent;

class CLvxPlotDialog3DGraph2DScan : public wxDialog {
public:
    static constexpr int kTemplateId = 1542;
    static constexpr int kRightTree = 1325;

    explicit CLvxPlotDialog3DGraph2DScan(wxWindow* parent);
    ~CLvxPlotDialog3DGraph2DScan() override;

    // Takes the graph's three axis types, and the polarization and plan of the open result
    // (GetOpenResult); must come before ShowModal and IsFunctionAllowed.
    void InitForGraph(const CFunctionSet& graph);
    // Whether menu row 0..52 fits the graph and the task.
    bool IsFunctionAllowed(int row) const { return m_rules.IsFunctionAllowed(row); }

    // The function built by OK; empty after Cancel.
    CPlot& GetPlot() { return m_plot; }
    const CPlot& GetPlot() const { return m_plot; }

    bool CanPlot() const;
    int GetOrder() const { return m_order; }
    CLvxScanningParameters* GetLeftTree() const { return m_left; }
    CLvxScanningParameters* GetRightTree() const { return m_right; }
    wxChoice* GetFunctionList() const { return m_functions; }

    static SDialogTemplate Template();

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnFunctionSelChange();
    void OnTreeSelChanged(wxTreeEvent& event, CLvxScanningParameters* tree);
    void OnOK();
    void EnableOk();

    CPlotDialog3DRules m_rules;
    CScanParams* m_plan = nullptr;
    CPlot m_plot;
    int m_order = 0;
    bool m_initialised = false;
    CLvxScanningParameters* m_left = nullptr;
    CLvxScanningParameters* m_right = nullptr;
    wxChoice* m_functions = nullptr;
};
