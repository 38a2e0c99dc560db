// CLvxGraph2DScanning: the 3D graph view (template 1541, view 14 of the right pane), which the
// results tab shows for a 3D graph of the open result after making it the store's current
// graph. It hosts the 3D graph control CLvx3DPicture2D (1372), which draws the graph's grids as
// surfaces inside the scene's cube, and holds around it the three lists that pick one function
// (Y the quantity 1374, X the scanning's first parameter 1375, Z its second 1261), the scanning
// text of that function (1255), its colour swatch (1376 "&Change..."), the add, remove,
// order -1 and export buttons, the column of icon buttons of the display switches and the mesh
// number (1297).
//
//   [Function: Y [v]  X [v]  Z [v]              ]   "Add function"
//   [ [colour] [scanning text ..............]  ]   "&E(-1) refl" "&E(-1) trans"
//   the picture (grows with the view)          icons  "Remove function" "Export to XLS"
//
// What it computes from the graph lives in graph3d_rules.h. Every operation works on the graph
// GetCurrentGraph() gives and does nothing without one.
#pragma once

#include "common/ui/print_margins.h"
#include "gui/core/graph_display.h"
#include "gui/graphs3d/graph3d_rules.h"
#include "gui/shell/form_view_ex.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_graph2d_scan.h"

#include <wx/image.h>
#include <wx/print.h>

#include <functional>
#include <memory>
#include <string>

class CFunctionSet;
class CLvx3DPicture2D;
class wxChoice;
class wxColourData;
class wxDC;
class wxMenu;
class wxTextCtrl;

class CLvxGraph2DScanning : public CFormViewEx {
public:
    static constexpr int kTemplateId = 1541;
    static constexpr int kViewId = 14;
    enum EControl {
        kPicture = 1372,
        kYList = 1374,
        kXList = 1375,
        kZList = 1261,
        kColor = 1376,
        kScanningText = 1255,
        kAddFunction = 1367,
        kRefl = 32798,
        kTrans = 32799,
        kRemove = 1368,
        kExport = 1370,
        kUnused = 1369,
        kRearrange = 32807,
        kLogY = 1380,
        kLogX = 1381,
        kLogZ = 1382,
        kGrid = 1377,
        kNodes = 1378,
        kMesh = 1297,
        kReverseX = 1306,
        kReverseZ = 1307,
        kRangesX = 32935,
        kRangesZ = 32862,
        kRangesY = 32863,
        kLegend = 32861,
        kUnitX = 32864,
        kUnitZ = 32888,
    };
    // The camera distance of a graph whose view was never stored (its camera Z is 1.0).
    static constexpr double kFirstCameraZ = 10.311313384761563;

    explicit CLvxGraph2DScanning(wxWindow* parent);
    ~CLvxGraph2DScanning() override;

    void OnInitialUpdateSafe() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool CanPrint() const override { return true; }
    void InitPrintPages(wxPrintDialogData& info) override;
    bool CanEditCopy() const override;
    void OnEditCopy() override;

    CLvx3DPicture2D* GetPicture() const { return m_picture; }
    wxWindow* GetControl(int id) const;
    wxChoice* GetList(EGraph3DList list) const;
    std::string GetScanningText() const;
    const SGraph3DLegend& GetLegend() const { return m_legend; }
    const std::string (&GetAxisCaptions() const)[3] { return m_captions; }
    CLvx3DGraph2DScan& GetScene() { return m_scene; }
    const SGraphDisplayOptions& GetOptions() const { return m_options; }
    int GetMeshNumber() const;

    // ---- what the controls and commands do
    void OnShowView(bool shown);
    void FillFunctionLists();
    void UpdateRangeText();
    void RebuildLegend();
    void RebuildScene();
    void UpdateLogButtons();
    void SelectFunctionByNames(EGraph3DList changed);
    void RefreshPicture();
    void OnAddFunction();
    void OnRemoveFunction();
    void OnToggle(int id);
    void OnLogScale(int id);
    void OnToolMode(int command);
    void OnChangeColor();
    void OnRearrangeColors();
    void OnExportToSpreadsheet();
    // "&E(-1) refl" and "&E(-1) trans": the efficiencies of order -1 of reflected or transmitted
    // light over the 2D scannings of a scanned parameter, which the order -1 dialog picks when
    // three or more could serve.
    virtual void OnEMinus1Refl();
    void OnEMinus1Trans();
    // The chart workbook written to `path`; false when it could not be.
    bool ExportChart(const std::string& path);
    // 57607 and 32911, 57609 and 32912: the picture on one page under the page header titled
    // with the task.
    void OnPrint();
    void OnPrintPreview();
    // The unit menu of the X (axis 0) or Z (axis 1) axis; the popup shown (or handed to the
    // hook).
    void OnUnitMenu(int axis);
    // A unit command of menu 226: the X (0) or Z (1) values converted to `unit`.
    void ChangeAxisUnit(int unit, int axis);
    // The unit popups are handed to this instead of being shown (tests); empty: shown.
    using FMenuHook = std::function<void(wxMenu& menu)>;
    static void SetUnitMenuHookForTesting(FMenuHook hook);
    static constexpr const char* kUnitRelativeError =
        "Error: can't change measure unit to \"relative to period\"";
    // The "&Change..." swatch: the selected function's colour.
    void DrawColorButton(wxDC& dc, const wxRect& rect, bool focused);

    // Shows the colour dialog over `data` and, on OK, leaves the choice in it; the desktop's
    // dialog unless set (tests answer with their own). Returns what it replaced.
    using FColourChooser = std::function<bool(wxWindow* parent, wxColourData& data)>;
    static FColourChooser SetColourChooser(FColourChooser chooser);

    // The status text shown while the pointer is over icon button `id` ("" for another id).
    static const char* StatusTextOf(int id);
    static const char* ToolTipOf(int id);

private:
    void BindCommands();
    void RedrawView();
    void SetCheck(int id, bool check);
    bool GetCheck(int id) const;
    void EnableControl(int id, bool enable);
    void MarkModified();
    void OnEMinus1(bool reflected);
    // The names the three lists show selected.
    SGraph3DNames SelectedTexts() const;

    CPrintMargins& Margins();

    CLvx3DPicture2D* m_picture = nullptr;
    wxChoice* m_lists[3] = {nullptr, nullptr, nullptr};
    wxTextCtrl* m_scanningText = nullptr;
    SGraph3DLegend m_legend;
    std::string m_captions[3];
    CLvx3DFont m_fonts[4];
    CLvx3DGraph2DScan m_scene;
    // The graph window's switches and bounds, kept without a window: what the export reads.
    SGraphDisplayOptions m_options;
    int m_mesh = 3;
    std::unique_ptr<CPrintMargins> m_ownMargins;
};

// One printed page of the 3D graph: the header and footer the margins switch on, and the
// picture in the print rectangle between them.
void PrintGraph3DPage(wxDC& dc, const SDeviceMetrics& device, const wxImage& picture,
                      const CPrintMargins& margins, const SPrintInfo& info);

// The print job of the 3D graph: one page, the picture as it was when the job started
// (PrintGraph3DPage).
class CGraph3DPrintout : public wxPrintout {
public:
    CGraph3DPrintout(const wxImage& picture, const CPrintMargins& margins);
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;
    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int page) override;

private:
    wxImage m_picture;
    CPrintMargins m_margins;
};

// The template of the view, for its factory and the tests.
SDialogTemplate Graph2DScanningTemplate();
