/*
 * Makes small spreadsheet files for the tests and reads workbooks back through a Python script
 * that uses openpyxl. For .xlsx, MinimalXlsxParts supplies the named parts and WriteZipPackage
 * packs them; for .xls, MakeXlsWorkbook returns the bytes of a complete file, ready for
 * WriteWholeFile. FindOpenpyxlPython picks the interpreter that ProbeWorkbook and
 * ProbeWriteForeignWorkbook are given, and its result may be empty, so it has to be checked first.
 * Both probes run the script through RunProbe, and ProbeWorkbook then parses the tab-separated
 * lines it prints.
 */
#include "reports/tests/workbook_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

// POSIX leaves this declaration to the program. It is passed on so that the interpreter runs with
// the test's own environment.
extern char** environ;

// mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the pattern
// holds the real folder name afterwards.
CTempFolder::CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lvx-xls-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

// The overload with an error code does not throw on a failed removal, which matters because an
// exception leaving a destructor ends the program.
CTempFolder::~CTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file; PathExists tells
// the two apart.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void WriteZipPackage(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& parts) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("zipOpen64 failed");
    }
    for (const auto& [name, content] : parts) {
        zip_fileinfo info = {};
        // The three calls run in order and the first failure skips the rest. The archive handle is
        // closed before throwing, as nothing else would release it.
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("writing a zip entry failed");
        }
    }
    zipClose(zip, nullptr);
}

// The parts form a chain: the root relationships lead to the workbook, whose sheet names rId1,
// which the workbook relationships resolve to sheet1.xml. The sheet text is stored as given. An
// empty shared strings text means a workbook without that part.
std::vector<std::pair<std::string, std::string>>
MinimalXlsxParts(const std::string& sheetXml, const std::string& sharedStringsXml) {
    // Only defaults by file extension are declared, so the workbook and the sheet have the generic
    // XML type and are found through the relationships.
    const char* contentTypes =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
    const char* rootRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)";
    const char* workbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    std::string workbookRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    if (!sharedStringsXml.empty()) {
        workbookRels +=
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    }
    workbookRels += "</Relationships>";
    std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml", contentTypes},  {"_rels/.rels", rootRels},
        {"xl/workbook.xml", workbook},          {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // Goes together with the relationship added above under the same condition; one without the
    // other would leave a dangling target or a part nobody refers to.
    if (!sharedStringsXml.empty()) {
        parts.emplace_back("xl/sharedStrings.xml", sharedStringsXml);
    }
    return parts;
}

