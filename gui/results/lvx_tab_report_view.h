// CLvxTabReportView: the order report view (template 171, view 12 of the right pane), which the
// results tab shows for a result's "Table report": the orders of one line of the step chosen in
// the view's own step tree, as the list of CTabReportList, with the order strip of that line
// below it to show, hide and recolour orders.
//
//   list 1222 (the reference window)     | 1214 "Report type", 1213 (moves right)
//                                        | 1229 "Adjust columns..." 1212 "Export to XLS..."
//                                        | 1235 "Autosize columns" 1236 "Zoom in" 1237 "Zoom out"
//                                        | step tree 1209 (moves right, grows in height)
//   group 1226 "Orders", strip 1223,     | notes 1269, 1225 "Adjust...", 1250 "Load settings",
//   scroll bar 1224 (move down, widen)   | 1251 "Save settings" (move right and down)
//
// The settings changed here (columns, formats, shown orders, colours) are the open result's
// order selection; they stay modified until saved to or read from its orders side file, and
// the settings buttons are enabled only while they are. The step tree and the columns are
// rebuilt when the store asks for it (tabReportViewRefreshPending).
#pragma once

#include "common/ui/menu_resource.h"
#include "gui/editor/order_strip_scroll.h"
#include "gui/shell/form_view_ex.h"

#include <wx/font.h>

#include <functional>
#include <memory>

class CLvxOrderSelectionLine;
class CLvxOrderSelector;
class CLvxScanstepTree;
class CLvxTaskParams;
class CPrintMargins;
class CTablePrinter;
class CTabReportList;
class wxChoice;
class wxMenu;
class wxTextCtrl;

class CLvxTabReportView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 171;
    static constexpr int kViewId = 12;
    enum EControl {
        kList = 1222,
        kTypeLabel = 1214,
        kType = 1213,
        kAdjustColumns = 1229,
        kExport = 1212,
        kAutosize = 1235,
        kZoomIn = 1236,
        kZoomOut = 1237,
        kStepTree = 1209,
        kNotes = 1269,
        kOrdersGroup = 1226,
        kStrip = 1223,
        kStripScroll = 1224,
        kAdjustOrders = 1225,
        kLoadSettings = 1250,
        kSaveSettings = 1251,
    };
    // The strip's change command (an order shown, hidden or recoloured).
    static constexpr int kStripChanged = 171;
    // The results tab's "Export" of the table report.
    static constexpr int kExportCommand = 32841;
    using FResultsSource = std::function<CLvxTaskParams*()>;
    using FMenuTracker = std::function<int(wxMenu& menu, const wxPoint& point)>;
    // The order-report settings commands of the results tab (load from and save to the
    // result's orders side file); true on success.
    using FSettingsCommand = std::function<bool(CLvxTaskParams& store)>;

    explicit CLvxTabReportView(wxWindow* parent, FResultsSource results = {});
    ~CLvxTabReportView() override;

    void OnInitialUpdateSafe() override;
    bool CanPrint() const override { return true; }
    void InitPrintPages(wxPrintDialogData& info) override;

    CLvxTaskParams* GetResults() const;
    CTabReportList* GetList() const { return m_list; }
    CLvxScanstepTree* GetStepTree() const { return m_tree; }
    CLvxOrderSelector* GetStrip() const { return m_strip; }
    int GetFontSize() const { return m_fontSize; }
    bool IsReflected() const { return m_reflected != 0; }
    void SetMenuTracker(FMenuTracker tracker) { m_menuTracker = std::move(tracker); }
    void SetSettingsCommands(FSettingsCommand load, FSettingsCommand save);

    // ---- what the controls do
    void SetReportType(int item);
    void OnAdjustColumns();
    void OnAdjustOrders();
    void OnExport();
    void OnAutosizeColumns();
    void OnZoomIn();
    void OnZoomOut();
    void OnLoadSettings();
    void OnSaveSettings();
    void OnPrint();
    void OnPrintPreview();
    void ShowContextMenu(const wxPoint& point);
    // "Load settings" and "Save settings" while the settings are modified.
    void RefreshButtons();
    // The order-report-modified flag set, the buttons refreshed.
    void MarkSettingsModified();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnShow(wxShowEvent& event);
    void OnCommand(int id);
    void SetListFont(int size);
    CLvxOrderSelectionLine* CurrentLine() const;
    CPrintMargins& Margins();

    FResultsSource m_results;
    CTabReportList* m_list = nullptr;
    CLvxScanstepTree* m_tree = nullptr;
    wxTextCtrl* m_notes = nullptr;
    wxChoice* m_type = nullptr;
    CLvxOrderSelector* m_strip = nullptr;
    COrderStripScroll m_scroll;
    int m_reflected = 1;
    int m_fontSize = 0;
    wxFont m_font;
    std::unique_ptr<CTablePrinter> m_printer;
    std::unique_ptr<CPrintMargins> m_ownMargins;
    FMenuTracker m_menuTracker;
    FSettingsCommand m_load;
    FSettingsCommand m_save;
};

SDialogTemplate TabReportViewTemplate();
