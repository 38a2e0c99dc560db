/*
 * Runs border profile files through the writers and the readers, using a temporary folder that the
 * fixture makes for each test. A test saves the border and looks at the bytes, or writes a text
 * and loads it, either as the type page does into the border itself or as the section page does
 * into a section profile slot. Refused loads are judged by the border's whole byte form before and
 * after, and messages by a recording reporter in force for a scope. Steps within a test build on
 * each other: slots fill up in order and a save replaces the earlier file of the same name.
 */
#include "gui/input/border_profile_files.h"

#include "common/message_reporter.h"
#include "common/storage.h"
#include "gui/input/border_profile_defaults.h"
#include "gui/input/lvx_in_params.h"
#include "input_test_support.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened gives an
// empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. A failed write is not reported here; it shows in the load or
// comparison that follows.
void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// LF lines as CR LF, the form the writers give.
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Does not look back at the character before, so the text must have bare LF ends: CR LF
        // would become CR CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The border's whole byte form: equal forms are equal borders, field by field.
std::string BorderBytes(CBorderParams& b) {
    CStorage s;
    b.Write(&s);
    // CopyTo is given nothing but a pointer, so the string must have the storage's full size
    // beforehand.
    std::string bytes(static_cast<size_t>(s.GetSize()), '\0');
    s.CopyTo(bytes.data());
    return bytes;
}

// k counts from the array's first element, whatever index that has. Its range is up to the caller.
double At(CRealBufParam& a, int k) {
    return a.GetAt(a.GetFirstIndex() + k).GetValue();
}

// A new project with one border on layer 1, period 1 mkm shown in mkm, the border a new
// border's sawtooth; files in a folder of the test's own.
struct ProfileFiles : ::testing::Test {
    // The order matters: the period comes before the default shape, whose depth is a quarter of
    // it, and the type is set last because the shape setter leaves it alone.
    void SetUp() override {
        lvxtest::NewProject(in, 2);
        in.Period().SetUnit(LENGTH_UNIT_MKM);
        in.Period().SetValueIn(1, LENGTH_UNIT_MKM);
        slot = in.GetLayerList().GetLayer(1)->GetBorderIndex();
        SetDefaultTrapezoidProfile(&in, slot);
        Border().ShapeType() = BORDER_SAWTOOTH;
        // A writable array and not a pointer to a literal, since mkdtemp puts the folder's real
        // name over the X's.
        char pattern[] = "/tmp/lvx-ggp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // Removes the folder with whatever the test left in it. The command's result is ignored, so a
    // failed removal does not fail the test.
    void TearDown() override {
        std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }
    // Looks the border up at each call, so the fixture keeps the slot and no pointer into the
    // pool.
    CBorderParams& Border() { return *in.GetBorderPool().GetBorder(slot); }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // Without a name each save goes to a.ggp, and a later load of that file reads the latest save.
    // A failed save is recorded but does not stop here: the returned text is then whatever the
    // file held already.
    std::string Save(const std::string& name = "a.ggp") {
        EXPECT_TRUE(SaveBorderProfile(&in, slot, Path(name).c_str()));
        return Slurp(Path(name));
    }
    // Writes the text (LF lines, stored as CR LF) and loads it.
    bool Load(const std::string& text, const std::string& name = "in.ggp") {
        // The file stays in the folder, as in.ggp unless named, so a test can load it again
        // without writing it anew.
        Spill(Path(name), CrLf(text));
        return LoadBorderProfile(&in, slot, Path(name).c_str());
    }

    CLvxInParams in;
    int slot = -1;
    std::string folder;
};

// After the header and the period come left angle, right angle, ridge, land and depth. The
// sawtooth has no flat parts, hence the two zeros, and 0.25 is a quarter of the 1 mkm period.
TEST_F(ProfileFiles, ANewSawtoothBorderSavesTheGoldenBytes) {
    EXPECT_EQ(Save(), "0 3 - Sawtooth trapezoidal type\r\nPeriod: 1\r\n15\r\n75\r\n0\r\n0\r\n"
                      "0.25\r\n");
}

// Every type 0 … 8 written, read into a border of another type and written again gives the
// same file: type and values survive to the written twelve digits.
TEST_F(ProfileFiles, EveryTypeRoundTripsThroughItsFile) {
    // The header is the expected first line without its line end; shape brings the border into the
    // default form of that type.
    struct Case {
        int type;
        std::function<void(CLvxInParams*, int)> shape;
        const char* header;
    };
    const std::vector<Case> cases = {
        {BORDER_TRAPEZOIDAL, SetDefaultCommonTrapezoidProfile, "0 0 - Common trapezoidal type"},
        {BORDER_LAMELLAR, SetDefaultLamellarProfile, "0 1 - Lamellar trapezoidal type"},
        {BORDER_TRIANGULAR, SetDefaultTriangularProfile, "0 2 - Triangular trapezoidal type"},
        {BORDER_SAWTOOTH, SetDefaultTrapezoidProfile, "0 3 - Sawtooth trapezoidal type"},
        {BORDER_SINE_TRAPEZOIDAL, SetDefaultSineTrapezoidProfile,
         "1 0 - Common sine trapezoidal type"},
        {BORDER_SINUSOIDAL, SetDefaultSinusoidalProfile, "1 1 - Sinusoidal sine trapezoidal type"},
        {BORDER_TRIGONOMETRIC, ResetBorderTrigProfile, "2 0 - Trigonometric type"},
        {BORDER_POLYGONAL, ResetBorderPolyProfile, "3 0 - Polygonal type"},
        {BORDER_CUBIC_SPLINE, ResetBorderCubicSplineProfile, "4 0 - Cubic spline type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        c.shape(&in, slot);
        Border().ShapeType() = c.type;
        // A coefficient other than 1 shows that the file really carries it. 2.5 and 0.125 are
        // exact in binary, so no rounding enters the comparison.
        if (c.type == BORDER_POLYGONAL)
            Border().ScaleCoeffPoly() = 2.5;
        if (c.type == BORDER_TRIGONOMETRIC)
            Border().ScaleCoeffTrig() = 0.125;
        const std::string first = Save();
        // Searching backwards from position 0 can match at the start of the text only, so this is
        // a test for a prefix.
        EXPECT_EQ(first.rfind(std::string(c.header) + "\r\n", 0), 0u) << first;
        // Another shape and type in between: the load must set both.
        SetDefaultCommonTrapezoidProfile(&in, slot);
        // The two resets also return both scale coefficients to 1, so a 2.5 or 0.125 in the second
        // save can only come from the file.
        ResetBorderPolyProfile(&in, slot);
        ResetBorderTrigProfile(&in, slot);
        // Picks a type that differs from the row's own, the trapezoidal row included, so a load
        // that left the type alone would be noticed.
        Border().ShapeType() = c.type == BORDER_TRAPEZOIDAL ? BORDER_POLYGONAL : BORDER_TRAPEZOIDAL;
        ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("a.ggp").c_str()));
        EXPECT_EQ(Border().ShapeType().GetValue(), c.type);
        EXPECT_EQ(Save("b.ggp"), first);
    }
}