namespace {

// Writes the low 16 bits with the low byte first, whatever the byte order of the machine: 0x0809
// becomes 09 08. The other Put helpers build on this order.
void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Copies the bits of the double and writes the low half first, so 1.0 ends in the bytes F0 3F.
void PutF64(std::string& out, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    PutU32(out, static_cast<uint32_t>(bits >> 32));
}
// Overwrites four bytes already present and never lengthens the string, so at + 4 must not pass
// its end.
void PatchU32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// One BIFF record: type, length, body.
void Record(std::string& stream, uint16_t type, const std::string& body) {
    PutU16(stream, type);
    // The length field has 16 bits and long bodies are not split into CONTINUE records, so a body,
    // the string table above all, has to stay within the 8224 bytes BIFF8 allows.
    PutU16(stream, static_cast<uint32_t>(body.size()));
    stream += body;
}

std::string BofBody(uint16_t substream) {
    std::string b;
    PutU16(b, 0x0600); // BIFF8
    PutU16(b, substream);
    PutU16(b, 0x0DBB); // build
    PutU16(b, 0x07CC); // year
    PutU32(b, 0);      // file history
    PutU32(b, 0x06);   // lowest BIFF version
    return b;
}

// Cell style record (XF): font 0, format 0, a cell (not a style) record.
std::string XfBody(bool style) {
    std::string b;
    PutU16(b, 0);                       // font
    PutU16(b, 0);                       // number format
    PutU16(b, style ? 0xFFF5 : 0x0001); // style flag and parent
    // Zeros for the remaining fields bring the body to the 20 bytes of a BIFF8 XF record: 6 + 14.
    b.append(14, '\0');
    return b;
}

// Reserved sector numbers of the compound file format, which mark a state in the sector table
// instead of pointing to a next sector.
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr uint32_t kFatSector = 0xFFFFFFFDu;
// Has the same value as kFreeSector but stands in directory links, where it means that there is no
// such entry.
constexpr uint32_t kNoStream = 0xFFFFFFFFu;
constexpr size_t kSector = 512;

// Builds one 128-byte entry, so four of them fill a 512-byte sector. The name field has 64 bytes
// including the terminator, which limits a name to 31 characters.
std::string DirectoryEntry(const std::u16string& name, uint8_t type, uint32_t child, uint32_t start,
                           uint32_t size) {
    std::string e(128, '\0');
    for (size_t i = 0; i < name.size(); ++i) {
        e[2 * i] = static_cast<char>(name[i] & 0xFF);
        e[2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    // The length is in bytes and counts the terminating zero: "Workbook" gives 2 * (8 + 1) = 18.
    // An unused entry has length 0.
    const auto nameBytes = static_cast<uint32_t>(name.empty() ? 0 : 2 * (name.size() + 1));
    e[64] = static_cast<char>(nameBytes & 0xFF);
    e[65] = static_cast<char>(nameBytes >> 8);
    e[66] = static_cast<char>(type);
    e[67] = 1; // black
    // No entry has siblings; the stream hangs directly below the root as its only child.
    PatchU32(e, 68, kNoStream);
    PatchU32(e, 72, kNoStream);
    PatchU32(e, 76, child);
    PatchU32(e, 116, start);
    PatchU32(e, 120, size);
    return e;
}

} // namespace

// Lays the file out as a header, the sector table in sector 0, the directory in sector 1 and the
// workbook stream from sector 2 on. The stream is built first, because its length decides the
// sector table and the directory entry.
std::string MakeXlsWorkbook(const std::vector<SXlsFixtureCell>& cells) {
    // The string table holds every text once, in order of appearance.
    std::vector<std::string> strings;
    // Equal texts are not merged: each text cell gets its own entry, which lets the cell loop
    // further down simply count upwards.
    for (const SXlsFixtureCell& c : cells) {
        if (c.kind == SXlsFixtureCell::Kind::Text) {
            strings.push_back(c.text);
        }
    }

    std::string stream;
    Record(stream, 0x0809, BofBody(0x0005));
    std::string codepage;
    PutU16(codepage, 1200); // texts are Unicode
    Record(stream, 0x0042, codepage);
    // These style records take the indexes 0 to 14, so the cell record after them is number 15,
    // the one the cells refer to.
    for (int i = 0; i < 15; ++i) {
        Record(stream, 0x00E0, XfBody(true));
    }
    Record(stream, 0x00E0, XfBody(false));
    std::string sheet;
    PutU32(sheet, 0);   // position of the sheet's BOF, patched below
    sheet.push_back(0); // visible
    sheet.push_back(0); // worksheet
    sheet.push_back(5); // name length
    sheet.push_back(0); // 8-bit characters
    sheet += "Table";
    // The body starts after the 4 bytes of type and length, and its first field is the position to
    // patch. It has to be taken before the record is appended.
    const size_t boundSheetAt = stream.size() + 4;
    Record(stream, 0x0085, sheet);
    std::string sst;
    // The total and the number of distinct texts are the same here, as there is one entry per text
    // cell.
    PutU32(sst, static_cast<uint32_t>(strings.size()));
    PutU32(sst, static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
        // The length counts characters and each takes one byte, so a text must keep to 8-bit
        // characters; a multi-byte UTF-8 letter would be read as several.
        PutU16(sst, static_cast<uint32_t>(s.size()));
        sst.push_back(0); // 8-bit characters
        sst += s;
    }
    Record(stream, 0x00FC, sst);
    Record(stream, 0x000A, "");

    // The stream now ends exactly where the sheet's BOF will begin, so this has to stay directly
    // before that record.
    PatchU32(stream, boundSheetAt, static_cast<uint32_t>(stream.size()));
    Record(stream, 0x0809, BofBody(0x0010));
    uint32_t lastRow = 0;
    uint32_t lastColumn = 0;
    // The stored bounds are one past the last used row and column: a single cell at (0, 0) gives 1
    // and 1, and no cells give 0 and 0.
    for (const SXlsFixtureCell& c : cells) {
        lastRow = std::max<uint32_t>(lastRow, static_cast<uint32_t>(c.row) + 1);
        lastColumn = std::max<uint32_t>(lastColumn, static_cast<uint32_t>(c.column) + 1);
    }
    std::string dims;
    PutU32(dims, 0);
    PutU32(dims, lastRow);
    PutU16(dims, 0);
    PutU16(dims, lastColumn);
    PutU16(dims, 0);
    Record(stream, 0x0200, dims);
    // Matches the table only because this loop visits the cells in the same order as the one that
    // collected the texts.
    uint32_t nextString = 0;
    for (const SXlsFixtureCell& c : cells) {
        std::string body;
        PutU16(body, static_cast<uint32_t>(c.row));
        PutU16(body, static_cast<uint32_t>(c.column));
        PutU16(body, 15); // the cell XF
        switch (c.kind) {
        case SXlsFixtureCell::Kind::Text:
            PutU32(body, nextString++);
            Record(stream, 0x00FD, body); // LABELSST
            break;
        case SXlsFixtureCell::Kind::Real:
            PutF64(body, c.real);
            Record(stream, 0x0203, body); // NUMBER
            break;
        // The value 5 is stored as (5 << 2) | 2 = 22. Negative numbers survive as well, but only
        // 30 bits are kept, so the range is -2^29 to 2^29 - 1.
        case SXlsFixtureCell::Kind::Integer:
            // RK value: a 30-bit integer shifted left by two, bit 1 set.
            PutU32(body, (static_cast<uint32_t>(c.integer) << 2) | 0x2u);
            Record(stream, 0x027E, body); // RK
            break;
        }
    }
    Record(stream, 0x000A, "");
    // Streams below 4096 bytes would live in the mini stream; keep it a plain stream.
    const auto streamSize = static_cast<uint32_t>(std::max<size_t>(stream.size(), 4096));
    // Rounds up to whole sectors while streamSize keeps the unrounded length: 5000 bytes take 10
    // sectors, 5120 bytes. A short stream is recorded as 4096 bytes, with zeros after its last
    // record.
    stream.resize(((streamSize + kSector - 1) / kSector) * kSector, '\0');
    const auto streamSectors = static_cast<uint32_t>(stream.size() / kSector);

    std::string header;
    header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    PutU16(header, 0x003E);
    PutU16(header, 0x0003);
    PutU16(header, 0xFFFE);
    PutU16(header, 9); // 512-byte sectors
    PutU16(header, 6); // 64-byte mini sectors
    header.append(6, '\0');
    PutU32(header, 0);           // directory sectors (version 3: 0)
    PutU32(header, 1);           // FAT sectors
    PutU32(header, 1);           // first directory sector
    PutU32(header, 0);           // transaction signature
    PutU32(header, 4096);        // mini stream cutoff
    PutU32(header, kEndOfChain); // no mini FAT
    PutU32(header, 0);
    PutU32(header, kEndOfChain); // no DIFAT sectors
    PutU32(header, 0);
    PutU32(header, 0); // the FAT is sector 0
    // The header has room for 109 sector table positions; the 108 unused ones bring it to exactly
    // 512 bytes.
    for (int i = 1; i < 109; ++i) {
        PutU32(header, kFreeSector);
    }

    std::string fat;
    PutU32(fat, kFatSector);
    PutU32(fat, kEndOfChain); // directory
    // Stream sector s is file sector 2 + s and points to the one after it. With 8 sectors, entry 2
    // holds 3 and so on, and entry 9 ends the chain.
    for (uint32_t s = 0; s < streamSectors; ++s) {
        PutU32(fat, s + 1 < streamSectors ? 2 + s + 1 : kEndOfChain);
    }
    // One sector holds 128 entries, two of them taken by the table itself and the directory. The
    // stream can therefore have at most 126 sectors, 64512 bytes, for this layout to hold.
    while (fat.size() < kSector) {
        PutU32(fat, kFreeSector);
    }

    std::string directory;
    // The root would point to the mini stream; there is none, so its chain is empty. Its child 1
    // is the index of the Workbook entry.
    directory += DirectoryEntry(u"Root Entry", 5, 1, kEndOfChain, 0);
    directory += DirectoryEntry(u"Workbook", 2, kNoStream, 2, streamSize);
    directory += DirectoryEntry(u"", 0, kNoStream, 0, 0);
    directory += DirectoryEntry(u"", 0, kNoStream, 0, 0);

    // Sector numbers do not count the header, so sector n lies at (n + 1) * 512 and the stream
    // begins at byte 1536.
    return header + fat + directory + stream;
}

std::string FindOpenpyxlPython() {
    // Debian's interpreter first: openpyxl comes as a Debian package, while a python3 earlier
    // on the PATH may be another installation without it.
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        // The exit code is 0 only if the interpreter exists and can import the module. An empty
        // result means that neither candidate can.
        std::string command = std::string(candidate) + " -c 'import openpyxl' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            return candidate;
        }
    }
    return std::string();
}

