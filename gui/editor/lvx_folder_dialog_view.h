// CLvxFolderDialogView: the right-pane view of a folder, a layer group or the grating root
// (view 8, template 118). It shows the picture of the folder's stack (CFolderWnd), the
// folder's total thickness relative to the period, and two commands on the folder's layers:
// "Check for" tells whether the borders of any layer touch or cross, "Remove" gives each such
// layer a shift that separates its borders (folder_intersections.h).
//
// The folder is the range of layers CLvxInParams keeps as folder first and last layer (−1: no
// folder selected), which the Layers tab sets before it shows the view. The picture and the
// thickness are those of the editor's current plane section. While the frame solves or checks
// a task both commands are disabled.
//
//   views.rightPane[8] = [](wxWindow* parent) { return new CLvxFolderDialogView(parent); };
#pragma once

#include "gui/shell/form_view_ex.h"

class CFolderWnd;
class CMainFrame;
class CProjectDoc;

// Template 118.
SDialogTemplate FolderViewTemplate();

class CLvxFolderDialogView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 118;
    static constexpr int kViewId = 8;
    // The controls of template 118.
    static constexpr int kPicture = 1100;
    static constexpr int kPictureGroup = 1101;
    static constexpr int kCheck = 1127;
    static constexpr int kRemove = 1131;
    static constexpr int kIntersectionsGroup = 1217;
    static constexpr int kThicknessLabel = 1162;
    static constexpr int kThickness = 1160;
    static constexpr int kInfoGroup = 1219;

    explicit CLvxFolderDialogView(wxWindow* parent);

    void OnInitialUpdateSafe() override;
    void EnableControls(bool enable) override;
    // A view activated by a click or a Tab into one of its controls keeps the focus there.
    void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) override;

    // "Check for": the folder's layers in order, the first whose borders meet ends it.
    void OnCheckIntersections();
    // "Remove": each layer whose borders meet gets its separating shift.
    void OnRemoveIntersections();

    CFolderWnd* GetPicture() const { return m_picture; }
    // The total layer thickness last shown, relative to the period.
    double GetTotalThickness() const { return m_totalThickness; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    void OnShow(bool shown);

    CFolderWnd* m_picture = nullptr;
    double m_totalThickness = 0.0;
};
