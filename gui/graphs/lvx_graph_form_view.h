// CLvxGraphFormView: the graph view (template 166, view 11 of the right pane), which the results
// tab shows for a 2D graph of the open result after making it the store's current graph. It is
// the host of the graph window CFunctionsWnd (1325), which draws the graph, and holds around it
// the lists that pick one function (the Y list of names, 1202, and the X list of the captions of
// the functions of the chosen name, 1254), the range text of that function (1255), its colour
// button (1203 "&Change..."), the add and remove buttons, the efficiencies of order -1 ("&E(-1)
// refl", "&E(-1) trans"), seven icon buttons of the display switches and the chart export
// ("Export to &XLS..").
//
//   [Function: Y [names v]   X [captions v]   ] "&Add function..."
//   [ [colour] [range text ..............]    ] "&E(-1) refl" "&E(-1) trans"
//                                               "&Remove function"  "Export to &XLS.."
//   icons | the graph window (grows with the view)
//
// Every operation works on the graph GetCurrentGraph() gives and does nothing without one.
// The lists and their rules live in CGraphViewLists (graph_view_rules.h); the view mirrors them
// into its drop-down lists. Printing (57607, 32911) and the preview (57609, 32912) print the
// graph on one page under the page header titled with the task; Copy (57634) puts the picture
// of the graph window on the clipboard as a bitmap.
#pragma once

#include "common/ui/print_margins.h"
#include "gui/graphs/graph_view_rules.h"
#include "gui/shell/form_view_ex.h"

#include <wx/bitmap.h>
#include <wx/print.h>

#include <functional>
#include <memory>

class CFunctionsWnd;
class CFunctionSet;
class CLvxTaskParams;
class CPrintMargins;
class wxChoice;
class wxColourData;
class wxTextCtrl;

class CLvxGraphFormView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 166;
    static constexpr int kViewId = 11;
    enum EControl {
        kGraph = 1325,
        kYList = 1202,
        kXList = 1254,
        kColor = 1203,
        kRangeText = 1255,
        kAddFunction = 32797,
        kRemove = 1204,
        kExport = 1205,
        kRefl = 32798,
        kTrans = 32799,
        kRearrange = 32807,
        kLogY = 32806,
        kGrid = 32815,
        kNodes = 32816,
        kRanges = 32860,
        kLegend = 32861,
        kReverseX = 1306,
        kFunctionGroup = 1258,
    };

    explicit CLvxGraphFormView(wxWindow* parent);
    ~CLvxGraphFormView() override;

    void OnInitialUpdateSafe() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool CanPrint() const override { return true; }
    void InitPrintPages(wxPrintDialogData& info) override;
    bool CanEditCopy() const override;
    void OnEditCopy() override;

    CFunctionsWnd* GetGraphWindow() const { return m_window; }
    // A control by its id (the commands' ids above the toolkit's bound are mapped).
    wxWindow* GetControl(int id) const;
    CGraphViewLists& GetLists();
    wxChoice* GetYList() const { return m_yList; }
    wxChoice* GetXList() const { return m_xList; }
    std::string GetRangeText() const;

    // ---- what the controls and commands do
    // The lists and buttons refilled from the current graph.
    void Refill();
    // What showing the view does: the frame's command states, the switches' checks, the
    // order -1 buttons, then Refill.
    void OnShowView();
    void OnSelchangeYList(int index);
    void OnSelchangeXList(int index);
    void UpdateRangeText();
    void OnChangeColor();
    void OnRemoveFunction();
    void OnAddFunction();
    void OnRearrangeColors();
    void OnEMinus1(bool reflected);
    void OnToggle(int id);
    void OnToolMode(int command);
    void OnExportToSpreadsheet();
    // The chart workbook written to `path`; false when it could not be (nothing is left then).
    bool ExportChart(const std::string& path);
    void OnPrint();
    void OnPrintPreview();
    // The colour button's face: the current function's colour, grey without functions.
    void DrawColorButton(wxDC& dc, const wxRect& rect, bool focused);
    // The picture that Copy puts on the clipboard: the graph window's client size.
    wxBitmap RenderCopyPicture();

    // Shows the colour dialog over `data` (the initial colour, the custom colours) and, on OK,
    // leaves the choice in it; the desktop's dialog unless set (tests answer with their own).
    // Returns what it replaced.
    using FColourChooser = std::function<bool(wxWindow* parent, wxColourData& data)>;
    static FColourChooser SetColourChooser(FColourChooser chooser);

    // The status text shown while the pointer is over icon button `id` ("" for another id).
    static const char* StatusTextOf(int id);
    static const char* ToolTipOf(int id);

private:
    class CHost;
    friend class CHost;

    void BindCommands();
    void SyncLists();
    void ListsChanged();
    void RedrawColorButton();
    void RedrawAll();
    void MarkModified();
    void SetCheck(int id, bool check);
    CPrintMargins& Margins();

    std::unique_ptr<CHost> m_host;
    CFunctionsWnd* m_window = nullptr;
    wxChoice* m_yList = nullptr;
    wxChoice* m_xList = nullptr;
    wxTextCtrl* m_range = nullptr;
    // While the view changes the lists in bulk they are mirrored once at the end.
    int m_bulk = 0;
    bool m_dirty = false;
    std::unique_ptr<CPrintMargins> m_ownMargins;
};

// One printed page of the graph: the graph window's picture in the print rectangle of the
// margins, under the header and above the footer they switch on.
void PrintGraphPage(wxDC& dc, const SDeviceMetrics& device, CFunctionsWnd& window,
                    const CPrintMargins& margins, const SPrintInfo& info);

// The print job of the graph: one page.
class CGraphPrintout : public wxPrintout {
public:
    // Neither is owned; the window must outlive the printout.
    CGraphPrintout(CFunctionsWnd& window, const CPrintMargins& margins);
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;
    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int page) override;

private:
    CFunctionsWnd& m_window;
    CPrintMargins m_margins;
};

// The template of the view, for its factory and the tests.
SDialogTemplate GraphViewTemplate();