namespace {

// The script is looked up below the source folder named by the environment variable, or below the
// current folder when it is not set.
std::string ProbeScript() {
    const char* source = std::getenv("LVX_TEST_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/reports/tests/xlsx_probe.py";
}

// Runs the interpreter over the probe with two arguments (no shell); returns its exit code
// and what it printed.
int RunProbe(const std::string& python, const std::string& verb, const std::string& path,
             std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // Error output goes into the same pipe, so a Python traceback ends up in the output the caller
    // can show.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string script = ProbeScript();
    // The arguments reach the script unchanged, so a path with spaces needs no quoting. The list
    // must end with a null pointer.
    std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                               const_cast<char*>(verb.c_str()), const_cast<char*>(path.c_str()),
                               nullptr};
    pid_t pid = 0;
    // Searches the PATH, which lets a bare "python3" work. It returns an error number directly
    // instead of setting errno.
    const int spawned = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end: while it is open, the read loop below would never
    // see the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[4096];
    ssize_t n = 0;
    // The pipe is emptied before waiting for the process. In the other order, a script printing
    // more than the pipe holds would block while the parent waits for it to exit.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by a signal has no exit code and counts as a failure, -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives at least one field, even for an empty line, so callers may look at the first one
// unchecked. Empty fields are kept, which keeps the field counts reliable.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// Has to run after SplitTabs, since a tab inside a text arrives as a backslash and a t. A
// backslash before another character yields that character, and a single one at the end is kept.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out.push_back(c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A "-" stands for a missing value and becomes NaN, so the later values keep their positions: "1 -
// 3" gives 1, NaN, 3.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        values.push_back(word == "-" ? std::nan("") : std::strtod(word.c_str(), nullptr));
    }
    return values;
}

} // namespace

