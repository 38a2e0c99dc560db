/*
 * Defines what the main window shows as constant tables keyed by command id (toolbars, prompts,
 * menus, keys) and draws its pictures in code. SulcarelResources hands out the tables' addresses
 * together with two functions, one telling which buttons stay pressed and one giving a button's
 * picture. Button pictures come from the map in Painters, while SulcarelIcon gets its painter from
 * IconPainter. Both kinds of painter draw in units of a 16 by 16 grid and share the same helpers:
 * a smooth profile is a function y(x) over one period, and an angular one is a list of nodes.
 */
#include "sulcarel/app/main_frame_resources.h"

#include "common/ui/command_pictures.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/editor_prompts.h"
#include "editors/common/ui/editor_resources.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

using namespace pictures;

namespace {

// ---- toolbars and prompts

const std::vector<SEditorToolBar> kToolBars = {
    EditorMainToolBar(),
    {132,
     "Tools",
     "ToolBar.Tools",
     {kCmdArrow, kCmdHand, kCmdScissors, kCmdZoom, 0, kCmdShowNodes, 0, kCmdNormalSize, 0,
      kCmdDeleteRow, kCmdInsertRow, 0, kCmdConvertToPolygon, kCmdConvertToTrig, kCmdRandomize,
      kCmdRandomizeCorrelation, kCmdConvertToSpline}},
};

// Each string holds two texts divided by a line feed, so keep the line feed when rewording one.
// The commands here are Sulcarel's own; common ones such as New or Copy have no row.
const SCommandPrompt kPrompts[] = {
    {kCmdArrow, "Select arrow\nArrow"},
    {kCmdHand, "Select hand\nHand"},
    {kCmdScissors, "Select scissors\nScissors"},
    {kCmdShowNodes, "Show nodes on the graph\nShow nodes"},
    {kCmdNormalSize, "Show graph in normal size\nNormal size"},
    {kCmdDeleteRow, "Delete a point or a harmonic in the table\nDelete point/harmonic"},
    {kCmdInsertRow, "Insert a point or a harmonic in the table\nInsert point/harmonic"},
    {kCmdConvertToPolygon, "Convert the profile into polygonal type\nConvert to polygonal"},
    {kCmdExportExcel, "Export table into Microsoft Excel format\nExport to Excel"},
    {kCmdExportCsv, "Export table into CSV format\nExport to CSV"},
    {kCmdZoom, "Select zoom\nZoom"},
    {kCmdConvertToTrig, "Convert the profile into trigonometric type\nConvert to trigonometric"},
    {kCmdImportCsv, "Import table from CSV format\nImport from CSV"},
    {kCmdImportExcel, "Import table from Microsoft Excel format\nImport from Excel"},
    {kCmdRandomize, "Randomize profile\nRandomize profile"},
    {kCmdRandomizeCorrelation,
     "Randomize profile using correlation length\nRandomize profile using correlation length"},
    {kCmdConvertToSpline,
     "Convert the profile into cubic spline type\nConvert the profile into cubic spline type"},
};

// ---- menus

std::vector<SMenuItem> ImportMenu() {
    // Built by a function because both menu bars need the same popup: an import makes a new
    // document, so it is offered with or without one open.
    return {MenuCommand(kCmdImportExcel, "E&xcel"), MenuCommand(kCmdImportCsv, "&CSV")};
}

SMenuItem HelpMenu() {
    return MenuPopup("&Help", {MenuCommand(kCmdHelpTopics, "&Help Topics"), MenuSeparator(),
                               MenuCommand(kCmdAppAbout, "&About Sulcarel...")});
}

// Shown while no document is open, so it has no Save, Export or Print, which work on an active
// document. In a label, "&" marks the access key and the text after the tab is the shortcut.
const std::vector<SMenuItem> kFrameMenu = {
    MenuPopup("&File", {MenuCommand(kCmdFileNew, "&New\tCtrl+N"),
                        MenuCommand(kCmdFileOpen, "&Open...\tCtrl+O"),
                        MenuPopup("&Import polygonal", ImportMenu()), MenuSeparator(),
                        MenuCommand(kCmdFilePrintSetup, "P&rint Setup..."), MenuSeparator(),
                        RecentFilesItem(), MenuSeparator(), MenuCommand(kCmdAppExit, "E&xit")}),
    MenuPopup("&View", {MenuCheck(kCmdViewToolBar, "&Toolbar"),
                        MenuCheck(kCmdViewStatusBar, "&Status Bar")}),
    HelpMenu(),
};

// The toolkit's tabbed documents are never cascaded, tiled or arranged: the Window menu keeps
// the split of a document's window alone.
const std::vector<SMenuItem> kDocumentMenu = {
    MenuPopup(
        "&File",
        {MenuCommand(kCmdFileNew, "&New\tCtrl+N"), MenuCommand(kCmdFileOpen, "&Open...\tCtrl+O"),
         MenuCommand(kCmdFileClose, "&Close"), MenuCommand(kCmdFileSave, "&Save\tCtrl+S"),
         MenuCommand(kCmdFileSaveAs, "Save &As..."), MenuSeparator(),
         MenuPopup("&Import polygonal", ImportMenu()),
         MenuPopup("&Export",
                   {MenuCommand(kCmdExportExcel, "E&xcel"), MenuCommand(kCmdExportCsv, "&CSV")}),
         MenuSeparator(), MenuCommand(kCmdFilePrint, "&Print...\tCtrl+P"),
         MenuCommand(kCmdFilePrintPreview, "Print Pre&view"),
         MenuCommand(kCmdFilePrintSetup, "P&rint Setup..."), MenuSeparator(), RecentFilesItem(),
         MenuSeparator(), MenuCommand(kCmdAppExit, "E&xit")}),
    MenuPopup("&Edit", {MenuCommand(kCmdEditCopy, "&Copy\tCtrl+C"),
                        MenuCommand(kCmdEditPaste, "&Paste\tCtrl+V"), MenuSeparator(),
                        MenuCommand(kCmdInsertRow, "&Insert row"),
                        MenuCommand(kCmdDeleteRow, "&Delete row")}),
    MenuPopup("&View",
              {MenuCheck(kCmdViewToolBar, "&Toolbar"), MenuCheck(kCmdViewStatusBar, "&Status Bar"),
               MenuCheck(kCmdShowNodes, "Show &nodes"),
               MenuCommand(kCmdNormalSize, "Nor&mal size")}),
    MenuPopup("&Tools",
              {MenuCheck(kCmdArrow, "&Arrow"), MenuCheck(kCmdHand, "&Hand"),
               MenuCheck(kCmdScissors, "&Scissors"), MenuCheck(kCmdZoom, "&Zoom"), MenuSeparator(),
               MenuCommand(kCmdConvertToPolygon, "&Convert to polygonal type"),
               MenuCommand(kCmdConvertToTrig, "Convert to trigonometric approximation"),
               MenuCommand(kCmdRandomize, "Randomize profile"),
               MenuCommand(kCmdRandomizeCorrelation, "Randomize profile using correlation length"),
               MenuCommand(kCmdConvertToSpline, "Convert to cubic spline")}),
    MenuPopup("&Window", {MenuCommand(kCmdWindowSplit, "S&plit")}),
    HelpMenu(),
};

// The entries reuse the command ids of the menu bar and the toolbar, so one handler and one
// enabling rule serve all three. The four tools and Show nodes are check items because they show a
// state; the rest are plain commands.
const std::vector<SMenuItem> kContextMenu = {
    MenuCheck(kCmdArrow, "&Arrow"),
    MenuCheck(kCmdHand, "&Hand"),
    MenuCheck(kCmdScissors, "&Scissors"),
    MenuCheck(kCmdZoom, "&Zoom"),
    MenuCommand(kCmdNormalSize, "Normal si&ze"),
    MenuCheck(kCmdShowNodes, "Show &nodes"),
    MenuCommand(kCmdConvertToPolygon, "&Convert to polygonal"),
    MenuCommand(kCmdConvertToTrig, "Convert to &trigonometric"),
    MenuCommand(kCmdRandomize, "Randomize profile"),
    MenuCommand(kCmdRandomizeCorrelation, "Randomize profile using correlation length"),
    MenuCommand(kCmdConvertToSpline, "Convert to cubic spline"),
    MenuCommand(kCmdFilePrint, "&Print"),
    MenuCommand(kCmdFilePrintPreview, "Print p&review"),
};

// ---- pictures

const wxColour kProfileInk(0, 0, 150);
const wxColour kNodeInk(200, 40, 40);

// A profile y(x) of one period, x and y in 0 … 1 (y up), drawn in the grid box from (left,
// top) to (right, bottom), smoothly at the picture's real size.
void DrawProfileCurve(wxDC& dc, const std::function<double(double)>& y, double left, double top,
                      double right, double bottom, const wxColour& colour, int width = 1) {
    // The scale is set to 1 for the drawing, so points are rounded to device pixels and not to
    // whole grid units, which would turn a curve into coarse steps.
    double sx = 1;
    double sy = 1;
    dc.GetUserScale(&sx, &sy);
    dc.SetUserScale(1, 1);
    // One step per device pixel of the box's width: a box from 2 to 14 at scale 2 gives 24 steps
    // and so 25 points. A small box gets at least 8, which also keeps the division by steps valid.
    const int steps = std::max(8, static_cast<int>(std::lround((right - left) * sx)));
    std::vector<wxPoint> points;
    for (int i = 0; i <= steps; ++i) {
        // The loop runs to i == steps, so both ends of the period, x = 0 and x = 1, are drawn.
        const double x = static_cast<double>(i) / steps;
        // Scaling comes before rounding, and y is turned over because device rows count downwards.
        // In a box from (2, 4) to (14, 12) at scale 2, x = 0.5 with y = 1 lands on pixel (16, 8),
        // and y = 0 on row 24.
        points.emplace_back(static_cast<int>(std::lround((left + x * (right - left)) * sx)),
                            static_cast<int>(std::lround((bottom - y(x) * (bottom - top)) * sy)));
    }
    // The width counts half grid units: 2 gives 1 pixel at scale 1 and 2 pixels at scale 2. The
    // lower bound keeps a line visible when the product rounds to 0.
    dc.SetPen(wxPen(colour, std::max(1, static_cast<int>(std::lround(width * sx / 2)))));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
    // Painters go on drawing in grid units after the curve, as the conversion pictures do with
    // their arrow, so the scale must be put back.
    dc.SetUserScale(sx, sy);
}

// The same through nodes joined by straight lines, with a marker at each node when asked.
void DrawPolyline(wxDC& dc, const std::vector<wxRealPoint>& nodes, bool markers) {
    // Unlike the curve, nodes are rounded to whole grid units and drawn under the caller's scale,
    // so line and markers share the same points.
    Pen(dc, kProfileInk);
    std::vector<wxPoint> points;
    for (const wxRealPoint& p : nodes)
        points.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
    if (!markers)
        return;
    Pen(dc, kNodeInk);
    Fill(dc, kNodeInk);
    // Starting one unit left of and above the node centres the 2 by 2 square on it. The markers
    // come after the line and so lie on top of it.
    for (const wxPoint& p : points)
        dc.DrawRectangle(p.x - 1, p.y - 1, 2, 2);
}

// A trapezoid groove of one period: rising wall from a to b, ridge to c, falling wall to d.
std::function<double(double)> Trapezoid(double a, double b, double c, double d) {
    // Expects a <= b <= c <= d within 0 … 1. The bounds are captured by value, so the function
    // stays usable after this call returns. With 0.1, 0.35, 0.65, 0.9, x = 0.2 gives 0.1 / 0.25 =
    // 0.4.
    return [=](double x) {
        if (x < a || x > d)
            return 0.0;
        // The order of the tests guards the divisions: this one is reached only for a <= x < b, so
        // b - a is above zero, and the last one only for c < x <= d.
        if (x < b)
            return (x - a) / (b - a);
        // Including x = c lets b and c be equal: the ridge is then a single point that still
        // reaches 1, which makes a triangle.
        if (x <= c)
            return 1.0;
        return (d - x) / (d - c);
    };
}

// One period that starts and ends on the base line: 0 at x = 0 and x = 1, 0.5 at x = 0.25, and the
// crest 1 at x = 0.5.
double Sine(double x) {
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * x);
}

