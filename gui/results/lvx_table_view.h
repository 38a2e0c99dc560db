// CLvxTableView: the user table view (template 186, view 13 of the right pane), which the
// results tab shows for a table of the open result after making it the store's current table.
// The view works on the current table in place: the list (1228, a virtual CTableListCtrl) shows
// one row per table row and one column per table column, the cells computed from the open
// result's plan and input (CTable::GetCellText) and coloured by the row checks (an invalid row
// red, the values that put a row in doubt red on pale yellow; TableCellLook). Every change of
// rows, columns or number formats marks the table modified through the store; saving is the
// results tab's business.
//
//   list 1228 (the reference window)   | 1230 "Add rows"         1229 "Adjust columns"
//                                      | 1231 "Delete rows"      1235 "Autosize columns"
//                                      | 1232 "Up" (icon 206)    1236 "Zoom in"
//                                      | 1233 "Down" (icon 207)  1237 "Zoom out"
//                                      |                         1234 "Export to XLS..."
//   (the buttons and their separators 1253, 1252, 1256 move with the right edge)
//
// The header: a click steps an angle column's unit deg -> grad -> radian; a right click opens
// the column menu "Digits" (DigitsMenuPopup: the exponential format and 0 to 16 digits). A
// right click on the rows opens the row menu "Table" (TableMenuPopup). "Up" and "Down" move a
// block of chosen rows by one, round the ends; they and "Delete rows" follow the selection.
// The list's font is 10-point "Times New Roman", zoomed from 8 to 26 points.
//
// Printing (57607, 32911) and the preview (57609, 32912), which the project view posts to the
// right pane, print the table through CTablePrinter with the program's printer and margins
// (CProjectApp::GetPrintData, GetPrintMargins), the page header titled with the task
// (CLvxTaskParams::GetPrintTitles); the preview is ShowPrintPreview's.
#pragma once

#include "gui/shell/form_view_ex.h"

#include <wx/font.h>

#include <functional>
#include <memory>
#include <vector>

class CLvxTaskParams;
class CTable;
class CTableListCtrl;
class CTablePrinter;
class CPrintMargins;
class wxMenu;
class wxListEvent;

class CLvxTableView : public CFormViewEx {
public:
    static constexpr int kTemplateId = 186;
    static constexpr int kViewId = 13;
    enum EControl {
        kList = 1228,
        kAdjustColumns = 1229,
        kAddRows = 1230,
        kDeleteRows = 1231,
        kMoveUp = 1232,
        kMoveDown = 1233,
        kExport = 1234,
        kAutosize = 1235,
        kZoomIn = 1236,
        kZoomOut = 1237,
        kSeparator1 = 1253,
        kSeparator2 = 1252,
        kSeparator3 = 1256,
    };
    // The store whose current table the view shows (null: none), asked anew at every use.
    using FResultsSource = std::function<CLvxTaskParams*()>;
    // Shows a popup menu at a point of the list and returns the toolkit id chosen (wxID_NONE:
    // dismissed); the desktop's menu unless set (tests answer with their own).
    using FMenuTracker = std::function<int(wxMenu& menu, const wxPoint& point)>;

    // On the active project's store by default.
    explicit CLvxTableView(wxWindow* parent, FResultsSource results = {});
    ~CLvxTableView() override;

    void OnInitialUpdateSafe() override;
    bool CanPrint() const override { return true; }
    void InitPrintPages(wxPrintDialogData& info) override;

    CLvxTaskParams* GetResults() const;
    // The store's current table (null: none).
    CTable* GetTable() const;
    CTableListCtrl* GetList() const { return m_list; }
    int GetFontSize() const { return m_fontSize; }
    void SetMenuTracker(FMenuTracker tracker) { m_menuTracker = std::move(tracker); }

    // ---- what the buttons and menus do
    // Shows the current table again: its columns (captions, widths shared out) and its rows.
    void Rebuild();
    void OnAddRows();
    void OnDeleteRows();
    void OnMoveUp();
    void OnMoveDown();
    void OnAdjustColumns();
    void OnAutosizeColumns();
    void OnZoomIn();
    void OnZoomOut();
    void OnExport();
    void OnPrint();
    void OnPrintPreview();
    // The header's click on list column `column`.
    void OnHeaderClick(int column);
    // The column menu of list column `column` at a point of the list, and its commands (110
    // exponential, 111 to 127 digits) on the column the menu was opened for.
    void ShowColumnMenu(int column, const wxPoint& point);
    void OnColumnCommand(int command);
    // The row menu at a point of the list.
    void ShowRowMenu(const wxPoint& point);
    // "Delete rows", "Up" and "Down" as the selection allows them.
    void UpdateRowButtons();

private:
    void OnShow(wxShowEvent& event);
    void OnCommand(int id);
    int TrackMenu(wxMenu& menu, const wxPoint& point);
    void MarkModified();
    void SetListFont(int size);
    // The header of list column `column` shows its table column's caption.
    void ShowColumnCaption(int column);
    // The margins the view prints with: the program's (a view without the program: its own).
    CPrintMargins& Margins();

    FResultsSource m_results;
    CTableListCtrl* m_list = nullptr;
    // The list's font in tenths of a point.
    int m_fontSize = 0;
    wxFont m_font;
    // The printer of a print job, from its preparation to its end.
    std::unique_ptr<CTablePrinter> m_printer;
    std::unique_ptr<CPrintMargins> m_ownMargins;
    // The list column whose header was last right-clicked: the column menu's target.
    int m_menuColumn = -1;
    FMenuTracker m_menuTracker;
};

// The template of the view, for its factory and the tests.
SDialogTemplate TableViewTemplate();
