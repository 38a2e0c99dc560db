/*
 * Holds the fixed tables of Indexelle's main window and hands them out as one resources object:
 * toolbars, prompts, menus, toolbar pictures and shortcut keys. The tables are tied together by
 * command id, so a new toolbar button needs its id in the bar, a prompt and a painter, and an
 * entry in IsCheckButton if it stays pressed. Button pictures are painted by code from the map in
 * Painters, which FrameToolPicture passes to the editors' shared function. The window and document
 * icons reuse the same axes and curves. The toolbars stand in the order of CMainFrame::EToolBar,
 * main bar first.
 */
#include "indexelle/app/main_frame_resources.h"

#include "common/ui/command_pictures.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/editor_prompts.h"
#include "editors/common/ui/editor_resources.h"
#include "indexelle/indexelle_commands.h"

#include <wx/dc.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace pictures;

namespace {

// ---- toolbars and prompts

const std::vector<SEditorToolBar> kToolBars = {
    EditorMainToolBar(),
    {131,
     "Graph",
     "ToolBar.Graph",
     {kCmdNormalSize, kCmdZoomOut, 0, kCmdZoomCursor, kCmdCenter, kCmdAim, 0, kCmdLogarithmicView,
      kCmdSpline, kCmdLegend, kCmdGrid, 0, kCmdDeleteRow, kCmdInsertRow, 0, kCmdShowNodes, 0,
      kCmdRefreshGraph}},
};

// Indexelle's own commands; the framework's standard ones are both editors'.
const SCommandPrompt kPrompts[] = {
    {kCmdImportExcel, "Import table from Microsoft Excel format\nImport from Excel"},
    {kCmdImportCsv, "Import table from CSV format\nImport from CSV"},
    {kCmdExportExcel, "Export table into Microsoft Excel format\nExport to Excel"},
    {kCmdExportCsv, "Export table into CSV format\nExport to CSV"},
    {kCmdInsertRow, "Insert a row in the table\nInsert row"},
    {kCmdDeleteRow, "Delete a row from the table\nDelete row"},
    {kCmdRefreshGraph, "Refresh the graph using the new table values\nRefresh graph"},
    {kCmdLogarithmicView, "Toggle logarithmic view\nLogarithmic view"},
    {kCmdSpline, "Toggle spline approximation\nSpline approximation"},
    {kCmdLegend, "Toggle the legend\nLegend"},
    {kCmdShowNodes, "Show the nodes on the graph\nShow nodes"},
    {kCmdGrid, "Toggle the grid\nGrid"},
    {kCmdAim, "Aiming cursor\nAim"},
    {kCmdZoomCursor, "Select the desired area for enlargement\nZoom graph cursor"},
    {kCmdCenter, "Center the graph\nCenter"},
    {kCmdZoomOut, "Zoom the graph out\nZoom out"},
    {kCmdNormalSize, "Show the graph in normal size\nNormal size"},
};

// ---- menus

std::vector<SMenuItem> ImportMenu() {
    // Both menu bars take their Import popup from here, so the two cannot drift apart.
    return {MenuCommand(kCmdImportExcel, "E&xcel"), MenuCommand(kCmdImportCsv, "&CSV")};
}

// Has no Close, Save, Export or Print and no Edit or Tools menu, since those act on an open
// document. Import stays because it makes a new library file and opens that.
const std::vector<SMenuItem> kFrameMenu = {
    MenuPopup("&File",
              {MenuCommand(kCmdFileNew, "&New\tCtrl+N"),
               MenuCommand(kCmdFileOpen, "&Open...\tCtrl+O"), MenuPopup("&Import", ImportMenu()),
               MenuSeparator(), MenuCommand(kCmdFilePrintSetup, "P&rint Setup..."), MenuSeparator(),
               RecentFilesItem(), MenuSeparator(), MenuCommand(kCmdAppExit, "E&xit")}),
    MenuPopup("&View", {MenuCheck(kCmdViewToolBar, "&Toolbar"),
                        MenuCheck(kCmdViewStatusBar, "&Status Bar")}),
    MenuPopup("&Help", {MenuCommand(kCmdHelpTopics, "&Help Topics"), MenuSeparator(),
                        MenuCommand(kCmdAppAbout, "&About Indexelle...")}),
};

// The toolkit's tabbed documents are never cascaded, tiled or arranged: the Window menu keeps
// the split of a document's window alone.
const std::vector<SMenuItem> kDocumentMenu = {
    MenuPopup(
        "&File",
        {MenuCommand(kCmdFileNew, "&New\tCtrl+N"), MenuCommand(kCmdFileOpen, "&Open...\tCtrl+O"),
         MenuCommand(kCmdFileClose, "&Close"), MenuCommand(kCmdFileSave, "&Save\tCtrl+S"),
         MenuCommand(kCmdFileSaveAs, "Save &As..."), MenuSeparator(),
         MenuPopup("&Import", ImportMenu()),
         MenuPopup("&Export",
                   {MenuCommand(kCmdExportExcel, "E&xcel"), MenuCommand(kCmdExportCsv, "&CSV")}),
         MenuSeparator(), MenuCommand(kCmdFilePrint, "&Print...\tCtrl+P"),
         MenuCommand(kCmdFilePrintPreview, "Print Pre&view"),
         MenuCommand(kCmdFilePrintSetup, "P&rint Setup..."), MenuSeparator(), RecentFilesItem(),
         MenuSeparator(), MenuCommand(kCmdAppExit, "E&xit")}),
    MenuPopup("&Edit",
              {MenuCommand(kCmdEditCopy, "&Copy\tCtrl+C"),
               MenuCommand(kCmdEditPaste, "&Paste\tCtrl+V"), MenuSeparator(),
               MenuCommand(kCmdInsertRow, "&Insert row"), MenuCommand(kCmdDeleteRow, "&Delete row"),
               MenuSeparator(), MenuCommand(kCmdRefreshGraph, "&Refresh graph")}),
    MenuPopup("&View",
              {MenuCheck(kCmdViewToolBar, "&Toolbar"), MenuCheck(kCmdViewStatusBar, "&Status Bar"),
               MenuSeparator(), MenuCheck(kCmdLogarithmicView, "&Logarithmic View"),
               MenuCheck(kCmdSpline, "Spline &Approximation"), MenuCheck(kCmdLegend, "&Legend"),
               MenuCheck(kCmdShowNodes, "Show Nodes")}),
    MenuPopup("&Tools",
              {MenuCheck(kCmdAim, "&Aim"), MenuCheck(kCmdZoomCursor, "&Zoom graph cursor"),
               MenuCheck(kCmdCenter, "&Center"), MenuSeparator(),
               MenuCommand(kCmdZoomOut, "Zoom &out"), MenuCommand(kCmdNormalSize, "&Normal size")}),
    MenuPopup("&Window", {MenuCommand(kCmdWindowSplit, "S&plit")}),
    MenuPopup("&Help", {MenuCommand(kCmdHelpTopics, "&Help Topics"), MenuSeparator(),
                        MenuCommand(kCmdAppAbout, "&About Indexelle...")}),
};

// Tools and view switches are check items, so the popup can show their state; the zoom and print
// entries are plain commands. The grid has no entry here or in the menu bars, only its toolbar
// button.
const std::vector<SMenuItem> kContextMenu = {
    MenuCheck(kCmdAim, "Aim"),
    MenuCheck(kCmdCenter, "Center"),
    MenuCheck(kCmdZoomCursor, "Zoom graph cursor"),
    MenuSeparator(),
    MenuCheck(kCmdLogarithmicView, "Logarithmic view"),
    MenuCheck(kCmdSpline, "Spline approximation"),
    MenuCheck(kCmdLegend, "Legend"),
    MenuCheck(kCmdShowNodes, "Show nodes"),
    MenuSeparator(),
    MenuCommand(kCmdNormalSize, "Normal size"),
    MenuCommand(kCmdZoomOut, "Zoom out"),
    MenuSeparator(),
    MenuCommand(kCmdFilePrint, "Print"),
    MenuCommand(kCmdFilePrintPreview, "Print preview"),
};

// ---- pictures

// A pair of axes in the lower left of the grid.
void Axes(wxDC& dc) {
    // y grows downwards, so y = 14 is the bottom. DrawLine leaves out its end point: the corner
    // (2, 14) comes from the second line, not the first.
    Pen(dc, kInk);
    dc.DrawLine(2, 1, 2, 14);
    dc.DrawLine(2, 14, 15, 14);
}

// n falling with the wavelength and k rising, as over an absorption edge.
void IndexCurves(wxDC& dc) {
    // With y growing downwards, n going from 4 to 8 falls and k going from 12 to 4 rises. The
    // point counts passed to DrawLines must match the arrays. The red pen stays selected
    // afterwards, so a caller that draws on must set its own.
    Pen(dc, wxColour(0, 0, 150));
    const wxPoint n[] = {{3, 4}, {6, 5}, {9, 7}, {12, 8}, {15, 8}};
    dc.DrawLines(5, n);
    Pen(dc, wxColour(150, 0, 0));
    const wxPoint k[] = {{3, 12}, {6, 12}, {9, 10}, {12, 6}, {15, 4}};
    dc.DrawLines(5, k);
}

// Draws a magnifier with a minus, or with a plus when asked. As DrawLine omits the end point, 4 to
// 9 covers 4 to 8, five units centred on 6 in both directions.
void Lens(wxDC& dc, bool plus) {
    Magnifier(dc, 6, 6);
    Pen(dc, kBlue, 1);
    dc.DrawLine(4, 6, 9, 6);
    if (plus)
        dc.DrawLine(6, 4, 6, 9);
}

// The map is built on the first call and lives until the program ends, so the returned reference
// stays valid. Painters set the pens and brushes they need, because the helpers leave theirs
// selected in the DC.
const std::map<int, FPicturePainter>& Painters() {
    static const std::map<int, FPicturePainter> painters = {
        {kCmdNormalSize,
         [](wxDC& dc) {
             // The frame comes before the curves, which would leave their red pen for it.
             Pen(dc, kInk);
             NoFill(dc);
             dc.DrawRectangle(1, 1, 14, 13);
             IndexCurves(dc);
         }},
        {kCmdZoomOut, [](wxDC& dc) { Lens(dc, false); }},
        {kCmdZoomCursor,
         [](wxDC& dc) {
             // The lens goes first, as it leaves its own pen selected. The dotted rectangle is the
             // area to enlarge; without NoFill it could paint over the magnifier.
             Lens(dc, true);
             dc.SetPen(wxPen(kInk, 1, wxPENSTYLE_DOT));
             NoFill(dc);
             dc.DrawRectangle(10, 10, 5, 4);
         }},
        {kCmdCenter,
         [](wxDC& dc) {
             // The circle spans x 3 to 13 and y 2 to 12, and the cross lines run past it on all
             // four sides.
             Pen(dc, kInk);
             NoFill(dc);
             dc.DrawCircle(8, 7, 5);
             dc.DrawLine(8, 0, 8, 15);
             dc.DrawLine(1, 7, 16, 7);
         }},
        {kCmdAim,
         [](wxDC& dc) {
             // Four separate arms leave the middle around (8, 7) open, which tells this picture
             // from the one for Center.
             Pen(dc, kInk);
             dc.DrawLine(8, 1, 8, 6);
             dc.DrawLine(8, 9, 8, 14);
             dc.DrawLine(1, 7, 6, 7);
             dc.DrawLine(10, 7, 15, 7);
         }},
        {kCmdLogarithmicView,
         [](wxDC& dc) {
             Axes(dc);
             // The ticks of one decade, crowding towards its top.
             for (int y : {13, 9, 7, 6, 5})
                 dc.DrawLine(2, y, 4, y);
             // The longer tick marks the top of the decade. It still uses the ink pen from Axes,
             // so the blue pen may only be set after it.
             dc.DrawLine(1, 3, 5, 3);
             Pen(dc, kBlue, 2);
             dc.DrawLine(5, 12, 14, 3);
         }},
        {kCmdSpline,
         [](wxDC& dc) {
             Axes(dc);
             // The dash style needs a wxPen of its own. The pen replaces the one Axes selected, so
             // the axes must be drawn before it.
             dc.SetPen(wxPen(wxColour(200, 0, 200), 1, wxPENSTYLE_SHORT_DASH));
             const wxPoint curve[] = {{3, 12}, {5, 8}, {7, 6}, {9, 6}, {11, 8}, {13, 10}, {15, 9}};
             dc.DrawSpline(7, curve);
         }},
        {kCmdLegend,
         [](wxDC& dc) {
             Pen(dc, kInk);
             // The box is filled first, or it would cover the swatches. These have the colours of
             // n and k in IndexCurves; each spans three units, 4 to 6 and 8 to 10, so the text
             // lines at y = 5 and 9 meet their middles.
             Fill(dc, wxColour(255, 255, 200));
             dc.DrawRectangle(1, 2, 14, 11);
             Fill(dc, wxColour(0, 0, 150));
             dc.DrawRectangle(3, 4, 3, 3);
             Fill(dc, wxColour(150, 0, 0));
             dc.DrawRectangle(3, 8, 3, 3);
             dc.DrawLine(8, 5, 13, 5);
             dc.DrawLine(8, 9, 13, 9);
         }},
        {kCmdGrid,
         [](wxDC& dc) {
             Pen(dc, wxColour(120, 120, 120));
             // v takes 2, 6, 10 and 14, giving four lines each way.
             for (int v = 2; v <= 14; v += 4) {
                 dc.DrawLine(v, 1, v, 15);
                 dc.DrawLine(1, v, 15, v);
             }
         }},
        {kCmdDeleteRow, DeleteRowPicture()},
        {kCmdInsertRow, InsertRowPicture()},
        {kCmdShowNodes,
         [](wxDC& dc) {
             Pen(dc, wxColour(0, 0, 150));
             const wxPoint line[] = {{1, 12}, {5, 5}, {10, 9}, {14, 3}};
             dc.DrawLines(4, line);
             Fill(dc, wxColour(0, 0, 150));
             // Each square is centred on its point: (5, 5) gives 4 to 6 both ways. Line and
             // squares share one array, so they stay aligned.
             for (const wxPoint& p : line)
                 dc.DrawRectangle(p.x - 1, p.y - 1, 3, 3);
         }},
        {kCmdRefreshGraph,
         [](wxDC& dc) {
             IndexCurves(dc);
             Pen(dc, kGreen, 2);
             NoFill(dc);
             // Angles run counter-clockwise in degrees from three o'clock, so 60 to 330 leaves a
             // quarter open on the right. The arc starts near (7, 1.5), where the head is drawn.
             // NoFill must precede the arc, whose sector would otherwise be filled, and the head
             // needs the fill back.
             dc.DrawEllipticArc(1, 1, 8, 8, 60, 330);
             Fill(dc, kGreen);
             const wxPoint head[] = {{7, 0}, {10, 3}, {6, 4}};
             dc.DrawPolygon(3, head);
         }},
    };
    return painters;
}

// The buttons that stay pressed while their switch or tool is on.
bool IsCheckButton(int commandId) {
    // These ids, apart from the grid, are also check items in the menus. The two lists are
    // separate, so a new switch must be added to both.
    switch (commandId) {
    case kCmdZoomCursor:
    case kCmdCenter:
    case kCmdAim:
    case kCmdLogarithmicView:
    case kCmdSpline:
    case kCmdLegend:
    case kCmdGrid:
    case kCmdShowNodes:
        return true;
    default:
        return false;
    }
}

// Binds Indexelle's painters to the shared function, giving the one-argument form that the
// resources table takes.
wxBitmap FrameToolPicture(int commandId) {
    return EditorToolBarPicture(commandId, Painters());
}

// Cut, undo and F1 have no command here: their keys stay with the focused field.
const std::vector<SEditorKey> kKeys = {
    {wxACCEL_CTRL, WXK_INSERT, kCmdEditCopy},  {wxACCEL_SHIFT, WXK_INSERT, kCmdEditPaste},
    {wxACCEL_SHIFT, WXK_F1, kCmdContextHelp},  {wxACCEL_NORMAL, WXK_F6, kCmdNextPane},
    {wxACCEL_SHIFT, WXK_F6, kCmdPreviousPane},
};

} // namespace

