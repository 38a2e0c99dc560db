#include "sulcarel/profile_file_reader.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_table.h"

#include <string_view>
#include <utility>

namespace {

// The points a period a randomised profile may carry.
constexpr int kMaxRandomizedPoints = 10001;

constexpr char kCaption[] = "Sulcarel";

// Rows a file may hold: a series has at most one cosine term of each harmonic 0 … 10001 and one
// sine term of each harmonic 1 … 10001; a polygon at most 10001 nodes between its two end rows;
// a spline at most 10002 nodes, the end nodes included.
constexpr int kMaxSeriesRows = 2 * STrigProfile::kMaxHarmonic + 1;
constexpr int kMaxPolygonRows = 10003;
constexpr int kMaxSplineRows = 10002;

// The two numbers that open a point file (its first row, (0, 0)) lie below this.
constexpr double kPointFileStart = 1e-10;

// Why a file is refused; the message follows from it and from the import flag.
enum class ERefusal {
    IncorrectType, // the header
    Errors,        // anything before the rows, and the rows of the trapezoids and the series
    RowErrors,     // the rows of a polygon or a spline
    FirstRowY,     // a polygon's or spline's first row with a Y other than 0
};

bool Within(double v, double lo, double hi) {
    // "Lies within": NaN and the infinities out of range fail.
    return lo <= v && v <= hi;
}

std::string G12(double v) {
    return FormatProfileNumber(v, EProfileNumberForm::General12);
}

// The number a cell holds, read as the formatted input of the files reads it.
double CellValue(const std::string& text) {
    return ParseNumberC(text.c_str(), nullptr);
}

// The harmonic count a header proposes: from the rest of its line after "T S" (" - <text>"),
// the word that replaces the type text's first word, read as an integer; 20 when it reads as 0
// or lies outside the harmonics a series may have.
int TypeTextNumberOf(std::string_view rest) {
    if (rest.size() <= 3)
        return 20;
    std::string word(rest.substr(3));
    const size_t blank = word.find(' ', 1);
    if (blank != std::string::npos)
        word.resize(blank);
    const int64_t n = ParseIntegerC(word.c_str(), nullptr, 10);
    return n >= 1 && n <= STrigProfile::kMaxHarmonic ? static_cast<int>(n) : 20;
}

// Whether the rest of a header line (as fgets reads 99 characters of it) ends in `suffix`:
// what follows the first "(" from its second character on must be the suffix and the line end.
bool HeaderEndsWith(std::string_view rest, std::string_view suffix) {
    rest = rest.substr(0, 99);
    const size_t open = rest.size() > 1 ? rest.find('(', 1) : std::string_view::npos;
    if (open == std::string_view::npos)
        return false;
    const std::string_view tail = rest.substr(open);
    return tail.size() == suffix.size() + 1 && tail.substr(0, suffix.size()) == suffix &&
           tail.back() == '\n';
}

SRandomizeSettings RecordSettings(const SProfileRandomizeOptions& o) {
    SRandomizeSettings s;
    s.randomizedPoints = o.points;
    s.rmsRoughness = o.rms;
    s.shiftFromBegin = o.shiftFromBegin;
    s.shiftFromEnd = o.shiftFromEnd;
    s.maxDeviationToRms = o.maxDeviation;
    return s;
}

class CProfileFileReader {
public:
    CProfileFileReader(const std::string& text, const std::string& path, bool importing,
                       SProfileDocumentFile& file)
        : m_s(text), m_path(path), m_importing(importing), m_file(file) {}

    bool Read() {
        if (!ReadHeader() || !ReadSettingsLine() || !ReadPeriodLine())
            return false;
        switch (m_file.type) {
        case kSulcarelTrapezoidal:
        case kSulcarelSineTrapezoidal:
            return ReadShapeRows();
        case kSulcarelTrigonometric:
            return ReadSeriesRows();
        default:
            return ReadNodeRows();
        }
    }

