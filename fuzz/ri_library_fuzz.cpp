// A refractive-index library file (".ri" or ".ari") as the kernel reads it for a layer: any
// bytes must give one of the reader's results, and the values it delivers lie in the limits
// the solver relies on (finite, n in [1e-4 or 0, 10000], k in [0, 10000]). The first four
// bytes choose the ending, the interpolation, the layer and the wavelength; the rest is the
// file.
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "kernel/ri_library_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (256u << 10))
        return 0;
    const bool ari = (data[0] & 1) != 0;
    const int interpolation = data[1] % 4; // 3 is refused: the check of the kind is read too
    const int layer = data[2] % 3;         // medium of incidence, inner layer or substrate
    // Wavelengths from below the table to beyond it, on a logarithmic scale from 1 nm to 1 m.
    const double wavelength = std::pow(10.0, data[3] / 28.0);
    const std::string path =
        fuzz::WriteScratchFile(ari ? "library.ari" : "library.ri", data + 4, size - 4);
    ClearRefractiveIndexCache();
    double n = -1.0;
    double k = -1.0;
    const int result =
        ReadRefractiveIndexFile(path.c_str(), wavelength, layer, 2, &n, &k, interpolation);
    fuzz::Check(result >= RI_READ_OK && result <= RI_READ_EXTRAPOLATED);
    if (result == RI_READ_OK || result == RI_READ_EXTRAPOLATED) {
        const double nMin = layer == 0 ? 1e-4 : 0.0;
        fuzz::Check(std::isfinite(n) && std::isfinite(k));
        fuzz::Check(n >= nMin && n <= 10000.0 && k >= 0.0 && k <= 10000.0);
        fuzz::Check(layer != 2 || n > 0.0 || k > 0.0);
    }
    return 0;
}
