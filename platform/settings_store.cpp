/*
 * Reads and changes the settings of a product key by turning the whole text file into a Document
 * and, for a change, back into text. Get and Check go through Load, which reads the bytes and
 * hands them to Parse; they take no lock. Set, Remove and Increment pass a small edit to Modify,
 * which locks, loads, runs the edit and calls Save. Parse and Serialise must agree on the line
 * form, with ParseQuoted and AppendQuoted as its text half. Between calls the store holds no
 * values, just the key, the path and the latest problem.
 */
#include "platform/settings_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "platform/known_folders.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// A settings file is a few kilobytes; anything far larger is not ours and is not read into
// memory.
constexpr size_t kMaxFileSize = 16u << 20;

// Folds A to Z alone and ignores the locale, so two names compare the same way in every process;
// bytes of 0x80 and above pass unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

const char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The inverse of ParseQuoted. Line breaks must become escapes because Parse cuts the file at each
// '\n' before it looks at quotes, and it drops a '\r' at a line end.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    // unsigned char matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative, pass
    // the c < 0x20 test and index kHex below its start.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Reads a quoted text starting at line[pos] == '"'; pos ends behind the closing quote.
bool ParseQuoted(const std::string& line, size_t& pos, std::string& text) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    text.clear();
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        switch (e) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            // Both digits must be there: for \x41 they give 4 * 16 + 1 = 65, 'A'.
            if (pos + 2 > line.size())
                return false;
            const int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            text += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        // An unknown escape fails the line, and with it the file, so that no later save can
        // rewrite text that was misread.
        default:
            return false;
        }
    }
    return false; // no closing quote
}

bool StartsWith(const std::string& s, size_t pos, const char* prefix) {
    // compare throws when pos is beyond s.size(). ParseValue stays within it, as its pos lies just
    // behind a '=' that was found.
    return s.compare(pos, std::strlen(prefix), prefix) == 0;
}

bool OnlyBlanks(const std::string& s, size_t pos) {
    for (; pos < s.size(); ++pos) {
        if (s[pos] != ' ' && s[pos] != '\t')
            return false;
    }
    return true;
}

// Parses the part of an entry behind '=': sz:"..", expand:"..", dword:hex, hex:bytes.
bool ParseValue(const std::string& line, size_t pos, SettingValue& value) {
    // The prefixes are case-sensitive. Their first letter tells the two text forms apart, and 3
    // and 7 are the lengths of sz: and expand: to step over.
    if (StartsWith(line, pos, "sz:") || StartsWith(line, pos, "expand:")) {
        value.type = line[pos] == 's' ? SettingType::String : SettingType::ExpandString;
        pos += value.type == SettingType::String ? 3 : 7;
        return ParseQuoted(line, pos, value.text) && OnlyBlanks(line, pos);
    }
    if (StartsWith(line, pos, "dword:")) {
        pos += 6;
        value.type = SettingType::Dword;
        uint32_t v = 0;
        int digits = 0;
        while (pos < line.size() && HexDigit(line[pos]) >= 0) {
            // A ninth digit is refused, leading zeros included, so v cannot overflow. Shorter
            // numbers are read too: 2a gives 2, then 2 * 16 + 10 = 42.
            if (++digits > 8)
                return false;
            v = v * 16 + static_cast<uint32_t>(HexDigit(line[pos++]));
        }
        value.dword = v;
        return digits > 0 && OnlyBlanks(line, pos);
    }
    if (StartsWith(line, pos, "hex:")) {
        pos += 4;
        value.type = SettingType::Binary;
        value.bytes.clear();
        // Serialise writes an empty byte list as a bare hex:, so nothing behind the colon is a
        // valid value of zero bytes.
        if (OnlyBlanks(line, pos))
            return true;
        for (;;) {
            if (pos + 2 > line.size())
                return false;
            const int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            value.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            pos += 2;
            if (pos < line.size() && line[pos] == ',') {
                ++pos;
                continue;
            }
            return OnlyBlanks(line, pos);
        }
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A key component becomes a file or folder name: '/' cannot appear in one, and empty, "." or
// ".." components would lead out of the configuration folder.
std::string SafeComponent(std::string c) {
    for (char& ch : c) {
        if (ch == '/' || ch == '\0')
            ch = '_';
    }
    if (c.empty() || c == "." || c == "..")
        c = "_" + c;
    return c;
}

} // namespace

// ---- SettingValue -------------------------------------------------------------------------

SettingValue SettingValue::String(std::string text) {
    SettingValue v;
    v.type = SettingType::String;
    v.text = std::move(text);
    return v;
}

SettingValue SettingValue::ExpandString(std::string text) {
    SettingValue v;
    v.type = SettingType::ExpandString;
    v.text = std::move(text);
    return v;
}

SettingValue SettingValue::Dword(uint32_t value) {
    SettingValue v;
    v.type = SettingType::Dword;
    v.dword = value;
    return v;
}

SettingValue SettingValue::Binary(std::vector<uint8_t> bytes) {
    SettingValue v;
    v.type = SettingType::Binary;
    v.bytes = std::move(bytes);
    return v;
}

// Text comes out one byte longer than it is. The number is shifted out, not copied, so its low
// byte comes first on any machine: 0x000003e8 gives e8 03 00 00.
std::vector<uint8_t> SettingValue::RawBytes() const {
    switch (type) {
    case SettingType::String:
    case SettingType::ExpandString: {
        std::vector<uint8_t> out(text.begin(), text.end());
        out.push_back(0);
        return out;
    }
    case SettingType::Dword:
        return {static_cast<uint8_t>(dword), static_cast<uint8_t>(dword >> 8),
                static_cast<uint8_t>(dword >> 16), static_cast<uint8_t>(dword >> 24)};
    case SettingType::Binary:
        return bytes;
    }
    return {};
}

bool SettingValue::operator==(const SettingValue& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case SettingType::String:
    case SettingType::ExpandString:
        return text == other.text;
    case SettingType::Dword:
        return dword == other.dword;
    case SettingType::Binary:
        return bytes == other.bytes;
    }
    return false;
}

