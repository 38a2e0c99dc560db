// How a Sulcarel document's table is laid out on screen: the headings of its columns, the width
// they are made with, and the widths they share a list of width w in (the view subtracts the
// scroll bar and the borders first):
//   types 0 and 1  "Parameter", "Value"                       w/2, w/2
//   type 2         "No.", "Even.", "Harm.#", "Fourier coef."   w/10, w/5, w/5, w/2
//   types 3 and 4  "No.", "X", "Y"                             w/5, 2w/5, 2w/5
// (integer division). A document without a profile (type 5) has no columns.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ProfileColumnHeadings(int type);
// The width every column is made with before the table is first laid out: 100, 50 or 70.
int ProfileInitialColumnWidth(int type);
// The columns' widths in a list of `width` pixels.
std::vector<int> ProfileColumnWidths(int type, int width);
