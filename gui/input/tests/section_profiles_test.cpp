/*
 * Checks how the profile list of each section kind is built and how a selection in it maps back to
 * a slot, then how the 3 × 3 sections of a border are filled from a folder of profile files. The
 * list tests call free functions on plain numbers and need no project. The folder tests share a
 * fixture that makes a new project and a temporary folder for each test and removes the folder
 * afterwards. They write small files and list them; the fill tests then pass that list with an
 * index source to the fill and read the result back through the border. The index source is passed
 * in, seeded or fixed, so a failing pick can be repeated.
 */
#include "gui/input/section_profiles.h"

#include "gui/input/border_profile_files.h"
#include "gui/input/lvx_in_params.h"
#include "input_test_support.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/profile_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The profile list of each kind, with the load entry where the kind has room.
TEST(SectionProfileList, EachKindListsItsCommonProfileItsSlotsAndTheLoadEntry) {
    // `count` is the number of slots the kind holds, not of lines in the list. The common profile
    // and the load entry come on top: two trigonometric slots give 1 + 2 + 1 = 4 entries. For
    // polygons the absolute plane takes slot 0, so a count of 3 leaves two custom profiles,
    // numbered from 1.
    struct SCase {
        int kind;
        int count;
        std::vector<std::string> entries;
    };
    const SCase cases[] = {
        {SECTION_POLYGONAL,
         1,
         {"Common polygonal profile", "Absolute plane profile", kLoadPolygonalEntry}},
        // Slot 0 is the absolute plane even before the list is made.
        {SECTION_POLYGONAL,
         0,
         {"Common polygonal profile", "Absolute plane profile", kLoadPolygonalEntry}},
        {SECTION_POLYGONAL,
         3,
         {"Common polygonal profile", "Absolute plane profile", "Custom polygonal profile #1",
          "Custom polygonal profile #2", kLoadPolygonalEntry}},
        {SECTION_TRIGONOMETRIC, 0, {"Common trigonometric profile", kLoadTrigonometricEntry}},
        {SECTION_TRIGONOMETRIC,
         2,
         {"Common trigonometric profile", "Custom trigonometric profile #1",
          "Custom trigonometric profile #2", kLoadTrigonometricEntry}},
        {SECTION_CUBIC_SPLINE,
         1,
         {"Common cubic spline profile", "Custom cubic spline profile #1", kLoadCubicSplineEntry}},
        {SECTION_NONE, 5, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", count " << c.count);
        EXPECT_EQ(SectionProfileListEntries(c.kind, c.count), c.entries);
        const int load = SectionLoadEntryIndex(c.kind, c.count);
        // A kind without a list has no load entry either, and -1 tells that apart from entry 0.
        if (c.entries.empty()) {
            EXPECT_EQ(load, -1);
        } else {
            // This must stop the test on failure, because `load` is used as an index on the next
            // line.
            ASSERT_EQ(load, static_cast<int>(c.entries.size()) - 1) << "the last entry";
            // With a start position of 0, rfind can match only at the beginning, so this is a test
            // for the prefix.
            EXPECT_EQ(c.entries[static_cast<size_t>(load)].rfind("   -   Load custom", 0), 0u);
        }
    }
}

// A kind holds at most 1090 profiles: the load entry goes with the 1090th.
TEST(SectionProfileList, TheLoadEntryGoesOnceTheKindHolds1090Profiles) {
    for (int kind : {SECTION_POLYGONAL, SECTION_TRIGONOMETRIC, SECTION_CUBIC_SPLINE}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> room = SectionProfileListEntries(kind, 1089);
        // One common profile, 1089 slots and the load entry make 1091 entries, with the load entry
        // last at index 1090. At 1090 slots the new profile takes the place of the load entry, so
        // the size stays the same and only the last text and the load index show the change.
        ASSERT_EQ(room.size(), 1091u);
        EXPECT_EQ(SectionLoadEntryIndex(kind, 1089), 1090);
        EXPECT_EQ(room.back().rfind("   -   Load custom", 0), 0u);
        const std::vector<std::string> full = SectionProfileListEntries(kind, 1090);
        ASSERT_EQ(full.size(), 1091u);
        EXPECT_EQ(full.back().rfind("Custom", 0), 0u) << full.back();
        EXPECT_EQ(SectionLoadEntryIndex(kind, 1090), -1);
    }
}