// ---- SettingsStore ------------------------------------------------------------------------

SettingsStore::SettingsStore(const std::string& productKey) : m_key(productKey) {
    const std::string home = ConfigHomeFolder();
    if (!home.empty())
        m_path = FileForKey(home, productKey);
}

std::string SettingsStore::FileForKey(const std::string& configHome,
                                      const std::string& productKey) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bs = productKey.find('\\', start);
        parts.push_back(productKey.substr(start, bs - start));
        if (bs == std::string::npos)
            break;
        start = bs + 1;
    }
    // A key that is Software alone keeps its part, since the file needs a name.
    if (parts.size() > 1 && SameName(parts.front(), "Software"))
        parts.erase(parts.begin());
    std::string path = configHome;
    for (const std::string& p : parts)
        path += "/" + SafeComponent(p);
    return path + ".conf";
}

SettingsStatus SettingsStore::Check() const {
    Document doc;
    return Load(doc);
}

SettingsStatus SettingsStore::Load(Document& doc) const {
    // sections[0] must exist even when nothing is read: Modify edits the Document of an absent
    // file too, and the empty section name is found there.
    doc.sections.assign(1, Section{});
    if (m_path.empty()) {
        m_problem = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return SettingsStatus::IoError;
    }
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only absence counts as an empty key. Were a denied open treated alike, a Set would save
        // a file holding just its one value over settings it could not read.
        if (errno == ENOENT)
            return SettingsStatus::Ok; // no settings yet: an empty key
        m_problem = m_path + ": " + std::strerror(errno);
        return SettingsStatus::IoError;
    }
    std::string text;
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_problem = m_path + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so text never holds more than kMaxFileSize, 16 * 1048576 =
        // 16777216 bytes; a file of exactly that size is still read.
        if (text.size() + static_cast<size_t>(n) > kMaxFileSize) {
            ::close(fd);
            m_problem = m_path + ": larger than any settings file";
            return SettingsStatus::Damaged;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return SettingsStatus::IoError;
    return Parse(text, doc);
}

