/*
 * Translates between the slots of a border's section profiles and the rows of the lists that offer
 * them, and fills a border's sections with profiles read from files. A list starts with the common
 * profile at row 0, so slot s sits at row s + 1 and slot -1 stands for the common profile. The row
 * functions share one slot count, which keeps texts, selections and the load row in step. The fill
 * works on the border directly and returns what it read and loaded.
 */
#include "gui/input/section_profiles.h"

#include "gui/input/border_profile_files.h"
#include "gui/input/lvx_in_params.h"
#include "model/border_params.h"
#include "model/border_pool.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr const char* kCommonEntry[] = {"Common polygonal profile", "Common trigonometric profile",
                                        "Common cubic spline profile"};
constexpr const char* kCustomEntry[] = {"Custom polygonal profile #%i",
                                        "Custom trigonometric profile #%i",
                                        "Custom cubic spline profile #%i"};
constexpr const char* kLoadEntry[] = {kLoadPolygonalEntry, kLoadTrigonometricEntry,
                                      kLoadCubicSplineEntry};

// Guards the arrays indexed by kind; a kind outside the range must not reach them.
bool IsListKind(int kind) {
    return kind >= SECTION_POLYGONAL && kind <= SECTION_CUBIC_SPLINE;
}

// Only ASCII capitals are folded, so "A.GGP" matches whatever the locale.
bool HasProfileEnding(const std::string& name) {
    static const std::string ending = ".ggp";
    if (name.size() < ending.size())
        return false;
    for (size_t k = 0; k < ending.size(); ++k) {
        char c = name[name.size() - ending.size() + k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[k])
            return false;
    }
    return true;
}

} // namespace

// Polygonal lists count at least 1 because slot 0, the absolute plane, is listed even when the
// count is 0.
int SectionListCount(int kind, int count) {
    return kind == SECTION_POLYGONAL ? std::max(count, 1) : std::max(count, 0);
}

std::vector<std::string> SectionProfileListEntries(int kind, int count) {
    std::vector<std::string> entries;
    if (!IsListKind(kind))
        return entries;
    const int n = SectionListCount(kind, count);
    entries.push_back(kCommonEntry[kind]);
    // The polygonal slot 0 is the absolute plane; the custom profiles of a kind follow it.
    int first = 1;
    if (kind == SECTION_POLYGONAL) {
        entries.push_back("Absolute plane profile");
        first = 2;
    }
    for (int slot = first - 1; slot < n; ++slot) {
        char text[64];
        // Numbers start at #1 for each kind: a polygonal count of 3 gives #1 and #2 for slots 1
        // and 2, a trigonometric count of 2 gives #1 and #2 for slots 0 and 1.
        std::snprintf(text, sizeof text, kCustomEntry[kind],
                      kind == SECTION_POLYGONAL ? slot : slot + 1);
        entries.push_back(text);
    }
    if (SectionLoadEntryIndex(kind, count) >= 0)
        entries.push_back(kLoadEntry[kind]);
    return entries;
}

// The load row follows the last slot, at row 4 for a count of 3. With all slots taken it is -1 and
// the list omits the row.
int SectionLoadEntryIndex(int kind, int count) {
    if (!IsListKind(kind))
        return -1;
    const int n = SectionListCount(kind, count);
    return n < CBorderParams::kSectionProfileCount ? n + 1 : -1;
}

int SectionListIndexOfSlot(int slot) {
    return slot < 0 ? 0 : slot + 1;
}

int SectionKindOfSelection(int selection) {
    return selection == SECTION_POLYGONAL || selection == SECTION_TRIGONOMETRIC
               ? selection
               : SECTION_CUBIC_SPLINE;
}

// Row 0 gives slot -1, the common profile. The load row gives no cell, as its slot would equal the
// count.
std::optional<SSectionChoice> SectionCellOfSelection(int kind, int selection, int count) {
    if (!IsListKind(kind) || selection < 0 || selection - 1 >= SectionListCount(kind, count))
        return std::nullopt;
    return SSectionChoice{kind, selection - 1};
}