// Returns the first match or null. The pointer leads into the result's own list and is valid only
// while that list stays unchanged.
const SProbeCell* SProbeResult::Find(const std::string& sheet, int row, int column) const {
    for (const SProbeCell& c : cells) {
        if (c.sheet == sheet && c.row == row && c.column == column) {
            return &c;
        }
    }
    return nullptr;
}

// A COLORREF holds red in its lowest byte, while the text has red first: 0x000080FF becomes
// "FF8000".
std::string ProbeColourOfColorRef(uint32_t colorRef) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colorRef & 0xFFu, (colorRef >> 8) & 0xFFu,
                  (colorRef >> 16) & 0xFFu);
    return text;
}

SProbeResult ProbeWorkbook(const std::string& python, const std::string& path) {
    SProbeResult result;
    // The output is parsed whatever the exit code was, and its raw text stays in the result for
    // failure messages.
    result.ok = RunProbe(python, "dump", path, result.output) == 0;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        // The first field names the kind of line and the field count must fit it; other lines,
        // such as error messages mixed in, are skipped.
        if (f[0] == "sheet" && f.size() == 2) {
            result.sheets.push_back(f[1]);
        } else if (f[0] == "cell" && f.size() == 6) {
            result.cells.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), f[4], Unescape(f[5])});
        } else if (f[0] == "chart" && f.size() == 4) {
            // Starts with no series; the series lines that follow fill it in.
            result.charts.push_back({f[1], f[2], std::stoi(f[3]), {}});
        } else if (f[0] == "series" && f.size() == 7) {
            // The probe prints a chart's series right after the chart.
            if (!result.charts.empty() && result.charts.back().sheet == f[1]) {
                result.charts.back().seriesRead.push_back(
                    {Unescape(f[3]), f[4], Numbers(f[5]), Numbers(f[6])});
            }
        }
    }
    return result;
}

bool ProbeWriteForeignWorkbook(const std::string& python, const std::string& path) {
    std::string output;
    return RunProbe(python, "write", path, output) == 0;
}
