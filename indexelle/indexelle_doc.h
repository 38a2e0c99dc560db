// CIndexelleDoc: one refractive-index table being edited, without its windows.
//
// A document holds the table the user sees and edits (texts, ri_table.h), its committed
// version (the last valid table in numbers, which the graph draws and the save writes), the
// value ranges of the table as read, and the graph's state (CBrokenLineGraph, which shows the
// committed version through views of its columns). It is in one of three table states:
// none (a new document before its first row, or one whose last row was deleted), new (a table
// begun in a new document) and file (a table read from a file).
//
// Every operation of the program's windows on the table is an operation here: reading a file,
// saving, the commit step ("Refresh graph" and every save), the end of an in-place cell edit
// and the row commands insert, delete, copy and paste. The windows show what the row dialogs
// ask and pass the answers in; messages go to the program's message reporter
// (common/message_reporter.h) with the caption "Indexelle"; what a window must do afterwards
// is told to the document's listener.
#pragma once

#include "editors/common/text_table.h"
#include "indexelle/broken_line_graph.h"
#include "indexelle/ri_table.h"

#include <optional>
#include <string>

// What the windows of a document must do after it changed. Every call comes from an operation
// of the document, on the thread that called it.
class IIndexelleDocListener {
public:
    virtual ~IIndexelleDocListener() = default;
    // The table's texts or rows changed: the list shows GetTable() again and its column widths
    // are set anew.
    virtual void TableChanged() {}
    // The graph's points, spline or ranges changed: the graph is redrawn at once.
    virtual void GraphChanged() {}
    // The graph got its first points (a file read, the first row of a new table): its window
    // is created over the graph view. After GraphDestroyed (the last row deleted) it is gone.
    virtual void GraphCreated() {}
    virtual void GraphDestroyed() {}
    virtual void ModifiedChanged(bool /*modified*/) {}
    // The file could not be shown (its message has been reported): the document's window is
    // closed before the next command.
    virtual void LoadFailed() {}
};

enum class ERITableSource {
    None, // no table
    New,  // a table begun in a new document
    File, // a table read, or to be read, from GetTablePath()
};

class CIndexelleDoc {
public:
    // The caption of the document's messages.
    static constexpr const char* kCaption = "Indexelle";
    // The insert dialog's text before it asks where to insert into a table; a new document
    // asks with "0" (the program's main frame keeps the text between documents).
    static constexpr const char* kInsertTextOfATable = "1";
    static constexpr const char* kInsertTextOfANewDocument = "0";
    // The longest table: the longest a library file may hold to be read again.
    static constexpr int kMaxTableRows = kRIMaxRows - 1;

    CIndexelleDoc();
    CIndexelleDoc(const CIndexelleDoc&) = delete;
    CIndexelleDoc& operator=(const CIndexelleDoc&) = delete;

    // Not owned; null for none.
    void SetListener(IIndexelleDocListener* listener) { m_listener = listener; }

    // ---- files

    // The open step: `path` becomes the table source, read by ReadTable; its form by its
    // ending (IsAriLibraryFile).
    void OpenDocument(const std::string& path);
    // Reads the table source into the table, the committed version, the value ranges and the
    // graph (true; also for a document without a file, which reads nothing). A file with
    // errors is reported, leaves the document without a table and tells the listener
    // LoadFailed (false).
    bool ReadTable();
    // The save: the commit step, then the committed version written to `path` in the form of
    // its ending (".ari" also when `ari`: a file opened in that form whose table is being set
    // up). A table with errors saves the last valid version, which it shows again,
    // after "The table has errors!\nThe last correct version was saved.". A file that cannot
    // be written is reported ("The file cannot be rewritten!") and changes nothing, the
    // table's edits and the modified flag included (false). The modified flag is cleared only
    // once the file is written.
    bool SaveDocument(const std::string& path, bool ari = false);

    // ---- the table

