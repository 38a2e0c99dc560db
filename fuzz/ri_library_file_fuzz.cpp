// A refractive-index library file as Indexelle opens it (".ri" or ".ari", chosen by the first
// byte): any bytes must give a table within its limits or a refusal, and a table read must be
// written by the editor's writer so that it reads back as the same committed version.
#include "fuzz/storage_bytes.h"
#include "indexelle/ri_library_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool ari = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CTextTable table;
    SRITableVersion version;
    const ERILibraryRead result = ReadRILibraryText(text, ari, table, version);
    fuzz::Check(table.GetColumnCount() == kRIColumnCount);
    if (result != ERILibraryRead::Read) {
        fuzz::Check(version.IsEmpty() && table.GetRowCount() <= 1);
        return 0;
    }
    const int rows = version.GetRowCount();
    fuzz::Check(rows >= 1 && rows < kRIMaxRows && table.GetRowCount() == rows);
    for (int i = 0; i < rows; ++i) {
        fuzz::Check(IsRIWavelengthInRange(version.wavelength[i]));
        fuzz::Check(i == 0 || version.wavelength[i] > version.wavelength[i - 1]);
        fuzz::Check(IsRIConstantInRange(version.n[i]) && IsRIConstantInRange(version.k[i]));
        fuzz::Check(table.GetCell(i, kRIColumnWavelength) == FormatRICell(version.wavelength[i]));
    }
    // Written in its own form the table reads back as committed. In the other form the
    // wavelengths and k come back as well; n goes through 1 - n there, which holds no n far
    // below the spacing of doubles near 1.
    for (bool form : {ari, !ari}) {
        CTextTable again;
        SRITableVersion back;
        fuzz::Check(ReadRILibraryText(RILibraryFileText(version, form), form, again, back) ==
                    ERILibraryRead::Read);
        fuzz::Check(back.wavelength == version.wavelength && back.k == version.k);
        fuzz::Check(form != ari || back.n == version.n);
    }
    return 0;
}
