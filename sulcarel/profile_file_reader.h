// Sulcarel's reader of border profile files (".ggp", kernel/border_profile_format.h) and of the
// older two-column point files (".xy"): a file becomes the document's table (absolute units,
// profile_table.h) and its profile record (period units, profile_record.h).
//
// The reader takes what every writer of the form has written: CR LF or LF lines, "%f", "%lg"
// and "%.12lg" numbers, settings lines of five, six or eight values with or without a blank
// before the line end, "Correlation length randomize options: " lines, any line starting with
// "A" in the settings line's place, a period line with or without " PSC: ", angles followed by
// a degree sign (the Windows-1252 byte 0xB0 of old files or UTF-8 "°"). A path that does not end
// in ".ggp" (any case) and whose text begins with two numbers below 1e-10 is a point file:
// polygonal, period and PSC 1, rows from the first line on.
//
// A refused file is reported through the program's message reporter (caption "Sulcarel"):
// "The file <path> has incorrect type!" for a header that names no profile type, "The file
// <path> contains errors!" for anything else. While a table import reads the file it wrote,
// refusals in the rows of a polygon or spline are shown instead in a box "Error" kept above
// other windows: "Imported file contains errors!" for a first row whose Y is not 0, "The
// imported file contains errors!" for the others.
#pragma once

#include "editors/common/text_table.h"
#include "kernel/border_profile_format.h"
#include "sulcarel/profile_record.h"

#include <string>

// The randomisation settings a document starts with: rms roughness 0.008, 51 randomised points,
// largest deviation 3 rms, every other value 0.
SProfileRandomizeOptions DefaultDocumentRandomizeOptions();

// What a profile file gives a document.
struct SProfileDocumentFile {
    // The profile type and subtype of the header (a point file: 3 and 0). After a refusal, what
    // the header established: the type the view installs its initial profile of.
    int type = kSulcarelNoProfile;
    int subtype = 0;
    // The period (absolute units) and the profile scaling coefficient of the period line.
    double period = 1.0;
    double psc = 1.0;
    // The table set up for the type and filled from the rows; after a refusal, only set up.
    CTextTable table;
    // The record built from the table; none after a refusal.
    CProfileRecord record;
    // Header suffixes: a series "(was converted)", a polygon "(was randomized)".
    bool converted = false;
    bool randomized = false;
    // A "Correlation length randomize options: " line: a polygon becomes a
    // CGTPolygonCLengthRand whose correlation length is the line's seventh value.
    bool correlation = false;
    bool pointFile = false;
    // The harmonic count proposed for a conversion to a series: the number a trapezoid's or
    // polygon's header gives in the place of its type text's first word, else 20.
    int typeTextNumber = 20;
    // The eight settings as the file's settings line left them (the defaults where it gave
    // none); the record has received them.
    SProfileRandomizeOptions settings = DefaultDocumentRandomizeOptions();
};

// Reads the file at `path`. `importing`: the table import reads the file it has just written
// (its messages). False after a refusal, which has been reported.
bool ReadProfileDocument(const std::string& path, bool importing, SProfileDocumentFile& file);
// The same over the text of a file as a text-mode reader sees it (ProfileTextFromBytes); `path`
// names it in the messages and decides by its ending whether it may be a point file.
bool ReadProfileDocumentText(const std::string& text, const std::string& path, bool importing,
                             SProfileDocumentFile& file);