    // The commit step: true when the table is valid (or there is none); it then becomes the
    // committed version and the graph's points, and with more than one row the graph's full
    // and shown range become {first wavelength, smallest n or k, last wavelength, largest n or
    // k}. False when a row breaks a limit or the order, or the table has more than
    // kMaxTableRows rows: the table shows the committed version again. A k below 1e-10 is
    // committed as 0. The caller words the message.
    bool CommitTable();
    // The end of an in-place edit of a cell (columns 1 to 3): `text` (null for an edit ended
    // with Escape, which keeps the old text) becomes the cell, is read as a number (0 when it
    // is none) and written back in "%.12lg"; the document is marked modified. No range test:
    // the commit step makes them. False for a cell that cannot be edited.
    bool EndCellEdit(int row, int column, const std::string* text);
    // The insert command with the dialog's answer: in a table, a row after row r (r = 0 before
    // the first; the mean of the rows r and r + 1 between two rows; 0.001 nm before the first
    // or after the last with that row's n and k); without a table, a text that reads as 0
    // begins the table with the row 100, 1, 0. A row number out of range or not a number is
    // reported ("The incorrect row number entered."). A table of kMaxTableRows rows takes no
    // more (CanInsertRow). True when a row was inserted.
    bool InsertRow(const std::string& rowNumberText);
    // Whether the insert command asks for a row at all: a table of kMaxTableRows rows or more
    // takes none ("Amount of points can't be greater than 1999.", false).
    bool CanInsertRow() const;
    // Whether the delete command asks for a row at all: the document has a committed row.
    bool CanDeleteRow() const;
    // The delete command with the dialog's answer (rows numbered from 1): "Warning!\nYou
    // delete the point from the table." and the row removed; the only row discards the table
    // and the graph. A row number out of range is reported. True when a row was deleted.
    bool DeleteRow(const std::string& rowNumberText);
    // The copy command on the selected row: its wavelength, Re and Im as the cells show them,
    // separated by tabs, without a line break; none for no such row.
    std::optional<std::string> CopyRow(int row) const;
    // The paste command on the selected row: the text's pieces between tabs go to the
    // wavelength, Re and Im in turn (more pieces are dropped, an empty piece empties its cell,
    // a text without tab goes whole into the wavelength). With `checkOrder` (the Edit command;
    // the Shift+Insert key of the table view pastes without) nothing changes when the pasted
    // wavelength lies below the row before or above the row after. The document is marked
    // modified. True when the row was changed.
    bool PasteRow(int row, const std::string& text, bool checkOrder = true);

    // ---- state

    const CTextTable& GetTable() const { return m_table; }
    ERITableSource GetTableSource() const { return m_source; }
    bool HasTable() const { return m_source != ERITableSource::None; }
    // The path of a file table (empty for the other states).
    const std::string& GetTablePath() const { return m_path; }
    const SRITableVersion& GetCommitted() const { return m_committed; }
    int GetRowCount() const { return m_committed.GetRowCount(); }
    // The ranges of the table as read: smallest and largest wavelength, smallest and largest of
    // all n and k.
    const SRIRange& GetReadRange() const { return m_readRange; }
    CBrokenLineGraph& GetGraph() { return m_graph; }
    const CBrokenLineGraph& GetGraph() const { return m_graph; }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The table view has been set up (the list shows the table).
    bool IsTableReady() const { return m_tableReady; }
    void SetTableReady(bool ready) { m_tableReady = ready; }
    // An in-place editor is open on the table; the list reads and writes it through a pointer.
    bool* EditInProgressFlag() { return &m_editInProgress; }
    bool IsEditInProgress() const { return m_editInProgress; }

private:
    // The committed version the table's texts would give, or false at the first row that
    // breaks a limit or the order.
    bool ValidateTable(SRITableVersion& version) const;
    void ApplyCommit(SRITableVersion version);
    void RestoreTable();
    void BeginTable();
    void DiscardTable();
    void Report(const std::string& text) const;
    void Modified();
    // The user changed the table: marked modified, the list shows it again.
    void TableEdited();

    IIndexelleDocListener* m_listener = nullptr;
    CTextTable m_table;
    ERITableSource m_source = ERITableSource::None;
    std::string m_path;
    bool m_ari = false;
    SRITableVersion m_committed;
    SRIRange m_readRange;
    CBrokenLineGraph m_graph;
    bool m_modified = false;
    bool m_tableReady = false;
    bool m_editInProgress = false;
};
