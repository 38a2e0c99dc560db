// CLvxBorderDialogView: the right-pane view of one border (view 7, template 115), which the
// Layers tab shows when a border is selected. Above, the picture of the current border's groove
// profile over one period (CGraphWnd) with its section navigator; below, a sheet of two pages:
// the profile type page with its embedded profile pages and the border profile files, and the
// scanning modifiers page (lvx_border_pages.h).
//
// The view hands its refresh and its save to the page in front; a value that page refuses
// fails the view's save, so the frame's Start and Check stop. While the scanning modifiers page
// is in front, the picture still shows the current border's profile, drawn by the profile page
// of its type. The frame's picture tools reach the picture: no tool, move, zoom and zoom
// extents; rotate and the 2D graph's switches are unavailable while the view is shown.
//
//   views.rightPane[7] = [](wxWindow* parent) { return new CLvxBorderDialogView(parent); };
#pragma once

#include "gui/shell/form_view_ex.h"

class CGraphWnd;
class CLvxBrdProfilePropertyPage;
class CLvxBrdScanPropertyPage;
class CMainFrame;
class CProjectDoc;
class CPropertySheetGood;

// Template 115.
SDialogTemplate BorderDialogViewTemplate();

class CLvxBorderDialogView : public CFormViewEx {
public:
    static constexpr int kViewId = 7;
    static constexpr int kTemplateId = 115;
    static constexpr int kGraph = 1058;
    static constexpr int kSheetPlace = 1092;
    static constexpr int kZoomExtentsCommand = 32794;
    static constexpr const char* kSheetHelpTopic = "The Borders Item.htm";
    // The tabs of the view's sheet.
    static constexpr int kProfileTab = 0;
    static constexpr int kScanTab = 1;

    explicit CLvxBorderDialogView(wxWindow* parent);
    ~CLvxBorderDialogView() override;

    void OnInitialUpdateSafe() override;

    CGraphWnd* GetGraph() const { return m_graph; }
    CPropertySheetGood* GetSheet() const { return m_sheet; }
    CLvxBrdProfilePropertyPage* GetProfilePage() const { return m_profilePage; }
    CLvxBrdScanPropertyPage* GetScanPage() const { return m_scanPage; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    // The current border's profile drawn by the profile page of its type.
    void ShowPreviewOfType();
    void OnPictureTool(int command, int mode);
    void OnZoomExtents();
    void OnShow(bool shown);

    CLvxBrdProfilePropertyPage* m_profilePage = nullptr;
    CLvxBrdScanPropertyPage* m_scanPage = nullptr;
    CPropertySheetGood* m_sheet = nullptr;
    CGraphWnd* m_graph = nullptr;
    int m_sheetReady = 0;
};
