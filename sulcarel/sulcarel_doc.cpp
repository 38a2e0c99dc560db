/*
 * Keeps an open profile in two forms that have to agree: a record with the numbers and a table
 * with the texts the user sees. Opening a document only notes its path; setting up the table then
 * reads the file or makes a starting profile. A cell edit remembers the old text, writes the new
 * one and validates it, which carries the number into the record or puts the old text back. Row
 * commands change the record first and the table after it. A listener, if set, is told once the
 * data are in place.
 */
#include "sulcarel/sulcarel_doc.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "kernel/border_profile_format.h"
#include "sulcarel/initial_profile.h"
#include "sulcarel/profile_cell_edit.h"
#include "sulcarel/profile_cell_rule.h"
#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr const char* kInadmissibleValue = "Warning!\nYou entered an inadmissible value.";
constexpr const char* kIncorrectRowNumber = "The incorrect row number entered.";
constexpr const char* kTooManyPoints = "Amount of points can't be greater than 10001.";

// Subtype numbers count within their profile type, so lamellar and sinusoidal can both be 1.
// Compare them only after the type is known.
constexpr int kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;
// Column 0 holds the row number, so the values start at column 1.
constexpr int kLetterColumn = 1, kCoefficientColumn = 3;
constexpr int kXColumn = 1, kYColumn = 2;
constexpr int kDepthRow = 4;
// A new series term: the cosine 0.5 (period units).
constexpr double kNewTermCoefficient = 0.5;

// A row number as the row dialogs give it: the leading integer of the text (0 when none), kept
// as a 16-bit signed number.
int RowNumberOf(const std::string& text) {
    return static_cast<int16_t>(ParseIntegerC(text.c_str(), nullptr, 10));
}

// The harmonic of a new cosine term: one more than the largest of the series, at least 2. A
// cosine past 10001 could be neither edited nor read from its file again, so from there on the
// smallest cosine harmonic from 2 upwards, then 1, then 0, that no cosine term has; -1 when
// every one is taken.
int NewCosineHarmonic(const STrigProfile& series) {
    int largest = 0;
    std::vector<bool> used(STrigProfile::kMaxHarmonic + 1, false);
    for (const STrigTerm& term : series.terms) {
        // Sine terms count towards the largest harmonic too, although only cosines are marked as
        // used.
        largest = std::max(largest, term.harmonic);
        // The range test guards the index into the marks; a harmonic outside it is merely left
        // unmarked.
        if (term.cosine && term.harmonic >= 0 && term.harmonic <= STrigProfile::kMaxHarmonic)
            used[static_cast<size_t>(term.harmonic)] = true;
    }
    // An empty series gives 2, and one whose largest harmonic is 7 gives 8.
    const int next = std::max(largest + 1, 2);
    if (next <= STrigProfile::kMaxHarmonic)
        return next;
    for (int h = 2; h <= STrigProfile::kMaxHarmonic; ++h)
        if (!used[static_cast<size_t>(h)])
            return h;
    for (int h : {1, 0})
        if (!used[static_cast<size_t>(h)])
            return h;
    return -1;
}

SGTNode Midpoint(const SGTNode& a, const SGTNode& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

} // namespace

CSulcarelDoc::CSulcarelDoc() {
    // The graph keeps working on this very table, so later loads replace the table's contents and
    // not the object.
    m_graph.SetTable(&m_table);
}

void CSulcarelDoc::SetListener(ISulcarelDocListener* listener) {
    m_listener = listener;
    m_graph.SetListener(listener);
}

// ---- files

bool CSulcarelDoc::NewDocument(int type, int subtype) {
    // A refused pair leaves the document with no profile type, and the listener hears of it as a
    // failed load.
    if (!IsProfileFileTypeAccepted(type, subtype)) {
        m_graph.SetShapeKind(kSulcarelNoProfile);
        if (m_listener != nullptr)
            m_listener->LoadFailed();
        return false;
    }
    m_graph.SetShapeKind(type);
    m_graph.SetShapeVariant(subtype, false);
    return true;
}

void CSulcarelDoc::OpenDocument(const std::string& path) {
    // Nothing is read yet; SetUpTable does that, and an empty path makes it build a starting
    // profile.
    m_path = path;
}

