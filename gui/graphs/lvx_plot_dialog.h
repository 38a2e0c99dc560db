// CLvxPlotDialog ("Add function to graph", template 165): the modal dialog with which a function
// is added to a 2D graph. It offers the rows of the graph function menu that fit the graph's axes
// and the open result's polarization, with an order and a side for the per-order quantities; a
// tree of the open result's scanning plan picks the range to plot against and a list the step
// of that range. OK builds the function into the dialog's own plot with the plot builders; a
// refusal keeps the dialog open with every choice as it was.
//
//   CLvxPlotDialog dialog(window);
//   dialog.InitForGraph(*GetCurrentGraph());
//   if (dialog.ShowModal() == wxID_OK)
//       ... dialog.GetPlot() ...                 // its keys even when it got no points
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/core/plot.h"
#include "gui/graphs/plot_dialog_rules.h"

#include <wx/dialog.h>

class CFunctionSet;
class CLvxScanningParameters;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTreeEvent;

class CLvxPlotDialog : public wxDialog {
public:
    static constexpr int kTemplateId = 165;
    static constexpr int kStepList = 1323;

    explicit CLvxPlotDialog(wxWindow* parent);
    ~CLvxPlotDialog() override;

    // Takes the graph's axis types, and the polarization and plan of the open result
    // (GetOpenResult); must come before ShowModal.
    void InitForGraph(const CFunctionSet& graph);
    bool IsFunctionAllowed(int row) const { return m_rules.IsFunctionAllowed(row); }

    // The function built by OK.
    CPlot& GetPlot() { return m_plot; }
    const CPlot& GetPlot() const { return m_plot; }

    // The state OK reads (also for the tests).
    bool IsReady() const;
    int GetOrder() const { return m_order; }
    int GetPreviousStep() const { return m_rules.GetPreviousStep(); }
    int GetCurrentStep() const { return m_rules.GetCurrentStep(); }
    CLvxScanningParameters* GetTree() const { return m_tree; }
    wxListCtrl* GetStepList() const { return m_steps; }
    wxChoice* GetFunctionList() const { return m_functions; }

    static SDialogTemplate Template();

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnFunctionSelChange();
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnStepItemChanged(wxListEvent& event);
    void OnOK();
    void FillSteps();
    int SelectedStep() const;
    void EnableOk();

    CPlotDialogRules m_rules;
    CScanParams* m_plan = nullptr;
    CPlot m_plot;
    int m_order = 0;
    bool m_initialised = false;
    CLvxScanningParameters* m_tree = nullptr;
    wxListCtrl* m_steps = nullptr;
    wxChoice* m_functions = nullptr;
};
