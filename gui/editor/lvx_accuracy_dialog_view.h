// CLvxAccuracyDialogView: the accuracy view (view 4 of the right pane, template 112), which the
// General tab shows for "Solver optimizing". It edits the solver options of the project's
// input: the solver type (Separating, Penetrating), the linear algorithm (Gauss, FOM; the
// penetrating solver has Gauss only), the conductivity of the lowest border, accelerating
// convergence, the integration step, the number of collocation points N and of Green function
// terms L with their spins, the cache, parallel processing and the saving of near-field
// parameters. The view has no picture: showing it takes the picture tools away.
//
// Changing the solver type or N also moves L (by the rules of accuracy_view_rules.h) and the N
// and L of the project's scanning plan, whose view (IScanningPlanView, view 5) then shows its
// fields again; changing the conductivity re-evaluates which optical mountings are available.
// One refresh path: every handler changes the input and ends with UpdateData(false), whose
// exchange shows the check states and enables, brings L up to date from the order table under
// the separating solver, shows N and L and gives them to the plan as its defaults. While the
// main frame solves or checks a task every control is disabled and nothing changes.
//
//   views.rightPane[CLvxAccuracyDialogView::kViewId] = [](wxWindow* parent) {
//       return new CLvxAccuracyDialogView(parent);
//   };
#pragma once

#include "gui/shell/form_view_ex.h"

class CMainFrame;
class CProjectDoc;
class CLvxParamEdit;
class wxCheckBox;
class wxSpinEvent;
class wxToggleButton;

class CLvxAccuracyDialogView : public CFormViewEx {
public:
    static constexpr int kViewId = 4;
    static constexpr int kTemplateId = 112;

    explicit CLvxAccuracyDialogView(wxWindow* parent);
    ~CLvxAccuracyDialogView() override;

    // ---- CFormViewEx
    void OnInitialUpdateSafe() override;
    // Stores the request; false: every button, field and check box disabled; true: all of them,
    // the algorithm buttons only under the separating solver.
    void EnableControls(bool enable) override;
    // The checked conductivity button (a click that activated the view keeps its control).
    void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) override;

    // ---- parts, for the tests
    CLvxParamEdit* GetField(int id) const;
    wxToggleButton* GetButton(int id) const;
    wxCheckBox* GetCheck(int id) const;
    // The last value given to EnableControls.
    bool GetEnableRequest() const { return m_enableRequest != 0; }
    // Set while a Separating or Penetrating click is handled.
    bool IsSolverTypeGuarded() const { return m_solverTypeGuard != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    // The refresh's part towards the buttons: the check states and the algorithm's enables.
    void ShowChecks();
    // The four buttons of the two choices that are not refused while the view is activated.
    bool KeepChoiceWhileActivating(int id);
    // The scanning view (view 5) shows its fields again from the plan.
    void UpdateScanningView();

    // ---- handlers
    void OnSeparating();
    void OnPenetrating();
    void OnConductivity(bool finite);
    void OnAlgorithm(int algorithm);
    void OnIntegrationStep(int type);
    // A check box or push-like check of a switch: its parameter follows its state.
    void OnSwitch(int id, bool checked);
    void OnFieldKillFocus();
    void OnTermsSpin(wxSpinEvent& event);
    void OnCollocationSpin(wxSpinEvent& event);
    void OnShow(bool shown);

    int m_enableRequest = 1;
    int m_solverTypeGuard = 0;
    bool m_inKillFocus = false;
};

// Template 112 (174 x 284 dialog units).
SDialogTemplate AccuracyViewTemplate();
