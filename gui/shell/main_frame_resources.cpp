/*
 * Describes the main frame's commands as constant tables and turns them into menus, prompts,
 * toolbar bitmaps and icons. A numeric command id is the key throughout: the same number picks the
 * prompt, the menu entry, the toolbar slot, the shortcut and the painter. The menu bar is a tree
 * of plain structs that one recursive function turns into wxMenu objects and another flattens into
 * a list of ids. Pictures are small drawing functions in two maps, run when a bitmap is asked for.
 * The tables don't change after they are built, so the public functions may be called in any
 * order.
 */
#include "gui/shell/main_frame_resources.h"

#include "common/ui/command_pictures.h"
#include "common/ui/wx_text.h"
#include "gui/shell/lvx_command_ids.h"

#include <wx/accel.h>
#include <wx/dc.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

namespace {

// ---- toolbars and prompts

const std::vector<SToolBarResource> kToolBars = {
    {120,
     "Main",
     "ToolBar.Main",
     {57600, 57601, 57603, 32879, 0, 57634, 0, 57607, 0, 57609, 0, 32771, 32771}},
    {141, "Picture", "ToolBar.View", {32782, 32779, 32780, 32781, 0, 32794}},
    {142, "Grating", "ToolBar.LB", {32783, 32784, 32785, 32786, 32878}},
    {171, "Graphs & Tables", "ToolBar.Graph", {32800, 32801, 32802, 32803}},
    {143, "Calculations & Results", "ToolBar.Calc", {32775, 32790, 0, 32792, 0, 32795, 32810}},
};

// One string carries two texts, split at the first newline: the long one for the status line, then
// the short one for the tooltip. Entries 32858 and 32859 have no newline and so no tooltip.
struct SPrompt {
    int id;
    const char* text;
};

// The lookup returns the first match, so an id listed twice would keep only its earlier text.
const SPrompt kPrompts[] = {
    {32771, "Show or hide the status pane\nToggle status pane"},
    {32775, "Start calculations using an external solver\nStart calculations"},
    {32776, "Switch to previous pane or toggle status pane\nUpper pane"},
    {32777, "Switch to next pane\nNext pane"},
    {32778, "Switch to previous pane\nPrevious pane"},
    {32779, "Rotate 3D picture\nRotate 3D picture"},
    {32780, "Move 2D or 3D picture\nMove picture"},
    {32781, "Zoom 2D or 3D picture\nZoom"},
    {32782, "Cancel picture tool selection\nNo operations with picture"},
    {32783, "Delete the selected item from Layers&Borders tree\nDelete selected item"},
    {32784, "Clone the selected item in Layers&Borders tree\nClone selected item"},
    {32785, "Create a new layer\nNew layer"},
    {32786, "Create a new folder\nNew folder"},
    {32788, "Show or hide the Grating Toolbar\nToggle Grating Toolbar"},
    {32789, "Show or hide the Picture Toolbar\nToggle Picture Toolbar"},
    {32790, "Stop calculations (it may take some time)\nStop calculations"},
    {32791, "Show or hide the Calculation Toolbar\nToggle Calculation Toolbar"},
    {32792, "Check parameters for validity and compatibility\nCheck parameters"},
    {32794, "Zoom and move 2D or 3D picture to see it all\nZoom extents"},
    {32795, "Restore input parameters from output for the solved problem\nRestore input "
            "parameters"},
    {32800, "Add a graph or a table to the selected problem\nAdd graph/table"},
    {32801, "Remove a graph or a table from the selected problem\nRemove graph/table"},
    {32802, "Save the graph(s) or the table(s) for the selected problem\nSave graph(s)/table(s)"},
    {32803, "Restore the graph(s) or the table(s) for the selected problem\nRestore "
            "graph(s)/table(s)"},
    {32804, "Show or hide the Graphs&Tables Toolbar\nToggle Graphs&Tables Toolbar"},
    {32810, "Delete calculation results\nDelete results"},
    {32858, "Print a header on the page"},
    {32859, "Print a footer on the page"},
    {32878, "Create a new layer group\nNew layer group"},
    {32879, "Export the document to XML file format understandable by Vestrel\nExport to XML"},
    {59392, "Show or hide the Main Toolbar\nToggle Main ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
};

// Table 120. Ctrl+Insert, Shift+Delete and Alt+Backspace are the older forms of Copy, Cut and
// Undo, which edit fields have always taken.
const std::vector<SAccelerator> kAccelerators = {
    {wxACCEL_CTRL, 'C', 57634},     {wxACCEL_CTRL, WXK_INSERT, 57634},
    {wxACCEL_CTRL, 'N', 57600},     {wxACCEL_CTRL, 'O', 57601},
    {wxACCEL_CTRL, 'S', 57603},     {wxACCEL_ALT, WXK_BACK, 57643},
    {wxACCEL_CTRL, 'Z', 57643},     {wxACCEL_SHIFT, WXK_DELETE, 57635},
    {wxACCEL_CTRL, 'X', 57635},     {wxACCEL_NORMAL, WXK_ESCAPE, 32776},
    {wxACCEL_CTRL, WXK_TAB, 32777}, {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, 32778},
};

// Scans the table linearly and returns the raw text with its newline still inside; callers cut out
// the half they need. An unknown id gives an empty string, not an error, so a command such as
// 57600 can simply be left out of the table.
std::string PromptOf(int id) {
    for (const SPrompt& p : kPrompts)
        if (p.id == id)
            return p.text;
    return "";
}

// ---- the menu bar

enum class EItem { Command, Check, Separator, Popup };

// A node of the menu tree. Separators and popups carry id 0, and only popups fill the nested list,
// so code must look at the kind before using either.
struct SMenuItem {
    EItem kind;
    int id;
    const char* text;
    std::vector<SMenuItem> popup;
};

SMenuItem Cmd(int id, const char* text) {
    return {EItem::Command, id, text, {}};
}
SMenuItem Check(int id, const char* text) {
    return {EItem::Check, id, text, {}};
}
SMenuItem Sep() {
    return {EItem::Separator, 0, "", {}};
}
// Takes the list by value and moves it into the node, so a nested literal is not copied again at
// this step.
SMenuItem Popup(const char* text, std::vector<SMenuItem> items) {
    return {EItem::Popup, 0, text, std::move(items)};
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Its top-level nodes must be popups, because the menu bar uses only their text and nested
// list. In the texts a single & marks the access key, && shows one ampersand ("&Layers && borders"
// reads "Layers & borders"), and what follows a tab is the shortcut.
const std::vector<SMenuItem>& MenuBarItems() {
    static const std::vector<SMenuItem> items = {
        Popup("&File", {Cmd(57600, "&New\tCtrl+N"), Cmd(57601, "&Open...\tCtrl+O"),
                        Cmd(57603, "&Save\tCtrl+S"), Cmd(57604, "Save &as..."),
                        Cmd(32879, "Export to XML..."), Sep(),
                        Popup("P&rinting options",
                              {Cmd(57606, "Pr&int setup..."), Cmd(57605, "Page set&up..."),
                               Check(32858, "Use &header"), Check(32859, "Use &footer")}),
                        Cmd(57609, "Print pre&view"), Cmd(57607, "&Print..."), Sep(),
                        Cmd(57616, "Recent File"), Sep(), Cmd(57665, "E&xit")}),
        Popup("&Edit",
              {Cmd(57634, "&Copy"), Sep(),
               Popup("&Layers && borders", {Cmd(32783, "&Delete item"), Cmd(32784, "&Clone item"),
                                            Cmd(32785, "New &layer"), Cmd(32786, "New &folder"),
                                            Cmd(32878, "New layer &group")}),
               Cmd(32882, "Select All")}),
        Popup("&View",
              {Popup("&Toolbars",
                     {Check(59392, "&Main"), Check(32789, "&Picture"), Check(32788, "&Grating"),
                      Check(32791, "&Calculations && Results"), Check(32804, "G&raphs && Tables")}),
               Check(59393, "&Status bar"), Check(32771, "St&atus pane"), Sep(),
               Cmd(32776, "&Upper pane\tEsc"), Cmd(32777, "&Next pane\tCtrl+Tab"),
               Cmd(32778, "&Previous pane\tCtrl+Shift+Tab"), Sep(),
               Check(32881, "&Indirect OpenGL painting")}),
        Popup("&Calculations && Results",
              {Cmd(32775, "&Start"), Cmd(32790, "S&top"), Cmd(32792, "C&heck"), Sep(),
               Cmd(32795, "&Restore input"), Cmd(32810, "&Delete results"), Sep(),
               Popup("&Full reports",
                     {Popup("Save text", {Cmd(32819, "&Far field parameters..."),
                                          Cmd(32821, "&Near field parameters..."),
                                          Cmd(32823, "&Input Parameters...")}),
                      Popup("Export to XLS", {Cmd(32820, "&Far field parameters..."),
                                              Cmd(32822, "&Near field parameters..."),
                                              Cmd(32824, "&Input parameters...")})}),
               Popup("&Results file", {Cmd(32817, "Co&py to..."), Cmd(32818, "&Obtain from...")})}),
        Popup("&Graphs && Tables && Graphs3D",
              {Cmd(32800, "&Add"), Cmd(32801, "&Remove"), Cmd(32802, "&Save"),
               Cmd(32803, "R&estore"), Cmd(121, "&Add 3D graph")}),
        Popup("&Tools", {Cmd(32772, "&Indexelle"), Cmd(32773, "&Sulcarel")}),
        Popup("&Help", {Cmd(32827, "Help topics"), Sep(), Cmd(57664, "&About Lumavex...")}),
    };
    return items;
}

// Builds one menu and calls itself for nested popups. The caller owns the result until it is
// attached; a submenu passes to its parent as soon as it is appended.
wxMenu* MakeMenu(const std::vector<SMenuItem>& items) {
    auto* menu = new wxMenu;
    for (const SMenuItem& item : items) {
        switch (item.kind) {
        case EItem::Separator:
            menu->AppendSeparator();
            break;
        case EItem::Popup:
            menu->AppendSubMenu(MakeMenu(item.popup), item.text);
            break;
        case EItem::Command:
        case EItem::Check: {
            // The lookup uses the table's own number, while the wx item is created under the id
            // that WxIdOfResource returns for it.
            const std::string prompt = PromptOf(item.id);
            // Only the part before the newline becomes the help text. Without a newline find
            // returns npos and substr keeps the whole string, so 32858 shows its full prompt and
            // an id without a prompt gets empty help.
            menu->Append(WxIdOfResource(item.id), item.text,
                         ToWx(prompt.substr(0, prompt.find('\n'))),
                         item.kind == EItem::Check ? wxITEM_CHECK : wxITEM_NORMAL);
            break;
        }
        }
    }
    return menu;
}

// Walks the tree depth first and appends command and check ids in menu order. It neither clears
// the output nor drops duplicates; MainFrameCommands does that once its other sources are added.
void CollectCommands(const std::vector<SMenuItem>& items, std::vector<int>& out) {
    for (const SMenuItem& item : items) {
        if (item.kind == EItem::Popup)
            CollectCommands(item.popup, out);
        else if (item.kind != EItem::Separator)
            out.push_back(item.id);
    }
}

// ---- pictures
//
// Every picture is drawn on a 16-pixel grid by a small painter (common/ui/command_pictures.h,
// which also draws the standard commands); the program's icons are drawn at any size by scaling
// that grid.

using FPainter = FPicturePainter;
using namespace pictures;

// A 10 by 4 bar starting at column 1. It leaves the ink pen and the given fill selected on the dc,
// so a painter that goes on drawing must set its own colours.
void Layer(wxDC& dc, int y, const wxColour& c) {
    Pen(dc, kInk);
    Fill(dc, c);
    dc.DrawRectangle(1, y, 10, 4);
}
// Draws the two axes first and the curve over them. The thick coloured pen is still selected on
// return, which is why the remove-graph painter picks red before its minus sign.
void Curve(wxDC& dc, const wxColour& c) {
    Pen(dc, kInk);
    dc.DrawLine(1, 1, 1, 14);
    dc.DrawLine(1, 14, 15, 14);
    Pen(dc, c, 2);
    const wxPoint line[] = {{2, 12}, {5, 5}, {8, 9}, {13, 2}};
    dc.DrawLines(4, line);
}
// The arc runs counterclockwise from 30 to 300 degrees around (8, 8) with radius 6. Its start lies
// near (13, 5), inside the triangle drawn as the arrow head.
void RoundArrow(wxDC& dc, const wxColour& c) {
    Pen(dc, c, 2);
    // An elliptic arc is also filled with the current brush, so the brush is switched off here and
    // set again for the head.
    NoFill(dc);
    dc.DrawEllipticArc(2, 2, 12, 12, 30, 300);
    Fill(dc, c);
    const wxPoint head[] = {{13, 1}, {14, 7}, {9, 5}};
    dc.DrawPolygon(3, head);
}

// Pictures for toolbar commands that have no standard picture. LoadToolBarBitmap asks for the
// standard one first, so an entry here has effect only when that lookup yields nothing.
const std::map<int, FPainter>& ToolBarPainters() {
    static const std::map<int, FPainter> painters = {
        {32879,
         [](wxDC& dc) {
             Page(dc);
             Pen(dc, kBlue);
             dc.DrawLine(7, 7, 5, 9);
             dc.DrawLine(5, 9, 7, 11);
             dc.DrawLine(9, 7, 11, 9);
             dc.DrawLine(11, 9, 9, 11);
         }},
        {32771,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, kPaper);
             dc.DrawRectangle(1, 1, 14, 13);
             Fill(dc, kBlue);
             // Drawn after the frame so that it covers the lower part. Both rectangles end at row
             // 14 (1 + 13 and 10 + 4), which keeps the bottom edges together.
             dc.DrawRectangle(1, 10, 14, 4);
         }},
        {32782,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, kPaper);
             const wxPoint pointer[] = {{4, 1},   {4, 13}, {7, 10}, {10, 14},
                                        {12, 13}, {9, 9},  {13, 9}};
             // The count must match the array. The polygon closes itself, so the first point is
             // not repeated.
             dc.DrawPolygon(7, pointer);
         }},
        {32779, [](wxDC& dc) { RoundArrow(dc, kBlue); }},
        {32780,
         [](wxDC& dc) {
             Arrow(dc, 8, 8, 8, 1, kBlue);
             Arrow(dc, 8, 8, 8, 14, kBlue);
             Arrow(dc, 8, 8, 1, 8, kBlue);
             Arrow(dc, 8, 8, 14, 8, kBlue);
         }},
        {32781, [](wxDC& dc) { Magnifier(dc, 6, 6); }},
        {32794,
         [](wxDC& dc) {
             Pen(dc, kBlue, 2);
             for (const wxPoint& c :
                  {wxPoint(2, 2), wxPoint(13, 2), wxPoint(2, 12), wxPoint(13, 12)}) {
                 // The sign turns both strokes inward from whichever corner is being drawn: (13,
                 // 12) gives -3 and -3, so its lines run to (10, 12) and (13, 9).
                 const int dx = c.x < 8 ? 3 : -3;
                 const int dy = c.y < 8 ? 3 : -3;
                 dc.DrawLine(c.x, c.y, c.x + dx, c.y);
                 dc.DrawLine(c.x, c.y, c.x, c.y + dy);
             }
             Fill(dc, kBlue);
             dc.DrawRectangle(6, 5, 4, 5);
         }},
        {32783,
         [](wxDC& dc) {
             Layer(dc, 5, wxColour(120, 170, 220));
             Cross(dc, 11, 10, 3);
         }},
        {32784,
         [](wxDC& dc) {
             Layer(dc, 2, wxColour(120, 170, 220));
             Pen(dc, kInk);
             Fill(dc, wxColour(180, 210, 240));
             // The copy has the size of the first bar, shifted 4 right and 6 down, which leaves
             // two free rows between them.
             dc.DrawRectangle(5, 8, 10, 4);
         }},
        {32785,
         [](wxDC& dc) {
             Layer(dc, 2, wxColour(120, 170, 220));
             Plus(dc, 11, 11);
         }},
        {32786,
         [](wxDC& dc) {
             Folder(dc, kYellow);
             Plus(dc, 11, 11);
         }},
        {32878,
         [](wxDC& dc) {
             Layer(dc, 1, wxColour(120, 170, 220));
             // Starts at row 5, right where the first bar of height 4 ends, so the two read as a
             // stack; the vertical line beside them ties them together.
             Layer(dc, 5, wxColour(90, 140, 200));
             Pen(dc, kInk);
             dc.DrawLine(12, 1, 12, 9);
             Plus(dc, 11, 12);
         }},
        {32775,
         [](wxDC& dc) {
             Pen(dc, wxColour(20, 100, 30));
             Fill(dc, kGreen);
             const wxPoint play[] = {{4, 2}, {13, 8}, {4, 14}};
             dc.DrawPolygon(3, play);
         }},
        {32790,
         [](wxDC& dc) {
             Pen(dc, wxColour(120, 20, 20));
             Fill(dc, kRed);
             dc.DrawRectangle(3, 3, 10, 10);
         }},
        {32792,
         [](wxDC& dc) {
             Pen(dc, kGreen, 3);
             dc.DrawLine(2, 8, 6, 12);
             dc.DrawLine(6, 12, 14, 3);
         }},
        {32795,
         [](wxDC& dc) {
             Page(dc);
             Pen(dc, kBlue, 2);
             // Without this the arc would be filled with whatever brush drawing the page left
             // selected.
             NoFill(dc);
             // Three quarters of a circle around (8, 9), from the top counterclockwise to the
             // right side. The short line after it starts at the arc's top point (8, 5) and forms
             // the arrow tip.
             dc.DrawEllipticArc(4, 5, 8, 8, 90, 360);
             dc.DrawLine(8, 5, 10, 4);
         }},
        {32810,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, kGreen);
             // The two bars share a baseline: 9 + 5 and 5 + 9 both give row 14.
             dc.DrawRectangle(1, 9, 3, 5);
             dc.DrawRectangle(5, 5, 3, 9);
             Cross(dc, 11, 7, 3);
         }},
        {32800,
         [](wxDC& dc) {
             Curve(dc, kBlue);
             Plus(dc, 11, 10);
         }},
        {32801,
         [](wxDC& dc) {
             Curve(dc, kBlue);
             Pen(dc, kRed, 2);
             dc.DrawLine(8, 10, 14, 10);
         }},
        {32802,
         [](wxDC& dc) {
             Floppy(dc, kGreen);
             Pen(dc, kPaper);
             dc.DrawLine(5, 4, 7, 2);
             dc.DrawLine(7, 2, 10, 4);
         }},
        {32803,
         [](wxDC& dc) {
             Folder(dc, kYellow);
             Pen(dc, kBlue, 2);
             dc.DrawLine(3, 11, 6, 7);
             dc.DrawLine(6, 7, 9, 9);
             dc.DrawLine(9, 9, 12, 6);
         }},
    };
    return painters;
}

