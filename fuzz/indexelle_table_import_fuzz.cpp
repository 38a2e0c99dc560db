// A table imported as Indexelle's Import from CSV and Import from Excel take one, the whole way
// but the windows: the bytes read as delimited text (Indexelle's rule: blanks alone, tabs no
// delimiters) or, with the first byte odd, as a workbook's first sheet; the rows made into the
// new library file's version in the unit the first byte picks; the file's text read back.
// Any bytes must give a refusal that writes nothing, or a version of finite numbers that no
// library file refuses for its size, whose file opens exactly when its rows are in range and
// in order, with the wavelengths the cells show.
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "indexelle/ri_library_file.h"
#include "indexelle/ri_table_import.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    reporter.shown.clear();
    // The first byte: bit 0 a workbook (bit 7 then an ".xls" name), bits 1-3 the unit, bits 4-5
    // the delimiter.
    const uint8_t pick = data[0];
    const bool workbook = (pick & 1) != 0;
    const int unit = (pick >> 1) % 8; // 5 to 7: no such unit, taken as nanometres
    const char delimiter = " ,;"[((pick >> 4) & 3) % 3];
    CTextTable rows(workbook ? kRIWorkbookImportRows : kRICsvImportRows, kRIImportColumns);
    int count = 0;
    if (workbook) {
        const std::string source = fuzz::WriteScratchFile(
            (pick & 0x80) != 0 ? "import.xls" : "import.xlsx", data + 1, size - 1);
        count = ImportTableFromExcel(source, rows, true, IndexelleExchangeForm());
        fuzz::Check(count <= kRIWorkbookImportRows);
    } else {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        count = ReadCsvTable(in, rows, delimiter, false);
    }
    SRITableVersion version;
    if (MakeImportedRIVersion(rows, count, unit, version) != ERIImport::Ready) {
        fuzz::Check(version.IsEmpty());
        return 0;
    }
    const int n = version.GetRowCount();
    fuzz::Check(n >= 1 && n < kRIMaxRows);
    bool valid = true;
    for (int row = 0; row < n; ++row) {
        const size_t i = static_cast<size_t>(row);
        fuzz::Check(std::isfinite(version.wavelength[i]) && std::isfinite(version.n[i]) &&
                    std::isfinite(version.k[i]));
        valid = valid && IsRIWavelengthInRange(version.wavelength[i]) &&
                IsRIConstantInRange(version.n[i]) && IsRIConstantInRange(version.k[i]) &&
                (row == 0 ||
                 RICellValue(version.wavelength[i]) > RICellValue(version.wavelength[i - 1]));
    }
    CTextTable table;
    SRITableVersion back;
    const ERILibraryRead read =
        ReadRILibraryText(RILibraryFileText(version, false), false, table, back);
    fuzz::Check(read == (valid ? ERILibraryRead::Read : ERILibraryRead::HasErrors));
    if (read == ERILibraryRead::Read) {
        fuzz::Check(back.GetRowCount() == n);
        for (size_t i = 0; i < static_cast<size_t>(n); ++i)
            fuzz::Check(back.wavelength[i] == RICellValue(version.wavelength[i]));
    }
    return 0;
}
