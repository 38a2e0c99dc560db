// A binary Excel 97-2003 workbook (.xls) as the editors and the import of tables read one:
// any bytes must give the first sheet's cells or a reason, never a fault of this program, even
// when the library that parses the format faults on them.
#include "fuzz/fuzz_support.h"
#include "fuzz/sheet_check.h"
#include "reports/xls_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::string path = fuzz::WriteScratchFile("book.xls", data, size);
    CExcelSheet sheet("Sheet1");
    std::string error;
    const bool read = ReadXlsWorkbook(path, sheet, error);
    fuzz::CheckReadSheet(read, sheet, error);
    return 0;
}