// A sine trapezoid: half cosines for the walls, flat ridge and land.
double SineTrapezoid(double x) {
    if (x < 0.15)
        return 0.0;
    // The wall is 0.25 wide and takes half a cosine period, so it meets land and ridge without a
    // kink: 0 at x = 0.15, 0.5 at 0.275, and near 1 as x reaches 0.4. A changed bound must be
    // changed in the offset and the divisor too.
    if (x < 0.4)
        return 0.5 - 0.5 * std::cos(std::numbers::pi * (x - 0.15) / 0.25);
    if (x < 0.6)
        return 1.0;
    // The mirror of the rising wall: 1 at x = 0.6, 0.5 at 0.725, falling to 0 at 0.85.
    if (x < 0.85)
        return 0.5 + 0.5 * std::cos(std::numbers::pi * (x - 0.6) / 0.25);
    return 0.0;
}

// Three harmonics around a mean of 0.5. Their periods fit whole times into 0 … 1, so the curve
// ends at the height where it starts: 0.5 + 0.15 = 0.65.
double Harmonics(double x) {
    const double t = 2 * std::numbers::pi * x;
    return 0.5 + 0.32 * std::sin(t) + 0.15 * std::cos(2 * t) - 0.1 * std::sin(3 * t);
}

// A rough line: the profile's heights jittered.
void RoughLine(wxDC& dc, int top) {
    // The heights are fixed, not random, so the picture is the same at each painting. The line
    // takes the rows from top to top + 4.
    Pen(dc, kProfileInk);
    const wxPoint rough[] = {{1, top + 4},  {3, top + 1}, {4, top + 3},  {6, top},
                             {8, top + 4},  {9, top + 2}, {11, top + 3}, {12, top},
                             {14, top + 2}, {15, top + 4}};
    // The count must match the number of points in the array above.
    dc.DrawLines(10, rough);
}

