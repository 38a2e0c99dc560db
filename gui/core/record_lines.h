// The line form of the records in a task result's text side files (graphs, 3D graphs,
// tables): one value a line, CR LF at every line's end, LF-only files read alike. Numbers are
// written and parsed with '.' as decimal point whatever the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CArchive;

// Reads the next line without its line end; false when the data has ended (a record that
// needs another line then fails).
bool ReadRecordLine(CArchive& in, std::string& line);
// Reads the next line and tells whether it equals `marker` exactly.
bool ReadRecordMarker(CArchive& in, std::string_view marker);

// The leading decimal integer of a line, a sign allowed, parsing stopping at the first
// character that is not a digit; 0 when the line starts with no number. Values beyond the
// int range are clamped to it.
int RecordInt(const std::string& line);
// The same as a signed 64-bit integer (function keys).
int64_t RecordInt64(const std::string& line);

// Reads the next line as RecordInt (RecordInt64); false when the data has ended.
bool ReadRecordInt(CArchive& in, int& value);
bool ReadRecordInt64(CArchive& in, int64_t& value);

// Writes a line and CR LF.
void WriteRecordLine(CArchive& out, std::string_view text);
void WriteRecordInt(CArchive& out, int64_t value);
