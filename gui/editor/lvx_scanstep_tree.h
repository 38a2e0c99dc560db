// CLvxScanstepTree: the tree control of the computed steps of the open result, in which the
// result views (the orders view, the text and table report views, the add-rows dialog and the
// 2D-scan graph view) pick the step, or the pair of steps of a 2D scanning, that they show. It
// shows a CScanStepTree (the tree, its selection rules and report names, scan_step_tree.h) on
// the toolkit's tree: every node of the model is one item of the control, with the model's
// label, image and packed id, and every change of the model reaches the control as it happens.
//
// A person's selection goes to the model's handlers: the status bar of the main window shows
// "Bad step: <status>" for a step without a valid result and the idle text otherwise, the
// result window (set by the host) the step's result text; whenever the current step changes the
// parent gets command 32813 (a menu command whose object is the control).
//
//   auto* tree = new CLvxScanstepTree(view, 1209);
//   tree->SetResultWindow(notes);
//   view->Bind(wxEVT_MENU, [&](wxCommandEvent&) { refresh(); }, WxIdOfResource(32813));
//   tree->Build();                                      // the first computed step selected
//   CStepOutParams* step = tree->GetStepResult(tree->GetCurrentStepItem());
//   if (step && step->status.contextCount == 2)
//       step = tree->GetStepResult2D(tree->GetCurrentStepItem(), tree->GetPartnerStepItem());
#pragma once

#include "gui/editor/scan_step_tree.h"

#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <unordered_map>

class CLvxImages;
class wxTextCtrl;

class CLvxScanstepTree : public wxTreeCtrl, private IScanStepTreeWindow, private IStepResultWindow {
public:
    static constexpr long kDefaultStyle =
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN;

    CLvxScanstepTree(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = kDefaultStyle);
    ~CLvxScanstepTree() override;

    // The model the control shows; its store is the active project's unless set there.
    CScanStepTree& GetModel() { return m_tree; }
    const CScanStepTree& GetModel() const { return m_tree; }
    // The image list of the twelve icons (kScanStepTreeIconIds); Build attaches it when the
    // control has none.
    CLvxImages* GetImages() const { return m_images.get(); }

    // The hidden root, parent of the top-level items.
    wxTreeItemId GetTopLevel() const { return m_topLevel; }
    StepNode NodeOf(const wxTreeItemId& item) const;
    wxTreeItemId ItemOf(StepNode node) const;
    // The packed id of an item (gui/core/item_ids.h; 0 for none).
    uint32_t GetItemPackedId(const wxTreeItemId& item) const;

    // The edit that shows the chosen step's result text (null: none).
    void SetResultWindow(wxTextCtrl* edit);
    wxTextCtrl* GetResultWindow() const { return m_resultEdit.get(); }

    // ---- the step tree (CScanStepTree's, on the control's items)
    void Build();
    void ExpandFirstStep() { m_tree.ExpandFirstStep(); }
    bool ExpandToFirstStep(const wxTreeItemId& item) {
        return m_tree.ExpandToFirstStep(NodeOf(item));
    }
    // An invalid item stands for the first top-level item.
    bool SelectStepByResult(const wxTreeItemId& item, const CStepOutParams* record);
    void SelectStep(const wxTreeItemId& item) { m_tree.SelectStep(NodeOf(item)); }
    void ClearCurrentStep(bool notify, bool restoreImage) {
        m_tree.ClearCurrentStep(notify, restoreImage);
    }
    wxTreeItemId GetCurrentStepItem() const { return ItemOf(m_tree.GetCurrentStep()); }
    wxTreeItemId GetPartnerStepItem() const { return ItemOf(m_tree.GetPartnerStep()); }
    CStepOutParams* GetStepResult(const wxTreeItemId& item) const {
        return m_tree.GetStepResult(NodeOf(item));
    }
    CStepOutParams* GetStepResult2D(const wxTreeItemId& a, const wxTreeItemId& b) const {
        return m_tree.GetStepResult2D(NodeOf(a), NodeOf(b));
    }
    // The record of the step the views show: the current step's, the pair's for a step of a 2D
    // scanning with a partner; null without a current step.
    CStepOutParams* GetShownStepResult() const;
    const CStepOutParams* GetRememberedStep() const { return m_tree.GetRememberedStep(); }
    static void ForgetSelectedStep() { CScanStepTree::ForgetSelectedStep(); }

    std::string GetFarFieldReportFileName() const { return m_tree.GetFarFieldReportFileName(); }
    std::string GetFarFieldReportExportName() const { return m_tree.GetFarFieldReportExportName(); }
    std::string GetInputReportFileName() const { return m_tree.GetInputReportFileName(); }
    std::string GetInputReportExportName() const { return m_tree.GetInputReportExportName(); }
    std::string GetNearFieldReportFileName() const { return m_tree.GetNearFieldReportFileName(); }
    std::string GetNearFieldReportExportName() const {
        return m_tree.GetNearFieldReportExportName();
    }
    std::string GetReflectedOrdersExportName() const {
        return m_tree.GetReflectedOrdersExportName();
    }
    std::string GetTransmittedOrdersExportName() const {
        return m_tree.GetTransmittedOrdersExportName();
    }

private:
    // IScanStepTreeWindow
    void NodeInserted(StepNode node) override;
    void NodeDeleting(StepNode node) override;
    void AllNodesDeleting() override;
    void NodeImageChanged(StepNode node) override;
    void NodeSelected(StepNode node) override;
    void NodeExpanded(StepNode node) override;
    void ShowStatusText(const std::string& text) override;
    void ShowIdleStatusText() override;
    void NotifyStepChanged() override;
    void RunLater(std::function<void()> work) override;
    // IStepResultWindow
    void SetResultText(const std::string& text) override;

    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void ForgetBranch(StepNode node);
    // Takes the selection away silently when it lies in the item's branch, so that the toolkit
    // does not select another item by itself once the item is gone.
    void UnselectInBranch(const wxTreeItemId& item);

    CScanStepTree m_tree;
    std::unique_ptr<CLvxImages> m_images;
    wxTreeItemId m_topLevel;
    std::unordered_map<StepNode, wxTreeItemId> m_items;
    wxWeakRef<wxTextCtrl> m_resultEdit;
    // Set while the control follows a selection of the model's, whose handlers have run.
    bool m_following = false;
};