// Kept apart from the toolbar pictures because LoadProgramIcon looks only here and paints at a
// size the caller chooses.
const std::map<int, FPainter>& IconPainters() {
    static const std::map<int, FPainter> painters = {
        // The program: a blazed grating in section, a ray coming in and two orders going out.
        {kProgramIcon,
         [](wxDC& dc) {
             Pen(dc, kBlue);
             Fill(dc, wxColour(120, 170, 220));
             // Four teeth, each rising from row 12 to row 9 over four columns and then dropping
             // straight down. The last one ends at column 16, one past the grid, so the profile
             // runs off the right edge.
             const wxPoint teeth[] = {{0, 15}, {0, 12}, {4, 9},   {4, 12}, {8, 9},
                                      {8, 12}, {12, 9}, {12, 12}, {16, 9}, {16, 15}};
             dc.DrawPolygon(10, teeth);
             Pen(dc, kRed, 1);
             dc.DrawLine(1, 0, 7, 8);
             Pen(dc, kGreen, 1);
             dc.DrawLine(8, 8, 15, 1);
             Pen(dc, kYellow, 1);
             dc.DrawLine(8, 8, 10, 0);
         }},
        {247,
         [](wxDC& dc) {
             Pen(dc, kRed, 2);
             dc.DrawLine(2, 4, 14, 4);
             Pen(dc, kGreen, 2);
             dc.DrawLine(2, 8, 14, 8);
             Pen(dc, kBlue, 2);
             dc.DrawLine(2, 12, 14, 12);
         }},
        {242,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(3, 1, 3, 14);
             // The gaps between the ticks are 4, 2 and 1, the narrowing steps of a logarithmic
             // scale. The two logarithmic axis icons further down use the same positions.
             for (int y : {2, 6, 8, 9})
                 dc.DrawLine(1, y, 5, y);
             Pen(dc, kBlue, 2);
             dc.DrawLine(5, 13, 14, 3);
         }},
        {243,
         [](wxDC& dc) {
             Pen(dc, wxColour(120, 120, 120));
             // Gives 2, 6, 10 and 14, used both as columns and as rows, so four lines run each
             // way.
             for (int v = 2; v <= 14; v += 4) {
                 dc.DrawLine(v, 1, v, 15);
                 dc.DrawLine(1, v, 15, v);
             }
         }},
        {244,
         [](wxDC& dc) {
             Pen(dc, kBlue);
             const wxPoint line[] = {{1, 12}, {5, 5}, {10, 9}, {14, 3}};
             dc.DrawLines(4, line);
             Fill(dc, kRed);
             Pen(dc, kRed);
             // A 3 by 3 marker centred on each point of the line: (5, 5) gives a square starting
             // at (4, 4). Drawn after the line so the markers lie on top.
             for (const wxPoint& p : line)
                 dc.DrawRectangle(p.x - 1, p.y - 1, 3, 3);
         }},
        {245,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(3, 2, 3, 14);
             dc.DrawLine(12, 2, 12, 14);
             Pen(dc, kBlue, 2);
             dc.DrawLine(1, 10, 15, 6);
         }},
        {246,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, kPaper);
             dc.DrawRectangle(1, 2, 14, 12);
             Pen(dc, kRed, 2);
             dc.DrawLine(3, 6, 7, 6);
             Pen(dc, kBlue, 2);
             dc.DrawLine(3, 10, 7, 10);
             Pen(dc, kInk);
             dc.DrawLine(9, 6, 13, 6);
             dc.DrawLine(9, 10, 13, 10);
         }},
        {251,
         [](wxDC& dc) {
             Arrow(dc, 8, 5, 1, 5, kBlue);
             Arrow(dc, 8, 11, 15, 11, kBlue);
         }},
        // The 3D graph view's: reverse X and Z, logarithmic X and Z, the units of X and Z.
        // X runs across the icon, Z into it (drawn slanting up to the right).
        {32915,
         [](wxDC& dc) {
             Arrow(dc, 8, 5, 1, 5, kBlue);
             Arrow(dc, 8, 11, 15, 11, kBlue);
             Pen(dc, kInk);
             dc.DrawLine(1, 14, 15, 14);
         }},
        {32916,
         [](wxDC& dc) {
             Arrow(dc, 7, 9, 2, 14, kBlue);
             Arrow(dc, 9, 7, 14, 2, kBlue);
             Pen(dc, kInk);
             dc.DrawLine(1, 15, 15, 15);
         }},
        {32917,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(1, 13, 15, 13);
             for (int x : {2, 6, 8, 9})
                 dc.DrawLine(x, 11, x, 15);
             Pen(dc, kBlue, 2);
             dc.DrawLine(2, 10, 14, 2);
         }},
        {32918,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(1, 15, 13, 3);
             // The slanted axis keeps x + y = 16, so at row 14 - t it passes through column t + 2.
             // Each tick runs from t to t + 3 and therefore crosses it: for t = 2 the row is 12,
             // the axis is at column 4 and the tick spans 2 to 5.
             for (int t : {2, 6, 8, 9})
                 dc.DrawLine(t, 12 - t + 2, t + 3, 12 - t + 2);
             Pen(dc, kBlue, 2);
             dc.DrawLine(3, 3, 9, 3);
         }},
        {32864,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(1, 12, 15, 12);
             // Ruler marks at the odd columns. Columns 1, 5, 9 and 13 leave remainder 1 and get a
             // long mark from row 8; those between start at row 10.
             for (int x = 1; x <= 15; x += 2)
                 dc.DrawLine(x, x % 4 == 1 ? 8 : 10, x, 12);
             Pen(dc, kRed, 2);
             // Two crossing strokes form the letter X over the ruler; the next icon differs only
             // in drawing a Z from three strokes.
             dc.DrawLine(3, 2, 8, 6);
             dc.DrawLine(8, 2, 3, 6);
         }},
        {32888,
         [](wxDC& dc) {
             Pen(dc, kInk);
             dc.DrawLine(1, 12, 15, 12);
             for (int x = 1; x <= 15; x += 2)
                 dc.DrawLine(x, x % 4 == 1 ? 8 : 10, x, 12);
             Pen(dc, kRed, 2);
             dc.DrawLine(3, 2, 8, 2);
             dc.DrawLine(8, 2, 3, 6);
             dc.DrawLine(3, 6, 8, 6);
         }},
    };
    return painters;
}

} // namespace

