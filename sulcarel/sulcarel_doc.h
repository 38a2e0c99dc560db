// CSulcarelDoc: one groove profile being edited in Sulcarel, without its windows.
//
// A document holds the table the user sees and types into (texts in absolute units,
// profile_table.h), the state of its picture (CProfileGraph: the profile's type and subtype,
// the profile record it owns in period units, the working period and profile scaling
// coefficient, the depth, the views and the shared flags), the period and coefficient its file
// gave, the path of that file and the modified flag. Every accepted change of a cell changes
// the record and the table together.
//
// Every operation of the program's windows on the profile is an operation here:
//   new document (the type chooser's answer)        NewDocument
//   open, table view set-up, save                    OpenDocument, SetUpTable, SaveDocument
//   in-place cell edit (the table panel)             CanEditCell, BeginCellEdit, SetCellText,
//                                                    ValidateCell, or EndCellEdit for all three
//   subtype box                                      SetSubtype
//   period bar                                       SetPeriod, SetScalingCoefficient (their
//                                                    limits: CProfileGraph), GetDepth
//   Edit: Insert row, Delete row, Copy, Paste        CanInsertRow + InsertRow, DeleteRow,
//                                                    CopyRow, PasteRow
// The windows show what the row dialogs ask and pass the answers in; messages go to the
// program's message reporter (common/message_reporter.h) with the caption "Sulcarel"; what a
// window must do afterwards is told to the document's listener (sulcarel_doc_listener.h).
//
//   CSulcarelDoc doc;
//   doc.SetListener(&window);
//   doc.OpenDocument(path);          // or doc.NewDocument(type, subtype)
//   doc.SetUpTable();                // reads the file, or installs the initial profile
//   doc.BeginCellEdit(row, column);  // the in-place editor ended with `text`
//   doc.SetCellText(row, column, text);
//   if (!doc.ValidateCell(row, column)) ...  // refused: the old text is back, warned
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_graph.h"
#include "sulcarel/sulcarel_doc_listener.h"

#include <optional>
#include <string>

class CSulcarelDoc {
public:
    // The caption of the document's messages.
    static constexpr const char* kCaption = "Sulcarel";
    // The texts the row dialogs start with.
    static constexpr const char* kInsertRowText = "1";
    static constexpr const char* kDeleteRowText = "2";
    // A table this long takes no more rows.
    static constexpr int kMaxInsertRows = 10001;

    CSulcarelDoc();
    CSulcarelDoc(const CSulcarelDoc&) = delete;
    CSulcarelDoc& operator=(const CSulcarelDoc&) = delete;

    // Not owned; null for none.
    void SetListener(ISulcarelDocListener* listener);

    // ---- files

    // A new document of the type and subtype the type chooser gave (0 trapezoidal: 0 common,
    // 1 lamellar, 2 triangular, 3 sawtooth; 1 sine-trapezoidal: 0 common, 1 sinusoidal; 2
    // trigonometric, 3 polygonal, 4 cubic spline: 0). Any other pair (the chooser cancelled)
    // leaves the document without a profile and tells the listener LoadFailed (false).
    bool NewDocument(int type, int subtype);
    // The open step: `path` becomes the file that SetUpTable reads.
    void OpenDocument(const std::string& path);
    // The set-up of the table view: marks the profile ready (no edit in progress); with a path
    // reads the file (ReadProfileDocument; its header may change the type and subtype), whose
    // table, record, period and PSC become the document's; without one, or when the file is
    // refused, installs the initial profile of the type (initial_profile.h) with period and PSC
    // 1. The period and PSC become the working ones and the depth is measured. A refused file
    // (reported by the reader; `importing`: the table import reads the file it wrote) clears
    // the path and tells the listener LoadFailed (false).
    bool SetUpTable(bool importing = false);
    // Writes the table with the working period and PSC to `path` (WriteProfileDocument, which
    // reports a file that cannot be written). The modified flag is cleared only once the file
    // is written, so a failed save still asks before the edits are closed away.
    bool SaveDocument(const std::string& path);

    // ---- the cell protocol

    // Whether the list may open an editor on the cell: a value column, and a row the profile's
    // shape does not fix (profile_cell_rule.h).
    bool CanEditCell(int row, int column) const;
    // Takes the cell's text as the old text and marks the document modified.
    void BeginCellEdit(int row, int column);
    // Puts a text into a cell, as the list does before the validation.
    void SetCellText(int row, int column, std::string text);
    // Validates the cell's new text: nothing when it equals the old text (true). Otherwise the
    // text is read as a number (its longest leading number, 0 when none) and written back in
    // "%.12lg" (a series' letter stays as typed), and the rule of the type and subtype
    // (profile_cell_edit.h) changes the record and rewrites the dependent cells. A refused value
    // puts the old text back and shows "Warning!\nYou entered an inadmissible value." (false).
    // In both cases the depth is measured again and the picture redrawn. A series' accepted
    // edit clears its converted flag, a polygon's its randomised flag. False, changing nothing,
    // for a cell outside the value columns.
    bool ValidateCell(int row, int column);
    // The end of an in-place edit: clears the edit-in-progress flag; with a text (none: the
    // edit ended with Escape and the cell keeps its text) BeginCellEdit, SetCellText and
    // ValidateCell.
    bool EndCellEdit(int row, int column, const std::string* text);