TEST_F(ProfileFiles, PolygonHeadersSettingsAndTheAbsolutePlaneFlag) {
    CPolyProfile& p = Border().PolyProfile();
    Border().ShapeType() = BORDER_POLYGONAL;
    ResetBorderPolyProfile(&in, slot);
    // 22 characters are the header with its CR LF, so a remark after the word "type" would fail
    // the comparison.
    EXPECT_EQ(Save().substr(0, 22), "3 0 - Polygonal type\r\n");

    p.WasConverted() = 1;
    // The remark adds 16 characters to the 22.
    EXPECT_EQ(Save().substr(0, 38), "3 0 - Polygonal type (was converted)\r\n");
    p.WasConverted() = 0;
    ASSERT_TRUE(
        Load("3 0 - Polygonal type (was converted)\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1 0\n"));
    EXPECT_EQ(p.WasConverted().GetValue(), 1);

    // A polygon randomized with a correlation length keeps its keyword and its seventh value.
    p.WasConverted() = 0;
    p.WasRandomized() = 1;
    p.WasCorrLengthRandomized() = 1;
    p.CorrelationLength() = 0.05;
    p.RandomizationStep() = 0.01;
    p.RmsRoughness() = 0.008;
    const std::string saved = Save();
    // Among the eight values the sixth is the roughness, 0.008, and the seventh the correlation
    // length, 0.05. The step of 0.01 has no place in this form.
    EXPECT_NE(saved.find("3 0 - Polygonal type (was randomized)\r\n"
                         "Correlation length randomize options: 0 0 0 0 0 0.008 0.05 0\r\n"),
              std::string::npos)
        << saved;
    // Cleared so that both must come from the file. The step is left at 0.01 because the file does
    // not carry it and the load must not touch it.
    p.WasCorrLengthRandomized() = 0;
    p.CorrelationLength() = 0;
    ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("a.ggp").c_str()));
    EXPECT_EQ(p.WasCorrLengthRandomized().GetValue(), 1);
    EXPECT_DOUBLE_EQ(p.CorrelationLength().GetValue(), 0.05);
    EXPECT_DOUBLE_EQ(p.RandomizationStep().GetValue(), 0.01) << "the step keeps its value";
    // "Randomize options: " is always the plain variant, its seventh value the step.
    ASSERT_TRUE(Load("3 0 - Polygonal type (was randomized)\n"
                     "Randomize options: 3 0.1 0.2 4 5 0.5 0.02 3 \n"
                     "Period: 1 PSC: 1\n0 0\n0.5 0.1\n1 0\n"));
    // The load before this one left the flag at 1, so the plain keyword has to clear it and not
    // merely leave it unset.
    EXPECT_EQ(p.WasCorrLengthRandomized().GetValue(), 0);
    EXPECT_DOUBLE_EQ(p.RandomizationStep().GetValue(), 0.02);
    EXPECT_EQ(p.SegmentsBeforeRandomization().GetValue(), 3);
    EXPECT_EQ(p.MaxDeviationToRms().GetValue(), 3);

    // The absolute plane flag: kept by the type page's load, cleared by the section page's.
    const std::string plane = "3 0 - Polygonal type\nAbsolute plane profile\nPeriod: 1 PSC: 1\n"
                              "0 0\n0.5 0\n1 0\n";
    // Cleared first, so the 1 expected after the load comes from the file's own line.
    p.AbsolutePlane() = 0;
    ASSERT_TRUE(Load(plane, "plane.ggp"));
    EXPECT_EQ(p.AbsolutePlane().GetValue(), 1);
    // The flag's line stands between the header and the period line when written as well.
    EXPECT_NE(Save().find("\r\nAbsolute plane profile\r\nPeriod: 1 PSC: 1\r\n"), std::string::npos);
    // Slot 0 of the polygonal list is taken by the absolute plane, so the first file loaded lands
    // in slot 1.
    ASSERT_EQ(LoadSectionProfileFile(&in, slot, Path("plane.ggp").c_str()), SECTION_POLYGONAL);
    CPolyProfile* section = Border().GetSectionPolyProfile(1);
    EXPECT_EQ(section->AbsolutePlane().GetValue(), 0);
    EXPECT_STREQ(section->FileName().GetString(), Path("plane.ggp").c_str());
    EXPECT_EQ(Border().GetSectionPolyProfile(0)->AbsolutePlane().GetValue(), 1)
        << "section polygon 0 stays the absolute plane";
}