// Which cell a choice in the lists stands for.
TEST(SectionCellChoice, AnEntryNamesItsSlotAndTheLoadEntryNoCell) {
    // When `cell` is false no choice is returned and `slot` is not compared.
    struct SCase {
        int kind, selection, count;
        bool cell;
        int slot;
    };
    // Entry 0 is the common profile, given as slot -1, and entry n stands for slot n - 1. With
    // three polygon slots, entry 3 is slot 2, while entry 4 is past the last slot and is the load
    // entry.
    const SCase cases[] = {
        {SECTION_POLYGONAL, 0, 3, true, -1}, // the common polygon
        {SECTION_POLYGONAL, 1, 3, true, 0},  // the absolute plane
        {SECTION_POLYGONAL, 3, 3, true, 2},  // custom #2
        {SECTION_POLYGONAL, 4, 3, false, 0}, // the load entry
        {SECTION_TRIGONOMETRIC, 0, 0, true, -1},
        {SECTION_TRIGONOMETRIC, 1, 0, false, 0}, // the load entry of an empty list
        {SECTION_TRIGONOMETRIC, 2, 2, true, 1},
        {SECTION_CUBIC_SPLINE, -1, 2, false, 0}, // nothing selected
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.selection << " " << c.count);
        const std::optional<SSectionChoice> choice =
            SectionCellOfSelection(c.kind, c.selection, c.count);
        // Checked fatally, since the choice is dereferenced below whenever a cell is expected.
        ASSERT_EQ(choice.has_value(), c.cell);
        if (c.cell) {
            EXPECT_EQ(choice->kind, c.kind);
            EXPECT_EQ(choice->slot, c.slot);
        }
    }
    EXPECT_EQ(SectionKindOfSelection(0), SECTION_POLYGONAL);
    EXPECT_EQ(SectionKindOfSelection(1), SECTION_TRIGONOMETRIC);
    EXPECT_EQ(SectionKindOfSelection(2), SECTION_CUBIC_SPLINE);
    // No selection gives the same kind as the last entry, so a caller can't tell the two apart by
    // the result.
    EXPECT_EQ(SectionKindOfSelection(-1), SECTION_CUBIC_SPLINE);
    // Custom polygon #2 (entry 3) to a kind of one profile: the common profile; entries the
    // new kind has are kept.
    EXPECT_EQ(SectionSelectionAfterKindChange(3, SECTION_TRIGONOMETRIC, 1), 0);
    EXPECT_EQ(SectionSelectionAfterKindChange(1, SECTION_TRIGONOMETRIC, 1), 1);
    // With one spline profile the list is common, custom #1, load. Entry 2 exists but names no
    // profile, so the selection falls back to 0.
    EXPECT_EQ(SectionSelectionAfterKindChange(2, SECTION_CUBIC_SPLINE, 1), 0) << "a load entry";
    EXPECT_EQ(SectionSelectionAfterKindChange(1, SECTION_POLYGONAL, 0), 1) << "the plane";
    EXPECT_EQ(SectionSelectionAfterKindChange(-1, SECTION_POLYGONAL, 4), 0);
}