    // ---- subtype, period, coefficient

    // The subtype box: the shape adapted to `subtype` (CProfileGraph::SetShapeVariant); when
    // it changes, the document is marked modified, the depth measured and the picture redrawn.
    // Refused: false, and the listener is asked to select the old subtype again.
    bool SetSubtype(int subtype);
    // The period bar's values (CProfileGraph::SetPeriod, SetScalingCoefficient); the bar marks
    // the document modified itself, also for a value it refuses.
    bool SetPeriod(double period) { return m_graph.SetPeriod(period); }
    bool SetScalingCoefficient(double psc) { return m_graph.SetScalingCoefficient(psc); }

    // ---- rows and the clipboard

    // Whether Insert row asks for a row at all: a table of kMaxInsertRows rows or more takes
    // none ("Amount of points can't be greater than 10001.", false).
    bool CanInsertRow() const;
    // Insert row with the dialog's answer i (its leading integer as a 16-bit number): a row
    // after row i, so that it becomes row i + 1 counted from 1. A series gets the cosine term
    // 0.5 of the next harmonic (one more than the largest, at least 2; past 10001 the smallest
    // cosine harmonic from 2 up, then 1, then 0, that no term has), i from 0; a polygon a node
    // halfway between the rows i and i + 1, a curve a node likewise (i from 1 to the rows − 1).
    // The shapes' tables take no rows. A text that reads as 0 without being "0", or a row out of
    // range, is reported ("The incorrect row number entered."). After every answer but the
    // former the listener shows the table and the picture again and reopens an open editor.
    // True when a row was inserted.
    bool InsertRow(const std::string& rowNumberText);
    // Delete row with the dialog's answer n (rows numbered from 1): a series' term, a polygon's
    // or curve's node (not the end rows 1 and the last). A row out of range is reported. True
    // when a row was deleted.
    bool DeleteRow(const std::string& rowNumberText);
    // Copy of the selected row: the texts of its value columns with tabs between them, no line
    // end; none for no such row.
    std::optional<std::string> CopyRow(int row) const;
    // Whether Paste puts anything into the row: not the rows the profile's shape fixes (a
    // lamellar trapezoid's angles, a triangle's or a sawtooth's ridge and land, a sinusoid's all
    // but the depth) nor a polygon's end rows. A curve's rows all take a paste (its validation
    // refuses the end nodes).
    bool CanPasteIntoRow(int row) const;
    // Paste into the selected row, value by value through the cell protocol: a shape's one
    // value (a trapezoid's trailing degree sign taken off); a series' letter, harmonic and
    // coefficient from the text's pieces between tabs; a polygon's or curve's x and y (the
    // text before the first tab and the rest; without a tab an empty x and the whole text as
    // y). A value refused leaves the row and the record as they were before the paste (false).
    bool PasteRow(int row, const std::string& text);

    // ---- state

    const CTextTable& GetTable() const { return m_table; }
    CProfileGraph& GetGraph() { return m_graph; }
    const CProfileGraph& GetGraph() const { return m_graph; }
    // The profile type (5: none) and subtype.
    int GetType() const { return m_graph.GetShapeKind(); }
    int GetSubtype() const { return m_graph.GetShapeVariant(); }
    // The file to read, or the one read (empty for a new document and after a refused file).
    const std::string& GetPath() const { return m_path; }
    // The period and PSC the file gave (1 without one).
    double GetFilePeriod() const { return m_filePeriod; }
    double GetFileScalingCoefficient() const { return m_filePsc; }
    double GetDepth() const { return m_graph.GetDepth(); }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

private:
    bool IsValueCell(int row, int column) const;
    // Writes a cell and tells the listener.
    void SetCell(int row, int column, std::string text);
    // BeginCellEdit, SetCellText and ValidateCell on one cell.
    bool PasteCell(int row, int column, const std::string& text);
    // The rows from `first` on numbered again from 1 (column 0).
    void Renumber(int first);
    bool InsertSeriesTerm(int i);
    bool InsertNode(int i);
    // The depth measured again and the picture redrawn.
    void Redraw();
    void Report(const char* text) const;
    void Modified() { SetModified(true); }

    ISulcarelDocListener* m_listener = nullptr;
    CTextTable m_table;
    CProfileGraph m_graph;
    double m_filePeriod = 1.0;
    double m_filePsc = 1.0;
    std::string m_path;
    // The text of the cell being changed as it was before the change.
    std::string m_oldText;
    bool m_modified = false;
};