// Returns a reference to the file's own table, where several keys may lead to one command, as
// Ctrl+C and Ctrl+Insert do for 57634. The table is built during static initialization, so it must
// not be read from another file's static initializer, which may run earlier.
const std::vector<SAccelerator>& MainFrameAccelerators() {
    return kAccelerators;
}

// The same static initialization limit applies as for the accelerators. In the button lists 0 is
// not a command and must be skipped when ids are gathered.
const std::vector<SToolBarResource>& MainFrameToolBars() {
    return kToolBars;
}

// True for the four picture tools 32779 to 32782, which stay pressed to show the current tool.
// Zoom extents (32794) sits in the same toolbar but is a one-time action, so it returns false.
bool IsCheckButton(int commandId) {
    return commandId == 32782 || commandId == 32779 || commandId == 32780 || commandId == 32781;
}

// The long half of the prompt: 32775 gives "Start calculations using an external solver". It is
// empty for an id that has no prompt.
std::string CommandPrompt(int commandId) {
    const std::string prompt = PromptOf(commandId);
    return prompt.substr(0, prompt.find('\n'));
}

// The short half, after the newline: 32775 gives "Start calculations".
std::string CommandToolTip(int commandId) {
    const std::string prompt = PromptOf(commandId);
    const size_t newline = prompt.find('\n');
    // The npos test has to come first. npos + 1 wraps to 0, so a prompt without a newline would
    // otherwise come back whole as its own tooltip.
    return newline == std::string::npos ? "" : prompt.substr(newline + 1);
}