// Indexelle adds no ids of its own to the editors' table.
const CToolkitIdTable& IndexelleIds() {
    return EditorIds();
}

const SEditorResources& IndexelleResources() {
    // The values are matched to the members by position. The three menus have the same type, so
    // swapping two of them would still compile and show the wrong menu. The pointers stay valid
    // because the tables are at namespace scope.
    static const SEditorResources resources{&kToolBars,    IsCheckButton, FrameToolPicture,
                                            kPrompts,      &kFrameMenu,   &kDocumentMenu,
                                            &kContextMenu, kKeys,         kIndexelleRecentFiles};
    return resources;
}

// Any value other than Document gets the graph icon. The painters use the same coordinates
// whatever size is asked for.
wxBitmap IndexelleIcon(EIndexelleIcon icon, int size) {
    if (icon == EIndexelleIcon::Document)
        return PaintPicture(
            [](wxDC& dc) {
                // The page is the background, so it comes before the two strokes: n falling in
                // blue, k rising in red.
                Page(dc);
                Pen(dc, wxColour(0, 0, 150));
                dc.DrawLine(5, 6, 11, 8);
                Pen(dc, wxColour(150, 0, 0));
                dc.DrawLine(5, 12, 11, 7);
            },
            size, size);
    // A graph of n and k over the wavelength, on white.
    return PaintPicture(
        [](wxDC& dc) {
            Pen(dc, kInk);
            Fill(dc, kPaper);
            // The filled square must come first, or it would hide the axes and curves.
            dc.DrawRectangle(0, 0, 16, 16);
            Axes(dc);
            IndexCurves(dc);
        },
        size, size);
}
