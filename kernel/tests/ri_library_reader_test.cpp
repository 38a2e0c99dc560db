// Refractive-index library files: the table the reader accepts, its limits and interpolation,
// the ".ari" form, the library folder and the cache of parsed files.

#include "common/data_folders.h"
#include "common/registry.h"
#include "kernel/ri_library_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kNearest = 0, kLinear = 1, kSpline = 2;

class RIReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lvx-ri-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Settings of this test alone: tests of one program run side by side and would
        // otherwise point each other's library folder elsewhere.
        fs::create_directories(folder + "/config");
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathRILibraries, (folder + "/").c_str()));
        ClearRefractiveIndexCache();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Writes a file into the library folder (exactly the given bytes) and returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return path;
    }
    // Dates a file back, as a library file that has not been touched for a while.
    void Age(const std::string& name, int seconds = 3600) {
        const std::string path = folder + "/" + name;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    // Reads as a middle layer of a five-medium stack.
    int Read(const std::string& name, double wavelength, int kind, double* n, double* k) {
        return ReadRefractiveIndexFile(name.c_str(), wavelength, 2, 4, n, k, kind);
    }

    std::string folder;
};

const char* kGlass = "400 1.47 0\n500 1.46 0\n600 1.45 0\n";

TEST_F(RIReaderTest, LinearInterpolationInsideAndBeyondTheTable) {
    Write("glass.ri", kGlass);
    double n = 0, k = -1;
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);
    EXPECT_EQ(k, 0.0);
    // Beyond the last row the straight line through the two end rows continues.
    EXPECT_EQ(Read("glass.ri", 700, kLinear, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_NEAR(n, 1.44, 1e-12);
    EXPECT_EQ(Read("glass.ri", 300, kLinear, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_NEAR(n, 1.48, 1e-12);
}

TEST_F(RIReaderTest, NumbersKeepTheirDecimalPointInACommaLocale) {
    Write("glass.ri", kGlass);
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    double n = 0, k = 0;
    const int code = Read("glass.ri", 550, kLinear, &n, &k);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(code, RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);
}

TEST_F(RIReaderTest, NearestRowTieGoesToTheLaterRow) {
    Write("glass.ri", kGlass);
    double n = 0, k = 0;
    EXPECT_EQ(Read("glass.ri", 550, kNearest, &n, &k), RI_READ_OK);
    EXPECT_EQ(n, 1.45);
    EXPECT_EQ(Read("glass.ri", 549.9, kNearest, &n, &k), RI_READ_OK);
    EXPECT_EQ(n, 1.46);
    EXPECT_EQ(Read("glass.ri", 900, kNearest, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_EQ(n, 1.45);
}

TEST_F(RIReaderTest, NaturalSplineReproducesAStraightLine) {
    // A natural cubic spline through points of a straight line is that line (zero curvature
    // everywhere meets the natural end conditions), inside and, continued, outside.
    Write("line.ri", "400 1.50 0.010\n450 1.49 0.011\n520 1.476 0.0124\n600 1.46 0.014\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("line.ri", 555, kSpline, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.5 - 0.0002 * 155, 1e-12);
    EXPECT_NEAR(k, 0.010 + 0.00002 * 155, 1e-12);
    EXPECT_EQ(Read("line.ri", 650, kSpline, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_NEAR(n, 1.5 - 0.0002 * 250, 1e-12);
}

TEST_F(RIReaderTest, AriFormHoldsOneMinusN) {
    Write("metal.ari", "500 0.00002 3.5\n600 0.00002 4\n");
    Write("upper.ARI", "500 0.00002 3.5\n600 0.00002 4\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("metal.ari", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 0.99998, 1e-12);
    EXPECT_NEAR(k, 3.75, 1e-12);
    // Endings are compared without regard to case.
    n = 0;
    EXPECT_EQ(Read("upper.ARI", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 0.99998, 1e-12);
}

TEST_F(RIReaderTest, TextLinesAreSkippedAndRowsEndWithOrWithoutLineBreak) {
    std::string comment(5000, 'x'); // longer than any line buffer
    Write("notes.ri", "Wavelength n k\r\n# " + comment + "\r\n\r\n400 1.47 0\r\n600 1.45 0.5");
    double n = 0, k = 0;
    EXPECT_EQ(Read("notes.ri", 500, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.46, 1e-12);
    EXPECT_NEAR(k, 0.25, 1e-12); // the last row, without a line break, is part of the table
}

TEST_F(RIReaderTest, MissingValuesTakeThePreviousRowsAndAnIncompleteLastRowIsLeftOut) {
    // "500 abc": n and k of the row before; a last row lacking its k is not a row.
    Write("gaps.ri", "400 1.47 0.2\n500 abc\n600 1.45 0.1\n700 1.2\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("gaps.ri", 500, kNearest, &n, &k), RI_READ_OK);
    EXPECT_EQ(n, 1.47);
    EXPECT_EQ(k, 0.2);
    EXPECT_EQ(Read("gaps.ri", 650, kLinear, &n, &k), RI_READ_EXTRAPOLATED);
}

struct SRefusal {
    const char* what;
    const char* text;
    int layer;
    int lastLayer;
    int code;
};

// Test names and messages show what a case is about.
void PrintTo(const SRefusal& c, std::ostream* os) {
    *os << c.what;
}

std::string CaseName(const ::testing::TestParamInfo<SRefusal>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class RIRefusalTest : public RIReaderTest, public ::testing::WithParamInterface<SRefusal> {};

TEST_P(RIRefusalTest, ResultCode) {
    const SRefusal& c = GetParam();
    Write("case.ri", c.text);
    double n = 7, k = 7;
    EXPECT_EQ(ReadRefractiveIndexFile("case.ri", 450, c.layer, c.lastLayer, &n, &k, kLinear),
              c.code)
        << c.what;
    if (c.code != RI_READ_OK && c.code != RI_READ_EXTRAPOLATED) {
        EXPECT_EQ(n, 7.0) << "n and k stay as they were on a failure";
        EXPECT_EQ(k, 7.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RIRefusalTest,
    ::testing::Values(
        SRefusal{"unsorted", "400 1.47 0\n500 1.46 0\n480 1.45 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"equal wavelengths", "400 1.47 0\n500 1.46 0\n500 1.40 0\n", 2, 4, RI_READ_OK},
        SRefusal{"wavelength too small", "0.005 1.47 0\n500 1.46 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"wavelength too large", "400 1.47 0\n2e11 1.46 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"negative k", "400 1.47 -0.1\n500 1.46 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"n above 10000", "400 10001 0\n500 1.46 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"NaN n", "400 nan 0\n500 1.46 0\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"no rows", "just text\n", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"empty file", "", 2, 4, RI_READ_BAD_DATA},
        SRefusal{"substrate n = k = 0 later", "400 1 0\n500 0 0\n", 4, 4, RI_READ_BAD_DATA},
        SRefusal{"middle layer n = k = 0", "400 1 0\n500 0 0\n", 2, 4, RI_READ_OK},
        SRefusal{"substrate first row n = k = 0", "400 0 0\n500 1 0\n", 4, 4, RI_READ_OK},
        SRefusal{"incidence medium n below 1e-4", "400 0.00005 0\n500 1 0\n", 0, 4,
                 RI_READ_BAD_DATA},
        SRefusal{"middle layer small n", "400 0.00005 0\n500 1 0\n", 2, 4, RI_READ_OK}),
    CaseName);

TEST_F(RIReaderTest, TheTableHoldsTenThousandRows) {
    std::string rows;
    for (int i = 0; i < kRITableRows; ++i)
        rows += std::to_string(400 + i) + " 1.5 0\n";
    Write("full.ri", rows);
    Write("over.ri", rows + "99999 1.5 0\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("full.ri", 1000, kLinear, &n, &k), RI_READ_OK);
    EXPECT_EQ(Read("over.ri", 1000, kLinear, &n, &k), RI_READ_BAD_DATA);
}

TEST_F(RIReaderTest, EqualWavelengthsGiveFiniteValuesForEveryKind) {
    // Rows of one wavelength at both ends: the spline and the straight continuation use the
    // last row of each run, inside the table the step stays.
    Write("step.ri", "400 1.6 0\n400 1.5 0\n500 1.4 0\n600 1.3 0\n600 1.2 0\n");
    double n = 0, k = 0;
    for (int kind : {kNearest, kLinear, kSpline}) {
        for (double w : {350.0, 400.0, 450.0, 600.0, 650.0}) {
            const int code = Read("step.ri", w, kind, &n, &k);
            EXPECT_TRUE(code == RI_READ_OK || code == RI_READ_EXTRAPOLATED);
            EXPECT_TRUE(std::isfinite(n) && std::isfinite(k)) << kind << " " << w;
        }
    }
    EXPECT_EQ(Read("step.ri", 450, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.45, 1e-12);
    EXPECT_EQ(Read("step.ri", 700, kLinear, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_NEAR(n, 1.0, 1e-12); // the line through (500, 1.4) and (600, 1.2)
}

TEST_F(RIReaderTest, InterpolationKindIsTestedAfterTheRows) {
    Write("glass.ri", kGlass);
    Write("bad.ri", "400 1.47 0\n300 1.46 0\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("glass.ri", 550, 3, &n, &k), RI_READ_BAD_KIND);
    EXPECT_EQ(Read("bad.ri", 550, 3, &n, &k), RI_READ_BAD_DATA);
}

TEST_F(RIReaderTest, ResultsAreHeldInsideTheirLimits) {
    // A steep linear continuation: n would fall below 0 and k above 10000.
    Write("steep.ri", "400 0.5 9000\n500 0.1 9900\n");
    double n = 0, k = 0;
    EXPECT_EQ(Read("steep.ri", 700, kLinear, &n, &k), RI_READ_EXTRAPOLATED);
    EXPECT_EQ(n, 0.0);
    EXPECT_EQ(k, 10000.0);
    // The medium of incidence keeps n ≥ 1e-4.
    EXPECT_EQ(ReadRefractiveIndexFile("steep.ri", 700, 0, 4, &n, &k, kLinear),
              RI_READ_EXTRAPOLATED);
    EXPECT_EQ(n, 1e-4);
}

TEST_F(RIReaderTest, NamesAndFolders) {
    const std::string path = Write("glass.ri", kGlass);
    double n = 0, k = 0;
    EXPECT_EQ(Read("", 550, kLinear, &n, &k), RI_READ_NO_FILE);
    EXPECT_EQ(ReadRefractiveIndexFile(nullptr, 550, 2, 4, &n, &k, kLinear), RI_READ_NO_FILE);
    EXPECT_EQ(Read("absent.ri", 550, kLinear, &n, &k), RI_READ_NO_FILE);
    EXPECT_EQ(Read(".", 550, kLinear, &n, &k), RI_READ_NO_FILE); // a folder is no file
    // A name stored on Windows is looked up by its file name in the library folder.
    n = 0;
    EXPECT_EQ(Read("C:\\Lumavex\\RefractiveIndices\\glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);

    // Without the folder setting an absolute path is read as it is ...
    CRegistry().DeletePath(CRegistry::PathRILibraries);
    n = 0;
    EXPECT_EQ(Read(path, 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);
    // ... and a bare name is looked up in the default folder.
    std::string defaults;
    GetRefractiveIndicesFolder(defaults);
    const std::string inDefault = defaults + "lvx-ri-test-default.ri";
    {
        std::ofstream out(inDefault);
        out << "400 2.0 0\n600 2.2 0\n";
    }
    n = 0;
    EXPECT_EQ(Read("lvx-ri-test-default.ri", 500, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 2.1, 1e-12);
    std::remove(inDefault.c_str());
}

// A name from an input file or a client is one file of the library folder: no name leads out
// of the folder, however it is made up.
TEST_F(RIReaderTest, NamesThatLeadOutOfTheLibraryFolderAreRefused) {
    fs::create_directories(folder + "/library");
    fs::create_directories(folder + "/library/sub");
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathRILibraries, (folder + "/library/").c_str()));
    Write("outside.ri", kGlass);
    Write("library/sub/nested.ri", kGlass);
    Write("library/inside.ri", kGlass);
    double n = 0, k = 0;
    for (const char* name :
         {"../outside.ri", "sub/../../outside.ri", "./inside.ri", "sub/nested.ri", ".."}) {
        EXPECT_EQ(Read(name, 550, kLinear, &n, &k), RI_READ_NO_FILE) << name;
    }
    EXPECT_EQ(Read("inside.ri", 550, kLinear, &n, &k), RI_READ_OK);
    // A name from Windows keeps only its last part, inside the folder.
    EXPECT_EQ(Read("..\\outside.ri", 550, kLinear, &n, &k), RI_READ_NO_FILE);
    EXPECT_EQ(Read("C:\\x\\..\\inside.ri", 550, kLinear, &n, &k), RI_READ_OK);
}

TEST_F(RIReaderTest, ARewrittenFileIsReadAgain) {
    Write("glass.ri", kGlass);
    Age("glass.ri");
    double n = 0, k = 0;
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);
    // Same size, new time.
    Write("glass.ri", "400 1.47 0\n500 1.50 0\n600 1.45 0\n");
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.475, 1e-12);
    // Rewritten again within the same clock tick, keeping size and time: recent files are
    // never taken from the cache.
    Write("glass.ri", "400 1.47 0\n500 1.40 0\n600 1.45 0\n");
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.425, 1e-12);
    Write("glass.ri", "400 1.7 0\n300 1.9 0\n");
    EXPECT_EQ(Read("glass.ri", 500, kLinear, &n, &k), RI_READ_BAD_DATA);
}

TEST_F(RIReaderTest, AnUnchangedFileIsNotReadAgain) {
    // The content changes behind the reader's back, keeping size and time: the table parsed
    // before is still used, so a scan does not re-read its library for every step.
    const std::string path = Write("glass.ri", kGlass);
    Age("glass.ri");
    const auto stamp = fs::last_write_time(path);
    double n = 0, k = 0;
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    Write("glass.ri", "400 1.47 0\n500 1.50 0\n600 1.45 0\n");
    fs::last_write_time(path, stamp);
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.455, 1e-12);
    ClearRefractiveIndexCache();
    EXPECT_EQ(Read("glass.ri", 550, kLinear, &n, &k), RI_READ_OK);
    EXPECT_NEAR(n, 1.475, 1e-12);
}

TEST_F(RIReaderTest, ConcurrentReadersAgree) {
    Write("glass.ri", kGlass);
    Write("metal.ari", "500 0.5 3\n700 0.3 4\n");
    Age("glass.ri");
    Age("metal.ari");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (i % 50 == 0 && t == 0)
                    ClearRefractiveIndexCache();
                double n = 0, k = 0;
                if (Read("glass.ri", 550, kLinear, &n, &k) != RI_READ_OK ||
                    std::fabs(n - 1.455) > 1e-12)
                    ++wrong;
                if (Read("metal.ari", 600, kLinear, &n, &k) != RI_READ_OK ||
                    std::fabs(n - 0.6) > 1e-12 || std::fabs(k - 3.5) > 1e-12)
                    ++wrong;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