// Returns a new bar that the caller must attach to a frame or delete; the bar owns the menus
// appended to it. Log messages are suppressed until the function returns, so anything else logged
// while the menus are built is lost too.
wxMenuBar* MakeMainMenuBar() {
    // The desktop's menus take no Ctrl+Tab accelerator and say so in the log; the frame's key
    // table gives those keys instead, while the items show them.
    wxLogNull quiet;
    auto* bar = new wxMenuBar;
    for (const SMenuItem& top : MenuBarItems())
        bar->Append(MakeMenu(top.popup), top.text);
    return bar;
}

// Gathers the ids from the menus, the toolbars and the shortcuts, and returns them sorted without
// repeats. The shortcut table is needed as a source of its own: 57635 and 57643 appear in no menu
// or toolbar.
std::vector<int> MainFrameCommands() {
    std::vector<int> ids;
    CollectCommands(MenuBarItems(), ids);
    for (const SToolBarResource& bar : kToolBars)
        for (int id : bar.buttons)
            if (id != 0)
                ids.push_back(id);
    for (const SAccelerator& key : kAccelerators)
        ids.push_back(key.commandId);
    // std::unique removes only neighbouring equals, so the sort must come first. For example,
    // 32771 arrives three times, once from the View menu and twice from the main toolbar, and one
    // copy remains.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Tries the shared standard pictures first, then this file's painters. Toolbar ids such as 57600
// and 57634 have no painter here and depend on the first step. With neither, the result is
// wxNullBitmap, which a caller can detect with IsOk.
wxBitmap LoadToolBarBitmap(int commandId) {
    if (FPicturePainter standard = StandardCommandPicture(commandId))
        return ToolBarPicture(standard);
    const auto painter = ToolBarPainters().find(commandId);
    return painter != ToolBarPainters().end() ? ToolBarPicture(painter->second) : wxNullBitmap;
}

// Paints the icon at the requested size, with width and height passed on separately. An unknown
// id, or a size that is zero or negative, gives wxNullBitmap before any drawing starts.
wxBitmap LoadProgramIcon(int iconId, int width, int height) {
    const auto painter = IconPainters().find(iconId);
    if (painter == IconPainters().end() || width <= 0 || height <= 0)
        return wxNullBitmap;
    return PaintPicture(painter->second, width, height);
}
