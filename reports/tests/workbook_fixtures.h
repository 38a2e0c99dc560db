// Helpers of the spreadsheet tests: a private temporary folder, zip packages assembled part by
// part (to build damaged or hostile workbooks), a tiny Excel 97-2003 workbook written from
// scratch, and the independent reader (openpyxl) run over a workbook.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Whether anything exists at that path.
bool PathExists(const std::string& path);

// A zip package of the given (name, content) parts, deflated.
void WriteZipPackage(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& parts);

// The parts of a minimal .xlsx whose first sheet is `sheetXml` and whose string table is
// `sharedStringsXml` (left out when empty).
std::vector<std::pair<std::string, std::string>>
MinimalXlsxParts(const std::string& sheetXml, const std::string& sharedStringsXml);

// One cell of the Excel 97-2003 fixture: a text, a real or an integer.
struct SXlsFixtureCell {
    int row = 0;
    int column = 0;
    enum class Kind { Text, Real, Integer } kind = Kind::Text;
    std::string text;
    double real = 0.0;
    int32_t integer = 0;
};

// A compound file holding a BIFF8 workbook stream with one worksheet of these cells.
std::string MakeXlsWorkbook(const std::vector<SXlsFixtureCell>& cells);

// The Python interpreter that has openpyxl ("" when none has).
std::string FindOpenpyxlPython();

// One cell as the independent reader sees it.
struct SProbeCell {
    std::string sheet;
    int row = 0;
    int column = 0;
    std::string kind; // text, number, integer, duration, bool, error
    std::string value;
};
// One series of a chart: its title, its line colour ("RRGGBB", "" when it has none) and the
// values its references point at (NaN for an empty cell).
struct SProbeSeries {
    std::string title;
    std::string colour;
    std::vector<double> x;
    std::vector<double> y;
};
struct SProbeChart {
    std::string sheet;
    std::string kind;
    int series = 0;
    std::vector<SProbeSeries> seriesRead;
};
struct SProbeResult {
    bool ok = false;
    std::string output; // everything the probe printed, for failure messages
    std::vector<std::string> sheets;
    std::vector<SProbeCell> cells;
    std::vector<SProbeChart> charts;

    const SProbeCell* Find(const std::string& sheet, int row, int column) const;
};

// A colour of the programs (0x00BBGGRR) as the probe prints a series' colour: "RRGGBB".
std::string ProbeColourOfColorRef(uint32_t colorRef);

// Runs the probe's "dump" over the workbook.
SProbeResult ProbeWorkbook(const std::string& python, const std::string& path);
// Runs the probe's "write": a workbook made by another program.
bool ProbeWriteForeignWorkbook(const std::string& python, const std::string& path);