    // Shows the message of a refusal and leaves the file as the view goes on with it: the table
    // set up for the type, no record, the default settings.
    bool Refuse(ERefusal why) {
        SMessageBox box;
        box.caption = kCaption;
        box.icon = EMessageIcon::Warning;
        const bool rows = why == ERefusal::RowErrors || why == ERefusal::FirstRowY;
        if (why == ERefusal::IncorrectType) {
            box.text = "The file " + m_path + " has incorrect type!";
        } else if (m_importing && rows) {
            box.text = why == ERefusal::FirstRowY ? "Imported file contains errors!"
                                                  : "The imported file contains errors!";
            box.caption = "Error";
            box.icon = EMessageIcon::Error;
            box.owner = EMessageOwner::None;
            box.keepAbove = true;
        } else {
            box.text = "The file " + m_path + " contains errors!";
        }
        ReportMessage(box);
        m_file.record.Release();
        SetUpProfileTable(m_file.type, m_file.table);
        m_file.settings = DefaultDocumentRandomizeOptions();
        return false;
    }

private:
    // Steps up to the end of the header line (or, for a point file, nothing at all).
    bool ReadHeader() {
        double a = 0, b = 0;
        if (!HasFileEnding(m_path, ".ggp") && m_s.ScanReal(a) == EProfileScan::Read &&
            m_s.ScanReal(b) == EProfileScan::Read && a < kPointFileStart && b < kPointFileStart) {
            m_s.SetPosition(0);
            m_file.pointFile = true;
            m_file.type = kSulcarelPolygonal;
            m_file.subtype = 0;
            SetUpProfileTable(m_file.type, m_file.table);
            return true;
        }
        m_s.SetPosition(0);
        int32_t type = -1, subtype = -1;
        if (m_s.ScanInt(type) != EProfileScan::Read || m_s.ScanInt(subtype) != EProfileScan::Read ||
            !IsProfileFileTypeAccepted(type, subtype))
            return Refuse(ERefusal::IncorrectType);

        // The rest of the header line, to its line end. Only its first characters count, as
        // fgets read them; the rest of an overlong line is passed over with it.
        const std::string rest = m_s.ReadLine(std::string::npos);
        switch (type) {
        case kSulcarelTrapezoidal:
            m_file.typeTextNumber = TypeTextNumberOf(std::string_view(rest).substr(0, 99));
            break;
        case kSulcarelTrigonometric:
            m_file.converted = HeaderEndsWith(rest, "(was converted)");
            break;
        case kSulcarelPolygonal:
            // The word in the type text's place from the first 14 characters, then the suffix
            // from what follows them on the same line.
            m_file.typeTextNumber = TypeTextNumberOf(std::string_view(rest).substr(0, 14));
            m_file.randomized =
                rest.size() > 14 &&
                HeaderEndsWith(std::string_view(rest).substr(14), "(was randomized)");
            break;
        default:
            break;
        }
        m_file.type = type;
        m_file.subtype = subtype;
        SetUpProfileTable(m_file.type, m_file.table);
        return true;
    }

