// A workbook imported into a polygon as Sulcarel's Import from Excel takes one, the whole way:
// the first sheet read into the rows a polygon may have, the rows made ready for the polygon
// file, the file written and opened as a new document. Any bytes (an ".xlsx" or, with the
// first byte odd, an ".xls") must give a polygon document or a refusal that says why, never a
// fault.
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_records.h"
#include "sulcarel/profile_table_exchange.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    reporter.shown.clear();
    const std::string source = fuzz::WriteScratchFile(
        (data[0] & 1) != 0 ? "import.xls" : "import.xlsx", data + 1, size - 1);
    CTextTable rows(kPolygonImportRows, 2);
    const int count = ImportTableFromExcel(source, rows, false, SulcarelExchangeForm());
    fuzz::Check(count <= kPolygonImportRows);
    if (count <= 0)
        return 0;
    rows.SetRowCount(count);
    if (!NormalizeImportedPolygonRows(rows))
        return 0;
    const std::string target = fuzz::ScratchFolder() + "/imported.ggp";
    fuzz::Check(WriteImportedPolygonFile(target, rows));
    reporter.shown.clear();
    SProfileDocumentFile document;
    const bool read = ReadProfileDocument(target, true, document);
    fuzz::Check(document.type == kSulcarelPolygonal);
    // A refusal says why; a polygon read is one, a table row a node beside the end rows.
    if (!read) {
        fuzz::Check(!reporter.shown.empty());
    } else {
        const CGTPolygon* polygon = document.record.GetPolygon();
        fuzz::Check(polygon != nullptr && document.table.GetRowCount() == polygon->NodeCount() + 2);
    }
    reporter.shown.clear();
    return 0;
}
