// The pictures of the suite's toolbar buttons and program icons, drawn for this project: each is
// a small painter on a 16 by 16 grid, scaled to the size asked for, on a key colour that
// becomes its mask. The document framework's standard commands (New, Open, Save, Copy, Paste,
// Print, Print Preview, About) look the same in every program; a program draws its own
// commands with the same primitives.
//
//   bar->AddTool(id, "Save", ToolBarPicture(StandardCommandPicture(57603)));
//   wxBitmap icon = PaintPicture([](wxDC& dc) { pictures::Page(dc); }, 32, 32);
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

#include <functional>

class wxDC;

// Draws a picture in the coordinates of a 16 by 16 grid.
using FPicturePainter = std::function<void(wxDC&)>;

// The picture at width by height, masked where the painter drew nothing; invalid for an empty
// painter or size.
wxBitmap PaintPicture(const FPicturePainter& painter, int width, int height);
// A toolbar button's picture: 16 by 15 pixels, the grid's lowest row cut.
wxBitmap ToolBarPicture(const FPicturePainter& painter);

// The picture of a standard command: 57600 New, 57601 Open, 57603 Save, 57634 Copy, 57637
// Paste, 57607 Print, 57609 Print Preview, 57664 About; empty for any other id.
FPicturePainter StandardCommandPicture(int commandId);

namespace pictures {

// The few colours every picture keeps to.
extern const wxColour kInk;
extern const wxColour kPaper;
extern const wxColour kBlue;
extern const wxColour kGreen;
extern const wxColour kRed;
extern const wxColour kYellow;

void Pen(wxDC& dc, const wxColour& colour, int width = 1);
void Fill(wxDC& dc, const wxColour& colour);
void NoFill(wxDC& dc);

// A sheet with a folded corner, the width of the grid.
void Page(wxDC& dc);
void Folder(wxDC& dc, const wxColour& colour);
void Floppy(wxDC& dc, const wxColour& colour);
// A lens centred at (x, y) with its handle to the lower right.
void Magnifier(wxDC& dc, int x, int y);
// An arrow from (x0, y0) with its head at (x1, y1).
void Arrow(wxDC& dc, int x0, int y0, int x1, int y1, const wxColour& colour);
// A green plus and a red cross centred at (x, y).
void Plus(wxDC& dc, int x, int y);
void Cross(wxDC& dc, int x, int y, int reach);

} // namespace pictures