// Has an entry for each command of the tools toolbar. The map is built at the first call and kept,
// so the returned reference stays valid for later callers.
const std::map<int, FPicturePainter>& Painters() {
    static const std::map<int, FPicturePainter> painters = {
        {kCmdArrow,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, kPaper);
             const wxPoint arrow[] = {{4, 1}, {4, 13}, {7, 10}, {9, 14}, {11, 13}, {9, 9}, {13, 9}};
             dc.DrawPolygon(7, arrow);
         }},
        {kCmdHand,
         [](wxDC& dc) {
             Pen(dc, kInk);
             Fill(dc, wxColour(250, 220, 180));
             // Four fingers, the thumb and the palm.
             for (int f = 0; f < 4; ++f)
                 dc.DrawRoundedRectangle(4 + 2 * f, 2 + (f == 0 || f == 3 ? 1 : 0), 2, 7, 1);
             dc.DrawRoundedRectangle(1, 7, 4, 2, 1);
             // The palm comes last, so its fill covers the lower ends of the fingers and the inner
             // end of the thumb, and the hand reads as one shape.
             dc.DrawRoundedRectangle(4, 7, 8, 7, 2);
         }},
        {kCmdScissors,
         [](wxDC& dc) {
             Pen(dc, kInk);
             NoFill(dc);
             dc.DrawCircle(4, 12, 2);
             dc.DrawCircle(11, 12, 2);
             Pen(dc, wxColour(90, 90, 90), 2);
             // Each blade starts above one ring and ends over the other, so the two cross a little
             // above the middle of the picture.
             dc.DrawLine(5, 10, 11, 1);
             dc.DrawLine(10, 10, 4, 1);
         }},
        {kCmdZoom,
         [](wxDC& dc) {
             Magnifier(dc, 6, 6);
             Pen(dc, kBlue);
             // wxDC leaves out a line's end point, so 4 to 9 covers 4 … 8 and the plus sign is
             // centred on 6, the position given to the magnifier.
             dc.DrawLine(4, 6, 9, 6);
             dc.DrawLine(6, 4, 6, 9);
         }},
        {kCmdShowNodes,
         [](wxDC& dc) {
             DrawPolyline(dc, {{1, 13}, {4, 4}, {9, 9}, {14, 3}}, true);
         }},
        {kCmdNormalSize,
         [](wxDC& dc) {
             Pen(dc, kInk);
             NoFill(dc);
             dc.DrawRectangle(1, 1, 14, 13);
             DrawProfileCurve(dc, Trapezoid(0.1, 0.35, 0.65, 0.9), 2, 4, 14, 12, kProfileInk);
         }},
        {kCmdDeleteRow, DeleteRowPicture()},
        {kCmdInsertRow, InsertRowPicture()},
        {kCmdConvertToPolygon,
         [](wxDC& dc) {
             // Both this picture and the next read from the upper left to the lower right: the old
             // profile, an arrow, the new profile. The markers show that the result is made of
             // nodes.
             DrawProfileCurve(dc, Sine, 1, 1, 7, 7, kProfileInk);
             Arrow(dc, 5, 8, 9, 11, kGreen);
             DrawPolyline(dc, {{8, 14}, {10, 9}, {13, 9}, {15, 14}}, true);
         }},
        {kCmdConvertToTrig,
         [](wxDC& dc) {
             DrawPolyline(dc, {{1, 7}, {3, 2}, {5, 2}, {7, 7}}, false);
             Arrow(dc, 5, 8, 9, 11, kGreen);
             DrawProfileCurve(dc, Harmonics, 7, 8, 15, 14, kProfileInk);
         }},
        {kCmdRandomize, [](wxDC& dc) { RoughLine(dc, 5); }},
        {kCmdRandomizeCorrelation,
         [](wxDC& dc) {
             RoughLine(dc, 2);
             // The correlation length as a dimension below the line.
             Pen(dc, kRed);
             // Ends at the same columns, 3 and 12, as the two end strokes below; move all three
             // together. RoughLine starts at row 2 here, and so ends at row 6, to leave room for
             // them.
             dc.DrawLine(3, 12, 12, 12);
             dc.DrawLine(3, 10, 3, 14);
             dc.DrawLine(12, 10, 12, 14);
         }},
        {kCmdConvertToSpline,
         [](wxDC& dc) {
             DrawProfileCurve(dc, Harmonics, 1, 2, 15, 13, kProfileInk);
             Pen(dc, kNodeInk);
             Fill(dc, kNodeInk);
             // These squares are placed by hand and not computed from the curve, so they do not
             // follow a change of Harmonics or of its box.
             for (const wxPoint& p : {wxPoint(1, 7), wxPoint(5, 3), wxPoint(10, 9), wxPoint(15, 7)})
                 dc.DrawRectangle(p.x - 1, p.y - 1, 2, 2);
         }},
    };
    return painters;
}