// Goes line by line, with current as the section that entries land in, starting at the key itself.
// It stops at the first bad line and leaves doc half filled, so callers must drop doc unless the
// status is Ok.
SettingsStatus SettingsStore::Parse(const std::string& text, Document& doc) const {
    doc.sections.assign(1, Section{});
    Section* current = &doc.sections[0];
    size_t lineStart = 0;
    for (int lineNo = 1; lineStart < text.size(); ++lineNo) {
        size_t lineEnd = text.find('\n', lineStart);
        const size_t next = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = next;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos || line[pos] == '#' || line[pos] == ';')
            continue;
        const auto damaged = [&](const char* reason) {
            m_problem = m_path + ":" + std::to_string(lineNo) + ": " + reason;
            return SettingsStatus::Damaged;
        };
        if (line[pos] == '[') {
            // The last ']' closes the header, so a name may contain one: [a]b] is the section a]b.
            const size_t close = line.rfind(']');
            if (close == std::string::npos || close < pos || !OnlyBlanks(line, close + 1))
                return damaged("section header without ']'");
            const std::string name = line.substr(pos + 1, close - pos - 1);
            if (name.empty()) {
                current = &doc.sections[0];
            } else {
                // Adding a section may move the whole vector and leave current dangling, hence it
                // is reassigned from the result at once.
                current = FindSection(doc, name, true);
            }
            continue;
        }
        if (line[pos] != '"')
            return damaged("expected a quoted value name");
        Entry entry;
        if (!ParseQuoted(line, pos, entry.name))
            return damaged("value name without closing quote or with a bad escape");
        if (pos >= line.size() || line[pos] != '=')
            return damaged("expected '=' behind the value name");
        if (!ParseValue(line, pos + 1, entry.value))
            return damaged("value is not sz:\"text\", expand:\"text\", dword:hex or hex:bytes");
        // A name given twice keeps its last value, as importing a registry file would.
        if (Entry* old = FindEntry(*current, entry.name))
            old->value = std::move(entry.value);
        else
            current->entries.push_back(std::move(entry));
    }
    return SettingsStatus::Ok;
}

// Builds the text from doc alone, so comments and layout of the file that was read do not return.
// Entries of sections[0] come first and without a header, as Parse gives whatever precedes the
// first header to the key itself.
std::string SettingsStore::Serialise(const Document& doc) const {
    std::string out = "# Settings of " + m_key + ", kept by its programs; one value a line.\n";
    for (const Section& s : doc.sections) {
        // A section emptied by Remove, or read from the file without entries, loses its header
        // here.
        if (s.entries.empty())
            continue;
        if (!s.name.empty())
            out += "\n[" + s.name + "]\n";
        for (const Entry& e : s.entries) {
            AppendQuoted(out, e.name);
            out += '=';
            const SettingValue& v = e.value;
            switch (v.type) {
            case SettingType::String:
                out += "sz:";
                AppendQuoted(out, v.text);
                break;
            case SettingType::ExpandString:
                out += "expand:";
                AppendQuoted(out, v.text);
                break;
            case SettingType::Dword: {
                out += "dword:";
                for (int shift = 28; shift >= 0; shift -= 4)
                    out += kHex[(v.dword >> shift) & 15];
                break;
            }
            case SettingType::Binary:
                out += "hex:";
                for (size_t i = 0; i < v.bytes.size(); ++i) {
                    if (i != 0)
                        out += ',';
                    out += kHex[v.bytes[i] >> 4];
                    out += kHex[v.bytes[i] & 15];
                }
                break;
            }
            out += '\n';
        }
    }
    return out;
}

// Must run with the lock of Modify held, since doc replaces the whole file, including the values
// this change did not touch.
SettingsStatus SettingsStore::Save(const Document& doc) {
    const std::string text = Serialise(doc);
    std::error_code error;
    WholeFileStep step = WholeFileStep::None;
    if (!WriteWholeFile(m_path, text.data(), text.size(), true, &error, &step)) {
        m_problem = m_path +
                    (step == WholeFileStep::Create ? ": cannot create a temporary file: " : ": ") +
                    std::strerror(error.value());
        return SettingsStatus::IoError;
    }
    return SettingsStatus::Ok;
}