TEST_F(ProfileFiles, ThePscComesBackExactlyAndOneIsStillWrittenOne) {
    Border().ShapeType() = BORDER_POLYGONAL;
    ResetBorderPolyProfile(&in, slot);
    // The line ends in the searched text make it match the whole line: "1.000000" in place of "1"
    // would not be found.
    EXPECT_NE(Save().find("\r\nPeriod: 1 PSC: 1\r\n"), std::string::npos);
    // Six decimals are what the coefficient holds; "%lg" would keep only six digits of them.
    Border().ScaleCoeffPoly() = 123.456789;
    const std::string saved = Save();
    EXPECT_NE(saved.find("\r\nPeriod: 1 PSC: 123.456789\r\n"), std::string::npos) << saved;
    // Back to 1 first, so the exact 123.456789 below must have been read from the file.
    Border().ScaleCoeffPoly() = 1;
    ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("a.ggp").c_str()));
    EXPECT_EQ(Border().ScaleCoeffPoly().GetValueIn(REAL_UNIT_PLAIN), 123.456789);

    // The file form itself takes any number of digits.
    for (const char* psc : {"1.23456789", "1.4e-06", "1.4e-6"}) {
        SBorderProfileFile f;
        ASSERT_EQ(ReadBorderProfileText(std::string("3 0 - Polygonal type\nPeriod: 1 PSC: ") + psc +
                                            "\n0 0\n1 0\n",
                                        EProfileNodeList::ToEnd, f),
                  EProfileFileRead::Accepted);
        // The reader must arrive at the same double as strtod, with the exponent written with or
        // without its leading zero.
        EXPECT_EQ(f.psc, std::strtod(psc, nullptr)) << psc;
    }
}

// A coefficient below the parameter's six decimals is the file's own value on the border too:
// 1.4e-6 rounded to 1e-6 would make every height 29 % low.
TEST_F(ProfileFiles, ACoefficientBelowSixDecimalsKeepsTheFilesValue) {
    // The member pointer selects which of the border's two coefficients a row is about, so
    // polygonal and trigonometric files share one loop.
    struct SCase {
        const char* file;
        double psc;
        CRealParam& (CBorderParams::*coefficient)();
    } cases[] = {
        {"3 0 - Polygonal type\nPeriod: 1 PSC: 1.4e-06\n0 0\n0.5 0.1\n1 0\n", 1.4e-6,
         &CBorderParams::ScaleCoeffPoly},
        {"2 0 - Trigonometric type\nPeriod: 1 PSC: 2.5e-6\nS 1 0.1\n", 2.5e-6,
         &CBorderParams::ScaleCoeffTrig},
        {"3 0 - Polygonal type\nPeriod: 1 PSC: 123.4567891\n0 0\n0.5 0.1\n1 0\n", 123.4567891,
         &CBorderParams::ScaleCoeffPoly},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Load(c.file));
        // No tolerance: 123.4567891 has a seventh decimal, and a coefficient rounded to six would
        // read 123.456789.
        EXPECT_EQ((Border().*c.coefficient)().GetValueIn(REAL_UNIT_PLAIN), c.psc);
        // And saved again, the same coefficient.
        Border().ScaleCoeffPoly() = 1;
        Border().ScaleCoeffTrig() = 1;
        ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("in.ggp").c_str()));
        const std::string saved = Save();
        SBorderProfileFile f;
        // Reads the saved text directly and not through the border, so the comparison below is
        // about the number that was written.
        ASSERT_EQ(ReadBorderProfileText(saved, EProfileNodeList::ToEnd, f),
                  EProfileFileRead::Accepted);
        EXPECT_EQ(f.psc, c.psc) << saved;
    }
}

