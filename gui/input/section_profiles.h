// The rules of the section-dependent page without the toolkit: what its profile list offers for
// the kind of the current section, which section cell a choice in it stands for, and the fill
// of every plane section from a folder of border profile files.
//
// A section-dependent border keeps up to 1090 section profiles of each kind (polygonal,
// trigonometric, cubic spline); a section's cell names a kind and a slot of that kind's list,
// slot -1 being the border's own ("common") profile of the kind and polygonal slot 0 the
// absolute plane. The profile list shows the common profile first, then the slots in use, then
// an entry that loads one more from a file while the list has room:
//
//   polygonal      "Common polygonal profile", "Absolute plane profile",
//                  "Custom polygonal profile #1" ... #(count - 1), the load entry
//   trigonometric  "Common trigonometric profile", "Custom trigonometric profile #1" ... #count,
//                  the load entry
//   cubic spline   the same with "cubic spline"
//
// so that slot s is entry s + 1 and the load entry, when offered, is entry count + 1 (count:
// CBorderParams::CountSectionProfiles of the kind).
//
//   std::mt19937 random(SectionFillSeed());
//   FillSectionsFromFiles(in, slot, ListBorderProfileFiles(folder), RandomIndexOf(random));
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

class CLvxInParams;

// The kinds' load entries, offered while a kind holds at most 1089 profiles.
inline constexpr const char* kLoadPolygonalEntry = "   -   Load custom polygonal profile...";
inline constexpr const char* kLoadTrigonometricEntry =
    "   -   Load custom trigonometric profile...";
inline constexpr const char* kLoadCubicSplineEntry = "   -   Load custom cubic spline profile...";

// The count of a kind as the list counts it: CountSectionProfiles, and for the polygonal kind at
// least 1, since its slot 0, the absolute plane, is always listed.
int SectionListCount(int kind, int count);
// The entries of the profile list for a kind (0 polygonal, 1 trigonometric, 2 cubic spline;
// none for any other) with `count` profiles in use.
std::vector<std::string> SectionProfileListEntries(int kind, int count);
// The index of the load entry (count + 1), or -1 when the list is full (1090 profiles) or the
// kind has no list.
int SectionLoadEntryIndex(int kind, int count);
// The list entry of a cell's slot: slot + 1, 0 for the common profile (slot -1).
int SectionListIndexOfSlot(int slot);

struct SSectionChoice {
    int kind = 0;
    int slot = -1;
};

// The kind a kind list's selection stands for: 0 and 1 themselves, anything else 2.
int SectionKindOfSelection(int selection);
// The cell a profile-list selection stands for: (kind, selection - 1) when that is the common
// profile or a slot in use; none for the load entry, a selection past it or none at all.
std::optional<SSectionChoice> SectionCellOfSelection(int kind, int selection, int count);
// The profile-list selection after the kind changed to one with `newCount` profiles: kept while
// it lies within the new list's profiles, else 0 (the new kind's common profile).
int SectionSelectionAfterKindChange(int selection, int newKind, int newCount);

// ---- the folder fill

// The border profile files of a folder: every entry whose name ends in ".ggp" without regard
// to case and that is no folder, by its full path, in the byte order of the names.
std::vector<std::string> ListBorderProfileFiles(const std::string& folder);

// An index picked uniformly in 0 ... n - 1 (n >= 1).
using FRandomIndex = std::function<int(int n)>;
// The seed of a fill: the current time in seconds less the processor time used so far.
unsigned SectionFillSeed();
// Uniform picks drawn from `generator`, which must outlive the result.
FRandomIndex RandomIndexOf(std::mt19937& generator);

// What a fill did: the profiles of each kind loaded and the files read, in the order read.
struct SSectionFill {
    int loaded[3] = {0, 0, 0};
    std::vector<std::string> read;
};

// Fills every plane section of the border of pool slot `border` ("number of meridional plane
// sections" by "number of sagittal plane sections" of the input) from the files:
//   1. every section gets the absolute plane (polygonal slot 0), and the border's section
//      profiles are dropped, to be made again as they are used;
//   2. row by row (meridional index i, then sagittal j), each section gets a file not used yet,
//      picked at random among those left, loaded into the next free slot of its kind
//      (LoadSectionProfileFile); a file that cannot be read leaves that section the absolute
//      plane and is not tried again;
//   3. once every file has been tried, each further section gets one of the profiles loaded,
//      picked at random among all of them; when none could be loaded the sections keep the
//      absolute plane.
// So with at least as many files as sections no file serves two sections. The document's
// modified mark is the caller's. Parameter-model and memory failures reach the caller.
SSectionFill FillSectionsFromFiles(CLvxInParams& in, int border, std::vector<std::string> files,
                                   const FRandomIndex& random);
