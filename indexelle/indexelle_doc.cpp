/*
 * Holds the edited table as cell texts next to the last valid version in numbers, and keeps the
 * graph on that committed version. Row and cell edits change only the texts and go through
 * TableEdited; they reach the numbers when CommitTable or SaveDocument runs ValidateTable and then
 * ApplyCommit. A table that fails the check is replaced by the committed version through
 * RestoreTable. Opening takes two steps, OpenDocument to set the path and ReadTable to load it,
 * while BeginTable starts a table in a document that has none. The optional listener is told of
 * the changes so that the windows can follow.
 */
#include "indexelle/indexelle_doc.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "indexelle/ri_library_file.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr const char* kIncorrectRowNumber = "The incorrect row number entered.";
constexpr const char* kDeleteWarning = "Warning!\nYou delete the point from the table.";
constexpr const char* kCannotRewrite = "The file cannot be rewritten!";
constexpr const char* kSavedLastCorrect =
    "The table has errors!\nThe last correct version was saved.";
// The limit is written out in the text, so it must be changed together with kMaxTableRows.
constexpr const char* kTooManyPoints = "Amount of points can't be greater than 1999.";

// A new table's first row: 100 nm, n 1, k 0; its graph spans the values 0 to 1.
constexpr double kFirstWavelength = 100.0;
constexpr SRIRange kFirstRange = {kFirstWavelength, 0.0, kFirstWavelength, 1.0};
// How far a row inserted before the first or after the last lies from it, in nm.
constexpr double kInsertStep = 0.001;

// A row number as the row dialogs give it: the leading integer of the text (0 when none), kept
// as a 16-bit signed number.
int RowNumberOf(const std::string& text) {
    return static_cast<int16_t>(ParseIntegerC(text.c_str(), nullptr, 10));
}

