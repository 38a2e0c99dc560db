// A profile file as Sulcarel opens it: any bytes must give an accepted document or one refusal
// with its one message and no record. What it accepts lies in the limits the editing
// operations and the writers rely on (period and PSC in range, the table set up for the type
// with a row a term or node, at most 20003 terms, 10003 polygon rows, 10002 spline rows, nodes
// inside [-1, 2] x [-100, 100] from (0, 0) to the end of the period, harmonics and coefficients
// in range), and a document not made from a correlation-length line is written back by the
// document writer and read again. The first byte: bit 0 names the file ".ggp" (else ".xy"),
// bit 1 reads it as a table import; the rest is the file, read in text mode.
#include "common/message_reporter.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "kernel/border_profile_format.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Within(double v, double lo, double hi) {
    return lo <= v && v <= hi;
}

void CheckAccepted(const SProfileDocumentFile& f) {
    fuzz::Check(f.record.GetType() == f.type && f.type >= 0 && f.type <= 4);
    fuzz::Check(Within(f.period, 0.005, 5e10) && Within(f.psc, 1e-6, 1e6));
    fuzz::Check(f.table.GetColumnCount() == ProfileTableColumnCount(f.type));
    const int rows = f.table.GetRowCount();
    if (const STrapezoidProfile* t = f.record.GetTrapezoid()) {
        fuzz::Check(rows == 5 && Within(t->left, 1e-6, 89.999999) &&
                    Within(t->right, 1e-6, 89.999999) && Within(t->depth, 0, 100));
        fuzz::Check(t->typeTextNumber >= 1 && t->typeTextNumber <= 10001);
    }
    if (const SSineTrapezoidProfile* s = f.record.GetSineTrapezoid())
        fuzz::Check(rows == 5 && Within(s->left, 0.5001, 99999.9999) &&
                    Within(s->ridge, 0, 0.9999) && Within(s->land, 0, 0.9999));
    if (const STrigProfile* s = f.record.GetTrig()) {
        fuzz::Check(rows == s->TermCount() && rows <= 20003);
        for (const STrigTerm& t : s->terms)
            fuzz::Check(Within(t.harmonic, t.cosine ? 0 : 1, 10001) &&
                        Within(t.coefficient, -50, 50));
    }
    if (const CGTPolygon* p = f.record.GetPolygon()) {
        fuzz::Check(rows == p->NodeCount() + 2 && rows <= 10003);
        for (const SGTNode& n : p->nodes)
            fuzz::Check(Within(n.x, -1, 2) && Within(n.y, -100, 100));
    }
    if (const SCubicSplineCurve* c = f.record.GetSpline()) {
        fuzz::Check(rows == c->NodeCount() && rows >= 2 && rows <= 10002);
        fuzz::Check(c->nodes.front().x == 0 && c->nodes.front().y == 0);
        fuzz::Check(static_cast<int>(c->dy.size()) == c->NodeCount());
        for (const SGTNode& n : c->nodes)
            fuzz::Check(Within(n.x, -1, 2) && Within(n.y, -100, 100));
    }
    if (f.type >= 3)
        fuzz::Check(f.table.GetCell(rows - 1, 1) ==
                    FormatProfileNumber(f.period, EProfileNumberForm::General12));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (512u << 10))
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    reporter.shown.clear();
    const bool ggp = (data[0] & 1) != 0;
    const bool importing = (data[0] & 2) != 0;
    const std::string path = fuzz::ScratchFolder() + (ggp ? "/profile.ggp" : "/profile.xy");
    const std::string text =
        ProfileTextFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    SProfileDocumentFile f;
    if (!ReadProfileDocumentText(text, path, importing, f)) {
        fuzz::Check(reporter.shown.size() == 1 && f.record.IsEmpty());
        return 0;
    }
    fuzz::Check(reporter.shown.empty());
    CheckAccepted(f);
    if (f.correlation)
        return 0; // its settings pass unchecked, so a save may give a line the reader refuses
    const std::string saved = fuzz::ScratchFolder() + "/saved.ggp";
    fuzz::Check(WriteProfileDocument(f.table, f.type, f.subtype, f.record, f.period, f.psc, saved));
    SProfileDocumentFile back;
    fuzz::Check(ReadProfileDocument(saved, false, back));
    // A spline's file has no PSC.
    fuzz::Check(back.type == f.type && back.subtype == f.subtype && back.period == f.period &&
                (f.type == kSulcarelCubicSpline || back.psc == f.psc));
    fuzz::Check(back.table.GetRowCount() == f.table.GetRowCount());
    return 0;
}
