// An XML input file (root "Grating") as Vestrel reads it into the input parameters and the
// scanning plan: any bytes must give the problem or a CXMLLoadException, never a fault, an
// entity expansion or another exception. What an accepted file becomes is written as an XML
// input file again; that file is accepted too, and written once more it is the same file.
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/xml_load_exception.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Loads the file and saves what it gave to `saved`; false when the loader refuses the file.
bool LoadAndSave(const std::string& path, const std::string& saved) {
    CInParams params;
    CScanParams plan;
    try {
        CInParamsXMLLoader::LoadFromFile(path.c_str(), &params, &plan);
    } catch (const CXMLLoadException&) {
        return false;
    }
    fuzz::Check(CInParamsXMLSaver::SaveToFile(saved.c_str(), &params, &plan));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (256u << 10))
        return 0;
    const std::string input = fuzz::WriteScratchFile("input.xml", data, size);
    const std::string first = fuzz::ScratchFolder() + "/first.xml";
    const std::string second = fuzz::ScratchFolder() + "/second.xml";
    if (!LoadAndSave(input, first))
        return 0;
    fuzz::Check(LoadAndSave(first, second));
    fuzz::Check(ReadAll(first) == ReadAll(second));
    return 0;
}
