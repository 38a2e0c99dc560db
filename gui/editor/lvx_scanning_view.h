// CLvxScanningView: the right-pane view (view 5) in which the user edits the project's scanning
// plan: which parameters are scanned, in one-dimensional scannings or in 2D scannings of two
// parameters, over which ranges, in which unit, with which N and L per range.
//
// Its tree (CLvxScanningParameters, control 1036) shows the document's CScanParams and makes
// the structural edits; the list (1191) holds the 38 parameters available for scanning; the
// value fields show the selected range or layer group. Values typed into the fields reach the
// plan through its text functions (scan_item_fields.h) when a field loses the focus, when
// another tree item is selected (a refused value keeps the old item selected) and when the
// frame stores the view before it sends a task. Every change that alters the plan marks the
// project modified; a refused value leaves the plan as it was, with the field focused and its
// text selected. The numbers of layer groups and borders are edited in place in the tree.
//
// While the frame solves or checks a task, every control but the tree is disabled: the plan can
// be browsed, not changed. The view registers itself with CLvxEditorApp as the scanning view
// whose fields the input stores before it recomputes the Green terms, and the frame reaches it
// as IScanningPlanView.
//
//   views.rightPane[CLvxScanningView::kViewId] = [](wxWindow* parent) {
//       return new CLvxScanningView(parent);
//   };
#pragma once

#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/editor/scan_item_fields.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/main_frame.h"

#include <chrono>
#include <cstdint>
#include <string>

class CProjectDoc;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxShowEvent;
class wxTextCtrl;
class wxTreeEvent;

class CLvxScanningView : public CFormViewEx, public IScanningPlanView {
public:
    static constexpr int kTemplateId = 117;
    static constexpr int kViewId = 5;
    // The controls of template 117.
    enum EControl : int {
        kTree = 1036,
        kList = 1191,
        kValuesFrame = 1192,
        kButtonsFrame = 1193,
        kStart = 1118,
        kStep = 1119,
        kEnd = 1120,
        kN = 1130,
        kL = 1131,
        kOwnN = 1354,
        kOwnL = 1355,
        kStartLabel = 1121,
        kStepLabel = 1122,
        kEndLabel = 1123,
        kNLabel = 1128,
        kLLabel = 1129,
        kRangeLabel = 1189,
        kLayerBorderLabel = 1188,
        kUnitLabel = 1194,
        kListLabel = 1190,
        kUnits = 1195,
        kAddParameter = 1179,    // "<"
        kRemoveParameter = 1181, // ">"
        kAddRange = 1176,
        kRemoveRange = 1178,
        kAddLayerBorder = 1184,
        kRemoveLayerBorder = 1186,
        kAdd2DScanning = 1364,
        kRemove2DScanning = 1363,
    };
    // Template 117: 279 x 351 dialog units, "Microsoft Sans Serif" 8 point.
    static SDialogTemplate Template();
    // The template's custom controls: the tree and the report list, then the editor's.
    static FCustomControlFactory ControlFactory();

    explicit CLvxScanningView(wxWindow* parent);
    ~CLvxScanningView() override;

    // ---- the frame's (IScanningPlanView)
    // The tree built anew from the plan and the parameter list refilled (after the document
    // replaced the plan).
    void RebuildPlan() override;
    // Enabling, unit list and value fields for the selected tree item.
    void UpdateControls() override;

    // ---- CFormViewEx
    // The tree bound to the active project's plan; the base's update; the tree built, the
    // list filled, the controls updated.
    void OnInitialUpdate() override;
    void OnInitialUpdateSafe() override;
    // The list by the flag, the base's flag, then (unless a project is being loaded)
    // UpdateControls. The tree stays enabled either way.
    void EnableControls(bool enable) override;

