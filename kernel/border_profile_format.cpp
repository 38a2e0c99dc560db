/*
 * Converts groove profile files between stored bytes and values, with one path for reading and one
 * for writing. A reader folds the line ends first and then hands the text to a scanner, whose
 * single position moves on with each successful conversion; a failed number leaves it at the
 * offending text, so the caller can try another form there. A writer builds lines ending in '\n',
 * and CR is added only when the whole text is stored. The type checks and header texts share one
 * search of the border type table.
 */
#include "kernel/border_profile_format.h"

#include "common/number_text.h"
#include "model/border_params.h"
#include "platform/whole_file.h"

#include <utility>

// ---- the table

bool IsProfileFileTypeAccepted(int type, int subtype) {
    return BorderTypeOfProfileFile(type, subtype) >= 0;
}

int BorderTypeOfProfileFile(int type, int subtype) {
    // The border types 0 … 8 name their file pair; 9 (section-dependent) has none of its own.
    for (int code = BORDER_TRAPEZOIDAL; code <= BORDER_CUBIC_SPLINE; ++code) {
        const SBorderProfileTypeInfo* info = GetBorderProfileTypeInfo(code);
        if (info && info->fileGroup == type && info->fileVariant == subtype)
            return code;
    }
    return -1;
}

const char* ProfileFileTypeText(int type, int subtype) {
    // A pair that is not accepted arrives at the table lookup as −1, so the null test below has to
    // stay.
    const SBorderProfileTypeInfo* info =
        GetBorderProfileTypeInfo(BorderTypeOfProfileFile(type, subtype));
    return info ? info->fileTypeText : nullptr;
}

// ---- text mode

std::string ProfileTextFromBytes(std::string_view bytes) {
    std::string text;
    // Folding only removes characters, so the byte count is an upper bound and the loop never
    // reallocates.
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A CR is dropped only before its LF; a lone CR is text as it always was.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

std::string ProfileBytesFromText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // A CR already in the text is kept: CR LF is stored as CR CR LF, which reads back as CR
        // LF.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool ReadProfileFileText(const std::string& path, std::string& text) {
    std::string bytes;
    // On failure `text` keeps what the caller had in it.
    if (platform::ReadWholeFile(path, kMaxProfileFileBytes, &bytes) !=
        platform::WholeFileRead::Read)
        return false;
    text = ProfileTextFromBytes(bytes);
    return true;
}

bool WriteProfileFileText(const std::string& path, std::string_view text) {
    const std::string bytes = ProfileBytesFromText(text);
    return platform::WriteWholeFile(path, bytes.data(), bytes.size(), true);
}

// ---- number forms

std::string FormatProfileNumber(double value, EProfileNumberForm form) {
    switch (form) {
    case EProfileNumberForm::General:
        return FormatGeneralC(value, 6);
    case EProfileNumberForm::General12:
        return FormatGeneralC(value, 12);
    case EProfileNumberForm::Fixed:
        return FormatFixedC(value, 6);
    }
    // Reached only by a value outside the enumerators; it then gets the twelve-digit form.
    return FormatGeneralC(value, 12);
}

std::string FormatProfileInteger(int64_t value) {
    // int64_t may be a plain long, so the cast makes the argument match "%lld" on each platform.
    return FormatC("%lld", static_cast<long long>(value));
}

std::string FormatProfileNumberExact(double value, EProfileNumberForm form) {
    switch (form) {
    case EProfileNumberForm::General:
        return FormatGeneralExactC(value, 6);
    case EProfileNumberForm::General12:
        return FormatGeneralExactC(value, 12);
    case EProfileNumberForm::Fixed:
        break;
    }
    std::string text = FormatProfileNumber(value, form);
    // The comparison is meant to be exact. 0.1234567 gives "0.123457" in the fixed form, which
    // reads back as another double, so the general form is used; 0.25 gives "0.250000" and stays.
    // NaN equals nothing and also takes the general form.
    if (ParseNumberC(text.c_str(), nullptr) == value)
        return text;
    return FormatGeneralExactC(value, 12);
}

// ---- lines both programs write

std::string ProfileHeaderLine(int type, int subtype, const char* suffix) {
    const char* text = ProfileFileTypeText(type, subtype);
    if (!text)
        return {};
    return FormatProfileInteger(type) + " " + FormatProfileInteger(subtype) + " - " + text +
           (suffix ? suffix : "") + "\n";
}

std::string ProfilePeriodLine(double period, EProfileNumberForm form) {
    return kPeriodKeyword + FormatProfileNumberExact(period, form) + "\n";
}

std::string ProfilePeriodPscLine(double period, double psc, EProfileNumberForm form) {
    return kPeriodKeyword + FormatProfileNumberExact(period, form) + kPscKeyword +
           FormatProfileNumberExact(psc, form) + "\n";
}

