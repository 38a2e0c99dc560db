// Sulcarel's writers of border profile files (".ggp", kernel/border_profile_format.h): the
// document writer, which writes the table, and the files of the conversion to a series and of
// the table import. The polygons and the spline curve write themselves (SaveToFile).
//
// Every writer builds the whole text first and replaces an existing file only with complete
// content (platform::WriteWholeFile); its lines end with CR LF.
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_record.h"

#include <string>
#include <vector>

// Writes a document: its table (absolute units, the columns of profile_table.h) in period
// units, with the type, subtype, period and PSC, and the flags and randomisation settings of its
// record. Types 0 and 1: "Period: <P>"; types 2 and 3: "Period: <P> PSC: <c>", each number in
// "%lg" when that reads back exactly, else "%.12lg"; every row value "%.12lg" and a blank. A
// cubic spline (type 4) is written by the record's curve (SCubicSplineCurve::SaveToFile). When
// the file cannot be written, or the record or subtype does not fit the type, shows "The file
// cannot be rewritten!" and returns false; the old file is then as it was.
bool WriteProfileDocument(const CTextTable& table, int type, int subtype,
                          const CProfileRecord& record, double period, double psc,
                          const std::string& path);

// The settings line of a series converted from a trapezoid or a polygon: rms roughness, a count
// that no reader uses (0 from a trapezoid, the polygon's node count), the points a period, both
// shifts and the largest deviation to rms.
struct SConvertedSeriesSettings {
    double rmsRoughness = 0.008;
    int unusedCount = 0;
    int randomizedPoints = 51;
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    int maxDeviationToRms = 3;
};

// Writes the series a conversion made: "2 0 - Trigonometric type (was converted)", the six-value
// settings line when `settings` is given, "Period: 1 PSC: 1" and one row a term ("C 0 0.25 ",
// the coefficient "%.12lg" in period units). False when the file cannot be written; no message.
bool WriteConvertedSeriesFile(const std::string& path, const std::vector<STrigTerm>& terms,
                              const SConvertedSeriesSettings* settings);

// Writes the polygon file of a table import: "3 0 - Polygonal type", "Period: 1 PSC: 1" and
// one row a table row, the texts of its columns 0 (x) and 1 (y) as they stand. False when the
// file cannot be written or the table has fewer than two columns; no message.
bool WriteImportedPolygonFile(const std::string& path, const CTextTable& rows);
