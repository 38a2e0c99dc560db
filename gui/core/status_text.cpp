/*
 * Edits a text held as code points, so that positions and lengths count characters; UTF-8 is
 * converted on the way in and out. Every change ends in ReplaceRange, which unifies the line ends,
 * sets the caret and restores the final line end. The line-based methods first turn lines into
 * positions with PositionOf, whose negative line numbers rely on that final line end.
 */
#include "gui/core/status_text.h"

#include <algorithm>

namespace {

// UTF-8 to code points; a byte that starts no well-formed sequence stands for itself as
// U+FFFD, so that no text a library hands in is lost or mis-measured.
std::u32string Decode(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Stays -1 for a byte that cannot start a sequence. Otherwise it is the number of bytes to
        // follow: E2 82 AC has 2, and its bits 2, 02 and 2C join to U+20AC.
        int extra = -1;
        char32_t c = 0;
        if (b < 0x80) {
            extra = 0;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        }
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool good = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80)
                good = false;
            else
                c = (c << 6) | (n & 0x3F);
        }
        // Only the first byte is given up, and the next one is tried as a new start: E2 41 becomes
        // U+FFFD followed by "A".
        if (!good) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// The reverse of Decode for well-formed text. A replaced byte does not come back as it was, since
// U+FFFD is written as EF BF BD.
std::string Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The text with every CR LF and lone CR made one LF.
std::u32string WithLineFeeds(const std::string& text) {
    const std::u32string in = Decode(text);
    std::u32string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'\r') {
            out.push_back(U'\n');
            // Skips the LF of a pair, so "a", CR LF, CR, "b" yields two line ends and not three.
            if (i + 1 < in.size() && in[i + 1] == U'\n')
                ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

} // namespace

void CStatusText::SetText(const std::string& text) {
    ReplaceRange(text, 0, GetLength());
}

void CStatusText::AppendText(const std::string& text) {
    InsertText(text, PositionOf(-1, 0));
}

void CStatusText::ReplaceLastLine(const std::string& text) {
    // Line -2 is the one before the empty last line: in "A\nB\n" it spans positions 2 to 3. In an
    // empty text both positions are 0, and the text is simply inserted.
    ReplaceRange(text, PositionOf(-2, 0), PositionOf(-2, -1));
}

void CStatusText::InsertText(const std::string& text, int position) {
    ReplaceRange(text, position, position);
}

void CStatusText::ReplaceRange(const std::string& text, int from, int to) {
    const int end = GetLength();
    auto place = [end](int p) { return p < 0 ? end : std::min(p, end); };
    from = place(from);
    to = place(to);
    if (from > to)
        std::swap(from, to);
    const std::u32string inserted = WithLineFeeds(text);
    m_text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
    // Taken before the line end is added below: appending "abc" to an empty text leaves the caret
    // at 3 and the length at 4.
    m_caret = from + static_cast<int>(inserted.size());
    // Adds a line end only where the change left none, so appending "a\n" does not produce an
    // extra empty line.
    if (!m_text.empty() && m_text.back() != U'\n')
        m_text.push_back(U'\n');
}

int CStatusText::GetLineCount() const {
    return 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), U'\n'));
}

int CStatusText::PositionOf(int line, int column) const {
    const int lines = GetLineCount();
    if (line < 0)
        line += lines;
    if (line < 0)
        return 0;
    if (line >= lines)
        return GetLength();
    size_t start = 0;
    // The search cannot fail, because a line below GetLineCount has at least that many line ends
    // before it.
    for (int l = 0; l < line; ++l)
        start = m_text.find(U'\n', start) + 1;
    size_t stop = m_text.find(U'\n', start);
    if (stop == std::u32string::npos)
        stop = m_text.size();
    const int length = static_cast<int>(stop - start);
    if (column < 0)
        column += length + 1;
    column = std::clamp(column, 0, length);
    return static_cast<int>(start) + column;
}

std::string CStatusText::GetText() const {
    return Encode(m_text);
}

std::string CStatusText::GetLine(int line) const {
    // Unlike in PositionOf, a negative line does not count from the end here but gives an empty
    // string.
    if (line < 0 || line >= GetLineCount())
        return "";
    const int from = PositionOf(line, 0);
    const int to = PositionOf(line, -1);
    return Encode(m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}