// A profile kind's picture: one period over its base line on white paper.
FPicturePainter KindPicture(const std::function<void(wxDC&)>& profile) {
    // The profile painter is captured by copy, because the returned painter runs after this call
    // has ended. The paper is filled first, as it would cover a profile drawn earlier.
    return [profile](wxDC& dc) {
        Pen(dc, wxColour(160, 160, 160));
        Fill(dc, kPaper);
        dc.DrawRectangle(0, 0, 16, 16);
        Pen(dc, wxColour(160, 160, 160));
        // Row 12 is where height 0 lies: KindCurve's box ends there, and the node lists of the
        // polygonal and spline kinds start and end there.
        dc.DrawLine(1, 12, 15, 12);
        profile(dc);
    };
}

FPicturePainter KindCurve(std::function<double(double)> y) {
    // The box may have fractional edges because DrawProfileCurve scales before it rounds: at scale
    // 2, 1.5 becomes pixel 3.
    return KindPicture(
        [y](wxDC& dc) { DrawProfileCurve(dc, y, 1.5, 4, 14.5, 12, kProfileInk, 2); });
}

FPicturePainter IconPainter(ESulcarelIcon icon) {
    switch (icon) {
    case ESulcarelIcon::Trapezoidal:
        return KindCurve(Trapezoid(0.15, 0.35, 0.6, 0.85));
    case ESulcarelIcon::Lamellar:
        // Walls only 0.0001 wide look upright: they fall between two neighbouring samples, which
        // the line joins within about one device pixel.
        return KindCurve(Trapezoid(0.2, 0.2001, 0.7, 0.7001));
    case ESulcarelIcon::Triangular:
        // With b and c both 0.5 the ridge shrinks to one point, the apex.
        return KindCurve(Trapezoid(0.1, 0.5, 0.5, 0.9));
    case ESulcarelIcon::Sawtooth:
        // A long rising wall, 0.75 of the period, and a short falling one, 0.15, make the tooth.
        return KindCurve(Trapezoid(0.05, 0.8, 0.8, 0.95));
    case ESulcarelIcon::SineTrapezoidal:
        return KindCurve(SineTrapezoid);
    case ESulcarelIcon::Sinusoidal:
        return KindCurve(Sine);
    case ESulcarelIcon::Trigonometric:
        return KindCurve(Harmonics);
    case ESulcarelIcon::Polygonal:
        return KindPicture([](wxDC& dc) {
            DrawPolyline(dc, {{1, 12}, {4, 6}, {7, 9}, {10, 4}, {12, 8}, {15, 12}}, true);
        });
    case ESulcarelIcon::CubicSpline:
        return KindPicture([](wxDC& dc) {
            // An overhanging curve, which only a spline profile can hold.
            Pen(dc, kProfileInk, 1);
            // From the fourth point to the fifth, x goes back from 12 to 10. A function y(x) has
            // one height for each x and cannot express that, so this kind is drawn from points and
            // not through KindCurve.
            const wxPoint curve[] = {{1, 12}, {5, 9}, {9, 4}, {12, 5}, {10, 9}, {15, 12}};
            dc.DrawSpline(6, curve);
            Pen(dc, kNodeInk);
            Fill(dc, kNodeInk);
            for (const wxPoint& p : curve)
                dc.DrawRectangle(p.x - 1, p.y - 1, 2, 2);
        });
    case ESulcarelIcon::Document:
        return [](wxDC& dc) {
            Page(dc);
            DrawProfileCurve(dc, Trapezoid(0.1, 0.35, 0.65, 0.9), 4, 7, 12, 12, kProfileInk);
        };
    // Shares its branch with default, so a value without a case of its own still gets a picture
    // and the function always returns a painter.
    case ESulcarelIcon::Program:
    default:
        // A groove profile with its table beside it.
        return [](wxDC& dc) {
            Pen(dc, kInk);
            Fill(dc, kPaper);
            dc.DrawRectangle(0, 0, 16, 16);
            Pen(dc, wxColour(150, 150, 150));
            // Draws the table's row lines at 3, 6, 9 and 12; the line at column 5 then parts the
            // table from the profile, whose box starts at 6.
            for (int y = 3; y < 14; y += 3)
                dc.DrawLine(1, y, 5, y);
            dc.DrawLine(5, 1, 5, 15);
            DrawProfileCurve(dc, Trapezoid(0.1, 0.35, 0.6, 0.85), 6, 4, 15, 12, kProfileInk, 2);
        };
    }
}