// change edits the loaded doc and sets changed when the result is to be saved. Any status but Ok,
// or changed left false, ends without a write, so an edit may leave doc altered on its way to a
// refusal.
template <class Change> SettingsStatus SettingsStore::Modify(Change change) {
    if (m_path.empty()) {
        m_problem = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return SettingsStatus::IoError;
    }
    if (!MakeFolders(FolderOf(m_path), 0700)) {
        m_problem = FolderOf(m_path) + ": cannot create the settings folder";
        return SettingsStatus::IoError;
    }
    // The lock is on a file of its own because each save renames a new file over the settings: a
    // lock on the old one would not stop a writer that opens the new one. The object lives until
    // the function returns, thus past Save.
    FileLock lock;
    if (!lock.Open(m_path + ".lock")) {
        m_problem = m_path + ".lock: " + std::strerror(errno);
        return SettingsStatus::IoError;
    }
    if (!lock.Lock(kLockTimeoutMs)) {
        m_problem = m_path + ": another program keeps the settings locked";
        return SettingsStatus::Busy;
    }
    Document doc;
    // Loading must wait for the lock: a doc read earlier could lack a value another writer saved
    // meanwhile, and Save would erase it.
    const SettingsStatus loaded = Load(doc);
    if (loaded != SettingsStatus::Ok)
        return loaded; // a damaged file is never replaced
    bool changed = false;
    const SettingsStatus outcome = change(doc, changed);
    if (outcome != SettingsStatus::Ok || !changed)
        return outcome;
    return Save(doc);
}

SettingsStore::Section* SettingsStore::FindSection(Document& doc, const std::string& name,
                                                   bool create) {
    // The search starts at sections[0], whose name is empty, so "" finds the key itself. A section
    // that is found keeps its first spelling. The returned pointer holds until another section is
    // added.
    for (Section& s : doc.sections) {
        if (SameName(s.name, name))
            return &s;
    }
    if (!create)
        return nullptr;
    doc.sections.push_back(Section{name, {}});
    return &doc.sections.back();
}

SettingsStore::Entry* SettingsStore::FindEntry(Section& section, const std::string& name) {
    for (Entry& e : section.entries) {
        if (SameName(e.name, name))
            return &e;
    }
    return nullptr;
}

// Hands out the value with whatever type it has, so the caller must look at value.type. The
// argument is written on Ok alone.
SettingsStatus SettingsStore::Get(const std::string& section, const std::string& name,
                                  SettingValue& value) const {
    Document doc;
    const SettingsStatus loaded = Load(doc);
    if (loaded != SettingsStatus::Ok)
        return loaded;
    Section* s = FindSection(doc, section, false);
    Entry* e = s != nullptr ? FindEntry(*s, name) : nullptr;
    if (e == nullptr)
        return SettingsStatus::NotFound;
    value = e->value;
    return SettingsStatus::Ok;
}

// An existing entry keeps its place and the spelling of its name; only the value changes. changed
// is set even for an equal value, so a successful Set has written the file.
SettingsStatus SettingsStore::Set(const std::string& section, const std::string& name,
                                  const SettingValue& value) {
    return Modify([&](Document& doc, bool& changed) {
        Section* s = FindSection(doc, section, true);
        if (Entry* e = FindEntry(*s, name))
            e->value = value;
        else
            s->entries.push_back(Entry{name, value});
        changed = true;
        return SettingsStatus::Ok;
    });
}

SettingsStatus SettingsStore::Remove(const std::string& section, const std::string& name) {
    return Modify([&](Document& doc, bool& changed) {
        Section* s = FindSection(doc, section, false);
        if (s == nullptr)
            return SettingsStatus::NotFound;
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
            if (SameName(it->name, name)) {
                // One erase is enough, as Parse, Set and Increment keep names unique within a
                // section. The return must follow, because erase invalidates the iterator.
                s->entries.erase(it);
                changed = true;
                return SettingsStatus::Ok;
            }
        }
        return SettingsStatus::NotFound;
    });
}

// previous is set after the file is loaded but before Save, so a caller may use it on Ok alone:
// after IoError the raised number may not have been stored.
SettingsStatus SettingsStore::Increment(const std::string& section, const std::string& name,
                                        uint32_t& previous) {
    return Modify([&](Document& doc, bool& changed) {
        Section* s = FindSection(doc, section, true);
        Entry* e = FindEntry(*s, name);
        // A value of another type counts as absent, as a typed read would see it.
        previous = (e != nullptr && e->value.type == SettingType::Dword) ? e->value.dword : 0;
        // A stored 41 gives previous 41 and 42 in the file; 0xffffffff is returned as it is and
        // wraps to 0. An entry of another type is overwritten with the number 1.
        const SettingValue next = SettingValue::Dword(previous + 1);
        if (e != nullptr)
            e->value = next;
        else
            s->entries.push_back(Entry{name, next});
        changed = true;
        return SettingsStatus::Ok;
    });
}

} // namespace platform