    // ---- the store operations: a tree item's field into the plan. True when stored (or the
    // item has no such field); false after a message, the field focused with its text selected.
    bool StoreStart(const wxTreeItemId& item);
    bool StoreEnd(const wxTreeItemId& item);
    bool StoreStep(const wxTreeItemId& item);
    bool StoreN(const wxTreeItemId& item);
    bool StoreL(const wxTreeItemId& item);
    bool StoreOwnN(const wxTreeItemId& item);
    bool StoreOwnL(const wxTreeItemId& item);

    // Gives the layer group or border `oldNumber` of the parameter (its packed id) in a
    // scanning the number `newNumber`; false, with "Layer %i already exists" or "Border %i
    // already exists", when the kind has that number there already.
    bool RenumberItem(uint32_t parameterId, int oldNumber, int newNumber, int scanning);
    // The selected tree item is a 2D scanning's root.
    bool IsScanningSelected() const;

    CLvxScanningParameters* GetTree() const { return m_tree; }
    wxListCtrl* GetList() const { return m_list; }
    // The plan the tree shows (null before the initial update).
    CScanParams* GetPlan() const { return m_tree != nullptr ? m_tree->GetPlan() : nullptr; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The handlers of the view's controls.
    void OnShowWindow(wxShowEvent& event);
    void OnTreeSelChanging(wxTreeEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeDeleteItem(wxTreeEvent& event);
    void OnTreeBeginLabelEdit(wxTreeEvent& event);
    void OnTreeEndLabelEdit(wxTreeEvent& event);
    void OnParameterListItemChanged(wxListEvent& event);
    void OnAddParameter();
    void OnRemoveParameter();
    void OnAddRange();
    void OnRemoveRange();
    void OnAddLayerBorder();
    void OnRemoveLayerBorder();
    void OnAdd2DScanning();
    void OnRemove2DScanning();
    void OnOwnNClicked();
    void OnOwnLClicked();
    void OnUnitSelected();
    void OnEditKillFocus(EScanField field);

    // The store of one field of an item (StoreStart and its siblings).
    bool StoreField(const wxTreeItemId& item, EScanField field);
    wxTextCtrl* EditOf(EScanField field) const;
    // The plan entry of a tree item.
    SScanItemRef ItemRef(const wxTreeItemId& item) const;
    // Own N (L) clear: the N (L) edit shows the plan's default and the own flag and the value
    // are stored for the selected item.
    void StoreDefaultCounts();
    // The renumbering of a layer group or border typed into the tree, once the tree's edit
    // control has gone.
    void ApplyItemNumber(ScanNode parameter, SScanItemRef item, std::string text);
    // The focus back in an edit that holds a refused value, its whole text selected.
    void RefocusEdit(wxTextCtrl* edit);
    // Whether a refusal of this text in this field is new: the same refusal that a click
    // reports twice (the field losing the focus, then the tree refusing to move) is shown once.
    bool IsNewRefusal(EScanField field, const SScanItemRef& item, const std::string& text);
    // Marks the project modified; `exchange`: a store, which does not mark a project being
    // loaded.
    void MarkModified(bool exchange);
    CProjectDoc* Document() const;
    // A guarded command: inside a status-pane block, the parameter model's and memory
    // manager's exceptions shown.
    void RunCommand(void (CLvxScanningView::*command)());
    void EnableButton(int id, bool enable);
    void FocusControl(int id);

    CLvxScanningParameters* m_tree = nullptr;
    wxListCtrl* m_list = nullptr;
    wxChoice* m_units = nullptr;
    wxCheckBox* m_ownN = nullptr;
    wxCheckBox* m_ownL = nullptr;
    SScanValueFields m_fields;
    // Set while the view goes: its handlers do nothing then.
    bool m_destroying = false;

    struct SRefusal {
        EScanField field = kScanFieldStart;
        SScanItemRef item;
        std::string text;
        std::chrono::steady_clock::time_point at;
    };
    SRefusal m_lastRefusal;
    bool m_hasRefusal = false;
};
