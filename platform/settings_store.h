// SettingsStore: the per-user settings of one product key, kept as one text file.
//
// A key such as "Software\Maker\Product 1.0" lives in $XDG_CONFIG_HOME/Maker/Product 1.0.conf
// (the leading "Software" of a registry path names no folder). Sub-keys are sections of the
// same file ("[Logging]"). Values are typed like registry values (text, unexpanded text,
// 32-bit number, bytes); names of values and sections compare without regard to ASCII case,
// as registry names do.
//
// Every read parses the file afresh, so a value another process wrote is seen at the next
// read. Every change is a read-modify-write under an exclusive lock on "<file>.lock" that ends
// by writing a complete temporary file and renaming it over the old one: readers never see a
// half-written file and concurrent writers never lose each other's values. A file that cannot
// be parsed is reported (status Damaged with a description) and left exactly as it is: reads
// fail and changes are refused until someone repairs or removes it.
//
// The file form, one value a line:
//     "Lumavex Solver Path"=sz:"/opt/lumavex/bin/lumavex-solver"
//     "Old Path"=expand:"%HOME%\\x"
//     "Amount of solved tasks"=dword:0000002a
//     "ToolBar.Main"=hex:01,00,00,00
//     [Logging]
//     "Timeout"=dword:000003e8
// Text is quoted with the escapes \\ \" \n \r \t and \xHH; lines starting with '#' or ';'
// are comments; LF and CR LF line ends are both read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class SettingType { String, ExpandString, Dword, Binary };

struct SettingValue {
    SettingType type = SettingType::String;
    std::string text;           // String and ExpandString
    uint32_t dword = 0;         // Dword
    std::vector<uint8_t> bytes; // Binary

    static SettingValue String(std::string text);
    static SettingValue ExpandString(std::string text);
    static SettingValue Dword(uint32_t value);
    static SettingValue Binary(std::vector<uint8_t> bytes);

    // The data as a registry read hands it out: text followed by its NUL, a number as four
    // little-endian bytes, bytes as they are.
    std::vector<uint8_t> RawBytes() const;

    bool operator==(const SettingValue& other) const;
};

enum class SettingsStatus {
    Ok,
    NotFound, // no such value (or no settings file yet)
    Damaged,  // the file cannot be parsed; see Problem()
    IoError,  // no settings folder can be named, or reading/writing the file failed
    Busy,     // another writer held the lock for too long
};

class SettingsStore {
public:
    // productKey: backslash-separated, e.g. "Software\\Brenvik Inc.\\Lumavex 6.7.1". The file
    // path is fixed here from the environment of the moment.
    explicit SettingsStore(const std::string& productKey);

    // The settings file (empty when no configuration folder can be named).
    const std::string& FilePath() const { return m_path; }
    // The description of the last damage or I/O failure met ("<file>:<line>: <reason>").
    const std::string& Problem() const { return m_problem; }

    // Ok when the file is absent or sound.
    SettingsStatus Check() const;

    // section "" is the key itself, "Logging" its sub-key, "A\\B" a nested one.
    SettingsStatus Get(const std::string& section, const std::string& name,
                       SettingValue& value) const;
    SettingsStatus Set(const std::string& section, const std::string& name,
                       const SettingValue& value);
    // NotFound (and no write) when the value is absent.
    SettingsStatus Remove(const std::string& section, const std::string& name);
    // Atomically reads the number `name` (0 when absent or not a number), stores it plus one
    // (wrapping at 2^32) and returns the number read in `previous`. Two processes never get the
    // same number.
    SettingsStatus Increment(const std::string& section, const std::string& name,
                             uint32_t& previous);

    // The file of a key under a given configuration folder.
    static std::string FileForKey(const std::string& configHome, const std::string& productKey);

    // How long a writer waits for another writer before reporting Busy.
    static constexpr uint32_t kLockTimeoutMs = 10000;

private:
    struct Entry {
        std::string name;
        SettingValue value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    struct Document {
        std::vector<Section> sections; // sections[0] is the key itself
    };

    SettingsStatus Load(Document& doc) const;
    SettingsStatus Parse(const std::string& text, Document& doc) const;
    std::string Serialise(const Document& doc) const;
    SettingsStatus Save(const Document& doc);
    template <class Change> SettingsStatus Modify(Change change);

    static Section* FindSection(Document& doc, const std::string& name, bool create);
    static Entry* FindEntry(Section& section, const std::string& name);

    std::string m_key;
    std::string m_path;
    mutable std::string m_problem;
};

} // namespace platform