// Type and subtype are set before the record, the record before the period, and the depth is
// worked out after them all. Only then is the listener called, so it finds a complete document.
// The result is false only when a file was named and could not be read; the document then still
// gets a starting profile.
bool CSulcarelDoc::SetUpTable(bool importing) {
    m_graph.SetProfileReady(true);
    m_graph.SetEditInProgress(false);
    bool loaded = false, failed = false;
    if (!m_path.empty()) {
        SProfileDocumentFile file;
        if (ReadProfileDocument(m_path, importing, file)) {
            m_graph.SetShapeKind(file.type);
            m_graph.SetShapeVariant(file.subtype, false);
            m_table = std::move(file.table);
            m_graph.SetRecord(std::move(file.record));
            m_filePeriod = file.period;
            m_filePsc = file.psc;
            loaded = true;
        } else {
            // What the header established stays; a header that named no type leaves the
            // document's own.
            if (file.type != kSulcarelNoProfile) {
                m_graph.SetShapeKind(file.type);
                m_graph.SetShapeVariant(file.subtype, false);
            }
            // Without the path, a further call makes a starting profile and does not try the
            // unreadable file again.
            m_path.clear();
            failed = true;
        }
    }
    if (!loaded) {
        // The type and subtype set so far choose the starting profile, including those taken from
        // the header of a file that failed later on.
        m_graph.SetRecord(MakeInitialProfile(GetType(), GetSubtype(), m_table));
        m_filePeriod = m_filePsc = 1.0;
    }
    m_graph.TakePeriod(m_filePeriod, m_filePsc);
    m_graph.UpdateDepth();
    if (m_listener != nullptr) {
        m_listener->TableChanged();
        m_listener->GraphChanged();
        // Told last, when the replacement profile is already in the table and the graph.
        if (failed)
            m_listener->LoadFailed();
    }
    return !failed;
}

bool CSulcarelDoc::SaveDocument(const std::string& path) {
    // A failed write returns before the modified mark is cleared, so the changes still count as
    // unsaved.
    if (!WriteProfileDocument(m_table, GetType(), GetSubtype(), m_graph.GetRecord(),
                              m_graph.GetPeriod(), m_graph.GetScalingCoefficient(), path))
        return false;
    SetModified(false);
    return true;
}

// ---- the cell protocol

bool CSulcarelDoc::IsValueCell(int row, int column) const {
    return m_graph.HasProfile() && row >= 0 && row < m_table.GetRowCount() && column >= 1 &&
           column < m_table.GetColumnCount();
}

// Narrower than IsValueCell: the cell must exist and the rule for its type and subtype must allow
// the row.
bool CSulcarelDoc::CanEditCell(int row, int column) const {
    return IsValueCell(row, column) &&
           CanEditProfileCell(GetType(), GetSubtype(), row, m_table.GetRowCount());
}

void CSulcarelDoc::BeginCellEdit(int row, int column) {
    if (!IsValueCell(row, column))
        return;
    // ValidateCell compares with this text and restores it, so this call has to come before
    // SetCellText. There is room for one text only, hence one cell edit at a time.
    m_oldText = m_table.GetCell(row, column);
    Modified();
}

// Changes the table alone; the record follows in ValidateCell.
void CSulcarelDoc::SetCellText(int row, int column, std::string text) {
    if (IsValueCell(row, column))
        SetCell(row, column, std::move(text));
}

bool CSulcarelDoc::ValidateCell(int row, int column) {
    if (!IsValueCell(row, column))
        return false;
    const std::string text = m_table.GetCell(row, column);
    // An unchanged text ends here, so a number shortened for display is not carried back into the
    // record.
    if (text == m_oldText)
        return true;
    const int type = GetType();
    const double v = CellNumber(text);
    // The number as it will be saved; a typed degree sign goes here and the rule puts it back.
    if (!(type == kSulcarelTrigonometric && column == kLetterColumn))
        SetCell(row, column, EditedCellText(v));
    // The rule may write further cells that depend on this one. They go through SetCell, so that
    // the listener hears of each.
    CProfileCellEdit edit(m_graph.GetRecord(), GetSubtype(), m_graph.GetPeriod(),
                          m_graph.GetScalingCoefficient(), m_table,
                          [this](int r, int c, std::string t) { SetCell(r, c, std::move(t)); });
    const bool accepted = edit.Apply(row, column, v);
    if (!accepted) {
        // Puts back only the edited cell. PasteRow, which edits several, has to restore the
        // earlier ones itself.
        SetCell(row, column, m_oldText);
        Report(kInadmissibleValue);
    }
    Redraw();
    return accepted;
}

