/*
 * Reads the first worksheet of an .xlsx file into a CExcelSheet. ReadXlsxWorkbook wraps
 * ReadPackage, which inflates one part at a time with CZipArchive and walks it with a forward-only
 * CXmlPart. The worksheet comes last, because its cells refer to the string and style tables by
 * index. ReadWorksheet gathers each cell into an SPendingCell, and StoreCell turns that into a
 * typed CExcelCell. A failure sets `error`, returns false up the chain and leaves the sheet empty.
 */
#include "reports/xlsx_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <unzip.h>

namespace {

// The largest part we inflate. A workbook part is plain XML; 256 MiB of sheet XML is some
// millions of cells, far beyond any table the suite reads, and the cap stops a zip bomb
// before it fills memory.
constexpr uint64_t kMaxPartBytes = 256ull * 1024 * 1024;
// The most cells we keep: some 150 MB of cell records, far beyond the tables the suite reads
// back (index and profile tables of thousands of rows, exported reports).
constexpr size_t kMaxCells = 1024 * 1024;

// Built-in number formats (ECMA-376, 18.8.30): 1 "0" marks the integers our writer stores, 46
// "[h]:mm:ss" an elapsed time.
constexpr int kIntegerFormatIndex = 1;
constexpr int kElapsedTimeFormatIndex = 46;

// Owns one minizip handle; copying is deleted because two owners would close it twice. minizip
// keeps a single current entry per handle, so parts are read one at a time, each opened and closed
// within one Read.
class CZipArchive {
public:
    // A failed open leaves the handle null instead of throwing, so IsOpen must be tested before
    // the first Read.
    explicit CZipArchive(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}
    ~CZipArchive() {
        if (m_zip != nullptr) {
            unzClose(m_zip);
        }
    }
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }

    // Missing lets a caller carry on without an optional part; Damaged means the entry exists but
    // cannot be used: encrypted, too large, or failing to inflate or to match its CRC.
    enum class Result { Ok, Missing, Damaged };

    // Inflates one part. Part names of the package format compare without regard to case.
    Result Read(const std::string& name, std::string& content) {
        content.clear();
        // The 2 asks for a match without regard to case. A hit also makes the entry current, and
        // the info, open and read calls below work on that current entry.
        if (unzLocateFile(m_zip, name.c_str(), 2) != UNZ_OK) {
            return Result::Missing;
        }
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return Result::Damaged;
        }
        // Bit 0 of the general-purpose flag: the entry is encrypted.
        if ((info.flag & 1u) != 0 || info.uncompressed_size > kMaxPartBytes) {
            return Result::Damaged;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            return Result::Damaged;
        }
        // The sizes in the directory are outside data too: the loop enforces the cap itself.
        content.reserve(static_cast<size_t>(info.uncompressed_size));
        char buffer[65536];
        bool ok = true;
        // Runs until minizip returns 0 instead of stopping at the stated size, since the check on
        // closing needs an entry read to its end.
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) {
                break;
            }
            if (content.size() + static_cast<size_t>(n) > kMaxPartBytes) {
                ok = false;
                break;
            }
            content.append(buffer, static_cast<size_t>(n));
        }
        // Closing after the whole entry was read checks its CRC.
        const int closed = unzCloseCurrentFile(m_zip);
        // A read error still passes through the close above, which frees the handle for the next
        // Read. The partly inflated text is dropped, so a caller gets the whole part or an empty
        // string.
        if (!ok || closed != UNZ_OK) {
            content.clear();
            return Result::Damaged;
        }
        return Result::Ok;
    }

private:
    unzFile m_zip;
};

