// Edits of an Indexelle document's table as a person makes them, with texts from anywhere (the
// keyboard, the clipboard of another program, the row dialogs): a cell edit ended, a row
// pasted with and without the order check, Insert row and Delete row with the dialog's text,
// the commit step, a row copied onto another, a save. Whatever the texts, after every edit the
// table holds no more rows than a library file may and the committed version lies in the
// limits and in order; every save writes a file that opens again with the committed version
// (as the cells' fifteen digits give it back).
//
// Byte 0 picks the start: a new document, a table of two rows, or one row short of the
// longest table. Then edits follow, each a byte of operation (low 3 bits) and row (the rest,
// times 8 past the first rows, so that the last rows of a long table are reached too), a byte
// of column, a length byte and that many bytes of text.
#include "common/message_reporter.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "indexelle/indexelle_doc.h"
#include "indexelle/ri_library_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

void CheckCommitted(const CIndexelleDoc& doc) {
    fuzz::Check(doc.GetTable().GetRowCount() <= CIndexelleDoc::kMaxTableRows);
    const SRITableVersion& v = doc.GetCommitted();
    fuzz::Check(v.GetRowCount() <= CIndexelleDoc::kMaxTableRows);
    fuzz::Check(v.n.size() == v.wavelength.size() && v.k.size() == v.wavelength.size());
    for (size_t i = 0; i < v.wavelength.size(); ++i) {
        fuzz::Check(IsRIWavelengthInRange(v.wavelength[i]));
        fuzz::Check(IsRIConstantInRange(v.n[i]) && IsRIConstantInRange(v.k[i]));
        fuzz::Check(i == 0 || RICellValue(v.wavelength[i]) > RICellValue(v.wavelength[i - 1]));
    }
}

// Saves the document and opens the file in a document of its own: the committed version comes
// back as its cells give it.
void CheckSavedOpensAgain(CIndexelleDoc& doc, CRecordingMessageReporter& reporter) {
    const std::string path = fuzz::ScratchFolder() + "/edited.ri";
    fuzz::Check(doc.SaveDocument(path));
    CheckCommitted(doc);
    if (!doc.HasTable())
        return;
    reporter.shown.clear();
    CIndexelleDoc again;
    again.OpenDocument(path);
    fuzz::Check(again.ReadTable() && reporter.shown.empty());
    const SRITableVersion& saved = doc.GetCommitted();
    const SRITableVersion& read = again.GetCommitted();
    fuzz::Check(read.GetRowCount() == saved.GetRowCount());
    for (size_t i = 0; i < saved.wavelength.size(); ++i)
        fuzz::Check(read.wavelength[i] == RICellValue(saved.wavelength[i]) &&
                    read.n[i] == RICellValue(saved.n[i]) && read.k[i] == RICellValue(saved.k[i]));
}

std::string LongTableFile() {
    std::string text;
    for (int w = 400; w < 400 + CIndexelleDoc::kMaxTableRows - 1; ++w)
        text += std::to_string(w) + " 1.5 0.001\r\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    static const std::string longTable = LongTableFile();
    reporter.shown.clear();
    CIndexelleDoc doc;
    switch (data[0] % 3) {
    case 0:
        doc.InsertRow("0");
        break;
    case 1: {
        const std::string text = "500 1.5 0.01\r\n600 1.4 0.02\r\n";
        doc.OpenDocument(fuzz::WriteScratchFile(
            "start.ri", reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        fuzz::Check(doc.ReadTable());
        break;
    }
    default:
        doc.OpenDocument(fuzz::WriteScratchFile(
            "start.ri", reinterpret_cast<const uint8_t*>(longTable.data()), longTable.size()));
        fuzz::Check(doc.ReadTable());
        break;
    }
    size_t at = 1;
    for (int edits = 0; edits < 64 && at + 3 <= size; ++edits) {
        const int operation = data[at] & 7;
        const int pick = data[at] >> 3;
        const int row = pick < 16 ? pick : std::max(0, doc.GetTable().GetRowCount() - (pick - 15));
        const int column = data[at + 1] % 5;
        const bool escaped = (data[at + 1] & 0x80) != 0; // a cell edit ended with Escape
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const std::string text(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        switch (operation) {
        case 0:
        case 1:
            doc.EndCellEdit(row, column, escaped ? nullptr : &text);
            break;
        case 2:
            doc.PasteRow(row, text, (column & 1) != 0);
            break;
        case 3:
            doc.InsertRow(text);
            break;
        case 4:
            doc.DeleteRow(text);
            break;
        case 5:
            doc.CommitTable();
            break;
        case 6:
            if (const std::optional<std::string> copied = doc.CopyRow(row))
                doc.PasteRow(column, *copied, false);
            break;
        default:
            CheckSavedOpensAgain(doc, reporter);
            break;
        }
        CheckCommitted(doc);
    }
    CheckSavedOpensAgain(doc, reporter);
    reporter.shown.clear();
    return 0;
}