// Binary mode keeps the \r\n endings exactly as given. The stream closes on return, so the text is
// on disk before a test lists or reads the folder.
void Spill(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A polygonal profile file whose single inner point has height `h`.
std::string PolygonFile(double h) {
    return "3 0 - Polygonal type\r\nPeriod: 1 PSC: 1\r\n0 0\r\n0.5 " + std::to_string(h) +
           "\r\n1 0\r\n";
}

// A file with one series term. Its first line marks it as trigonometric, which lets a test mix two
// kinds in one folder and tell by the section's kind which file was loaded.
std::string SeriesFile(double s1) {
    return "2 0 - Trigonometric type\r\nPeriod: 1 PSC: 1\r\nS 1 " + std::to_string(s1) + "\r\n";
}

// A new project of one border, made section-dependent over 3 × 3 plane sections; files in a
// folder of the test's own.
struct FolderFill : ::testing::Test {
    // The section counts set here must match the 3, 3 that the helpers and tests pass to the
    // border.
    void SetUp() override {
        lvxtest::NewProject(in, 2);
        slot = in.GetLayerList().GetLayer(1)->GetBorderIndex();
        Border().ShapeType() = BORDER_SECTION_DEPENDENT;
        in.MeridionalSections() = 3;
        in.SagittalSections() = 3;
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and is copied only after the call.
        char pattern[] = "/tmp/lvx-sections-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // Removal is recursive because some tests also make folders inside this one.
        const std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }
    CBorderParams& Border() { return *in.GetBorderPool().GetBorder(slot); }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    SSectionCell Cell(int i, int j) {
        return {Border().GetSectionKind(i, j, 3, 3), Border().GetSectionIndex(i, j, 3, 3)};
    }
    // The file a cell's profile came from.
    std::string FileOf(int i, int j) {
        // Only polygonal and trigonometric sections are looked up; a cubic spline section gives an
        // empty string.
        const SSectionCell c = Cell(i, j);
        const char* name = nullptr;
        if (c.kind == SECTION_POLYGONAL)
            name = Border().SelectSectionPolyProfile(i, j, 3, 3)->FileName().GetString();
        else if (c.kind == SECTION_TRIGONOMETRIC)
            name = Border().SelectSectionTrigProfile(i, j, 3, 3)->FileName().GetString();
        // A std::string must not be built from a null pointer, so the case without a name is
        // turned into an empty string here.
        return name != nullptr ? name : "";
    }

    CLvxInParams in;
    // Index of the tested border in the border pool, taken from layer 1 in SetUp.
    int slot = -1;
    std::string folder;
};

TEST_F(FolderFill, TheFilesOfAFolderAreItsGgpFilesInByteOrderWhateverTheirCase) {
    // Three names have the ending in different cases. The others have another ending, no dot
    // before it, or the ending only in the middle.
    for (const char* name : {"b.ggp", "A.GGP", "c.Ggp", "notes.txt", "ggp", ".ggp.txt"})
        Spill(Path(name), PolygonFile(0.1));
    ASSERT_EQ(mkdir(Path("d.ggp").c_str(), 0700), 0) << "a folder with the ending";
    EXPECT_EQ(ListBorderProfileFiles(folder),
              (std::vector<std::string>{Path("A.GGP"), Path("b.ggp"), Path("c.Ggp")}));
    // A trailing slash must not double the separator in the returned paths.
    EXPECT_EQ(ListBorderProfileFiles(folder + "/"), ListBorderProfileFiles(folder));
    EXPECT_TRUE(ListBorderProfileFiles(Path("missing")).empty());
}

// Twelve files for nine sections: nine different files, one a section; three never read.
TEST_F(FolderFill, TwelveFilesForNineSectionsGiveNineDifferentFiles) {
    std::vector<std::string> files;
    for (int k = 0; k < 12; ++k) {
        // Counting from 10 gives the names p10 to p21, all of the same length, and each file gets
        // its own height from 0.01 to 0.12.
        files.push_back(Path("p" + std::to_string(10 + k) + ".ggp"));
        Spill(files.back(), PolygonFile(0.01 * (k + 1)));
    }
    // Profiles of an earlier fill go: the sections are filled anew.
    ASSERT_NE(Border().GetSectionTrigProfile(3), nullptr);
    // The same border is filled again for each seed. Slots have to start over each time, or the
    // second fill would go beyond slot 9.
    for (unsigned seed : {1u, 2u, 77u}) {
        SCOPED_TRACE(seed);
        std::mt19937 generator(seed);
        const SSectionFill fill = FillSectionsFromFiles(in, slot, ListBorderProfileFiles(folder),
                                                        RandomIndexOf(generator));
        EXPECT_EQ(fill.read.size(), 9u);
        EXPECT_EQ(fill.loaded[SECTION_POLYGONAL], 9);
        // The trigonometric profile fetched before the loop must be gone, although no file of that
        // kind was loaded.
        EXPECT_FALSE(Border().IsSectionKindMade(SECTION_TRIGONOMETRIC));
        std::set<std::string> used;
        std::set<int> slots;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(Cell(i, j).kind, SECTION_POLYGONAL);
                slots.insert(Cell(i, j).index);
                used.insert(FileOf(i, j));
            }
        EXPECT_EQ(used.size(), 9u) << "no file serves two sections";
        // Nine sections with nine different slots means that each loaded profile serves exactly
        // one section.
        EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "slot 0 is the plane";
        // Files read and files in use are the same set, so none was read in vain.
        EXPECT_EQ(std::set<std::string>(fill.read.begin(), fill.read.end()), used);
        for (const std::string& file : used)
            EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
    }
}

// Two files for nine sections: the first two sections in row order take them, the other seven
// repeat one of the two at random.
TEST_F(FolderFill, TwoFilesGoToTheFirstTwoSectionsAndTheRestRepeatThem) {
    Spill(Path("a.ggp"), PolygonFile(0.2));
    Spill(Path("b.ggp"), SeriesFile(0.05));
    // The same first load lands in different slots: polygons start at 1 behind the absolute plane,
    // series at 0.
    const SSectionCell polygon{SECTION_POLYGONAL, 1}, series{SECTION_TRIGONOMETRIC, 0};
    const auto same = [](const SSectionCell& a, const SSectionCell& b) {
        return a.kind == b.kind && a.index == b.index;
    };
    std::set<std::string> repeated;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 generator(seed);
        const SSectionFill fill = FillSectionsFromFiles(in, slot, ListBorderProfileFiles(folder),
                                                        RandomIndexOf(generator));
        EXPECT_EQ(fill.loaded[SECTION_POLYGONAL], 1);
        EXPECT_EQ(fill.loaded[SECTION_TRIGONOMETRIC], 1);
        // Compared as sets, because the seed decides which of the two files comes first.
        EXPECT_EQ(std::set<std::string>({FileOf(0, 0), FileOf(0, 1)}),
                  std::set<std::string>({Path("a.ggp"), Path("b.ggp")}));
        // k counts sections in row order, so k = 5 is row 1, column 2. The first two, k = 0 and 1,
        // were checked above.
        for (int k = 2; k < 9; ++k) {
            const SSectionCell c = Cell(k / 3, k % 3);
            EXPECT_TRUE(same(c, polygon) || same(c, series)) << k;
            repeated.insert(FileOf(k / 3, k % 3));
        }
    }
    // Gathered over six seeds because a single fill might repeat the same profile seven times.
    EXPECT_EQ(repeated.size(), 2u) << "both profiles are repeated over the seeds";
}

