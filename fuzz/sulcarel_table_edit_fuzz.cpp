// Edits of a Sulcarel document's table as a person makes them, with texts from anywhere (the
// keyboard, the clipboard of another program, the row dialogs): typing into a cell, pasting into
// a row, Insert row and Delete row with the dialog's text, the period bar's values and the
// subtype box. Whatever the texts, after every edit the table and the record agree in their
// rows and every value of the record lies in the limits the files keep, and at the end the
// document saves and opens again, of the same type and with as many rows.
//
// Byte 0 picks the profile (one of the nine the type chooser offers); then edits follow, each a
// byte of operation (low 3 bits) and row (the rest), a byte of column, a length byte and that
// many bytes of text.
#include "common/message_reporter.h"
#include "common/number_text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/sulcarel_doc.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Within(double v, double lo, double hi) {
    return lo <= v && v <= hi;
}

// The nine profiles of the type chooser: (type, subtype).
constexpr int kProfiles[9][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                 {1, 1}, {2, 0}, {3, 0}, {4, 0}};

void CheckAgrees(const CSulcarelDoc& doc) {
    const CTextTable& table = doc.GetTable();
    const CProfileRecord& record = doc.GetGraph().GetRecord();
    const int rows = table.GetRowCount();
    fuzz::Check(record.GetType() == doc.GetType());
    if (const STrapezoidProfile* t = record.GetTrapezoid())
        fuzz::Check(rows == 5 && Within(t->left, 1e-6, 89.999999) &&
                    Within(t->right, 1e-6, 89.999999) && Within(t->ridge, 0, 0.9999) &&
                    Within(t->land, 0, 0.9999) && Within(t->depth, 0, 100));
    if (const SSineTrapezoidProfile* s = record.GetSineTrapezoid())
        fuzz::Check(rows == 5 && Within(s->left, 0.5001, 99999.9999) &&
                    Within(s->right, 0.5001, 99999.9999) && Within(s->ridge, 0, 0.9999) &&
                    Within(s->land, 0, 0.9999) && Within(s->depth, 0, 100));
    if (const STrigProfile* s = record.GetTrig()) {
        fuzz::Check(rows == s->TermCount());
        for (int i = 0; i < s->TermCount(); ++i) {
            const STrigTerm& t = s->terms[static_cast<size_t>(i)];
            fuzz::Check(Within(t.harmonic, t.cosine ? 0 : 1, 10001) &&
                        Within(t.coefficient, -50, 50));
            fuzz::Check(table.GetCell(i, 1) == (t.cosine ? "C" : "S"));
            fuzz::Check(ParseIntegerC(table.GetCell(i, 2).c_str(), nullptr, 10) == t.harmonic);
        }
    }
    if (const CGTPolygon* p = record.GetPolygon()) {
        fuzz::Check(rows == p->NodeCount() + 2);
        for (const SGTNode& n : p->nodes)
            fuzz::Check(Within(n.x, -1, 2) && Within(n.y, -100, 100));
    }
    if (const SCubicSplineCurve* c = record.GetSpline()) {
        fuzz::Check(rows == c->NodeCount() && rows >= 2);
        fuzz::Check(c->nodes.front().x == 0 && c->nodes.front().y == 0);
        fuzz::Check(c->nodes.back().x == 1 && c->nodes.back().y == 0);
        fuzz::Check(static_cast<int>(c->ax.size()) == c->NodeCount());
    }
    for (int row = 0; row < rows && doc.GetType() >= 2; ++row)
        fuzz::Check(table.GetCell(row, 0) == FormatC("%i", row + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    reporter.shown.clear();
    CSulcarelDoc doc;
    const int* profile = kProfiles[data[0] % 9];
    doc.NewDocument(profile[0], profile[1]);
    doc.SetUpTable();
    size_t at = 1;
    for (int edits = 0; edits < 64 && at + 3 <= size; ++edits) {
        const int operation = data[at] & 7;
        const int row = data[at] >> 3;
        const int column = data[at + 1] % 5;
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const std::string text(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        switch (operation) {
        case 0:
        case 1:
            doc.BeginCellEdit(row, column);
            doc.SetCellText(row, column, text);
            doc.ValidateCell(row, column);
            break;
        case 2:
            doc.PasteRow(row, text);
            break;
        case 3:
            if (doc.CanInsertRow())
                doc.InsertRow(text);
            break;
        case 4:
            doc.DeleteRow(text);
            break;
        case 5:
            doc.SetPeriod(ParseNumberC(text.c_str(), nullptr));
            break;
        case 6:
            doc.SetScalingCoefficient(ParseNumberC(text.c_str(), nullptr));
            break;
        default:
            doc.SetSubtype(column);
            break;
        }
        CheckAgrees(doc);
    }
    reporter.shown.clear();
    const std::string path = fuzz::ScratchFolder() + "/edited.ggp";
    fuzz::Check(doc.SaveDocument(path));
    SProfileDocumentFile back;
    const bool read = ReadProfileDocument(path, false, back);
    fuzz::Check(read && reporter.shown.empty());
    fuzz::Check(back.type == doc.GetType() && back.subtype == doc.GetSubtype());
    fuzz::Check(back.table.GetRowCount() == doc.GetTable().GetRowCount());
    return 0;
}
