#include "vestrel/tests/example_inputs.h"

#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> ExampleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ExampleName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

bool IsLossless(const CInParams& in) {
    const int media = in.BorderCount().GetValue();
    // "calculation mode" 0 (separating) keeps its conductivity choice in "normal calculation
    // mode", the penetrating solver in "resonance calculation mode"; 0 is perfect conductivity.
    const bool perfect = in.CalculationMode().GetValue() == 0
                             ? in.NormalCalculationMode().GetValue() == 0
                             : in.ResonanceCalculationMode().GetValue() == 0;
    // A perfect conductor reflects everything and holds no field: its own constants are unused.
    const int absorbing = perfect ? media - 1 : media;
    for (int i = 0; i < absorbing; ++i) {
        const CLayerParams& layer = *in.GetLayerList().GetLayer(i);
        if (layer.UseCustomRI().GetValue() == 0)
            return false;
        const bool lossy = layer.UseCustomPermittivity().GetValue() == 1
                               ? layer.PermittivityIm().GetValue() != 0.0
                               : layer.RefractiveIndexIm().GetValue() != 0.0;
        if (lossy || layer.PermeabilityIm().GetValue() != 0.0)
            return false;
    }
    return true;
}