    // The optional line between the header and the period line.
    bool ReadSettingsLine() {
        if (m_file.pointFile)
            return true;
        char c = 0;
        if (m_s.ScanChar(c) != EProfileScan::Read)
            return true;
        if (c == 'R') {
            CProfileTextScanner line(SettingsLineText());
            line.SkipPast(':');
            char blank = 0;
            line.ScanChar(blank);
            SProfileRandomizeOptions& o = m_file.settings;
            if (m_file.type == kSulcarelTrigonometric && m_file.converted) {
                // "%lg %i %i %lg %lg %i": rms roughness, a count no reader uses, randomised
                // points, both shifts, largest deviation; up to the first that cannot be read.
                int32_t unused = 0, points = o.points, deviation = o.maxDeviation;
                (void)(line.ScanReal(o.rms) == EProfileScan::Read &&
                       line.ScanInt(unused) == EProfileScan::Read &&
                       line.ScanInt(points) == EProfileScan::Read &&
                       line.ScanReal(o.shiftFromBegin) == EProfileScan::Read &&
                       line.ScanReal(o.shiftFromEnd) == EProfileScan::Read &&
                       line.ScanInt(deviation) == EProfileScan::Read);
                o.points = points;
                o.maxDeviation = deviation;
            } else if (m_file.type == kSulcarelPolygonal && m_file.randomized) {
                ScanProfileRandomizeValues(line, o);
            }
            // Up to the 10001 points a period the randomisations make, so that the program
            // opens every profile it writes.
            if (!Within(o.rms, 0, 10) || !Within(o.points, 1, kMaxRandomizedPoints) ||
                !Within(o.shiftFromBegin, 0, 1) || !Within(o.shiftFromEnd, 0, 1) ||
                !Within(o.maxDeviation, 1, 7))
                return Refuse(ERefusal::Errors);
            return true;
        }
        if (c == 'C') {
            char second = 0;
            if (m_s.ScanChar(second) == EProfileScan::Read && second == 'o') {
                // "Correlation length randomize options: " and the eight values of a polygon,
                // which pass only through the setters of the correlation polygon. The line is
                // a polygon's: for another type it is passed over, so that its unchecked values
                // do not become the settings of a shape or series (a converted series saved
                // with them would not open again).
                CProfileTextScanner line(SettingsLineText());
                if (m_file.type == kSulcarelPolygonal) {
                    line.SkipPast(':');
                    ScanProfileRandomizeValues(line, m_file.settings);
                    m_file.correlation = true;
                }
            }
            return true;
        }
        if (c == 'A')
            m_s.SkipLine();
        return true;
    }

