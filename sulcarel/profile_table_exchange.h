// What Sulcarel's table exports write and what its polygon import accepts, without the
// toolkit (the commands, their dialogs and messages are the main window's).
//
// An export writes the value columns of the document's table (every column but the first,
// which holds the row number or the parameter's name). A shape's or a series' cells go as the
// table shows them. A polygon and a cubic spline go as their nodes in period units, x as it is
// and y times the profile scaling coefficient, "%.12lg": a polygon with its end rows (0, 0) and
// (1, 0), a curve node by node (its first and last node are those ends). So the import, which
// takes two columns as the x and y of a polygon in period units, gives back a polygon through
// the same points.
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_record.h"

// The rows a table import reads at most: the points a polygon may have.
inline constexpr int kPolygonImportRows = 10001;

// The table an export writes for a document of `type` whose table is `table` and record
// `record`, at profile scaling coefficient `psc`. A polygon's or a curve's record that is
// missing gives its table's cells instead; no profile gives an empty table.
CTextTable ProfileExportTable(int type, const CTextTable& table, const CProfileRecord& record,
                              double psc);

// The rows of a table import made ready for the polygon file: every cell of the first two
// columns must hold one number (blanks around it allowed), which is written back in "%.12lg".
// A cell with anything else (empty, a word, two numbers, a line break) refuses the table
// (false; `rows` may then be half rewritten), since the file's reader would pair the wrong
// numbers into nodes.
bool NormalizeImportedPolygonRows(CTextTable& rows);