// A border takes 10001 terms: a file of more is refused whole, with a message that says so,
// instead of losing its last terms without a word. 10001 terms still load.
TEST_F(ProfileFiles, ATrigonometricFileOfMoreTermsThanABorderTakesIsRefusedWithItsReason) {
    // Builds a file of the given number of terms, sines and cosines in turn: S 1, C 1, S 2, C 2
    // and so on. With 10002 terms the highest index is 5001, far from the index limits, so the
    // number of terms is the one thing that can be refused.
    auto file = [](int terms) {
        std::string text = "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\n";
        for (int k = 0; k < terms; ++k)
            text += (k % 2 == 0 ? "S " : "C ") + std::to_string(k / 2 + 1) + " 0.001\n";
        return text;
    };
    SBorderProfileFile f;
    EXPECT_EQ(ReadBorderProfileText(file(10002), EProfileNodeList::ToEnd, f),
              EProfileFileRead::TooManyTerms);
    // The largest count that is still taken; together with the 10002 above it pins the limit to a
    // single term.
    EXPECT_EQ(ReadBorderProfileText(file(10001), EProfileNodeList::ToEnd, f),
              EProfileFileRead::Accepted);
    EXPECT_EQ(f.terms.size(), 10001u);
    // Both pages' loads must refuse the file in the same way: false, an unchanged border and
    // exactly one message.
    for (const bool section : {false, true}) {
        SCOPED_TRACE(section ? "the section page's load" : "the type page's load");
        CRecordingMessageReporter reporter;
        // Declared after the recorder and so destroyed before it, which keeps the scope from
        // outliving the reporter it refers to. A new pair for each pass lets the message count
        // start from zero.
        CScopedMessageReporter scope(&reporter);
        const std::string before = BorderBytes(Border());
        Spill(Path("many.ggp"), file(10002));
        if (section)
            EXPECT_FALSE(LoadCustomSectionProfile(&in, slot, SECTION_TRIGONOMETRIC,
                                                  Path("many.ggp").c_str()));
        else
            EXPECT_FALSE(LoadBorderProfile(&in, slot, Path("many.ggp").c_str()));
        EXPECT_EQ(BorderBytes(Border()), before);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, kTooManyTermsMessage);
    }
}

// The project's period is 1 mkm throughout. Three files differ only in their period line and line
// ends and must leave byte-identical borders.
TEST_F(ProfileFiles, ThePeriodLineAndTheLineEndsChangeNothing) {
    const std::string body = "0 1 - Lamellar trapezoidal type\nPeriod: %\n89.9999\n89.9999\n"
                             "0.49\n0.5\n0.25\n";
    auto with = [&](const char* period) {
        std::string t = body;
        // The percent sign is a placeholder for this lambda and is no part of the file format.
        t.replace(t.find('%'), 1, period);
        return t;
    };
    ASSERT_TRUE(Load(with("1")));
    const std::string one = BorderBytes(Border());
    // A coefficient behind the period means nothing to a trapezoid shape, so the 7 must leave no
    // trace.
    ASSERT_TRUE(Load(with("123.456 PSC: 7")));
    EXPECT_EQ(BorderBytes(Border()), one);
    // Written with Spill, because Load would turn the bare LF ends into CR LF.
    Spill(Path("lf.ggp"), with("0.001"));
    ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("lf.ggp").c_str()));
    EXPECT_EQ(BorderBytes(Border()), one);
    EXPECT_EQ(Border().ShapeType().GetValue(), BORDER_LAMELLAR);
    // 0.49 gives 490 nm with the project's period of 1 mkm, even though the file just loaded
    // claims a period of 0.001.
    EXPECT_NEAR(Border().RidgeWidth().GetValueIn(LENGTH_UNIT_NM), 490, 1e-9);
    EXPECT_EQ(Border().RidgeWidth().GetUnit(), LENGTH_UNIT_MKM) << "the period's unit";
}