std::string FormatProfileRandomizeValues(const SProfileRandomizeOptions& o) {
    // Six digits with no read-back test, unlike the period line: an rms of 0.12345678 is stored as
    // 0.123457.
    const auto g = [](double v) { return FormatProfileNumber(v, EProfileNumberForm::General); };
    return FormatProfileInteger(o.segmentsBefore) + " " + g(o.shiftFromBegin) + " " +
           g(o.shiftFromEnd) + " " + FormatProfileInteger(o.sections) + " " +
           FormatProfileInteger(o.points) + " " + g(o.rms) + " " + g(o.step) + " " +
           FormatProfileInteger(o.maxDeviation);
}

// ---- scanning

namespace {

bool IsScanSpace(char c) {
    // isspace in the "C" locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

CProfileTextScanner::CProfileTextScanner(std::string text) : m_text(std::move(text)) {}

int CProfileTextScanner::Peek() const {
    // Without the cast a byte above 127 could come out negative where char is signed, and 0xFF
    // would look like the end.
    return AtEnd() ? -1 : static_cast<unsigned char>(m_text[m_pos]);
}

void CProfileTextScanner::SetPosition(size_t pos) {
    m_pos = pos < m_text.size() ? pos : m_text.size();
}

void CProfileTextScanner::SkipSpace() {
    while (!AtEnd() && IsScanSpace(m_text[m_pos]))
        ++m_pos;
}

namespace {

// Expects white space to be skipped already. `value` and `pos` change only after both tests pass,
// so a number out of range, such as 2147483648, stays unread for the caller.
EProfileScan ScanInteger(const std::string& text, size_t& pos, int base, int32_t& value) {
    const char* start = text.c_str() + pos;
    const char* end = nullptr;
    const int64_t v = ParseIntegerC(start, &end, base);
    if (end == start)
        return EProfileScan::Mismatch;
    if (v < INT32_MIN || v > INT32_MAX)
        return EProfileScan::Mismatch;
    value = static_cast<int32_t>(v);
    pos += static_cast<size_t>(end - start);
    return EProfileScan::Read;
}

} // namespace

EProfileScan CProfileTextScanner::ScanInt(int32_t& value) {
    SkipSpace();
    if (AtEnd())
        return EProfileScan::End;
    // Base 0 lets the prefix choose the base: "010" reads as 8 here but as 10 in ScanLong.
    return ScanInteger(m_text, m_pos, 0, value);
}

EProfileScan CProfileTextScanner::ScanLong(int32_t& value) {
    SkipSpace();
    if (AtEnd())
        return EProfileScan::End;
    return ScanInteger(m_text, m_pos, 10, value);
}

EProfileScan CProfileTextScanner::ScanReal(double& value) {
    SkipSpace();
    if (AtEnd())
        return EProfileScan::End;
    const char* start = m_text.c_str() + m_pos;
    const char* end = nullptr;
    const double v = ParseNumberC(start, &end);
    if (end == start)
        return EProfileScan::Mismatch;
    value = v;
    m_pos += static_cast<size_t>(end - start);
    return EProfileScan::Read;
}

EProfileScan CProfileTextScanner::ScanChar(char& c) {
    if (AtEnd())
        return EProfileScan::End;
    c = m_text[m_pos++];
    return EProfileScan::Read;
}

// The '\n' counts towards maxChars, and a longer line is continued by the next call: with maxChars
// 4, "abcdef\n" gives "abcd" and then "ef\n".
std::string CProfileTextScanner::ReadLine(size_t maxChars) {
    std::string line;
    while (!AtEnd() && line.size() < maxChars) {
        const char c = m_text[m_pos++];
        line += c;
        if (c == '\n')
            break;
    }
    return line;
}

bool CProfileTextScanner::SkipPast(char c) {
    if (AtEnd())
        return false;
    const size_t at = m_text.find(c, m_pos);
    // A missing `c` still counts as success and moves to the end, so only the next call returns
    // false.
    m_pos = at == std::string::npos ? m_text.size() : at + 1;
    return true;
}

bool ScanProfileRandomizeValues(CProfileTextScanner& s, SProfileRandomizeOptions& o) {
    // scanf stops at the first conversion that fails; what it did not reach keeps its value.
    const auto integer = [&s](int& to) {
        int32_t v = 0;
        if (s.ScanInt(v) != EProfileScan::Read)
            return false;
        to = v;
        return true;
    };
    const auto real = [&s](double& to) { return s.ScanReal(to) == EProfileScan::Read; };
    // The && chain keeps the file's order and stops at the first failure: "3 0.1 x" sets
    // segmentsBefore and shiftFromBegin only. A fraction in an integer's place is split, so a
    // leading "2.5" gives segmentsBefore 2 and shiftFromBegin 0.5.
    return integer(o.segmentsBefore) && real(o.shiftFromBegin) && real(o.shiftFromEnd) &&
           integer(o.sections) && integer(o.points) && real(o.rms) && real(o.step) &&
           integer(o.maxDeviation);
}