bool CSulcarelDoc::EndCellEdit(int row, int column, const std::string* text) {
    m_graph.SetEditInProgress(false);
    // A null text stands for a cancelled edit: the table and the record stay as they are, and the
    // answer is true.
    if (text == nullptr)
        return true;
    BeginCellEdit(row, column);
    SetCellText(row, column, *text);
    return ValidateCell(row, column);
}

// ---- subtype

bool CSulcarelDoc::SetSubtype(int subtype) {
    const int old = GetSubtype();
    if (!m_graph.SetShapeVariant(subtype, true))
        return false;
    // The shape and the file's header changed with it.
    if (subtype != old)
        Modified();
    Redraw();
    return true;
}

// ---- rows and the clipboard

bool CSulcarelDoc::CanInsertRow() const {
    if (m_table.GetRowCount() < kMaxInsertRows)
        return true;
    Report(kTooManyPoints);
    return false;
}

// The number names the row after which the new one goes, which makes it the table index of the new
// row. A series takes 0, to insert before its first term, up to the row count, to append. Polygons
// and splines take only places between two existing rows.
bool CSulcarelDoc::InsertRow(const std::string& rowNumberText) {
    if (!CanInsertRow())
        return false;
    const int i = RowNumberOf(rowNumberText);
    // A text without a number also reads as 0, so only the exact text "0" is accepted for that
    // place.
    if (i == 0 && rowNumberText != "0") {
        Report(kIncorrectRowNumber);
        return false;
    }
    bool inserted = false;
    if (i < 0 || i > m_table.GetRowCount()) {
        Report(kIncorrectRowNumber);
    } else {
        Modified();
        switch (GetType()) {
        case kSulcarelTrigonometric:
            inserted = InsertSeriesTerm(i);
            break;
        case kSulcarelPolygonal:
        case kSulcarelCubicSpline:
            // With 4 rows the places 1 to 3 are valid, so the first and last rows keep their
            // positions.
            if (i >= 1 && i <= m_table.GetRowCount() - 1)
                inserted = InsertNode(i);
            else
                Report(kIncorrectRowNumber);
            break;
        default:
            break; // the shapes' five rows are fixed
        }
    }
    if (m_listener != nullptr) {
        m_listener->TableChanged();
        // The editor is reopened only after the listener has been told of the changed table.
        if (m_graph.IsEditInProgress())
            m_listener->ReopenCellEditor();
    }
    Redraw();
    return inserted;
}

bool CSulcarelDoc::InsertSeriesTerm(int i) {
    STrigProfile* series = m_graph.GetRecord().GetTrig();
    // Term i and table row i belong together, so i may equal the number of terms, which appends.
    if (series == nullptr || i > series->TermCount())
        return false;
    const int harmonic = NewCosineHarmonic(*series);
    if (harmonic < 0)
        return false;
    series->terms.insert(series->terms.begin() + i, STrigTerm{true, harmonic, kNewTermCoefficient});
    // The record holds the coefficient in period units and the table shows it scaled: with period
    // 400 and scaling coefficient 2, 0.5 appears as 400.
    const double scale = m_graph.GetPeriod() * m_graph.GetScalingCoefficient();
    m_table.InsertRow(i, {std::string(), "C", IntegerCellText(harmonic),
                          DependentCellText(kNewTermCoefficient * scale)});
    // Fills the empty number cell of the new row and moves on the numbers below it; the rows above
    // keep theirs.
    Renumber(i);
    return true;
}