// What the readers accept and refuse, each file as one row: a refused file changes nothing.
TEST_F(ProfileFiles, TheReadersCasesAsOneTable) {
    // The two prefixes are complete files up to the first term or node, so a row built on them
    // differs from a valid file only in what follows.
    const std::string trig = "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\n";
    const std::string poly = "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
        int type = -1; // the border's type afterwards when accepted
    };
    // The two header numbers decide and not the words behind them: "0 3 - x" is taken as a
    // sawtooth, while "1 2" is refused although its words name a sinusoidal shape. A lone 0.7 at
    // the end is dropped, which leaves (1, 0) as the last node and the file valid; a word in the
    // middle of the list refuses the whole file.
    const std::vector<Case> cases = {
        {"T 1 S 2", "1 2 - Sinusoidal sine trapezoidal type\nPeriod: 1\n1\n1\n0\n0\n0.1\n", false},
        {"T 2 S 1", "2 1 - Trigonometric type\nPeriod: 1 PSC: 1\nS 1 0.1\n", false},
        {"T 0 S 3", "0 3 - x\nPeriod: 1\n20\n70\n0\n0\n0.2\n", true, BORDER_SAWTOOTH},
        {"settings line after a trapezoid header",
         "0 0 - Common trapezoidal type\nRandomize options: 0.008 0 51 0 0\nPeriod: 1\n45\n45\n"
         "0.25\n0.25\n0.25\n",
         true, BORDER_TRAPEZOIDAL},
        {"no header numbers", "x 0 - Polygonal type\n", false},
        {"PSC 0", "3 0 - Polygonal type\nPeriod: 1 PSC: 0\n0 0\n1 0\n", false},
        {"PSC nan", "3 0 - Polygonal type\nPeriod: 1 PSC: nan\n0 0\n1 0\n", false},
        {"first node (0, 0.001)", poly + "0 0.001\n0.5 0.1\n1 0\n", false},
        {"last node (0.999, 0)", poly + "0 0\n0.5 0.1\n0.999 0\n", false},
        {"no nodes", poly, false},
        {"a word among the nodes", poly + "0 0\n0.5 x\n1 0\n", false},
        {"an x without its y is dropped", poly + "0 0\n0.5 0.1\n1 0\n0.7", true, BORDER_POLYGONAL},
        {"a node reaching into the next period", poly + "0 0\n0.3 0.2\n1.4 0.1\n0.6 0.3\n1 0\n",
         false},
        {"sine index 0", trig + "S 0 0.1\n", false},
        {"cosine index 10002", trig + "C 10002 0.1\n", false},
        {"coefficient 51", trig + "C 1 51\n", false},
        {"a leading blank", trig + " C 1 0.1\n", false},
        {"a letter other than S and C", trig + "X 1 0.1\n", false},
        {"only the period line", trig, true, BORDER_TRIGONOMETRIC},
        {"no PSC", "3 0 - Polygonal type\nPeriod: 1\n0 0\n0.5 0.1\n1 0\n", true, BORDER_POLYGONAL},
        {"angle nan", "0 0 - Common trapezoidal type\nPeriod: 1\nnan\n45\n0.25\n0.25\n0.25\n",
         false},
        {"depth 101", "0 0 - Common trapezoidal type\nPeriod: 1\n45\n45\n0.25\n0.25\n101\n", false},
        {"frequency 0.5", "1 0 - Common sine trapezoidal type\nPeriod: 1\n0.5\n2\n0.2\n0.2\n0.2\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same border, whatever an accepted row before it has changed.
        SetDefaultTrapezoidProfile(&in, slot);
        Border().ScaleCoeffPoly() = 3;
        // No accepted row has this type, so the check after a load cannot pass on a leftover.
        Border().ShapeType() = BORDER_CUBIC_SPLINE;
        const std::string before = BorderBytes(Border());
        EXPECT_EQ(Load(c.text), c.accepted);
        if (!c.accepted) {
            // A refused row must match in every byte, which includes the type, so the type column
            // is not consulted for it.
            EXPECT_EQ(BorderBytes(Border()), before);
            continue;
        }
        EXPECT_EQ(Border().ShapeType().GetValue(), c.type);
    }
    // The accepted rows' values.
    ASSERT_TRUE(Load("3 0 - Polygonal type\nPeriod: 1\n0 0\n0.5 0.1\n1 0\n"));
    // The loop's last row left the coefficient at 3, so the load itself has put in the 1.
    EXPECT_EQ(Border().ScaleCoeffPoly().GetValue(), 1) << "no PSC is 1";
    ASSERT_TRUE(Load(trig));
    CTrigProfile& t = Border().TrigProfile();
    // A file without terms still gives two cosines and one sine, all zero: these are the smallest
    // arrays the load makes here.
    ASSERT_EQ(t.CosineCount().GetValue(), 2);
    ASSERT_EQ(t.SineCount().GetValue(), 1);
    EXPECT_EQ(At(t.CosineCoefficients(), 0), 0);
    EXPECT_EQ(At(t.CosineCoefficients(), 1), 0);
    EXPECT_EQ(At(t.SineCoefficients(), 0), 0);
    // Cosines count from index 0 and sines from 1. The highest cosine, C 2, therefore needs three
    // entries, and so does S 3, which lands in entry 2. Indices the file leaves out, such as S 1,
    // are filled with zero.
    ASSERT_TRUE(Load(trig + "C 0 0.01\nS 3 -0.2\nC 2 0.03\n"));
    ASSERT_EQ(t.CosineCount().GetValue(), 3);
    ASSERT_EQ(t.SineCount().GetValue(), 3);
    EXPECT_EQ(At(t.CosineCoefficients(), 2), 0.03);
    EXPECT_EQ(At(t.SineCoefficients(), 2), -0.2);
    EXPECT_EQ(At(t.SineCoefficients(), 0), 0);
}