// Each pick asks for an index among the files left, then among the profiles loaded; the last
// file left is picked at whatever the generator would give.
TEST_F(FolderFill, TheLastFileLeftIsAlwaysTheOnePicked) {
    for (const char* name : {"a.ggp", "b.ggp", "c.ggp"})
        Spill(Path(name), PolygonFile(0.1));
    // Keeps the bound of each request, which shows both the order of the picks and the size of the
    // pool behind them.
    std::vector<int> asked;
    // A source that always answers the highest index it may.
    const FRandomIndex highest = [&](int n) {
        asked.push_back(n);
        return n - 1;
    };
    const SSectionFill fill =
        FillSectionsFromFiles(in, slot, ListBorderProfileFiles(folder), highest);
    // The files left shrink from 3 to 1 over the first three sections; the other six each draw
    // from the three loaded profiles, which are not used up.
    EXPECT_EQ(asked, (std::vector<int>{3, 2, 1, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(fill.read, (std::vector<std::string>{Path("c.ggp"), Path("b.ggp"), Path("a.ggp")}))
        << "the last of those left each time, and at the end the only one";
    // c.ggp is picked first and so gets slot 1, then b.ggp slot 2 and a.ggp slot 3. Section (1, 0)
    // is the fourth in row order, the first to reuse a profile, and the highest index gives it
    // slot 3.
    EXPECT_EQ(Cell(0, 0).index, 1);
    EXPECT_EQ(Cell(1, 0).index, 3) << "reused: the last polygon loaded";
    std::mt19937 generator(12345);
    // The seeded source must keep the same contract as the fixed one: a result from 0 to n - 1,
    // hence 0 whenever n is 1.
    const FRandomIndex uniform = RandomIndexOf(generator);
    for (int k = 0; k < 200; ++k)
        ASSERT_EQ(uniform(1), 0);
    std::set<int> seen;
    for (int k = 0; k < 200; ++k) {
        const int m = uniform(3);
        ASSERT_GE(m, 0);
        ASSERT_LT(m, 3);
        seen.insert(m);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Files that cannot be read: every section keeps the absolute plane, the reuse of loaded
// profiles has none to draw from and is skipped.
TEST_F(FolderFill, NoReadableFileLeavesEverySectionTheAbsolutePlane) {
    // Three ways to fail: text that is no profile, no text at all, and a border type that is none
    // of the section kinds.
    Spill(Path("broken.ggp"), "this is no profile\r\n");
    Spill(Path("empty.ggp"), "");
    Spill(Path("trapezoid.ggp"), "0 0 - Common trapezoidal type\r\nPeriod: 1\r\n45\r\n45\r\n"
                                 "0.25\r\n0.25\r\n0.25\r\n");
    // Moves one section off the absolute plane first, so the checks below show that the fill
    // resets it.
    Border().SetSection(1, 1, 3, 3, SECTION_TRIGONOMETRIC, -1);
    std::mt19937 generator(3);
    const SSectionFill fill =
        FillSectionsFromFiles(in, slot, ListBorderProfileFiles(folder), RandomIndexOf(generator));
    // `read` counts the files tried, `loaded` those that gave a profile, per kind. All three files
    // are tried since no section is served before they run out.
    EXPECT_EQ(fill.read.size(), 3u);
    EXPECT_EQ(fill.loaded[0] + fill.loaded[1] + fill.loaded[2], 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            EXPECT_EQ(Cell(i, j).kind, SECTION_POLYGONAL);
            EXPECT_EQ(Cell(i, j).index, 0);
            EXPECT_EQ(Border().SelectSectionPolyProfile(i, j, 3, 3)->AbsolutePlane().GetValue(), 1);
        }
    // An empty folder the same.
    const std::string empty = Path("none");
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    // With no files there is nothing to pick from, neither files nor loaded profiles, and the fill
    // must still finish.
    const SSectionFill nothing =
        FillSectionsFromFiles(in, slot, ListBorderProfileFiles(empty), RandomIndexOf(generator));
    EXPECT_TRUE(nothing.read.empty());
    EXPECT_EQ(Cell(2, 2).kind, SECTION_POLYGONAL);
    EXPECT_EQ(Cell(2, 2).index, 0);
}

} // namespace
