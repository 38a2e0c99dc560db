// CLvxOrdersFormView: the orders view (template 116, view 9 of the right pane), which the
// results tab shows for a result's "Picture": a 3D picture of the incident radiation and the
// diffraction orders of the chosen computed step of the open result, with their directions,
// relative efficiencies and colours; beside it the tree of the result's computed steps and a
// read-only note with the chosen step's result text (its lines scroll sideways, unbroken);
// below it the order dialog (template 119)
// on the open result's order selection, whose strips choose which orders are shown, in which
// colours, and what is highlighted and described.
//
//   picture 1096 (the reference window)   | step tree 1209 (moves right, grows in height)
//   order dialog on group 1109            | notes 1269 (moves right and down)
//   (moves down, grows in width)          |
//
// The view keeps nothing of its own about orders or steps: the selection is the open result's
// (its orders file keeps it), the chosen step the tree's. The picture is rebuilt from them at
// every exchange towards the controls (showing the view, a change of the step, a change in the
// order dialog); the tree is rebuilt only when the open result asks for it
// (ordersViewRefreshPending: a new result, order settings loaded). Changes in the order
// dialog mark the result's order settings modified. A step that failed, or no step at all,
// gives the picture of the result's input without step data.
//
// Commands: the picture tools (32782 none, 32779 rotate, 32780 move, 32781 zoom) press the
// frame's tool button and set the picture's tool; 32794 frames the whole scene; 32813 (the
// step tree's) refreshes.
#pragma once

#include "gui/shell/form_view_ex.h"
#include "gui/view3d/lvx3d_font.h"

#include <functional>
#include <memory>

class CLvx3DDiffraction;
class CLvx3DPicture;
class CLvxOrderDialog;
class CLvxScanstepTree;
class CLvxTaskParams;
class wxStaticBox;
class wxTextCtrl;

class CLvxOrdersFormView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 116;
    static constexpr int kViewId = 9;
    enum EControl {
        kPicture = 1096,
        kOrderDialogPlace = 1109,
        kStepTree = 1209,
        kNotes = 1269,
    };
    // The store whose loaded result the view shows (null: none), asked anew at every use.
    using FResultsSource = std::function<CLvxTaskParams*()>;

    // On the active project's store by default.
    explicit CLvxOrdersFormView(wxWindow* parent, FResultsSource results = {});
    ~CLvxOrdersFormView() override;

    void OnInitialUpdateSafe() override;
    // Rebuilds the scene for the current step (or pair of steps) and redraws.
    void RefreshPicture();

    CLvxTaskParams* GetResults() const;
    CLvx3DPicture* GetPicture() const { return m_picture; }
    CLvx3DDiffraction* GetScene() const { return m_scene.get(); }
    CLvxScanstepTree* GetStepTree() const { return m_tree; }
    wxTextCtrl* GetNotes() const { return m_notes; }
    CLvxOrderDialog* GetOrderDialog() const { return m_orderDialog; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnShow(wxShowEvent& event);
    void OnTool(int tool);
    void OnZoomExtents();

    FResultsSource m_results;
    wxTextCtrl* m_notes = nullptr;
    CLvxScanstepTree* m_tree = nullptr;
    wxStaticBox* m_orderPlace = nullptr;
    CLvx3DPicture* m_picture = nullptr;
    // The fonts of the scene, as it uses them: the axes' and the orders' labels, the Greek
    // letters of the angles in the scene, the legend's small texts and its Greek letters.
    CLvx3DFont m_font1;
    CLvx3DFont m_font2;
    CLvx3DFont m_font3;
    CLvx3DFont m_font4;
    std::unique_ptr<CLvx3DDiffraction> m_scene;
    CLvxOrderDialog* m_orderDialog = nullptr;
};

// The template of the view, for its factory and the tests.
SDialogTemplate OrdersViewTemplate();
