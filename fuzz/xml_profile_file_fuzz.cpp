// A groove profile file that an XML input names (a trigonometric series or a cubic spline
// "Is_from_file", by its path or by a name in the border-profile library folder) as Vestrel
// reads it with the input: any bytes of the profile file must give the problem or a
// CXMLLoadException, never a fault or another exception. What an accepted input becomes is
// written as an XML input file again; that file is accepted too (it names the same profile
// file), and written once more it is the same file.
//
// Byte 0 picks the profile kind (bit 0: series or spline) and how the input names the file
// (bit 1: its full path or its name in the library folder); the rest is the profile file.
#include "common/data_folders.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/xml_load_exception.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A one-border problem around the border's profile element.
std::string InputFile(const std::string& border) {
    return "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"
           "<Grating>\n"
           "<Solver_optimizing Is_Separating_solver=\"false\" Solver_type=\"false\" "
           "Type_of_algorithm=\"Gauss\" Is_Perfect_conductivity=\"false\" obn=\"false\" "
           "Is_Accelerating_convergence=\"true\" Type_of_integration_step=\"s_interval\" "
           "Amount_of_collocation_points=\"200\" "
           "Maximal_number_of_accountable_terms_or_orders=\"10\" Enable_cache=\"true\" "
           "Enable_paralleling=\"false\" Save_near_field_parameters=\"false\" "
           "Period_But_Not_Frequency=\"true\"/>\n"
           "<Grating_working_area Number_of_plane_sections_meridional=\"1\" "
           "Number_of_plane_sections_sagittal=\"1\" Type_of_grating_working_area=\"plane\">"
           "<Meridional_radius unit=\"mm\">1000.0</Meridional_radius></Grating_working_area>\n"
           "<Beam_and_mounting_geometry Number_of_plane_waves_meridional=\"1\" "
           "Number_of_plane_waves_sagittal=\"1\" Wave_front_type=\"plane\" "
           "Type_of_diffraction=\"classical\" Type_of_polarization=\"NP\" "
           "Optical_mounting=\"general\" Incedent_beam_shape=\"rectangular\">"
           "<Beam_width unit=\"mm\">10.0</Beam_width><Beam_height unit=\"mm\">10.0</Beam_height>"
           "<Beam_turn unit=\"deg\">0.0</Beam_turn><Wavelength unit=\"nm\">632.8</Wavelength>"
           "<Period unit=\"nm\">833.333333333333</Period>"
           "<Period_Frequency_Factor_A>0.0</Period_Frequency_Factor_A>"
           "<Period_Frequency_Factor_B>0.0</Period_Frequency_Factor_B>"
           "<Polar_angle unit=\"deg\">22.3139</Polar_angle></Beam_and_mounting_geometry>\n"
           "<Layers>\n"
           "<Top_layer IsRI=\"true\" IsCustom=\"true\"><Real_part>1.0</Real_part>"
           "<Imaginary_part>0.0</Imaginary_part><Real_part_RI>1.0</Real_part_RI>"
           "<Imaginary_part_RI>0.0</Imaginary_part_RI><Real_partEP>1.0</Real_partEP>"
           "<Imaginary_partEP>0.0</Imaginary_partEP>"
           "<Real_part_magnetic_permeability>1.0</Real_part_magnetic_permeability>"
           "<Imaginary_part_magnetic_permeability>0.0</Imaginary_part_magnetic_permeability>"
           "<Optical_constant_sign>positive_oc</Optical_constant_sign></Top_layer>\n"
           "<Border>" +
           border +
           "</Border>\n"
           "<Bottom_layer IsRI=\"true\" IsCustom=\"true\"><Real_part>1.3729</Real_part>"
           "<Imaginary_part>7.6177</Imaginary_part><Real_part_RI>1.3729</Real_part_RI>"
           "<Imaginary_part_RI>7.6177</Imaginary_part_RI><Real_partEP>-56.144499</Real_partEP>"
           "<Imaginary_partEP>20.916681</Imaginary_partEP>"
           "<Real_part_magnetic_permeability>1.0</Real_part_magnetic_permeability>"
           "<Imaginary_part_magnetic_permeability>0.0</Imaginary_part_magnetic_permeability>"
           "<Optical_constant_sign>positive_oc</Optical_constant_sign>"
           "<Upper_profile_hor_offset unit=\"nm\">0.0</Upper_profile_hor_offset>"
           "</Bottom_layer>\n"
           "</Layers>\n"
           "</Grating>\n";
}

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
    if (size < 1 || size > (1u << 20))
        return 0;
    static const std::string library = [] {
        fuzz::ScratchFolder(); // the settings and data folders are the scratch folder's
        std::string folder;
        GetBorderProfilesFolder(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }();
    const bool spline = (data[0] & 1) != 0;
    const bool byName = (data[0] & 2) != 0;
    const std::string file = spline ? "groove.ggs" : "groove.ggt";
    const std::string path =
        (library.empty() || library.back() == '/' ? library : library + "/") + file;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        fuzz::Check(static_cast<bool>(out));
    }
    const std::string element = spline ? "Cubic_spline" : "Trigonometric";
    const std::string border = std::string("<Border_properties Border_type=\"") +
                               (spline ? "cubic_spline" : "trigonometric") +
                               "\" Resize_on_Scanning=\"false\"><" + element +
                               " Is_from_file=\"true\"><File_name>" + (byName ? file : path) +
                               "</File_name></" + element + "></Border_properties>";
    const std::string text = InputFile(border);
    const std::string input = fuzz::WriteScratchFile(
        "input.xml", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string first = fuzz::ScratchFolder() + "/first.xml";
    const std::string second = fuzz::ScratchFolder() + "/second.xml";
    if (!LoadAndSave(input, first))
        return 0;
    fuzz::Check(LoadAndSave(first, second));
    fuzz::Check(ReadAll(first) == ReadAll(second));
    return 0;
}