    // The rest of the current line, which the scanner passes.
    std::string SettingsLineText() {
        std::string text = m_s.ReadLine(std::string::npos);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    bool ReadPeriodLine() {
        if (m_file.pointFile)
            return true;
        // "Period: <P>": past the keyword's blank.
        m_s.SkipSpace();
        m_s.SkipPast(' ');
        if (m_s.ScanReal(m_file.period) != EProfileScan::Read ||
            !Within(m_file.period, 0.005, 5e10))
            return Refuse(ERefusal::Errors);
        if (m_file.type == kSulcarelTrapezoidal || m_file.type == kSulcarelSineTrapezoidal)
            return true; // the rows follow on the same scan
        // " PSC: <c>" up to the line end; none: 1.
        char c = 0;
        while (m_s.ScanChar(c) == EProfileScan::Read && c != ':' && c != '\n') {
        }
        if (c != ':')
            return true;
        if (m_s.ScanReal(m_file.psc) != EProfileScan::Read || !Within(m_file.psc, 1e-6, 1e6))
            return Refuse(ERefusal::Errors);
        m_s.SkipLine();
        return true;
    }

    // Five values, one a row: left and right (angles, or frequencies), ridge, land, depth.
    bool ReadShapeRows() {
        const bool trapezoid = m_file.type == kSulcarelTrapezoidal;
        double v[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 5; ++i) {
            if (m_s.ScanReal(v[i]) != EProfileScan::Read)
                return Refuse(ERefusal::Errors);
            if (trapezoid && i < 2)
                SkipDegreeSign();
        }
        // A lamellar groove has upright walls.
        const double lowestAngle = m_file.subtype == 1 ? 89.9999 : 1e-6;
        const bool sides =
            trapezoid ? Within(v[0], lowestAngle, 89.999999) && Within(v[1], lowestAngle, 89.999999)
                      : Within(v[0], 0.5001, 99999.9999) && Within(v[1], 0.5001, 99999.9999);
        if (!sides || !Within(v[2], 0, 0.9999) || !Within(v[3], 0, 0.9999) || !Within(v[4], 0, 100))
            return Refuse(ERefusal::Errors);
        for (int i = 0; i < 5; ++i)
            m_file.table.SetCell(i, 1, G12(i < 2 ? v[i] : v[i] * m_file.period));
        SGrooveShape shape;
        shape.left = v[0];
        shape.right = v[1];
        shape.ridge = v[2];
        shape.land = v[3];
        shape.depth = v[4];
        const SRandomizeSettings settings = RecordSettings(m_file.settings);
        if (trapezoid) {
            STrapezoidProfile r;
            static_cast<SGrooveShape&>(r) = shape;
            r.typeTextNumber = m_file.typeTextNumber;
            r.randomize = settings;
            m_file.record = CProfileRecord(r);
        } else {
            SSineTrapezoidProfile r;
            static_cast<SGrooveShape&>(r) = shape;
            r.randomize = settings;
            m_file.record = CProfileRecord(r);
        }
        return true;
    }

    // The one character after an angle: a degree sign, or whatever stands there. The UTF-8 "°"
    // is one character of two bytes.
    void SkipDegreeSign() {
        char c = 0;
        if (m_s.ScanChar(c) == EProfileScan::Read && c == '\xC2' && m_s.Peek() == 0xB0)
            m_s.ScanChar(c);
    }

    // Rows "<C or S> <harmonic> <coefficient>" to the end of the file, the letter the first
    // character of its line.
    bool ReadSeriesRows() {
        const double scale = m_file.period * m_file.psc;
        CTextTable& table = m_file.table;
        int rows = 0;
        char letter = 0;
        while (m_s.ScanChar(letter) == EProfileScan::Read) {
            int32_t harmonic = 0;
            double coefficient = 0;
            if ((letter != 'C' && letter != 'S') || rows >= kMaxSeriesRows ||
                m_s.ScanLong(harmonic) != EProfileScan::Read ||
                m_s.ScanReal(coefficient) != EProfileScan::Read)
                return Refuse(ERefusal::Errors);
            m_s.SkipSpace();
            if (rows >= table.GetRowCount())
                table.InsertRow(rows);
            table.SetCell(rows, 0, FormatProfileInteger(rows + 1));
            table.SetCell(rows, 1, std::string(1, letter));
            table.SetCell(rows, 2, FormatProfileInteger(harmonic));
            table.SetCell(rows, 3, G12(coefficient * scale));
            ++rows;
        }
        // The rows set up but not read are no terms.
        table.SetRowCount(rows);
        STrigProfile series;
        series.converted = m_file.converted;
        series.randomize = RecordSettings(m_file.settings);
        for (int row = 0; row < rows; ++row) {
            STrigTerm term;
            term.cosine = table.GetCell(row, 1) == "C";
            const int64_t harmonic = ParseIntegerC(table.GetCell(row, 2).c_str(), nullptr, 10);
            term.coefficient = CellValue(table.GetCell(row, 3)) / scale;
            if (!Within(static_cast<double>(harmonic), term.cosine ? 0 : 1,
                        STrigProfile::kMaxHarmonic) ||
                !Within(term.coefficient, -STrigProfile::kMaxCoefficient,
                        STrigProfile::kMaxCoefficient))
                return Refuse(ERefusal::Errors);
            term.harmonic = static_cast<int>(harmonic);
            series.terms.push_back(term);
        }
        m_file.record = CProfileRecord(std::move(series));
        return true;
    }

    // Rows "X Y" to the end of the file, from (0, 0) to (1, 0) in period units.
    bool ReadNodeRows() {
        const bool polygon = m_file.type == kSulcarelPolygonal;
        const int maxRows = polygon ? kMaxPolygonRows : kMaxSplineRows;
        const double p = m_file.period, scale = m_file.period * m_file.psc;
        CTextTable& table = m_file.table;
        int rows = 0;
        double x = 0, y = 0;
        for (;;) {
            const EProfileScan readX = m_s.ScanReal(x);
            if (readX == EProfileScan::End)
                break;
            // A row without its Y, or of other text, is no row.
            if (readX != EProfileScan::Read || m_s.ScanReal(y) != EProfileScan::Read ||
                rows >= maxRows)
                return Refuse(ERefusal::RowErrors);
            if (rows == 0 && x != 0)
                return Refuse(ERefusal::RowErrors);
            if (rows == 0 && y != 0)
                return Refuse(ERefusal::FirstRowY);
            if (rows >= table.GetRowCount())
                table.InsertRow(rows);
            table.SetCell(rows, 0, FormatProfileInteger(rows + 1));
            table.SetCell(rows, 1, G12(x * p));
            table.SetCell(rows, 2, G12(y * scale));
            ++rows;
        }
        // The last row ends the period: its X text is the period's, its Y is 0 (the texts are
        // compared, so a difference beyond the twelfth digit passes).
        if (rows == 0 || table.GetCell(rows - 1, 1) != G12(p) || y != 0)
            return Refuse(ERefusal::RowErrors);
        table.SetRowCount(rows);
        std::vector<SGTNode> nodes(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            SGTNode& n = nodes[static_cast<size_t>(row)];
            n.x = CellValue(table.GetCell(row, 1)) / p;
            n.y = CellValue(table.GetCell(row, 2)) / scale;
            if (!Within(n.x, -1, 2) || !Within(n.y, -100, 100))
                return Refuse(ERefusal::RowErrors);
        }
        if (!polygon) {
            SCubicSplineCurve curve;
            curve.nodes = std::move(nodes);
            // The end rows are the ends of the period. Taken back from the texts, the last would
            // be a little off 1 for a period of more than twelve digits, and a curve saved with
            // it would no longer end the period of its file.
            curve.nodes.front() = SGTNode{0.0, 0.0};
            curve.nodes.back() = SGTNode{1.0, 0.0};
            curve.Build();
            m_file.record = CProfileRecord(std::move(curve));
            return true;
        }
        // At least two rows here: a lone (0, 0) does not end the period.
        m_file.record =
            CProfileRecord(MakePolygon(std::vector<SGTNode>(nodes.begin() + 1, nodes.end() - 1)));
        return true;
    }

    // The polygon of the nodes between the end rows, with the header's flag and number and the
    // settings; a correlation polygon takes its rms, largest deviation and correlation length
    // only through its setters, and its step of randomisation stays 0.
    std::unique_ptr<CGTPolygon> MakePolygon(std::vector<SGTNode> nodes) const {
        const SProfileRandomizeOptions& o = m_file.settings;
        std::unique_ptr<CGTPolygon> polygon;
        if (m_file.correlation) {
            auto correlated = std::make_unique<CGTPolygonCLengthRand>();
            SProfileRandomizeOptions plain = o;
            plain.rms = correlated->GetRmsRoughness();
            plain.maxDeviation = correlated->GetMaxDeviationToRms();
            plain.step = 0.0;
            correlated->SetRandomizeOptions(plain);
            correlated->SetRmsRoughness(o.rms);
            correlated->SetMaxDeviationToRms(o.maxDeviation);
            correlated->SetCorrelationLength(o.step);
            polygon = std::move(correlated);
        } else {
            polygon = std::make_unique<CGTPolygon>();
            polygon->SetRandomizeOptions(o);
        }
        polygon->nodes = std::move(nodes);
        polygon->randomized = m_file.randomized;
        polygon->typeTextNumber = m_file.typeTextNumber;
        return polygon;
    }

    CProfileTextScanner m_s;
    const std::string& m_path;
    const bool m_importing;
    SProfileDocumentFile& m_file;
};

} // namespace

SProfileRandomizeOptions DefaultDocumentRandomizeOptions() {
    SProfileRandomizeOptions o;
    o.points = 51;
    o.rms = 0.008;
    o.maxDeviation = 3;
    return o;
}

bool ReadProfileDocumentText(const std::string& text, const std::string& path, bool importing,
                             SProfileDocumentFile& file) {
    file = SProfileDocumentFile{};
    CProfileFileReader reader(text, path, importing, file);
    return reader.Read();
}

bool ReadProfileDocument(const std::string& path, bool importing, SProfileDocumentFile& file) {
    std::string text;
    if (!ReadProfileFileText(path, text)) {
        file = SProfileDocumentFile{};
        CProfileFileReader reader(text, path, importing, file);
        return reader.Refuse(ERefusal::Errors);
    }
    return ReadProfileDocumentText(text, path, importing, file);
}
