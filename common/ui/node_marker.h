// The node marker of the graph windows: the small solid square that marks a point of a curve
// or a profile node.
//
// Its size is given in points, so that a printed marker is as large on paper as on the screen:
// 3/144 inch (1.5 points) to the left of and above the point and 4/144 inch (2 points) to the
// right and below, in the pixels per inch of each direction, the right and bottom edges left
// out. On a 96 dpi screen that is the 5 by 5 square from (x - 2, y - 2) to (x + 2, y + 2).
//
//   DrawNodeMarker(dc, wxPoint(x, y), *wxBLACK);                      // the DC's resolution
//   DrawNodeMarker(dc, wxPoint(x, y), colour, wxSize(600, 600));      // a 600 dpi page
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// Fills the marker's square with `colour` (no outline). The resolution is the DC's own
// (wxDC::GetPPI) unless the device the DC stands for is given: a memory DC drawing a printed
// page takes the screen's.
void DrawNodeMarker(wxDC& dc, const wxPoint& point, const wxColour& colour);
void DrawNodeMarker(wxDC& dc, const wxPoint& point, const wxColour& colour,
                    const wxSize& pixelsPerInch);
// The square DrawNodeMarker fills (for drawing many markers with one brush).
wxRect NodeMarkerRect(const wxPoint& point, const wxSize& pixelsPerInch);