// The picture's tools stay pressed while chosen.
bool IsCheckButton(int commandId) {
    // Show nodes is a check item in the menus but is not counted here. A further picture tool
    // would need adding here as well as to the toolbar and the menus.
    return commandId == kCmdArrow || commandId == kCmdHand || commandId == kCmdScissors ||
           commandId == kCmdZoom;
}

// Joins this program's painters to the editors' shared lookup, in the plain form that the
// resources take as a function.
wxBitmap FrameToolPicture(int commandId) {
    return EditorToolBarPicture(commandId, Painters());
}

// Undo and Cut have no command: their keys stay with the focused field.
const std::vector<SEditorKey> kKeys = {
    {wxACCEL_CTRL, WXK_INSERT, kCmdEditCopy}, {wxACCEL_SHIFT, WXK_INSERT, kCmdEditPaste},
    {wxACCEL_NORMAL, WXK_F6, kCmdNextPane},   {wxACCEL_SHIFT, WXK_F6, kCmdPreviousPane},
    {wxACCEL_SHIFT, WXK_F1, kCmdContextHelp}, {wxACCEL_NORMAL, WXK_F1, kCmdHelp},
};

} // namespace

const CToolkitIdTable& SulcarelIds() {
    return EditorIds();
}

const SEditorResources& SulcarelResources() {
    // The values are matched to the members by position. kFrameMenu and kDocumentMenu have the
    // same type, so swapping them would still compile and show the wrong menu. The tables are
    // file-scope objects that outlive any user of their addresses, but they are filled during
    // program start, so another file's static initialiser must not rely on them.
    static const SEditorResources resources{&kToolBars,    IsCheckButton, FrameToolPicture,
                                            kPrompts,      &kFrameMenu,   &kDocumentMenu,
                                            &kContextMenu, kKeys,         kSulcarelRecentFiles};
    return resources;
}

// Paints a new square bitmap at each call; nothing is kept here, so a caller that needs a picture
// often should hold on to it.
wxBitmap SulcarelIcon(ESulcarelIcon icon, int size) {
    return PaintPicture(IconPainter(icon), size, size);
}