// Gives at least one piece, even for an empty text, so a caller may take front() unchecked. Empty
// pieces are kept: "500\t\t0" gives "500", "" and "0".
std::vector<std::string> SplitAtTabs(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

CIndexelleDoc::CIndexelleDoc() : m_table(MakeRITextTable()) {}

// ---- files

void CIndexelleDoc::OpenDocument(const std::string& path) {
    // Nothing is loaded yet: the texts, the committed version and the graph keep their old
    // contents until ReadTable runs.
    m_path = path;
    m_source = ERITableSource::File;
    m_ari = IsAriLibraryFile(path);
}

bool CIndexelleDoc::ReadTable() {
    if (m_source != ERITableSource::File)
        return true;
    SRITableVersion version;
    const ERILibraryRead result = ReadRILibraryFile(m_path, m_ari, m_table, version);
    if (result != ERILibraryRead::Read) {
        // The message needs the path after m_path has been cleared, hence the copy.
        const std::string path = m_path;
        // The state is reset before the listener is called, so its handlers already find a
        // document without a table.
        m_source = ERITableSource::None;
        m_path.clear();
        m_committed.Clear();
        m_graph.Destroy();
        Report(RILibraryReadMessage(result, path));
        if (m_listener != nullptr) {
            m_listener->TableChanged();
            m_listener->LoadFailed();
        }
        return false;
    }
    m_committed = std::move(version);
    m_readRange = m_committed.GetValueRange();
    m_graph.Create(m_committed.GetRowCount(), m_committed.wavelength.data(), m_committed.n.data(),
                   m_committed.k.data(), m_readRange);
    if (m_listener != nullptr) {
        m_listener->TableChanged();
        m_listener->GraphCreated();
    }
    return true;
}

bool CIndexelleDoc::SaveDocument(const std::string& path, bool ari) {
    // The table is checked first but committed only once the file holds it, so a file that
    // cannot be written leaves the edits where they were.
    SRITableVersion candidate;
    // Without a table the check is skipped and the committed version, then empty, is what gets
    // written.
    const bool valid = !HasTable() || ValidateTable(candidate);
    // This is a reference, so candidate must stay intact until the write is over; it is moved away
    // only afterwards.
    const SRITableVersion& written = HasTable() && valid ? candidate : m_committed;
    if (!WriteRILibraryFile(written, path, ari || IsAriLibraryFile(path))) {
        Report(kCannotRewrite);
        return false;
    }
    if (HasTable()) {
        if (valid) {
            ApplyCommit(std::move(candidate));
        } else {
            Report(kSavedLastCorrect);
            // The file now holds the committed version, so the texts are set back to it and the
            // document can count as unmodified.
            RestoreTable();
        }
    }
    SetModified(false);
    return true;
}

// ---- the table

bool CIndexelleDoc::ValidateTable(SRITableVersion& version) const {
    version.Clear();
    const int rows = m_table.GetRowCount();
    // A table longer than the reader takes would be saved and then never open again.
    if (rows == 0 || rows > kMaxTableRows)
        return false;
    double previous = 0.0;
    for (int row = 0; row < rows; ++row) {
        const double w = ParseRICell(m_table.GetCell(row, kRIColumnWavelength));
        const double n = ParseRICell(m_table.GetCell(row, kRIColumnRe));
        double k = ParseRICell(m_table.GetCell(row, kRIColumnIm));
        // In order as the file will hold them (a pasted text may have more digits), so that
        // every table committed, and saved, opens again.
        const double shown = RICellValue(w);
        // The negated comparison refuses equal wavelengths too, and a value that is not a number.
        // With 500 in the row before, a pasted 500.0000000000001 is refused because its 15-digit
        // cell value is 500 again.
        if (!IsRIWavelengthInRange(w) || (row > 0 && !(shown > previous)))
            return false;
        if (!IsRIConstantInRange(n) || !IsRIConstantInRange(k))
            return false;
        // This comes after the range test, so a k outside the limits is refused and not turned
        // into 0.
        if (k < kRIZeroK)
            k = 0.0;
        version.AddRow(w, n, k);
        previous = shown;
    }
    return true;
}

void CIndexelleDoc::ApplyCommit(SRITableVersion version) {
    m_committed = std::move(version);
    const int count = m_committed.GetRowCount();
    // The graph views the columns of m_committed, so it must be given the new pointers and count
    // whenever that version is replaced.
    m_graph.SetPoints(count, m_committed.wavelength.data(), m_committed.n.data(),
                      m_committed.k.data());
    // One row draws nothing: its range would be a point.
    if (count > 1)
        m_graph.SetRange(m_committed.GetValueRange());
    if (m_listener != nullptr)
        m_listener->GraphChanged();
}

// Drops every edit made since the last commit, not just the faulty cell. The modified flag is left
// as it is.
void CIndexelleDoc::RestoreTable() {
    m_table = RITextTableOf(m_committed);
    if (m_listener != nullptr)
        m_listener->TableChanged();
}

bool CIndexelleDoc::CommitTable() {
    if (!HasTable())
        return true;
    SRITableVersion version;
    if (!ValidateTable(version)) {
        RestoreTable();
        return false;
    }
    ApplyCommit(std::move(version));
    return true;
}

bool CIndexelleDoc::EndCellEdit(int row, int column, const std::string* text) {
    if (row < 0 || row >= m_table.GetRowCount() || column < kRIColumnWavelength ||
        column > kRIColumnIm)
        return false;
    m_editInProgress = false;
    if (text != nullptr)
        m_table.SetCell(row, column, *text);
    // Runs for a null text as well, so ending an edit with Escape still rewrites the cell in the
    // number format and marks the document modified.
    m_table.SetCell(row, column, FormatRIEditedCell(ParseRICell(m_table.GetCell(row, column))));
    TableEdited();
    return true;
}

bool CIndexelleDoc::CanInsertRow() const {
    if (m_table.GetRowCount() < kMaxTableRows)
        return true;
    Report(kTooManyPoints);
    return false;
}

bool CIndexelleDoc::InsertRow(const std::string& rowNumberText) {
    if (!CanInsertRow())
        return false;
    const int r = RowNumberOf(rowNumberText);
    if (!HasTable()) {
        if (r != 0) {
            Report(kIncorrectRowNumber);
            return false;
        }
        BeginTable();
        return true;
    }
    const int rows = m_table.GetRowCount();
    // A text without a number also reads as 0, so only the exact text "0" is accepted as the place
    // before the first row.
    if ((r == 0 && rowNumberText != "0") || r < 0 || r > rows || rows == 0) {
        Report(kIncorrectRowNumber);
        return false;
    }
    auto value = [this](int row, int column) { return ParseRICell(m_table.GetCell(row, column)); };
    double w = 0.0, n = 0.0, k = 0.0;
    // With rows at 400 and 500 nm, 0 gives 399.999, 2 gives 500.001 and 1 falls to the means
    // below, 450.
    if (r == 0 || r == rows) {
        const int end = r == 0 ? 0 : rows - 1;
        w = value(end, kRIColumnWavelength) + (r == 0 ? -kInsertStep : kInsertStep);
        n = value(end, kRIColumnRe);
        k = value(end, kRIColumnIm);
    } else {
        // Between rows r and r + 1 (numbered from 1): the means of both.
        w = (value(r - 1, kRIColumnWavelength) + value(r, kRIColumnWavelength)) / 2.0;
        n = (value(r - 1, kRIColumnRe) + value(r, kRIColumnRe)) / 2.0;
        k = (value(r - 1, kRIColumnIm) + value(r, kRIColumnIm)) / 2.0;
    }
    // Row r counted from 1 has index r - 1, so index r puts the new row right after it. Its empty
    // number cell is filled by the renumbering, which starts at that row.
    m_table.InsertRow(r, {std::string(), FormatRICell(w), FormatRICell(n), FormatRICell(k)});
    RenumberRITable(m_table, r);
    TableEdited();
    return true;
}

void CIndexelleDoc::BeginTable() {
    m_committed.Clear();
    // The first row is committed at once, so a failed check always has a valid version to go back
    // to.
    m_committed.AddRow(kFirstWavelength, 1.0, 0.0);
    m_table = RITextTableOf(m_committed);
    m_source = ERITableSource::New;
    m_path.clear();
    m_graph.Create(1, m_committed.wavelength.data(), m_committed.n.data(), m_committed.k.data(),
                   kFirstRange);
    m_tableReady = true;
    m_editInProgress = false;
    Modified();
    if (m_listener != nullptr) {
        m_listener->GraphCreated();
        m_listener->TableChanged();
    }
}

bool CIndexelleDoc::CanDeleteRow() const {
    return HasTable() && GetRowCount() >= 1;
}

bool CIndexelleDoc::DeleteRow(const std::string& rowNumberText) {
    if (!CanDeleteRow())
        return false;
    const int r = RowNumberOf(rowNumberText);
    const int rows = m_table.GetRowCount();
    // A text without a number gives r = 0 and is refused here as index -1.
    if (r - 1 < 0 || r - 1 >= rows) {
        Report(kIncorrectRowNumber);
        return false;
    }
    // DiscardTable leaves m_table alone; the last text row is removed by the common steps below.
    if (rows == 1)
        DiscardTable();
    Report(kDeleteWarning);
    m_table.DeleteRow(r - 1);
    RenumberRITable(m_table, r - 1);
    TableEdited();
    return true;
}

void CIndexelleDoc::DiscardTable() {
    m_graph.Destroy();
    m_committed.Clear();
    m_source = ERITableSource::None;
    m_path.clear();
    if (m_listener != nullptr)
        m_listener->GraphDestroyed();
}

std::optional<std::string> CIndexelleDoc::CopyRow(int row) const {
    if (row < 0 || row >= m_table.GetRowCount())
        return std::nullopt;
    // The cell texts are taken as they stand, so edits not yet committed are copied too.
    return m_table.GetCell(row, kRIColumnWavelength) + "\t" + m_table.GetCell(row, kRIColumnRe) +
           "\t" + m_table.GetCell(row, kRIColumnIm);
}

bool CIndexelleDoc::PasteRow(int row, const std::string& text, bool checkOrder) {
    const int rows = m_table.GetRowCount();
    if (row < 0 || row >= rows || text.empty())
        return false;
    const std::vector<std::string> pieces = SplitAtTabs(text);
    if (checkOrder) {
        // The wavelength checked is the text that goes into the wavelength cell, the whole
        // text when it has no tab.
        const double p = ParseRICell(pieces.front());
        // Both tests let an equal wavelength through; the commit step, which needs a strict rise,
        // refuses it later.
        if (row > 0 && ParseRICell(m_table.GetCell(row - 1, kRIColumnWavelength)) > p)
            return false;
        if (row + 1 < rows && ParseRICell(m_table.GetCell(row + 1, kRIColumnWavelength)) < p)
            return false;
    }
    // With fewer than three pieces the remaining cells keep their texts. The pieces go in
    // unformatted, unlike a typed cell in EndCellEdit.
    for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        m_table.SetCell(row, kRIColumnWavelength + static_cast<int>(i), pieces[i]);
    // Pasted rows are edits like typed ones: closing must ask before they are lost.
    TableEdited();
    return true;
}

// ---- state

void CIndexelleDoc::SetModified(bool modified) {
    // The listener hears only real changes of the flag, so repeated edits do not notify it again.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_listener != nullptr)
        m_listener->ModifiedChanged(modified);
}

void CIndexelleDoc::Modified() {
    SetModified(true);
}

// The committed version and the graph stay behind the texts until the next commit.
void CIndexelleDoc::TableEdited() {
    Modified();
    if (m_listener != nullptr)
        m_listener->TableChanged();
}

void CIndexelleDoc::Report(const std::string& text) const {
    ReportMessage(text, kCaption, EMessageIcon::Warning);
}
