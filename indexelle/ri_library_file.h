// Refractive-index library files as Indexelle reads and writes them.
//
// A library file is plain text, one table row per line: the wavelength in nanometres, the
// second column and k, three numbers separated by white space (decimal point, optional sign
// and exponent). The second column holds n in a ".ri" file and 1 - n in an ".ari" file; the
// form is told by the file name alone (IsAriLibraryFile, common/data_folders.h), so the
// kernel's reader and the editor read one file alike. Lines end with CR LF as written here;
// LF alone is read as well.
//
// The reader, line by line (whole lines, however long):
// - before the first row, every line that does not hold three numbers is passed over
//   (headings, comments, blank lines); the end of the file before a first row, or a first row
//   on a last line without its line break, is an error;
// - after it, a line that does not begin with a number is passed over; a line that does but
//   holds fewer than three, a blank line or a line of blanks ends the table silently, and the
//   lines after it are not read;
// - each row must lie within the limits of ri_table.h with its wavelength, as its cell shows
//   it, above the previous row's; a row breaking one is an error, and so is a 2000th row
//   ("too large").
// The cells get "%.15lg" texts and the committed version the numbers of those texts, so a
// document holds what its table shows.
//
// The writer writes one line per committed row. Each number is written in "%lg" (six
// significant digits, which ordinary files have always held, byte for byte) when that text
// reads back to the committed value, else in the fewest digits that do (12, 15 or 17): a
// wavelength 1000.001 after a row at 1000 stays apart from it. The file is replaced only by
// the complete new content.
#pragma once

#include "editors/common/text_table.h"
#include "indexelle/ri_table.h"

#include <cstddef>
#include <string>

// Library files hold fewer than 2000 rows and a few comment lines; a file larger than this is
// no library file and is refused before it is held in memory.
inline constexpr size_t kMaxRILibraryFileBytes = 64u * 1024u * 1024u;

enum class ERILibraryRead {
    Read,      // the table and the committed version hold the file's rows
    HasErrors, // no row, a row out of order or out of range, or the file cannot be read
    TooLarge,  // 2000 rows reached
};

// Reads the file at `path`, of the ".ari" form when `ari`, into `table` (made the four columns
// of ri_table.h first) and `version`. On an error the table keeps no row (the error lay in the
// first row, or there was none) or the first row only (a later row), and the version is empty.
ERILibraryRead ReadRILibraryFile(const std::string& path, bool ari, CTextTable& table,
                                 SRITableVersion& version);
// The same over the text of a file (its bytes as they lie on the disk).
ERILibraryRead ReadRILibraryText(const std::string& text, bool ari, CTextTable& table,
                                 SRITableVersion& version);
// The message of a failed read: "The file <path> has errors!" or "The file <path> is too
// large!"; empty for a read without error.
std::string RILibraryReadMessage(ERILibraryRead result, const std::string& path);

// The bytes of a file of `version` in the ".ari" form when `ari`, else ".ri": no rows give
// an empty file.
std::string RILibraryFileText(const SRITableVersion& version, bool ari);
// Writes them to `path`; an existing file is replaced only by the whole new content. False
// when the file cannot be written (an existing one is then left as it was).
bool WriteRILibraryFile(const SRITableVersion& version, const std::string& path, bool ari);

// The file dialogs' filters of library files, in their order: ".ri", ".ari", all files.
inline constexpr const char* kRILibraryFileFilter =
    "Refractive Index Library Files (*.ri)|*.ri|Additional RI Format Files (*.ari)|*.ari|"
    "All Files (*.*)|*.*";