// call_once keeps two threads that open their first workbook together from initialising libxml2 at
// the same time.
void InitXmlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// A pull reader over one XML part. The parts of a workbook never declare a document type, so
// a part that does is refused: that closes the door on entity expansion and external
// entities. No network access, no error output.
class CXmlPart {
public:
    // The reader may parse straight from the caller's memory, so `content` must outlive this
    // object unchanged. The cast to int holds for parts from CZipArchive, which are capped at
    // 268,435,456 bytes, below the int limit of 2,147,483,647.
    explicit CXmlPart(const std::string& content) {
        InitXmlOnce();
        m_reader =
            xmlReaderForMemory(content.data(), static_cast<int>(content.size()), nullptr, nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    ~CXmlPart() {
        if (m_reader != nullptr) {
            xmlFreeTextReader(m_reader);
        }
    }
    CXmlPart(const CXmlPart&) = delete;
    CXmlPart& operator=(const CXmlPart&) = delete;

    // Moves to the next node; false at the end or on an error (then Failed() is true).
    bool Next() {
        // A reader that could not be created shows up here as a failed parse. The accessors below
        // pass m_reader on untested, so they need a Next that returned true first.
        if (m_reader == nullptr) {
            m_failed = true;
            return false;
        }
        const int r = xmlTextReaderRead(m_reader);
        if (r < 0) {
            m_failed = true;
            return false;
        }
        // 0 is the regular end of the document. A caller's loop ends here just as on an error,
        // which is why Failed has to be asked afterwards.
        if (r == 0) {
            return false;
        }
        if (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_DOCUMENT_TYPE) {
            m_failed = true;
            return false;
        }
        return true;
    }
    bool Failed() const { return m_failed; }

    int Type() const { return xmlTextReaderNodeType(m_reader); }
    bool IsStart(const char* name) const {
        return Type() == XML_READER_TYPE_ELEMENT && LocalNameIs(name);
    }
    bool IsEnd(const char* name) const {
        return Type() == XML_READER_TYPE_END_ELEMENT && LocalNameIs(name);
    }
    // True for the self-closing form, for which libxml2 reports no end element. Code that waits
    // for an end tag must ask this first, or it would run on into the following elements.
    bool IsEmptyElement() const { return xmlTextReaderIsEmptyElement(m_reader) == 1; }
    // Whitespace nodes count as text too; a run that holds only blanks would be lost otherwise.
    bool IsText() const {
        const int t = Type();
        return t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_CDATA ||
               t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || t == XML_READER_TYPE_WHITESPACE;
    }
    std::string Value() const {
        const xmlChar* v = xmlTextReaderConstValue(m_reader);
        return v != nullptr ? reinterpret_cast<const char*>(v) : std::string();
    }
    int Depth() const { return xmlTextReaderDepth(m_reader); }

    // An attribute without namespace; false when absent.
    bool Attribute(const char* name, std::string& value) const {
        xmlChar* v = xmlTextReaderGetAttribute(m_reader, reinterpret_cast<const xmlChar*>(name));
        // An absent attribute leaves `value` as it was, so the caller's own default stays in
        // force.
        if (v == nullptr) {
            return false;
        }
        value = reinterpret_cast<const char*>(v);
        xmlFree(v);
        return true;
    }
    // The relationship id of a sheet entry ("r:id"), whatever prefix the file binds.
    bool RelationshipId(std::string& value) const {
        bool found = false;
        if (xmlTextReaderMoveToFirstAttribute(m_reader) == 1) {
            do {
                // The namespace is matched by a substring, since its URI differs between the
                // transitional and the strict form of the format. An id attribute without a
                // namespace is passed over.
                const xmlChar* local = xmlTextReaderConstLocalName(m_reader);
                const xmlChar* ns = xmlTextReaderConstNamespaceUri(m_reader);
                if (ns != nullptr && local != nullptr &&
                    std::strcmp(reinterpret_cast<const char*>(local), "id") == 0 &&
                    std::strstr(reinterpret_cast<const char*>(ns), "relationships") != nullptr) {
                    value = Value();
                    found = true;
                    break;
                }
            } while (xmlTextReaderMoveToNextAttribute(m_reader) == 1);
            // Steps back from the attribute to its element, so that Type, Depth and the name tests
            // describe the element again.
            xmlTextReaderMoveToElement(m_reader);
        }
        return found;
    }

private:
    // Compares the name without its prefix, so an element written as x:row matches "row" too.
    bool LocalNameIs(const char* name) const {
        const xmlChar* local = xmlTextReaderConstLocalName(m_reader);
        return local != nullptr && std::strcmp(reinterpret_cast<const char*>(local), name) == 0;
    }

    xmlTextReaderPtr m_reader = nullptr;
    bool m_failed = false;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes one to three bytes, enough for the four hex digits of an escape (at most 0xFFFF); the
// caller keeps surrogates out. For 0xE9 the two-byte branch gives 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Texts of the workbook format escape characters that XML cannot hold as "_xHHHH_" (a UTF-16
// code unit in hex; "_x005F_" is the underscore itself).
std::string DecodeEscapes(const std::string& text) {
    if (text.find("_x") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // The index test keeps the closing underscore at i + 6 inside the text, so a cut-off
        // escape such as "_x00" is copied literally.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            uint32_t code = 0;
            bool hex = true;
            for (size_t k = 2; k < 6; ++k) {
                const int h = HexValue(text[i + k]);
                // A bad digit counts as 0 but clears `hex` for the rest of the escape, so
                // "_x00G1_" stays as text.
                hex = hex && h >= 0;
                code = code * 16 + static_cast<uint32_t>(h < 0 ? 0 : h);
            }
            // A lone surrogate cannot be written as UTF-8; such an escape stays as it is.
            if (hex && !(code >= 0xD800 && code <= 0xDFFF)) {
                AppendUtf8(out, code);
                // Skips all seven characters, so decoded output is not scanned again:
                // "_x005F_x0041_" gives an underscore followed by the plain text x0041_, that is
                // "_x0041_" and not "A".
                i += 7;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

// Collects the text of a rich-text container (<si> of the string table, <is> of an inline
// string): the <t> runs in order, without the phonetic guides (<rPh>). The reader stands on
// the container's start element; returns with it on the end element.
bool ReadRichText(CXmlPart& xml, const char* container, std::string& text) {
    text.clear();
    // A self-closing container has no end element to wait for; it counts as an empty text, not as
    // an error.
    if (xml.IsEmptyElement()) {
        return true;
    }
    int phoneticDepth = -1;
    bool inText = false;
    while (xml.Next()) {
        if (xml.IsEnd(container)) {
            // Escapes are decoded once, over the joined runs, because a text may arrive in several
            // nodes.
            text = DecodeEscapes(text);
            return true;
        }
        if (phoneticDepth >= 0) {
            // An end tag has the depth of its start tag, so this finds the matching end.
            // Everything before it is skipped, including the t runs inside the guide.
            if (xml.IsEnd("rPh") && xml.Depth() == phoneticDepth) {
                phoneticDepth = -1;
            }
            continue;
        }
        if (xml.IsStart("rPh") && !xml.IsEmptyElement()) {
            phoneticDepth = xml.Depth();
        } else if (xml.IsStart("t")) {
            inText = !xml.IsEmptyElement();
        } else if (xml.IsEnd("t")) {
            inText = false;
        } else if (inText && xml.IsText()) {
            text += xml.Value();
            if (text.size() > kMaxPartBytes) {
                return false;
            }
        }
    }
    return false;
}

struct SRelationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// Appends to `out` without clearing it, so callers pass an empty vector. On false it may already
// hold the entries read before the error.
bool ReadRelationships(const std::string& content, std::vector<SRelationship>& out) {
    CXmlPart xml(content);
    while (xml.Next()) {
        if (xml.IsStart("Relationship")) {
            SRelationship r;
            xml.Attribute("Id", r.id);
            xml.Attribute("Type", r.type);
            xml.Attribute("Target", r.target);
            std::string mode;
            r.external = xml.Attribute("TargetMode", mode) && mode == "External";
            out.push_back(std::move(r));
        }
    }
    return !xml.Failed();
}

// Serves to compare relationship types by their last segment, as the URI in front of it varies
// between forms of the format.
bool EndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Resolves a relationship target against the folder of its source part ("xl/"); a target
// that leaves the package root is refused.
bool ResolveTarget(const std::string& folder, const std::string& target, std::string& out) {
    // A leading slash makes the target count from the package root and the folder is ignored: with
    // folder "xl/", both "styles.xml" and "/xl/styles.xml" give "xl/styles.xml".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    // Each pass takes one segment; the last one moves `start` to size + 1, which ends the loop.
    // Empty and "." segments are dropped and ".." removes the one before it, so "xl/../data/a.xml"
    // gives "data/a.xml".
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos) {
            slash = joined.size();
        }
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
            if (segments.empty()) {
                return false;
            }
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    // With no segment left the target names no part. `out` is written only below, so a refused
    // target leaves it unchanged.
    if (segments.empty()) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < segments.size(); ++i) {
        out += (i ? "/" : "") + segments[i];
    }
    return true;
}

// Keeps the trailing slash so that a target can be appended directly: "xl/workbook.xml" gives
// "xl/", and a name without a slash gives an empty string.
std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", the place the package format fixes for a
// part's relationships.
std::string RelationshipsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return FolderOf(part) + "_rels/" + name + ".rels";
}

// Accepts only a text that is a number from end to end: empty text, blanks, a leading '+',
// trailing characters and values beyond 64 bits are refused. `value` must not be used after a
// false return, as "12a" sets it to 12 first.
bool ParseInt(const std::string& text, int64_t& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

// Takes the text by value because it trims its copy. from_chars ignores the process locale, so a
// decimal comma setting cannot change the result. The whole trimmed text must be used up, so "1,5"
// is refused.
bool ParseDouble(std::string text, double& value) {
    // Numbers in the sheet XML are written in the "C" form; surrounding blanks are allowed by
    // the schema type, a leading '+' by xsd:double.
    const size_t b = text.find_first_not_of(" \t\r\n");
    const size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return false;
    }
    text = text.substr(b, e - b + 1);
    if (text[0] == '+') {
        text.erase(0, 1);
    }
    const char* first = text.data();
    const char* last = first + text.size();
    auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

// "AB12" -> row 11, column 27 (0-based); false for anything that is not a cell of the grid.
bool ParseCellReference(const std::string& ref, int& row, int& column) {
    size_t i = 0;
    int64_t col = 0;
    while (i < ref.size() &&
           ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        const char upper = static_cast<char>(ref[i] & ~0x20);
        // Base 26 with digits from 1 to 26: for "AB", A gives 1, B gives 1 * 26 + 2 = 28, and the
        // 0-based column is 27. The limit is tested after every letter, so a long run of letters
        // cannot overflow `col`.
        col = col * 26 + (upper - 'A' + 1);
        if (col > CExcelSheet::kMaxColumns) {
            return false;
        }
        ++i;
    }
    // Letters and a row number are both needed: "12" lacks the first, "AB" the second.
    if (i == 0 || i == ref.size()) {
        return false;
    }
    int64_t r = 0;
    if (!ParseInt(ref.substr(i), r) || r < 1 || r > CExcelSheet::kMaxRows) {
        return false;
    }
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

// The number formats of the cell styles: for each entry of <cellXfs>, whether it marks an
// integer, an elapsed time or nothing of ours.
enum class StyleKind : uint8_t { Plain, Integer, Elapsed };

// Collects the format ids first and maps them after the whole part is read, so custom formats are
// found wherever they stand. The result has one entry per cellXfs item in file order, which is
// what a cell's style index points at.
bool ReadStyles(const std::string& content, std::vector<StyleKind>& styles) {
    CXmlPart xml(content);
    std::unordered_map<int64_t, std::string> customFormats;
    std::vector<int64_t> formatIds;
    bool inCellXfs = false;
    while (xml.Next()) {
        if (xml.IsStart("numFmt")) {
            std::string id;
            std::string code;
            int64_t n = 0;
            if (xml.Attribute("numFmtId", id) && xml.Attribute("formatCode", code) &&
                ParseInt(id, n)) {
                customFormats[n] = code;
            }
        } else if (xml.IsStart("cellXfs")) {
            inCellXfs = !xml.IsEmptyElement();
        } else if (xml.IsEnd("cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && xml.IsStart("xf")) {
            // An entry without a usable format id still takes its place, with id 0; leaving it out
            // would shift the index of every later style.
            std::string id;
            int64_t n = 0;
            formatIds.push_back(xml.Attribute("numFmtId", id) && ParseInt(id, n) ? n : 0);
        }
    }
    if (xml.Failed()) {
        return false;
    }
    styles.clear();
    for (int64_t id : formatIds) {
        StyleKind kind = StyleKind::Plain;
        if (id == kIntegerFormatIndex) {
            kind = StyleKind::Integer;
        } else if (id == kElapsedTimeFormatIndex) {
            kind = StyleKind::Elapsed;
        } else if (auto it = customFormats.find(id); it != customFormats.end()) {
            // A custom elapsed-time format starts with an hours field in brackets.
            std::string code = it->second;
            // Lowers ASCII capitals so that "[H]:MM:SS" is recognised like "[h]:mm:ss".
            for (char& c : code) {
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            }
            if (code.rfind("[h]", 0) == 0 || code.rfind("[hh]", 0) == 0) {
                kind = StyleKind::Elapsed;
            }
        }
        styles.push_back(kind);
    }
    return true;
}

// Item n of the table must land at index n, so empty items are added as well. The size limit here
// covers the decoded table as a whole, on top of the limit per text in ReadRichText.
bool ReadSharedStrings(const std::string& content, std::vector<std::string>& strings) {
    CXmlPart xml(content);
    size_t total = 0;
    while (xml.Next()) {
        if (xml.IsStart("si")) {
            std::string text;
            if (!ReadRichText(xml, "si", text)) {
                return false;
            }
            total += text.size();
            if (total > kMaxPartBytes) {
                return false;
            }
            strings.push_back(std::move(text));
        }
    }
    return !xml.Failed();
}

// The raw parts of one cell element, gathered first because the type decides which of them counts.
// hasValue and hasInline tell a missing child from an empty one. A cell without a style attribute
// keeps style 0, the first entry of the style table.
struct SPendingCell {
    int row = 0;
    int column = 0;
    std::string type;
    int64_t style = 0;
    std::string value;
    bool hasValue = false;
    std::string inlineText;
    bool hasInline = false;
};

// True also covers a cell with nothing to store, which gets no entry in the sheet. False comes
// with a text in `error` and ends the reading of the whole sheet.
bool StoreCell(const SPendingCell& p, const std::vector<std::string>& strings,
               const std::vector<StyleKind>& styles, CExcelSheet& sheet, std::string& error) {
    CExcelCell cell;
    // Tested before hasValue, since an inline string carries its text in an is element and needs
    // no v.
    if (p.type == "inlineStr") {
        if (!p.hasInline) {
            return true;
        }
        cell.kind = CExcelCell::Kind::Text;
        cell.text = SanitizeUtf8(p.inlineText);
    } else if (!p.hasValue) {
        return true; // a styled empty cell
    } else if (p.type == "s") {
        int64_t index = -1;
        if (!ParseInt(p.value, index) || index < 0 ||
            index >= static_cast<int64_t>(strings.size())) {
            error = "a cell refers to a string the workbook does not hold";
            return false;
        }
        cell.kind = CExcelCell::Kind::Text;
        cell.text = SanitizeUtf8(strings[static_cast<size_t>(index)]);
    } else if (p.type == "str" || p.type == "d") {
        // A formula's text result, or a date in ISO form.
        cell.kind = CExcelCell::Kind::Text;
        cell.text = SanitizeUtf8(DecodeEscapes(p.value));
    } else if (p.type == "b") {
        cell.kind = CExcelCell::Kind::Boolean;
        cell.number = p.value == "1" || p.value == "true" ? 1.0 : 0.0;
    } else if (p.type == "e") {
        cell.kind = CExcelCell::Kind::Error;
        cell.text = SanitizeUtf8(p.value);
    } else if (p.type.empty() || p.type == "n") {
        double v = 0.0;
        if (!ParseDouble(p.value, v)) {
            error = "a number cell holds no number";
            return false;
        }
        // A style index outside the table, or a workbook without styles, falls back to Plain, so
        // the number is kept as a real.
        const StyleKind style = p.style >= 0 && p.style < static_cast<int64_t>(styles.size())
                                    ? styles[static_cast<size_t>(p.style)]
                                    : StyleKind::Plain;
        // 2^63 as a double: the first value that no longer fits an int64_t.
        constexpr double kInt64Limit = 9223372036854775808.0;
        // The integer format alone is not enough: 2.5 in such a cell stays a Double. The lower
        // bound is inclusive because -2^63 fits an int64_t while 2^63 does not, and the range test
        // must come before the cast, which is undefined outside it.
        if (style == StyleKind::Integer && v == std::floor(v) && v >= -kInt64Limit &&
            v < kInt64Limit) {
            cell.kind = CExcelCell::Kind::Long;
            cell.integer = static_cast<int64_t>(v);
        } else if (style == StyleKind::Elapsed && v >= 0.0 && v < 1e12) {
            // Time values are fractions of a day; calculating times are whole seconds.
            cell.kind = CExcelCell::Kind::Duration;
            // 0.5 gives 43,200 seconds. Rounding absorbs the error of fractions such as 1/86400,
            // whose product could fall just under 1. With v below 1e12 the product stays under
            // 8.64e16, well within 64 bits.
            const auto seconds = static_cast<int64_t>(std::llround(v * 86400.0));
            cell.number = static_cast<double>(seconds);
            cell.text = FormatDurationText(seconds);
        } else {
            cell.kind = CExcelCell::Kind::Double;
            cell.number = v;
        }
    } else {
        error = "a cell has an unknown type";
        return false;
    }
    if (sheet.GetCellCount() >= kMaxCells) {
        error = "the worksheet holds more cells than can be read";
        return false;
    }
    sheet.Set(p.row, p.column, std::move(cell));
    return true;
}

// `row` and `column` carry the position from element to element, because both references are
// optional: a row without one follows the previous row, a cell without one stands to the right of
// the previous cell. After C5 such a cell lands in D5.
bool ReadWorksheet(const std::string& content, const std::vector<std::string>& strings,
                   const std::vector<StyleKind>& styles, CExcelSheet& sheet, std::string& error) {
    CXmlPart xml(content);
    int row = -1;
    int column = -1;
    bool inSheetData = false;
    while (xml.Next()) {
        if (xml.IsStart("sheetData")) {
            inSheetData = !xml.IsEmptyElement();
            continue;
        }
        if (xml.IsEnd("sheetData")) {
            inSheetData = false;
            continue;
        }
        if (!inSheetData) {
            continue;
        }
        if (xml.IsStart("row")) {
            std::string r;
            int64_t n = 0;
            if (xml.Attribute("r", r)) {
                if (!ParseInt(r, n) || n < 1 || n > CExcelSheet::kMaxRows) {
                    error = "a row number lies outside the sheet";
                    return false;
                }
                row = static_cast<int>(n - 1);
            } else {
                ++row;
            }
            column = -1;
            // Catches the counted case, where a row without a number follows the last possible
            // one.
            if (row >= CExcelSheet::kMaxRows) {
                error = "a row number lies outside the sheet";
                return false;
            }
            continue;
        }
        if (!xml.IsStart("c")) {
            continue;
        }
        SPendingCell cell;
        std::string ref;
        if (xml.Attribute("r", ref)) {
            if (!ParseCellReference(ref, cell.row, cell.column)) {
                error = "a cell reference lies outside the sheet";
                return false;
            }
            // The cell's own reference wins over the number of its row element, and later cells
            // without a reference follow it.
            row = cell.row;
        } else {
            cell.row = row < 0 ? 0 : row;
            cell.column = column + 1;
            if (!CExcelSheet::IsValidCell(cell.row, cell.column)) {
                error = "a cell lies outside the sheet";
                return false;
            }
        }
        column = cell.column;
        xml.Attribute("t", cell.type);
        std::string style;
        if (xml.Attribute("s", style) && !ParseInt(style, cell.style)) {
            error = "a cell names a style that is no number";
            return false;
        }
        if (!xml.IsEmptyElement()) {
            bool inValue = false;
            bool closed = false;
            // Reads the children up to the cell's end tag. Text counts only inside v, so the
            // formula in an f element is not mixed into the value; ReadRichText consumes an inline
            // string up to its own end tag.
            while (xml.Next()) {
                if (xml.IsEnd("c")) {
                    closed = true;
                    break;
                }
                if (xml.IsStart("v")) {
                    inValue = !xml.IsEmptyElement();
                    cell.hasValue = true;
                } else if (xml.IsEnd("v")) {
                    inValue = false;
                } else if (xml.IsStart("is")) {
                    if (!ReadRichText(xml, "is", cell.inlineText)) {
                        error = "an inline string is damaged";
                        return false;
                    }
                    cell.hasInline = true;
                } else if (inValue && xml.IsText()) {
                    cell.value += xml.Value();
                }
            }
            // The XML ended inside the cell, so the cell is not stored; the Failed test after the
            // loop reports the error.
            if (!closed) {
                break;
            }
        }
        if (!StoreCell(cell, strings, styles, sheet, error)) {
            return false;
        }
    }
    if (xml.Failed()) {
        error = "the worksheet XML is damaged";
        return false;
    }
    return true;
}

// A zip package ends with its end-of-central-directory record (22 bytes and a comment of the
// length it states). minizip accepts a record whose last bytes are cut off, so a file that
// lost its end is refused here.
bool HasCompleteEnd(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    // The record is at most 22 + 65535 bytes from the end.
    constexpr long kTail = 22 + 65535;
    std::string tail;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // Fewer than 22 bytes cannot hold the record. The test also keeps tail.size() - 22 below from
    // wrapping around.
    ok = ok && size >= 22;
    if (ok) {
        const long start = size > kTail ? size - kTail : 0;
        tail.resize(static_cast<size_t>(size - start));
        ok = std::fseek(f, start, SEEK_SET) == 0 &&
             std::fread(tail.data(), 1, tail.size(), f) == tail.size();
    }
    std::fclose(f);
    if (!ok) {
        return false;
    }
    // Searches backwards from the last offset where 22 bytes still fit. The + 1 pairs with the
    // decrement in the condition: for a 22-byte file `at` starts at 1 and the body sees 0.
    for (size_t at = tail.size() - 22 + 1; at-- > 0;) {
        if (tail.compare(at, 4, "PK\5\6", 4) == 0) {
            // The comment length is a little-endian 16-bit number at offset 20: the bytes 05 01
            // give 5 + 256 = 261. The casts through unsigned char keep bytes from 0x80 up from
            // turning negative.
            const size_t comment = static_cast<unsigned char>(tail[at + 20]) |
                                   static_cast<size_t>(static_cast<unsigned char>(tail[at + 21]))
                                       << 8;
            // The signature nearest the end decides. Bytes after the comment are allowed, missing
            // ones are not.
            return at + 22 + comment <= tail.size();
        }
    }
    return false;
}

// Each step needs the one before: the workbook part gives the first sheet's id, and its
// relationships turn that id into a part name. `content` is one buffer reused for every part, so a
// part must be fully parsed before the next Read.
bool ReadPackage(const std::string& path, CExcelSheet& sheet, std::string& error) {
    if (!HasCompleteEnd(path)) {
        error = "the zip package is truncated";
        return false;
    }
    CZipArchive zip(path);
    if (!zip.IsOpen()) {
        error = "not a zip package";
        return false;
    }
    // The package relationships name the workbook part; files from most writers use the
    // conventional name, which is the fallback.
    std::string workbookPart = "xl/workbook.xml";
    std::string content;
    auto result = zip.Read("_rels/.rels", content);
    if (result == CZipArchive::Result::Damaged) {
        error = "the package relationships are damaged";
        return false;
    }
    if (result == CZipArchive::Result::Ok) {
        std::vector<SRelationship> rels;
        if (!ReadRelationships(content, rels)) {
            error = "the package relationships are damaged";
            return false;
        }
        for (const SRelationship& r : rels) {
            if (!r.external && EndsWith(r.type, "/officeDocument")) {
                // Package relationships count from the root, hence the empty folder. The first
                // matching entry wins.
                if (!ResolveTarget("", r.target, workbookPart)) {
                    error = "the workbook part lies outside the package";
                    return false;
                }
                break;
            }
        }
    }

    if (zip.Read(workbookPart, content) != CZipArchive::Result::Ok) {
        error = "the package holds no workbook";
        return false;
    }
    std::string firstSheetId;
    {
        // The surrounding braces end this reader before the next Read overwrites `content`.
        CXmlPart xml(content);
        while (xml.Next()) {
            if (xml.IsStart("sheet")) {
                if (!xml.RelationshipId(firstSheetId)) {
                    error = "the first sheet has no relationship";
                    return false;
                }
                break;
            }
        }
        if (xml.Failed() || firstSheetId.empty()) {
            error = "the workbook part names no sheet";
            return false;
        }
    }

    if (zip.Read(RelationshipsPartOf(workbookPart), content) != CZipArchive::Result::Ok) {
        error = "the workbook relationships are missing";
        return false;
    }
    std::vector<SRelationship> rels;
    if (!ReadRelationships(content, rels)) {
        error = "the workbook relationships are damaged";
        return false;
    }
    const std::string folder = FolderOf(workbookPart);
    std::string sheetPart;
    std::string stringsPart;
    std::string stylesPart;
    for (const SRelationship& r : rels) {
        if (r.external) {
            continue;
        }
        std::string resolved;
        // A target that does not resolve is passed over; it becomes an error only when it leaves
        // the sheet's own part without a name.
        if (!ResolveTarget(folder, r.target, resolved)) {
            continue;
        }
        // The sheet is found by its id and the two tables by their type, so none of them depends
        // on a conventional part name.
        if (r.id == firstSheetId) {
            sheetPart = resolved;
        } else if (EndsWith(r.type, "/sharedStrings")) {
            stringsPart = resolved;
        } else if (EndsWith(r.type, "/styles")) {
            stylesPart = resolved;
        }
    }
    if (sheetPart.empty()) {
        error = "the first sheet's part is not named";
        return false;
    }

    std::vector<std::string> strings;
    if (!stringsPart.empty()) {
        // A table that is named but not in the package is tolerated and stays empty; a damaged one
        // stops the reading. Any cell that then refers to a string fails in StoreCell.
        result = zip.Read(stringsPart, content);
        if (result == CZipArchive::Result::Damaged ||
            (result == CZipArchive::Result::Ok && !ReadSharedStrings(content, strings))) {
            error = "the string table is damaged";
            return false;
        }
    }
    // Without styles the numbers come out as reals, since only the format marks an integer or an
    // elapsed time.
    std::vector<StyleKind> styles;
    if (!stylesPart.empty()) {
        result = zip.Read(stylesPart, content);
        if (result == CZipArchive::Result::Damaged ||
            (result == CZipArchive::Result::Ok && !ReadStyles(content, styles))) {
            error = "the style table is damaged";
            return false;
        }
    }
    if (zip.Read(sheetPart, content) != CZipArchive::Result::Ok) {
        error = "the first sheet cannot be read";
        return false;
    }
    return ReadWorksheet(content, strings, styles, sheet, error);
}

} // namespace

// Clears the sheet on entry and again on failure, so the caller gets a whole sheet or an empty
// one. When an exception passes through, the archive and the XML reader are released by their
// destructors. Exceptions other than the two caught here go on to the caller.
bool ReadXlsxWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error) {
    sheet.Clear();
    bool ok = false;
    try {
        ok = ReadPackage(path, sheet, error);
    } catch (const std::bad_alloc&) {
        // The parts and cells are bounded, but the machine may still have less memory.
        error = "there is not enough memory to read the workbook";
    } catch (const std::length_error&) {
        error = "there is not enough memory to read the workbook";
    }
    if (!ok) {
        sheet.Clear();
    }
    return ok;
}
