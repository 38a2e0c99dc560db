// Border profile files (".ggp") as Lumavex's border views write and read them: the Save and
// Load commands of the profile type page and the two loads of the section-dependent page.
//
// The four operations take the project's input and a border's pool slot. A section-dependent
// border works on the profile of the current plane section: the cell of its section table at
// the editor's current meridional and sagittal offsets, each plus half the number of plane
// sections of its direction.
//
// The files are read and written with the format module of the kernel (text mode, scanf and
// printf forms in the "C" locale whatever the process locale). A load builds every value
// apart and stores it only when the whole file was accepted and every parameter took its
// value: a value the reader accepts but the parameter refuses (an angle of 89.99995°, a sine
// index of 10001, a two-node spline) shows the parameter model's box and leaves the border as
// it was; a trigonometric file of more than 10001 terms is refused whole with
// kTooManyTermsMessage in an error box. A scaling coefficient is taken with every digit the file
// gives it. A save replaces an existing file only with complete new content.
#pragma once

#include "kernel/border_profile_format.h"
#include "kernel/gt_polygon.h"

#include <string>
#include <vector>

class CLvxInParams;

// The full path to open and the name a profile keeps ("file name"): SplitLibraryFileName
// against the border-profiles folder.
void ResolveBorderProfilePath(const char* path, std::string& fullPath, std::string& storedName);

// Writes the border (a section-dependent one: the profile of its current plane section) to the
// path. False when the file cannot be written, the profile type lies outside 0 … 9, or a
// section-dependent border's current position lies outside its section table; the file is then
// as it was.
bool SaveBorderProfile(CLvxInParams* in, int border, const char* path);
// Reads the path into the border (a section-dependent one: into the profile of its current
// plane section) and sets its profile type. True when the file was accepted and stored.
bool LoadBorderProfile(CLvxInParams* in, int border, const char* path);
// Reads the path into the next free section profile of its kind and returns the kind (0
// polygonal, 1 trigonometric, 2 cubic spline), or 3 when nothing was loaded (trapezoid files
// included). The section table, the type and the scaling coefficients stay as they are.
int LoadSectionProfileFile(CLvxInParams* in, int border, const char* path);
// Reads a file of the expected kind (0 polygonal, 1 trigonometric, 2 cubic spline) into the
// next free section profile of that kind; a file of another kind or a refused one is reported
// in an error box. False when nothing was loaded.
bool LoadCustomSectionProfile(CLvxInParams* in, int border, int kind, const char* path);

// ---- the file's content, read apart from any border

// How a polygonal node list ends: at the end of the file (the type page's load), or at the
// first node after the first whose x is exactly 0 or cannot be read, an x at the end of the
// file standing for a node at height 0 (the section page's loads).
enum class EProfileNodeList { ToEnd, SectionRule };

// TooManyTerms: a trigonometric profile of more than 10001 terms, more than a border holds.
enum class EProfileFileRead { Accepted, HeaderRefused, Refused, TooManyTerms };

// What a load shows for a file of more terms than a border holds.
inline constexpr const char* kTooManyTermsMessage =
    "Can't load profile: the file holds more than 10001 trigonometric terms, more than a "
    "border takes";

struct SProfileTerm {
    bool cosine = false; // "C", else "S"
    int index = 0;
    double value = 0.0;
};

struct SBorderProfileFile {
    int type = -1;    // T
    int subtype = -1; // S
    bool converted = false;
    bool randomized = false;
    bool correlation = false; // "Correlation length randomize options: "
    bool absolutePlane = false;
    SProfileRandomizeOptions options;
    double psc = 1.0;
    double values[5] = {0, 0, 0, 0, 0}; // T 0 and 1, in the file's order
    std::vector<SProfileTerm> terms;    // T 2
    std::vector<SGTNode> nodes;         // T 3 and 4
};

// Reads the text of a file (as a text-mode reader sees it) with every check of the readers.
// HeaderRefused: the first line does not begin with an accepted pair of integers (`file.type`
// and `file.subtype` hold what was read); TooManyTerms: more than 10001 terms; Refused:
// anything else later.
EProfileFileRead ReadBorderProfileText(const std::string& text, EProfileNodeList nodeList,
                                       SBorderProfileFile& file);