// A row the new list lacks, or its load row, falls back to the common profile: row 3 becomes 0
// when the new count is 2.
int SectionSelectionAfterKindChange(int selection, int newKind, int newCount) {
    return selection > SectionListCount(newKind, newCount) || selection < 0 ? 0 : selection;
}

// A folder that cannot be opened gives an empty list, just like one without matching files.
std::vector<std::string> ListBorderProfileFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || !HasProfileEnding(name))
            continue;
        struct stat st {};
        // stat follows symbolic links, so a link to a file is listed and a dangling one is
        // skipped.
        if (stat((prefix + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        names.push_back(name);
    }
    closedir(dir);
    // The order of the directory is the file system's: byte order makes it the same on every
    // machine.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = prefix + name;
    return names;
}

unsigned SectionFillSeed() {
    return static_cast<unsigned>(std::time(nullptr)) - static_cast<unsigned>(std::clock());
}

// The generator is held by reference and must outlive the returned function. For n up to 1 no
// number is drawn, which also keeps the distribution's bounds in order.
FRandomIndex RandomIndexOf(std::mt19937& generator) {
    return [&generator](int n) {
        if (n <= 1)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(generator);
    };
}

// Each file is used at most once, in random order; sections left over once the files run out
// repeat a random loaded profile.
SSectionFill FillSectionsFromFiles(CLvxInParams& in, int border, std::vector<std::string> files,
                                   const FRandomIndex& random) {
    SSectionFill fill;
    CBorderParams* b = in.GetBorderPool().GetBorder(border);
    if (b == nullptr)
        return fill;
    const int ni = in.MeridionalSections().GetValue();
    const int nj = in.SagittalSections().GetValue();
    // Every section goes back to the absolute plane before the profiles are freed, so none still
    // refers to a freed slot.
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j)
            b->SetSection(i, j, ni, nj, SECTION_POLYGONAL, 0);
    b->FreeSectionProfiles();

    // An index outside 0 to n - 1 becomes 0, since the result is used to index the file list and
    // to choose slots.
    const auto pick = [&random](int n) {
        const int k = random(n);
        return k >= 0 && k < n ? k : 0;
    };
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j) {
            if (!files.empty()) {
                const size_t k = static_cast<size_t>(pick(static_cast<int>(files.size())));
                const std::string path = files[k];
                files.erase(files.begin() + static_cast<std::ptrdiff_t>(k));
                fill.read.push_back(path);
                // A file that yields no listed kind is still used up and stays in the read list;
                // no other file is tried for this section.
                const int kind = LoadSectionProfileFile(&in, border, path.c_str());
                if (!IsListKind(kind))
                    continue; // the section keeps the absolute plane
                ++fill.loaded[kind];
                // The newly loaded profile is taken as the last of its kind, hence count less one.
                b->SetSection(i, j, ni, nj, kind,
                              b->CountSectionProfiles(kind, kDefaultProfileFileName) - 1);
                continue;
            }
            const int p = fill.loaded[0], q = fill.loaded[1], c = fill.loaded[2];
            // Nothing was loaded: there is nothing to repeat, and the absolute plane stays.
            if (p + q + c == 0)
                continue;
            // Each loaded profile is equally likely. With p = 2, q = 1, c = 1, m = 0 or 1 picks
            // polygonal slot 1 or 2, m = 2 trigonometric slot 0 and m = 3 cubic spline slot 0.
            const int m = pick(p + q + c);
            if (m < p)
                b->SetSection(i, j, ni, nj, SECTION_POLYGONAL, m + 1);
            else if (m < p + q)
                b->SetSection(i, j, ni, nj, SECTION_TRIGONOMETRIC, m - p);
            else
                b->SetSection(i, j, ni, nj, SECTION_CUBIC_SPLINE, m - p - q);
        }
    return fill;
}