bool CSulcarelDoc::InsertNode(int i) {
    // Row i (counted from 1) is the row before the new one, which becomes table row i.
    SGTNode node;
    if (CGTPolygon* polygon = m_graph.GetRecord().GetPolygon()) {
        // Rows: (0, 0), the nodes, (1, 0). The new node i − 1 lies halfway between its
        // neighbours; without nodes, halfway along the base line.
        const int position = i - 1;
        const std::vector<SGTNode>& nodes = polygon->nodes;
        if (position > polygon->NodeCount())
            return false;
        // Both neighbours are copied before the insertion, which may move the vector's storage.
        // With the single node (0.4, 0.2), row 1 gives (0.2, 0.1) and row 2 gives (0.7, 0.1);
        // without nodes the result is (0.5, 0).
        const SGTNode before = position == 0 ? SGTNode{0.0, 0.0} : nodes[position - 1];
        const SGTNode after =
            position == polygon->NodeCount() ? SGTNode{1.0, 0.0} : nodes[position];
        node = Midpoint(before, after);
        polygon->nodes.insert(polygon->nodes.begin() + position, node);
        // Once a node is added by hand, the polygon no longer counts as randomised.
        polygon->randomized = false;
    } else if (SCubicSplineCurve* curve = m_graph.GetRecord().GetSpline()) {
        // Every row is a node, the end points included: the new node i lies between the nodes
        // i − 1 and i.
        if (i >= curve->NodeCount())
            return false;
        // InsertRow lets only i from 1 upwards through, so i - 1 is a valid index.
        node = Midpoint(curve->nodes[i - 1], curve->nodes[i]);
        curve->nodes.insert(curve->nodes.begin() + i, node);
        // Build runs again after each insertion or deletion of a node, before the curve is drawn.
        curve->Build();
    } else {
        return false;
    }
    // The scaling coefficient applies to y only: with period 400 and coefficient 2, the node (0.5,
    // 0.1) is shown as 200 and 80.
    const double p = m_graph.GetPeriod(), psc = m_graph.GetScalingCoefficient();
    m_table.InsertRow(
        i, {std::string(), DependentCellText(node.x * p), DependentCellText(node.y * p * psc)});
    Renumber(i);
    return true;
}

bool CSulcarelDoc::DeleteRow(const std::string& rowNumberText) {
    // Counted from 1 as the user sees it, unlike InsertRow, where 0 can be a valid place.
    const int n = RowNumberOf(rowNumberText);
    const int rows = m_table.GetRowCount();
    if (n < 1 || n > rows) {
        Report(kIncorrectRowNumber);
        return false;
    }
    Modified();
    bool deleted = false;
    CProfileRecord& record = m_graph.GetRecord();
    if (STrigProfile* series = record.GetTrig()) {
        // A series has no end rows, so row n is simply term n - 1 and the first and last may go
        // too.
        if (n - 1 < series->TermCount()) {
            series->terms.erase(series->terms.begin() + (n - 1));
            deleted = true;
        }
    } else if (CGTPolygon* polygon = record.GetPolygon()) {
        // Rows 1 and the last are the end points (0, 0) and (1, 0); row n shows node n − 2.
        if (n > 1 && n < rows && n - 2 < polygon->NodeCount()) {
            // With 5 rows, row 3 removes node 1, the second of three; rows 1 and 5 have no node
            // behind them.
            polygon->nodes.erase(polygon->nodes.begin() + (n - 2));
            polygon->randomized = false;
            deleted = true;
        }
    } else if (SCubicSplineCurve* curve = record.GetSpline()) {
        // The end points are nodes of the curve here, so row n is node n - 1 and the two ends are
        // kept by the test on n.
        if (n > 1 && n < rows && n - 1 < curve->NodeCount()) {
            curve->nodes.erase(curve->nodes.begin() + (n - 1));
            curve->Build();
            deleted = true;
        }
    }
    // The table loses its row only if the record lost an entry; otherwise the two would no longer
    // match.
    if (deleted) {
        m_table.DeleteRow(n - 1);
        Renumber(n - 1);
        if (m_listener != nullptr)
            m_listener->TableChanged();
    }
    Redraw();
    return deleted;
}

// Leaves out the row number and joins the values with tabs, the form PasteRow takes apart again.
std::optional<std::string> CSulcarelDoc::CopyRow(int row) const {
    if (row < 0 || row >= m_table.GetRowCount())
        return std::nullopt;
    std::string text;
    for (int column = 1; column < m_table.GetColumnCount(); ++column) {
        if (column > 1)
            text += '\t';
        text += m_table.GetCell(row, column);
    }
    return text;
}

bool CSulcarelDoc::CanPasteIntoRow(int row) const {
    const int rows = m_table.GetRowCount();
    if (!m_graph.HasProfile() || row < 0 || row >= rows)
        return false;
    switch (GetType()) {
    case kSulcarelTrapezoidal:
        // Rows count from 0 here. A lamellar profile refuses the first two, while triangular and
        // sawtooth ones refuse rows 2 and 3.
        if (GetSubtype() == kLamellar)
            return row > 1;
        if (GetSubtype() == kTriangular || GetSubtype() == kSawtooth)
            return row != 2 && row != 3;
        return true;
    case kSulcarelSineTrapezoidal:
        // A sinusoidal profile takes a paste in its depth row only; the other subtypes take it in
        // every row.
        return GetSubtype() != kSinusoidal || row == kDepthRow;
    case kSulcarelPolygonal:
        // The first and last rows are the polygon's fixed end points.
        return row != 0 && row != rows - 1;
    default:
        return true;
    }
}