TEST_F(ProfileFiles, TheSectionReadersEndANodeListAtASecondZero) {
    // A node list that returns to x = 0 and later ends at (1, 0): the type page reads to the
    // end and takes it; the section page's list ends at the second zero, short of (1, 0).
    Spill(Path("back.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0 0.1\n0.5 0.2\n1 0\n");
    // Accepted here with all four nodes, the second of which stands at x = 0 above the first.
    EXPECT_TRUE(LoadBorderProfile(&in, slot, Path("back.ggp").c_str()));
    EXPECT_EQ(Border().PolyProfile().SegmentCount().GetValue(), 4);
    // Read only up to the second zero, the list is the single node (0, 0), which does not end at
    // (1, 0).
    EXPECT_EQ(LoadSectionProfileFile(&in, slot, Path("back.ggp").c_str()), SECTION_NONE);
    // A list with a trailing (0, 0): the section page stops before it and takes the polygon;
    // the type page reads it as the last node and refuses.
    Spill(Path("z.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1 0\n0 0\n");
    EXPECT_FALSE(LoadBorderProfile(&in, slot, Path("z.ggp").c_str()));
    EXPECT_EQ(LoadSectionProfileFile(&in, slot, Path("z.ggp").c_str()), SECTION_POLYGONAL);
    // Slot 1, because the refused file before this one has used up no slot.
    EXPECT_EQ(Border().GetSectionPolyProfile(1)->SegmentCount().GetValue(), 3);
    // An x at the end of the file is a node at height 0 for the section page only.
    Spill(Path("end.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1");
    EXPECT_EQ(LoadSectionProfileFile(&in, slot, Path("end.ggp").c_str()), SECTION_POLYGONAL);
    // The next accepted file takes the next slot. Its closing 1 without a height became the third
    // node, (1, 0).
    EXPECT_EQ(Border().GetSectionPolyProfile(2)->SegmentCount().GetValue(), 3);
    // The type page drops the lone x, so the list ends at (0.5, 0.1) and is refused.
    EXPECT_FALSE(LoadBorderProfile(&in, slot, Path("end.ggp").c_str()));

    // A sawtooth file gives 3 and changes nothing.
    const std::string now = BorderBytes(Border());
    Spill(Path("saw.ggp"), "0 3 - Sawtooth trapezoidal type\nPeriod: 1\n15\n75\n0\n0\n0.25\n");
    EXPECT_EQ(LoadSectionProfileFile(&in, slot, Path("saw.ggp").c_str()), SECTION_NONE);
    EXPECT_EQ(BorderBytes(Border()), now);
}

// Mend: a value the reader takes but the parameter refuses shows the kernel box and leaves the
// border exactly as it was.
TEST_F(ProfileFiles, AValueTheParameterRefusesShowsTheBoxAndChangesNothing) {
    // These texts pass the reader and fail while the border is being set. Comparing the whole byte
    // form therefore also catches a load that gives up halfway and leaves its first values behind.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a two-node spline", "4 0 - Cubic spline type\nPeriod: 1\n0 0\n1 0\n"},
        {"an angle of 89.99995",
         "0 0 - Common trapezoidal type\nPeriod: 1\n89.99995\n45\n0.25\n0.25\n0.25\n"},
        {"a sine index of 10001",
         "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nS 10001 0.1\nC 3 0.2\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        CRecordingMessageReporter reporter;
        CScopedMessageReporter scope(&reporter);
        const std::string before = BorderBytes(Border());
        EXPECT_FALSE(Load(text));
        EXPECT_EQ(BorderBytes(Border()), before);
        ASSERT_EQ(reporter.shown.size(), 1u);
        // Only the fixed beginning of the message is compared, as its remainder differs with the
        // parameter that refused.
        EXPECT_EQ(reporter.shown[0].text.rfind("LVX Kernel ERROR:\n", 0), 0u)
            << reporter.shown[0].text;
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    }
}

TEST_F(ProfileFiles, AFailingSaveLeavesTheExistingFileAsItWas) {
    // A valid file, shorter than what a save would write, so that a file emptied, cut or replaced
    // by a failed save shows in the byte comparison.
    const std::string old = "3 0 - Polygonal type\r\nPeriod: 1 PSC: 1\r\n0 0\r\n1 0\r\n";
    Spill(Path("keep.ggp"), old);
    // A section-dependent border whose current cell names no profile kind.
    Border().ShapeType() = BORDER_SECTION_DEPENDENT;
    // Cell (49, 49) is the current one, whose profile a section-dependent border saves. With no
    // kind in it there is nothing to write, and the save must find that out without spoiling the
    // file.
    Border().SetCell(49, 49, SECTION_NONE, -1);
    EXPECT_FALSE(SaveBorderProfile(&in, slot, Path("keep.ggp").c_str()));
    EXPECT_EQ(Slurp(Path("keep.ggp")), old);
    // A folder that cannot be written into.
    Border().ShapeType() = BORDER_SAWTOOTH;
    EXPECT_FALSE(SaveBorderProfile(&in, slot, Path("no/such/folder.ggp").c_str()));
    // The superuser is not bound by the folder's permission bits, so this part would prove nothing
    // when run as root.
    if (geteuid() != 0) {
        // Mode 0500 forbids making files in the folder, while keep.ggp itself stays writable. The
        // failure expected next thus means that a save has to create something in the folder and
        // does not simply write over the old file.
        ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
        EXPECT_FALSE(SaveBorderProfile(&in, slot, Path("keep.ggp").c_str()));
        // Write permission must be back before TearDown, which deletes the folder's contents.
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(Slurp(Path("keep.ggp")), old);
    }
}

// Decision: a section-dependent border whose current cell is trigonometric loads a polygon into
// a new polygonal section profile, and exactly the cells that shared the cell's profile move.
TEST_F(ProfileFiles, ACrossKindLoadMovesExactlyTheCellsThatSharedTheProfile) {
    CBorderParams& b = Border();
    // A copy of the cells by value, row by row, so that cell (r, c) is element r * 99 + c; the 99
    // used below has to equal kSectionTableSize. It is taken before the four cells are set, which
    // is why those have branches of their own in the check.
    std::vector<SSectionCell> cells;
    for (int r = 0; r < CBorderParams::kSectionTableSize; ++r)
        for (int c = 0; c < CBorderParams::kSectionTableSize; ++c)
            cells.push_back(*b.GetCell(r, c));
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    // Differs from the 5 in the file, so a coefficient wrongly taken over would be seen.
    b.ScaleCoeffPoly() = 3;
    b.SetCell(49, 49, SECTION_TRIGONOMETRIC, 2); // the current cell
    b.SetCell(10, 20, SECTION_TRIGONOMETRIC, 2); // shares it
    b.SetCell(11, 20, SECTION_TRIGONOMETRIC, 3); // another trigonometric profile
    b.SetCell(12, 20, SECTION_CUBIC_SPLINE, 2);  // another kind, same slot
    Spill(Path("p.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 5\n0 0\n0.5 0.1\n1 0\n");
    ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("p.ggp").c_str()));
    EXPECT_EQ(b.ShapeType().GetValue(), BORDER_SECTION_DEPENDENT);
    EXPECT_EQ(b.ScaleCoeffPoly().GetValue(), 3) << "no PSC for a section-dependent border";
    for (int r = 0; r < CBorderParams::kSectionTableSize; ++r)
        for (int c = 0; c < CBorderParams::kSectionTableSize; ++c) {
            const SSectionCell* cell = b.GetCell(r, c);
            // The cells that named trigonometric slot 2: the current one and the one sharing it.
            const bool moved = (r == 49 && c == 49) || (r == 10 && c == 20);
            if (moved) {
                EXPECT_EQ(cell->kind, SECTION_POLYGONAL) << r << " " << c;
                // Slot 1 is the first free polygonal slot, slot 0 being the absolute plane.
                EXPECT_EQ(cell->index, 1) << r << " " << c;
            } else if (r == 11 && c == 20) {
                EXPECT_EQ(cell->index, 3);
            } else if (r == 12 && c == 20) {
                EXPECT_EQ(cell->kind, SECTION_CUBIC_SPLINE);
            } else if (const SSectionCell& was = cells[static_cast<size_t>(r * 99 + c)];
                       cell->kind != was.kind || cell->index != was.index) {
                ADD_FAILURE() << "cell " << r << " " << c << " changed";
                // Stops at the first wrong cell, since a fault across the table could otherwise
                // report thousands of its 9801 cells.
                return;
            }
        }
    CPolyProfile* loaded = b.GetSectionPolyProfile(1);
    EXPECT_EQ(loaded->SegmentCount().GetValue(), 3);
    EXPECT_DOUBLE_EQ(At(loaded->Y(), 1), 0.1);
    // Now the cell is polygonal: the next load goes into its slot and stays section-dependent.
    Spill(Path("q.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 5\n0 0\n0.4 0.2\n1 0\n");
    ASSERT_TRUE(LoadBorderProfile(&in, slot, Path("q.ggp").c_str()));
    EXPECT_DOUBLE_EQ(At(b.GetSectionPolyProfile(1)->Y(), 1), 0.2);
    // This cell still names slot 1, so it has received the new polygon along with the current
    // cell.
    EXPECT_EQ(b.GetCell(10, 20)->index, 1);
    EXPECT_EQ(b.ShapeType().GetValue(), BORDER_SECTION_DEPENDENT);
}

TEST_F(ProfileFiles, TheCustomSectionLoadNamesAWrongKindAndARefusedFile) {
    Spill(Path("poly.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1 0\n");
    Spill(Path("bad.ggp"), "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0.5\n1 0\n");
    Spill(Path("junk.ggp"), "hello\n");
    struct Case {
        const char* file;
        int kind;
        bool loaded;
        const char* message; // null: none
    };
    // The message depends on how far the load gets. A missing file or one without a header gives
    // none; a polygonal file with a first node of (0, 0.5) gives the general error; a good file of
    // another kind is told which kind was wanted. The accepted row stands last, so the refused
    // ones run first on the same border.
    const std::vector<Case> cases = {
        {"poly.ggp", SECTION_TRIGONOMETRIC, false, "Can't load profile: it is not trigonometric"},
        {"poly.ggp", SECTION_CUBIC_SPLINE, false, "Can't load profile: it is not cubic spline"},
        {"bad.ggp", SECTION_POLYGONAL, false, "Error: can't load profile"},
        {"junk.ggp", SECTION_POLYGONAL, false, nullptr},
        {"missing.ggp", SECTION_POLYGONAL, false, nullptr},
        {"poly.ggp", SECTION_POLYGONAL, true, nullptr},
    };
    // The page makes the lists before it loads.
    Border().GetSectionPolyProfile(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.kind));
        CRecordingMessageReporter reporter;
        CScopedMessageReporter scope(&reporter);
        EXPECT_EQ(LoadCustomSectionProfile(&in, slot, c.kind, Path(c.file).c_str()), c.loaded);
        if (c.message) {
            // Asserted before the first message is read, as an empty list has no element 0.
            ASSERT_EQ(reporter.shown.size(), 1u);
            EXPECT_EQ(reporter.shown[0].text, c.message);
        } else {
            EXPECT_TRUE(reporter.shown.empty());
        }
    }
    // Slot 1 again: the refused rows have not used up any slot.
    EXPECT_EQ(Border().GetSectionPolyProfile(1)->SegmentCount().GetValue(), 3);
}

TEST_F(ProfileFiles, ADecimalCommaLocaleReadsAndWritesAsC) {
    // The reference text, written before the locale is changed.
    const std::string c = Save("c.ggp");
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    const char* chosen = nullptr;
    // Takes the first candidate that is installed. A setlocale that fails changes nothing, so the
    // skip below leaves the locale as it was.
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string local = Save("local.ggp");
    // The result is kept and asserted only after the locale is back. An assertion that failed here
    // would leave the test at once, with the decimal comma still in force for the tests after it.
    const bool loaded =
        Load("0 0 - Common trapezoidal type\nPeriod: 1\n45.5\n45\n0.25\n0.25\n0.125\n");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(local, c) << chosen;
    ASSERT_TRUE(loaded);
    // Number reading that followed the locale would stop at the point and give 45.
    EXPECT_DOUBLE_EQ(Border().LeftAngle().GetValueIn(ANGLE_UNIT_DEG), 45.5);
    EXPECT_DOUBLE_EQ(Border().Depth().GetValueIn(LENGTH_UNIT_NM), 125);
}

// The first result is the path to open and the second the name to store. A bare name is stored as
// given and gains a folder only in the path to open.
TEST(BorderProfilePath, ABareNameLiesInTheProfilesFolderAndAFullPathStaysItself) {
    std::string full, stored;
    ResolveBorderProfilePath("groove.ggp", full, stored);
    EXPECT_EQ(stored, "groove.ggp");
    const std::string tail = "/BorderProfiles/groove.ggp";
    // Guards the subtraction below, which would wrap round for a path shorter than the tail. Only
    // the tail is compared because the part before it depends on where the program's folder lies.
    ASSERT_GE(full.size(), tail.size());
    EXPECT_EQ(full.substr(full.size() - tail.size()), tail);
    // The same two strings are used again, so both must be overwritten and not added to.
    ResolveBorderProfilePath("/tmp/x/groove.ggp", full, stored);
    EXPECT_EQ(full, "/tmp/x/groove.ggp");
    EXPECT_EQ(stored, "/tmp/x/groove.ggp");
}

} // namespace