// Runs the same three steps as a typed edit, so a pasted value meets the same checks and messages.
bool CSulcarelDoc::PasteCell(int row, int column, const std::string& text) {
    BeginCellEdit(row, column);
    SetCellText(row, column, text);
    return ValidateCell(row, column);
}

bool CSulcarelDoc::PasteRow(int row, const std::string& text) {
    if (!CanPasteIntoRow(row))
        return false;
    // What the row was, to put back when a value is refused: its texts and the record.
    const std::vector<std::string> savedRow = m_table.GetRow(row);
    // A full copy, because an accepted first value has already changed the record when a later one
    // is refused.
    const CProfileRecord savedRecord = m_graph.GetRecord();
    // Puts back the columns from first up to but not including end, then the whole record. It
    // returns false so that callers can return its result directly.
    const auto restore = [&](int first, int end) {
        for (int column = first; column < end; ++column)
            SetCell(row, column, savedRow[static_cast<size_t>(column)]);
        m_graph.GetRecord() = savedRecord;
        Redraw();
        return false;
    };
    switch (GetType()) {
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline: {
        // The text before the first tab is x and everything after it is y. Without a tab the whole
        // text goes to y.
        const size_t tab = text.find('\t');
        const std::string x = tab == std::string::npos ? std::string() : text.substr(0, tab);
        const std::string y = tab == std::string::npos ? text : text.substr(tab + 1);
        if (!PasteCell(row, kXColumn, x))
            return false;
        // Validation has already put the old y back, so only x and the record remain to be
        // restored.
        if (!PasteCell(row, kYColumn, y))
            return restore(kXColumn, kXColumn + 1);
        return true;
    }
    case kSulcarelTrigonometric: {
        // The pieces before the tabs go to the letter and the harmonic, the rest, up to a
        // further tab, to the next column.
        std::string rest = text;
        // "C", "3" and "0.5" joined by tabs fill columns 1, 2 and 3. With "C" and "3" alone, the
        // loop stops at column 2 for want of a tab, "3" goes there and the coefficient stays.
        int column = kLetterColumn;
        for (; column < kCoefficientColumn && !rest.empty(); ++column) {
            const size_t tab = rest.find('\t');
            if (tab == std::string::npos)
                break;
            // Restores all three columns, however far the paste got, since validating one cell may
            // have rewritten others.
            if (!PasteCell(row, column, rest.substr(0, tab)))
                return restore(kLetterColumn, kCoefficientColumn + 1);
            rest.erase(0, tab + 1);
        }
        if (!PasteCell(row, column, rest.substr(0, rest.find('\t'))))
            return restore(kLetterColumn, kCoefficientColumn + 1);
        return true;
    }
    case kSulcarelTrapezoidal: {
        // An angle copied from its cell carries its degree sign; so may a text from elsewhere.
        const bool angle = row <= 1 || GetSubtype() != 0;
        return PasteCell(row, 1, angle && !text.empty() ? WithoutTrailingDegreeSign(text) : text);
    }
    default:
        return PasteCell(row, 1, text);
    }
}

// ---- state

void CSulcarelDoc::SetModified(bool modified) {
    // The listener hears only of real changes of the mark, not of every edit.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_listener != nullptr)
        m_listener->ModifiedChanged(modified);
}

// Value cells are written through here so that the listener can refresh them one by one.
void CSulcarelDoc::SetCell(int row, int column, std::string text) {
    m_table.SetCell(row, column, std::move(text));
    if (m_listener != nullptr)
        m_listener->CellChanged(row, column);
}

void CSulcarelDoc::Renumber(int first) {
    // Writes to the table directly, without a notice for each cell; the row commands announce the
    // whole table afterwards.
    for (int row = std::max(first, 0); row < m_table.GetRowCount(); ++row)
        m_table.SetCell(row, 0, IntegerCellText(row + 1));
}

void CSulcarelDoc::Redraw() {
    // The depth has to be current before the listener is asked to draw.
    m_graph.UpdateDepth();
    if (m_listener != nullptr)
        m_listener->GraphChanged();
}

void CSulcarelDoc::Report(const char* text) const {
    ReportMessage(text, kCaption, EMessageIcon::Warning);
}
