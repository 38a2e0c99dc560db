// The XML input reader: a small valid file, its reading rules, and one small bad file for every
// refusal a file can cause, each with its message.
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/tests/xml_input_fixtures.h"
#include "vestrel/xml_load_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kLayerValues[] = "<Real_part_RI>1.5</Real_part_RI>"
                            "<Imaginary_part_RI>0.01</Imaginary_part_RI>"
                            "<Real_partEP>2.25</Real_partEP>"
                            "<Imaginary_partEP>0.03</Imaginary_partEP>"
                            "<Real_part_magnetic_permeability>1</Real_part_magnetic_permeability>"
                            "<Imaginary_part_magnetic_permeability>0"
                            "</Imaginary_part_magnetic_permeability>"
                            "<Optical_constant_sign>positive_oc</Optical_constant_sign>";

// A complete small problem: a trapezoidal border under one layer and a polygonal border above
// the substrate, a wavelength scan and a depth scan of border 1.
std::string BaseFile() {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n"
        "<Grating>\n"
        " <Solver_optimizing Is_Separating_solver=\"true\" Solver_type=\"true\""
        " Type_of_algorithm=\"Gauss\" Is_Perfect_conductivity=\"false\" obn=\"false\""
        " Is_Accelerating_convergence=\"true\" Type_of_integration_step=\"x_interval\""
        " Amount_of_collocation_points=\"200\""
        " Maximal_number_of_accountable_terms_or_orders=\"10\" Enable_cache=\"true\""
        " Enable_paralleling=\"true\" Save_near_field_parameters=\"false\""
        " Period_But_Not_Frequency=\"true\"/>\n"
        " <Grating_working_area Number_of_plane_sections_meridional=\"1\""
        " Number_of_plane_sections_sagittal=\"1\" Type_of_grating_working_area=\"plane\">\n"
        "  <Meridional_radius unit=\"mm\">1000</Meridional_radius>\n"
        " </Grating_working_area>\n"
        " <Beam_and_mounting_geometry Number_of_plane_waves_meridional=\"1\""
        " Number_of_plane_waves_sagittal=\"1\" Wave_front_type=\"plane\""
        " Type_of_diffraction=\"classical\" Type_of_polarization=\"TE\""
        " Optical_mounting=\"general\" Incedent_beam_shape=\"rectangular\">\n"
        "  <Beam_width unit=\"mm\">10</Beam_width>\n"
        "  <Beam_height unit=\"mm\">10</Beam_height>\n"
        "  <Beam_turn unit=\"deg\">0</Beam_turn>\n"
        "  <Wavelength unit=\"nm\">632.8</Wavelength>\n"
        "  <Period unit=\"nm\">1000</Period>\n"
        "  <Period_Frequency_Factor_A>0</Period_Frequency_Factor_A>\n"
        "  <Period_Frequency_Factor_B>0</Period_Frequency_Factor_B>\n"
        "  <Polar_angle unit=\"deg\">30</Polar_angle>\n"
        " </Beam_and_mounting_geometry>\n"
        " <Layers>\n"
        "  <Top_layer IsRI=\"true\" IsCustom=\"true\">LAYER</Top_layer>\n"
        "  <Border>\n"
        "   <Border_properties Border_type=\"trapezoidal\" Resize_on_Scanning=\"false\">"
        "<Trapezoidal type=\"general\" Profile_changing=\"Holo_ideal\""
        " dependent_parameter=\"depth\" isResizeWholeProfile=\"false\">"
        "<Ridge unit=\"nm\">200</Ridge><Left_angle unit=\"deg\">30</Left_angle>"
        "<Right_angle unit=\"deg\">60</Right_angle><Land unit=\"nm\">300</Land>"
        "</Trapezoidal></Border_properties>\n"
        "   <Layer IsRI=\"false\"><Real_part>2.25</Real_part><Imaginary_part>0.03</Imaginary_part>"
        "LAYER<Upper_profile_hor_offset unit=\"nm\">12</Upper_profile_hor_offset>"
        "<Vertical_shift unit=\"nm\">100</Vertical_shift></Layer>\n"
        "  </Border>\n"
        "  <Border>\n"
        "   <Border_properties Border_type=\"polygonal\" Resize_on_Scanning=\"true\">"
        "<Polygonal Is_from_file=\"false\" Scaling_coefficient=\"1.5\""
        " Absolute_plane_border=\"false\"><Points>"
        "<point x_coordinate=\"0\" y_coordinate=\"0\"/>"
        "<point x_coordinate=\"0.5\" y_coordinate=\"0.3\"/>"
        "<point x_coordinate=\"1\" y_coordinate=\"0\"/>"
        "</Points></Polygonal></Border_properties>\n"
        "  </Border>\n"
        "  <Bottom_layer IsRI=\"true\" IsCustom=\"false\"><Library_name>Au.ri</Library_name>"
        "<Type_of_interpolation>linear</Type_of_interpolation>LAYER"
        "<Upper_profile_hor_offset unit=\"nm\">5</Upper_profile_hor_offset></Bottom_layer>\n"
        " </Layers>\n"
        " <Scanning_options>\n"
        "  <Scanning_parameter Parameter_name=\"Wavelength\" unit=\"nm\">"
        "<Range Start_value=\"500\" End_value=\"600\" Step_value=\"50\" NChangeable=\"false\""
        " LChangeable=\"false\" N_value=\"100\" L_value=\"10\" Scannings=\"1\"/>"
        "</Scanning_parameter>\n"
        "  <Scanning_parameter Parameter_name=\"Depth\"><Border Border_number=\"1\" unit=\"nm\">"
        "<Range Start_value=\"50\" End_value=\"150\" Step_value=\"50\" NChangeable=\"true\""
        " LChangeable=\"false\" N_value=\"300\" L_value=\"10\" Scannings=\"30\"/>"
        "</Border></Scanning_parameter>\n"
        " </Scanning_options>\n"
        "</Grating>\n";
    for (size_t at; (at = s.find("LAYER")) != std::string::npos;)
        s.replace(at, 5, kLayerValues);
    return s;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture text not found: " << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

class XmlInputReader : public ::testing::Test {
protected:
    // Loads the text; returns the code of the refusal, -1 when the file was read.
    int Load(const std::string& text, int* number = nullptr, std::string* message = nullptr) {
        m_folder.Write("in.xml", text);
        m_in = std::make_unique<CInParams>();
        m_plan = std::make_unique<CScanParams>();
        try {
            CInParamsXMLLoader::LoadFromFile(m_folder.File("in.xml").c_str(), m_in.get(),
                                             m_plan.get());
        } catch (const CXMLLoadException& e) {
            if (number)
                *number = e.GetNumber();
            if (message)
                *message = e.GetErrorText();
            return e.GetCode();
        }
        return -1;
    }
    CBorderParams& Border(int layer) { return *m_in->GetLayerBorder(layer); }
    CLayerParams& Layer(int layer) { return *m_in->GetLayerList().GetLayer(layer); }

    CTempFolder m_folder;
    std::unique_ptr<CInParams> m_in;
    std::unique_ptr<CScanParams> m_plan;
};

TEST_F(XmlInputReader, ReadsTheSmallProblem) {
    ASSERT_EQ(Load(BaseFile()), -1);
    CInParams& p = *m_in;
    EXPECT_EQ(p.CalculationMode().GetValue(), 0);
    EXPECT_EQ(p.NormalCalculationMode().GetValue(), 1);
    EXPECT_EQ(p.CollocationPoints().GetValue(), 200);
    EXPECT_EQ(p.GreenTerms().GetValue(), 10);
    EXPECT_DOUBLE_EQ(p.Period().GetValueIn(LENGTH_UNIT_NM), 1000);
    EXPECT_DOUBLE_EQ(p.Frequency().GetStoredValue(), 1000) << "lines per millimetre";
    EXPECT_DOUBLE_EQ(p.Wavelength().GetValueIn(LENGTH_UNIT_NM), 632.8);
    EXPECT_DOUBLE_EQ(p.SagittalRadius().GetValueIn(LENGTH_UNIT_MM), 1000);
    EXPECT_EQ(p.ReflectedMinusOrder().GetValue(), -10000);
    EXPECT_EQ(p.TransmittedPlusOrder().GetValue(), 10000);
    EXPECT_DOUBLE_EQ(p.PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG), 0) << "TE";
    EXPECT_DOUBLE_EQ(p.PolarAngle().GetValueIn(ANGLE_UNIT_DEG), 30);
    EXPECT_NEAR(m_plan->period, 1e-6, 1e-18);
    EXPECT_NEAR(m_plan->wavelength, 632.8e-9, 1e-18);

    // Top, the layer under the trapezoid, the bottom, and the list's last node.
    ASSERT_EQ(p.BorderCount().GetValue(), 3);
    EXPECT_EQ(Layer(1).UseCustomPermittivity().GetValue(), 1);
    EXPECT_DOUBLE_EQ(Layer(1).PermittivityRe().GetStoredValue(), 2.25);
    EXPECT_DOUBLE_EQ(Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM), 100);
    EXPECT_DOUBLE_EQ(Layer(1).ProfileOffset().GetValueIn(LENGTH_UNIT_NM), 12);
    EXPECT_EQ(Border(1).ShapeType().GetValue(), BORDER_TRAPEZOIDAL);
    EXPECT_DOUBLE_EQ(Border(1).RidgeWidth().GetValueIn(LENGTH_UNIT_NM), 200);
    EXPECT_EQ(Border(1).TraDependent().GetValue(), 4);
    EXPECT_STREQ(Layer(2).FileName().GetString(), "Au.ri");
    EXPECT_EQ(Layer(2).InterpolationType().GetValue(), 1);
    // The substrate lies under the polygonal border, read last; its shape is kept as read
    // although the separating solver has a finite conductivity and obn is false.
    ASSERT_EQ(Border(2).ShapeType().GetValue(), BORDER_POLYGONAL);
    EXPECT_EQ(Border(2).PolyProfile().SegmentCount().GetValue(), 3);
    EXPECT_DOUBLE_EQ(Border(2).ScaleCoeffPoly().GetStoredValue(), 1.5);
    // Every border is held by its layers only.
    EXPECT_EQ(p.GetBorderPool().GetRefCount(Layer(1).GetBorderIndex()), 1);
    EXPECT_EQ(p.GetBorderPool().GetRefCount(Layer(2).GetBorderIndex()), 1);

    int count = 0;
    ASSERT_TRUE(ScanReal_GetRangeCount(m_plan.get(), 1, &count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(ScanLB_GetRangeCount(m_plan.get(), 8, 1, 0, &count));
    EXPECT_EQ(count, 1);
}

struct SBadFile {
    const char* what;
    const char* from;
    const char* to;
    int code;
    int number;
    const char* from2 = nullptr; // a second change, when one is not enough
    const char* to2 = nullptr;
};

// One mutation of the small problem per refusal.
const SBadFile kBadFiles[] = {
    {"not well formed", "</Layers>", "</Layer>", 4, -1},
    {"no working area", "<Grating_working_area", "<Grating_area", 5, -1, "</Grating_working_area>",
     "</Grating_area>"},
    {"root in lower case", "<Grating>", "<grating>", 7, -1, "</Grating>", "</grating>"},
    {"attribute name case", "Is_Separating_solver=", "is_separating_solver=", 7, -1},
    {"solver attribute missing", " obn=\"false\"", "", 7, -1},
    {"collocation points missing", " Amount_of_collocation_points=\"200\"", "", 8, -1},
    {"collocation points range", "Amount_of_collocation_points=\"200\"",
     "Amount_of_collocation_points=\"5\"", 8, -1},
    {"collocation points malformed", "Amount_of_collocation_points=\"200\"",
     "Amount_of_collocation_points=\"200x\"", 8, -1},
    {"terms", "terms_or_orders=\"10\"", "terms_or_orders=\"-1\"", 9, -1},
    {"plane sections", "sections_meridional=\"1\"", "sections_meridional=\"100\"", 12, -1},
    {"plane waves", "waves_sagittal=\"1\"", "waves_sagittal=\"0\"", 13, -1},
    {"working area word", "\"plane\">", "\"flat\">", 14, -1},
    {"period value", "<Period unit=\"nm\">1000", "<Period unit=\"nm\">0", 15, -1},
    {"period in periods", "<Period unit=\"nm\">", "<Period unit=\"1/period\">", 15, -1},
    {"period unit of angles", "<Period unit=\"nm\">", "<Period unit=\"deg\">", 15, -1},
    {"neither period nor frequency", "<Period unit=\"nm\">1000</Period>", "", 16, -1},
    {"frequency zero", "<Period unit=\"nm\">1000</Period>", "<Frequency>0</Frequency>", 16, -1},
    {"factor A", "<Period_Frequency_Factor_A>0<", "<Period_Frequency_Factor_A>1e9<", 17, -1},
    {"factor B missing", "<Period_Frequency_Factor_B>0</Period_Frequency_Factor_B>", "", 18, -1},
    {"factor A missing", "<Period_Frequency_Factor_A>0</Period_Frequency_Factor_A>", "", 18, -1},
    {"meridional radius missing", "<Meridional_radius unit=\"mm\">1000</Meridional_radius>", "", 21,
     -1},
    {"sagittal radius missing", "\"plane\">", "\"aspherical\">", 22, -1},
    {"no beam", "<Beam_and_mounting_geometry ", "<Beam_geometry ", 23, -1,
     "</Beam_and_mounting_geometry>", "</Beam_geometry>"},
    {"wave front word", "\"plane\" Type_of_diffraction", "\"flat\" Type_of_diffraction", 25, -1},
    {"diffraction word", "\"classical\"", "\"inplane\"", 26, -1},
    {"polarization word", "\"TE\"", "\"TEM\"", 27, -1},
    {"mounting word", "\"general\" Incedent", "\"littrow\" Incedent", 28, -1},
    {"beam shape word", "\"rectangular\"", "\"round\"", 29, -1},
    {"wavelength", "632.8<", "0<", 30, -1},
    {"wave front radius missing", "\"plane\" Type_of_diffraction",
     "\"spherical\" Type_of_diffraction", 31, -1},
    {"beam width unit of angles", "<Beam_width unit=\"mm\">", "<Beam_width unit=\"deg\">", 32, -1},
    {"beam width unknown unit", "<Beam_width unit=\"mm\">", "<Beam_width unit=\"eV\">", 32, -1},
    {"beam width malformed", "<Beam_width unit=\"mm\">10", "<Beam_width unit=\"mm\">10,5", 32, -1},
    {"beam height", "<Beam_height unit=\"mm\">10", "<Beam_height unit=\"mm\">0", 33, -1},
    {"beam turn", "<Beam_turn unit=\"deg\">0", "<Beam_turn unit=\"deg\">90", 34, -1},
    {"angular divergence missing", "\"plane\" Type_of_diffraction",
     "\"gaussian\" Type_of_diffraction", 35, -1, "<Beam_width",
     "<Wave_front_radius unit=\"mm\">100</Wave_front_radius><Beam_width"},
    {"phase difference missing", "\"TE\"", "\"General\"", 38, -1, "<Beam_width",
     "<Polarization_angle unit=\"deg\">30</Polarization_angle><Beam_width"},
    {"constant deviation without order", "\"general\" Incedent", "\"constant_ad\" Incedent", 42, -1,
     "<Beam_width", "<Deviation_angle unit=\"deg\">10</Deviation_angle><Beam_width"},
    {"conical without azimuth", "\"classical\"", "\"conical\"", 36, -1},
    {"general polarization without its angle", "\"TE\"", "\"general\"", 37, -1},
    {"polar angle", "<Polar_angle unit=\"deg\">30", "<Polar_angle unit=\"deg\">95", 39, -1},
    {"echelle without facet angle", "\"general\" Incedent", "\"echelle\" Incedent", 40, -1},
    {"bragg without deviation", "\"general\" Incedent", "\"bragg\" Incedent", 41, -1},
    {"fix focus without constant", "\"general\" Incedent", "\"fix_focus\" Incedent", 41, -1},
    {"blazed without order", "\"general\" Incedent", "\"blazed\" Incedent", 42, -1},
    {"beam footprint beyond the grooved area's limit", "<Beam_width unit=\"mm\">10<",
     "<Beam_width unit=\"mm\">1e10<", 19, -1},
    {"no top layer", "<Top_layer ", "<Topmost_layer ", 43, -1, "</Top_layer>", "</Topmost_layer>"},
    {"no bottom layer", "<Bottom_layer ", "<Lowest_layer ", 43, -1, "</Bottom_layer>",
     "</Lowest_layer>"},
    {"no layers", "<Layers>", "<Stack>", 44, -1, "</Layers>", "</Stack>"},
    {"layer value", "<Vertical_shift unit=\"nm\">100", "<Vertical_shift unit=\"nm\">-1", 44, 1},
    {"layer library interpolation", "<Type_of_interpolation>linear",
     "<Type_of_interpolation>spline", 44, 2},
    {"top layer value", "<Top_layer IsRI=\"true\" IsCustom=\"true\"><Real_part_RI>1.5",
     "<Top_layer IsRI=\"true\" IsCustom=\"true\"><Real_part_RI>-1", 44, 0},
    {"border type", "\"polygonal\" Resize", "\"wavy\" Resize", 45, 1},
    {"trapezoid type", "type=\"general\"", "type=\"round\"", 45, 0},
    {"trapezoid ridge in capitals", "dependent_parameter=\"depth\"",
     "dependent_parameter=\"Ridge\"", 45, 0},
    {"lamellar with a dependent angle",
     "type=\"general\" Profile_changing=\"Holo_ideal\""
     " dependent_parameter=\"depth\"",
     "type=\"lamellar\" Profile_changing=\"Holo_ideal\" dependent_parameter=\"left_angle\"", 45, 0},
    {"trapezoid value missing", "<Ridge unit=\"nm\">200</Ridge>", "", 45, 0},
    {"polygon not closed", "x_coordinate=\"1\" y_coordinate=\"0\"",
     "x_coordinate=\"0.999\" y_coordinate=\"0\"", 45, 1},
    {"polygon with a comment among its points", "<point x_coordinate=\"0.5\"",
     "<!-- peak --><point x_coordinate=\"0.5\"", 45, 1},
    {"polygon from file word", "Is_from_file=\"false\"", "Is_from_file=\"maybe\"", 45, 1},
    {"scanning parameter name missing", "Parameter_name=\"Wavelength\"", "Name=\"Wavelength\"", 47,
     -1},
    {"range without N", "N_value=\"100\" ", "", 48, -1},
    {"range with its step malformed", "Step_value=\"50\" NChangeable=\"false\"",
     "Step_value=\"5 0\" NChangeable=\"false\"", 48, -1},
    {"unknown scanning parameter", "Parameter_name=\"Wavelength\"", "Parameter_name=\"Colour\"", 48,
     -1},
    {"scan unit of another family", "Parameter_name=\"Wavelength\" unit=\"nm\"",
     "Parameter_name=\"Wavelength\" unit=\"1/mm\"", 48, -1},
    {"scan unit unknown", "Parameter_name=\"Wavelength\" unit=\"nm\"",
     "Parameter_name=\"Wavelength\" unit=\"km\"", 48, -1},
    {"range in a foreign column", "Scannings=\"30\"", "Scannings=\"3\"", 48, -1},
};

TEST_F(XmlInputReader, EveryRefusalHasItsCodeAndMessage) {
    const std::string base = BaseFile();
    for (const SBadFile& bad : kBadFiles) {
        int number = -7;
        std::string message;
        std::string text = Replace(base, bad.from, bad.to);
        if (bad.from2)
            text = Replace(text, bad.from2, bad.to2);
        const int code = Load(text, &number, &message);
        EXPECT_EQ(code, bad.code) << bad.what;
        if (code == 44 || code == 45 || code == 46) {
            EXPECT_EQ(number, bad.number) << bad.what;
        }
        if (code == 48) {
            EXPECT_NE(message.find(" scanning parameter."), std::string::npos) << message;
        } else if (code >= 0) {
            EXPECT_EQ(message, CXMLLoadException(code, bad.number).GetErrorText()) << bad.what;
        }
    }
}

TEST_F(XmlInputReader, FilesThatCannotBeReadOrParsed) {
    CInParams in;
    CScanParams plan;
    auto code = [&](const std::string& path) {
        try {
            CInParamsXMLLoader::LoadFromFile(path.c_str(), &in, &plan);
        } catch (const CXMLLoadException& e) {
            return e.GetCode();
        }
        return -1;
    };
    EXPECT_EQ(code(m_folder.File("missing.xml")), 3);
    m_folder.Write("empty.xml", "");
    EXPECT_EQ(code(m_folder.File("empty.xml")), 4);
    m_folder.Write("text.xml", "Grating");
    EXPECT_EQ(code(m_folder.File("text.xml")), 4);
    EXPECT_STREQ(CXMLLoadException(4, -1).GetErrorText(),
                 "Unable to parse XML document. Check syntax.");
}

TEST_F(XmlInputReader, AFileThatIsNotWellFormedSaysWhereTheParserStopped) {
    struct SCase {
        const char* what;
        const char* text;
        int line;
        const char* message; // the start of libxml2's own message
    };
    const SCase cases[] = {
        {"a tag closed by another", "<Grating>\n  <Solver_optimizing>\n  </Grating>\n", 3,
         "Opening and ending tag mismatch: Solver_optimizing line 2 and Grating"},
        {"an attribute given twice",
         "<?xml version=\"1.0\"?>\n<Grating>\n<Solver_optimizing a=\"1\" a=\"2\"/>\n</Grating>\n",
         3, "Attribute a redefined"},
        {"text that ends inside a tag", "<Grating>\n\n<Beam", 3, "Couldn't find end of Start Tag"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("bad.xml", c.text);
        CInParams in;
        CScanParams plan;
        try {
            CInParamsXMLLoader::LoadFromFile(m_folder.File("bad.xml").c_str(), &in, &plan);
            ADD_FAILURE() << "the file was read";
        } catch (const CXMLLoadException& e) {
            EXPECT_EQ(e.GetCode(), CXMLLoadException::kNotParsed);
            EXPECT_STREQ(e.GetErrorText(), "Unable to parse XML document. Check syntax.");
            const std::string detail = e.GetDetail();
            const std::string where = "line " + std::to_string(c.line) + ", column ";
            EXPECT_EQ(detail.rfind(where, 0), 0u) << detail;
            const size_t colon = detail.find(": ");
            ASSERT_NE(colon, std::string::npos) << detail;
            EXPECT_GT(std::stoi(detail.substr(where.size(), colon - where.size())), 0) << detail;
            EXPECT_EQ(detail.substr(colon + 2).rfind(c.message, 0), 0u) << detail;
        }
    }
    // A file that cannot be read has no parse position to tell.
    CInParams in;
    CScanParams plan;
    try {
        CInParamsXMLLoader::LoadFromFile(m_folder.File("missing.xml").c_str(), &in, &plan);
        ADD_FAILURE() << "a missing file was read";
    } catch (const CXMLLoadException& e) {
        EXPECT_EQ(e.GetCode(), CXMLLoadException::kNotLoaded);
        EXPECT_STREQ(e.GetDetail(), "");
    }
}

TEST_F(XmlInputReader, SectionErrorsNameTheirBorder) {
    // Border 2 (counted from 0 in file order) is section-dependent over 2 x 1 sections.
    std::string file =
        Replace(BaseFile(), "sections_meridional=\"1\"", "sections_meridional=\"2\"");
    const std::string sectionBorder =
        "<Border><Border_properties Border_type=\"section_dependent\" Resize_on_Scanning=\"false\">"
        "<Section_dependent Scaling_coefficient=\"1\"><Sections>"
        "<Section Meridional_number=\"0\" Saggital_number=\"0\" Profile_number=\"4\""
        " Type_of_profile=\"cubic_spline\"/>"
        "<Section Meridional_number=\"1\" Saggital_number=\"0\" Profile_number=\"PNUM\""
        " Type_of_profile=\"KIND\"/>"
        "</Sections><Profiles><Profile Type_of_profile=\"cubic_spline\" Profile_number=\"4\">"
        "<cubic_spline Is_from_file=\"false\"><Points><point x_coordinate=\"0\" "
        "y_coordinate=\"0\"/>"
        "<point x_coordinate=\"0.5\" y_coordinate=\"0.2\"/>"
        "<point x_coordinate=\"1\" y_coordinate=\"0\"/></Points></cubic_spline></Profile>"
        "</Profiles></Section_dependent></Border_properties></Border>";
    file = Replace(file, "  <Bottom_layer", sectionBorder + "<Bottom_layer");
    auto with = [&](const char* number, const char* kind) {
        return Replace(Replace(file, "PNUM", number), "KIND", kind);
    };
    int n = 0;
    std::string message;
    EXPECT_EQ(Load(with("4", "cubic_spline")), -1);
    EXPECT_EQ(Border(2).GetSectionKind(0, 0, 2, 1), SECTION_CUBIC_SPLINE);
    EXPECT_EQ(Border(2).GetSectionIndex(1, 0, 2, 1), 4);
    EXPECT_EQ(Load(with("7", "polygonal"), &n, &message), 46);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(message, "Error in sections for border #2.");
    EXPECT_EQ(Load(with("7", "cubic_spline"), &n), 46);
    EXPECT_EQ(Load(with("4", "polygonal"), &n), 46) << "read as a spline, not a polygon";
    EXPECT_EQ(Load(with("5000", "cubic_spline"), &n), 46);
    EXPECT_EQ(Load(with("4", "bezier"), &n), 45);
    EXPECT_EQ(Load(Replace(with("4", "cubic_spline"), "Meridional_number=\"1\"",
                           "Meridional_number=\"2\""),
                   &n),
              46)
        << "outside the grid";
    // Without a scaling coefficient a spline is read, a polygon refused.
    const std::string noScale =
        Replace(with("4", "cubic_spline"), " Scaling_coefficient=\"1\"", "");
    EXPECT_EQ(Load(noScale), -1);
    EXPECT_EQ(Load(Replace(Replace(Replace(noScale, "\"cubic_spline\" Profile_number",
                                           "\"polygonal\" Profile_number"),
                                   "<cubic_spline Is", "<Polygonal Is"),
                           "</cubic_spline>", "</Polygonal>"),
                   &n),
              45);
    // Profile numbers beyond the section tables are refused before any use.
    EXPECT_EQ(Load(Replace(with("4", "cubic_spline"), "Profile_number=\"4\">",
                           "Profile_number=\"1090\">"),
                   &n),
              45);
}

TEST_F(XmlInputReader, WordsAreCaseInsensitiveAndNumbersMayBePadded) {
    std::string f = BaseFile();
    f = Replace(f, "Type_of_polarization=\"TE\"", "Type_of_polarization=\"tm\"");
    f = Replace(f, "Type_of_algorithm=\"Gauss\"", "Type_of_algorithm=\"fom\"");
    f = Replace(f, "Is_Separating_solver=\"true\"", "Is_Separating_solver=\"TRUE\"");
    f = Replace(f, "<Beam_width unit=\"mm\">10", "<Beam_width unit=\"M\">  0.0125 ");
    f = Replace(f, "<Layer IsRI", "<LAYER IsRI");
    f = Replace(f, "</Layer>", "</LAYER>");
    f = Replace(f, "Profile_changing=\"Holo_ideal\"", "Profile_changing=\"ruled\"");
    f = Replace(f, "Parameter_name=\"Wavelength\" unit=\"nm\"",
                "Parameter_name=\"wavelength\" unit=\"mkm\"");
    f = Replace(f, "Start_value=\"500\" End_value=\"600\" Step_value=\"50\"",
                "Start_value=\"0.5\" End_value=\" 0.6\" Step_value=\"0.05 \"");
    ASSERT_EQ(Load(f), -1);
    EXPECT_EQ(m_in->PolarizationType().GetValue(), 1);
    EXPECT_DOUBLE_EQ(m_in->PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG), 90);
    EXPECT_EQ(m_in->AlgorithmType().GetValue(), 1);
    EXPECT_EQ(m_in->CalculationMode().GetValue(), 0);
    EXPECT_DOUBLE_EQ(m_in->BeamWidth().GetValueIn(LENGTH_UNIT_MM), 12.5) << "metres";
    EXPECT_EQ(Border(1).ProfileChanging().GetValue(), 0) << "an unknown word is holographic";
    EXPECT_EQ(m_in->BorderCount().GetValue(), 3) << "the LAYER element was read";
    int unit = 0;
    ASSERT_TRUE(ScanReal_GetUnit(m_plan.get(), 1, &unit));
    EXPECT_EQ(unit, SCAN_UNIT_MKM);
    EXPECT_DOUBLE_EQ(m_plan->realTables[1].ranges[0].end, 0.6);
}

TEST_F(XmlInputReader, MountingsThatFixTheIncidenceIgnoreThePolarAngleOfTheFile) {
    // The blazed mounting is used at normal incidence.
    std::string f = Replace(BaseFile(), "\"general\" Incedent", "\"blazed\" Incedent");
    f = Replace(f, "<Beam_width",
                "<Blazed_layer_number> 2 </Blazed_layer_number>"
                "<Echelle_left_angle unit=\"deg\">20</Echelle_left_angle><Beam_width");
    ASSERT_EQ(Load(f), -1);
    EXPECT_EQ(m_in->OrderNumber().GetValue(), 2);
    EXPECT_DOUBLE_EQ(m_in->LeftFacetAngle().GetValueIn(ANGLE_UNIT_DEG), 20);
    EXPECT_DOUBLE_EQ(m_in->PolarAngle().GetValueIn(ANGLE_UNIT_DEG), 0);
    // The grooved area is the beam's footprint: 10 mm by 10 mm at normal incidence.
    EXPECT_NEAR(m_in->GroovedWidth().GetValueIn(LENGTH_UNIT_MM), 10, 1e-9);
    EXPECT_NEAR(m_in->GrooveHeight().GetValueIn(LENGTH_UNIT_MM), 10, 1e-9);
}

TEST_F(XmlInputReader, FrequencyMayStandForThePeriod) {
    ASSERT_EQ(Load(Replace(BaseFile(), "<Period unit=\"nm\">1000</Period>",
                           "<Frequency> 600 </Frequency>")),
              -1);
    EXPECT_NEAR(m_in->Period().GetValueIn(LENGTH_UNIT_MM), 1.0 / 600, 1e-12);
    EXPECT_DOUBLE_EQ(m_in->Frequency().GetStoredValue(), 600);
    EXPECT_EQ(Load(Replace(BaseFile(), "<Period unit=\"nm\">1000</Period>",
                           "<Frequency unit=\"nm\">600</Frequency>")),
              16);
}

TEST_F(XmlInputReader, LengthsInPeriodsAndWavelengthsUseThisProblemsValues) {
    // The working area comes before the period in the file.
    std::string f = Replace(BaseFile(), "<Meridional_radius unit=\"mm\">1000",
                            "<Meridional_radius unit=\"1/period\">2000000");
    f = Replace(f, "<Vertical_shift unit=\"nm\">100", "<Vertical_shift unit=\"1/wavelength\">0.5");
    f = Replace(f, "<Period unit=\"nm\">1000", "<Period unit=\"nm\">800");
    ASSERT_EQ(Load(f), -1);
    EXPECT_NEAR(m_in->MeridionalRadius().GetValueIn(LENGTH_UNIT_MM), 1600, 1e-9);
    EXPECT_NEAR(Layer(1).Shift().GetValueIn(LENGTH_UNIT_NM), 316.4, 1e-9);
    // The wavelength in periods of 1000 nm.
    ASSERT_EQ(Load(Replace(BaseFile(), "<Wavelength unit=\"nm\">632.8",
                           "<Wavelength unit=\"1/period\">0.6328")),
              -1);
    EXPECT_NEAR(m_in->Wavelength().GetValueIn(LENGTH_UNIT_NM), 632.8, 1e-9);
    EXPECT_EQ(
        Load(Replace(BaseFile(), "<Wavelength unit=\"nm\">", "<Wavelength unit=\"1/wavelength\">")),
        30);
}

TEST_F(XmlInputReader, ALayerStackWithoutBordersIsRefused) {
    std::string f = BaseFile();
    const size_t from = f.find("  <Border>");
    const size_t to = f.find("  <Bottom_layer");
    f.replace(from, to - from, "<Layer>" + std::string(kLayerValues) + "</Layer>");
    EXPECT_EQ(Load(f), 43);
}

TEST_F(XmlInputReader, LayerDefaultsAndPlacement) {
    std::string f =
        Replace(BaseFile(), "<Top_layer IsRI=\"true\" IsCustom=\"true\">", "<Top_layer>");
    // A Layer directly under Layers is not part of the stack.
    f = Replace(f, "  <Bottom_layer",
                "<Layer>" + std::string(kLayerValues) + "</Layer><Bottom_layer");
    ASSERT_EQ(Load(f), -1);
    EXPECT_EQ(Layer(0).UseCustomPermittivity().GetValue(), 0);
    EXPECT_EQ(Layer(0).UseCustomRI().GetValue(), 1) << "no IsRI, no IsCustom: own index";
    EXPECT_EQ(m_in->BorderCount().GetValue(), 3);
}

TEST_F(XmlInputReader, APerfectConductorUnderThePenetratingSolverHasNoBottomMedium) {
    std::string f =
        Replace(BaseFile(), "Is_Separating_solver=\"true\"", "Is_Separating_solver=\"false\"");
    f = Replace(f, "Is_Perfect_conductivity=\"false\"", "Is_Perfect_conductivity=\"true\"");
    f = Replace(f, "<Library_name>Au.ri</Library_name>", "<Library_name>ignored.ri</Library_name>");
    ASSERT_EQ(Load(f), -1);
    EXPECT_EQ(m_in->ResonanceCalculationMode().GetValue(), 0);
    ASSERT_EQ(m_in->BorderCount().GetValue(), 3);
    EXPECT_EQ(Layer(2).FileName().GetString(), nullptr) << "the bottom element is not read";
    EXPECT_EQ(Border(2).ShapeType().GetValue(), BORDER_POLYGONAL);
}

TEST_F(XmlInputReader, ProfilesListedInTheFile) {
    const std::string trig =
        "<Border_properties Border_type=\"trigonometric\" Resize_on_Scanning=\"false\">"
        "<Trigonometric Is_from_file=\"false\" Scaling_coefficient=\"0.5\"><Harmonics>"
        "<Sin_harmonics><harmonic Harmonic_number=\"0\" Coefficient=\"0.1\"/>"
        "<harmonic Harmonic_number=\"3\" Coefficient=\"0.4\"/></Sin_harmonics>"
        "<Cos_harmonics/></Harmonics></Trigonometric></Border_properties>";
    const std::string poly = "<Border_properties Border_type=\"polygonal\"";
    std::string f = BaseFile();
    const size_t from = f.find(poly);
    const size_t to = f.find("</Border_properties>", from) + 20;
    f.replace(from, to - from, trig);
    ASSERT_EQ(Load(f), -1);
    CTrigProfile& t = Border(2).TrigProfile();
    ASSERT_EQ(t.SineCount().GetValue(), 4);
    EXPECT_EQ(t.CosineCount().GetValue(), 0);
    EXPECT_DOUBLE_EQ(t.SineCoefficients().GetAt(0).GetStoredValue(), 0.1);
    EXPECT_DOUBLE_EQ(t.SineCoefficients().GetAt(1).GetStoredValue(), 0);
    EXPECT_DOUBLE_EQ(t.SineCoefficients().GetAt(2).GetStoredValue(), 0);
    EXPECT_DOUBLE_EQ(t.SineCoefficients().GetAt(3).GetStoredValue(), 0.4);
    EXPECT_DOUBLE_EQ(Border(2).ScaleCoeffTrig().GetStoredValue(), 0.5);
    // A harmonic number far beyond the series' limit is refused before anything is sized.
    EXPECT_EQ(Load(Replace(f, "Harmonic_number=\"3\"", "Harmonic_number=\"2000000000\"")), 45);
    EXPECT_EQ(Load(Replace(f, "Harmonic_number=\"3\"", "Harmonic_number=\"-3\"")), 45);
    // An empty sine list has no series.
    EXPECT_EQ(Load(Replace(Replace(f, "<harmonic Harmonic_number=\"0\" Coefficient=\"0.1\"/>", ""),
                           "<harmonic Harmonic_number=\"3\" Coefficient=\"0.4\"/>", "")),
              45);
}

TEST_F(XmlInputReader, ProfilesFromProfileFiles) {
    const std::string trigFile = m_folder.File("groove.ggt");
    const std::string trig =
        "<Border_properties Border_type=\"trigonometric\" Resize_on_Scanning=\"false\">"
        "<Trigonometric Is_from_file=\"true\"><File_name>NAME</File_name></Trigonometric>"
        "</Border_properties>";
    std::string f = BaseFile();
    const size_t from = f.find("<Border_properties Border_type=\"polygonal\"");
    const size_t to = f.find("</Border_properties>", from) + 20;
    f.replace(from, to - from, trig);
    const std::string withName = Replace(f, "NAME", trigFile);

    m_folder.Write("groove.ggt",
                   "2 0 - Trigonometric type: scale: 1.5 rest\nS 0 0.07\nC 1 0.002\n");
    ASSERT_EQ(Load(withName), -1);
    CTrigProfile& t = Border(2).TrigProfile();
    EXPECT_DOUBLE_EQ(Border(2).ScaleCoeffTrig().GetStoredValue(), 1.5);
    EXPECT_EQ(t.SineCount().GetValue(), 1);
    ASSERT_EQ(t.CosineCount().GetValue(), 2);
    EXPECT_DOUBLE_EQ(t.CosineCoefficients().GetAt(0).GetStoredValue(), 0);
    EXPECT_DOUBLE_EQ(t.CosineCoefficients().GetAt(1).GetStoredValue(), 0.002);
    EXPECT_STREQ(t.FileName().GetString(), trigFile.c_str());

    m_folder.Write("groove.ggt", "2 0 - Trigonometric type: 1.5\nS 0 0.07\n");
    ASSERT_EQ(Load(withName), -1);
    EXPECT_DOUBLE_EQ(Border(2).ScaleCoeffTrig().GetStoredValue(), 1) << "one colon: scale 1";

    m_folder.Write("groove.ggt", "no colon at all\nS 0 0.07\n");
    EXPECT_EQ(Load(withName), 45);
    m_folder.Write("groove.ggt", "x: y\nS 0 0.07\nQ 1 2\n");
    EXPECT_EQ(Load(withName), 45);
    m_folder.Write("groove.ggt", "x: y\nS 20000 0.07\n");
    EXPECT_EQ(Load(withName), 45);
    EXPECT_EQ(Load(Replace(f, "NAME", m_folder.File("absent.ggt"))), 45);

    // Cubic splines.
    const std::string spline =
        "<Border_properties Border_type=\"cubic_spline\" Resize_on_Scanning=\"false\">"
        "<Cubic_spline Is_from_file=\"true\"><File_name>" +
        m_folder.File("curve.ggs") + "</File_name></Cubic_spline></Border_properties>";
    const size_t sfrom = f.find(trig);
    std::string g = f;
    g.replace(sfrom, trig.size(), spline);
    m_folder.Write("curve.ggs", "4 0 - Cubic spline type:\n0 0\n0.5 0.2\n1 0\n");
    ASSERT_EQ(Load(g), -1);
    CCubicSplineProfile& s = Border(2).SplineProfile();
    ASSERT_EQ(s.NodeCount().GetValue(), 3);
    EXPECT_DOUBLE_EQ(s.NodeY().GetAt(1).GetStoredValue(), 0.2);
    // The curve passes its nodes: a(k) is the coordinate of node k.
    EXPECT_DOUBLE_EQ(s.YA().GetAt(1).GetStoredValue(), 0.2);
    EXPECT_DOUBLE_EQ(s.XA().GetAt(2).GetStoredValue(), 1);
    m_folder.Write("curve.ggs", "header:\n0 0\n0 0.1\n1 0\n");
    EXPECT_EQ(Load(g), 45);
    m_folder.Write("curve.ggs", "header:\n0 0\n0.5 0.1\n");
    EXPECT_EQ(Load(g), 45) << "ends before x = 1";
    m_folder.Write("curve.ggs", "header:\n0 0\n0.5 0.1\n1 0.1\n");
    EXPECT_EQ(Load(g), 45) << "x = 1 above height 0";
}

TEST_F(XmlInputReader, ProfileFileNames) {
    const std::string lib = "/lib/profiles/";
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("/abs/g.ggt", lib), "/abs/g.ggt");
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("sub/g.ggt", lib), "sub/g.ggt");
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("g.ggt", lib), "/lib/profiles/g.ggt");
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("g.ggt", "/lib"), "/lib/g.ggt");
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("C:\\Profiles\\g.ggt", lib),
              "/lib/profiles/g.ggt");
    EXPECT_EQ(CInParamsXMLLoader::ResolveProfileFileName("D:g.ggt", lib), "/lib/profiles/g.ggt");
}

TEST_F(XmlInputReader, DependentParametersOfTheTwoTrapezoidFamilies) {
    // "Ridge" is refused for a trapezoid (lower case only) but read for a sine trapezoid.
    const std::string sine =
        "<Border_properties Border_type=\"sine_trapezoidal\" Resize_on_Scanning=\"false\">"
        "<Sine_trapezoidal type=\"sine_trapezoidal\" dependent_parameter=\"Ridge\""
        " isResizeWholeProfile=\"true\"><Land unit=\"nm\">100</Land>"
        "<Left_frequency>2</Left_frequency><Right_frequency>3</Right_frequency>"
        "<Depth unit=\"nm\">80</Depth></Sine_trapezoidal></Border_properties>";
    std::string f = BaseFile();
    const size_t from = f.find("<Border_properties Border_type=\"polygonal\"");
    const size_t to = f.find("</Border_properties>", from) + 20;
    f.replace(from, to - from, sine);
    ASSERT_EQ(Load(f), -1);
    EXPECT_EQ(Border(2).SintraDependent().GetValue(), 2);
    EXPECT_EQ(Border(2).ResizingForScanning().GetValue(), 1) << "isResizeWholeProfile wins";
    EXPECT_DOUBLE_EQ(Border(2).SintraDepth().GetValueIn(LENGTH_UNIT_NM), 80);
}

TEST_F(XmlInputReader, ScanningRules) {
    // NChangeable counts only for the exact word.
    ASSERT_EQ(Load(Replace(BaseFile(), "NChangeable=\"true\"", "NChangeable=\"True\"")), -1);
    EXPECT_FALSE(m_plan->lbItems[8][0]->table.ranges[0].nOwn);
    ASSERT_EQ(Load(BaseFile()), -1);
    EXPECT_TRUE(m_plan->lbItems[8][0]->table.ranges[0].nOwn);
    EXPECT_EQ(m_plan->lbItems[8][0]->table.ranges[0].N, 300);

    // The first border item keeps its number; border elements 3 and 1 give items 3 and 1.
    std::string f = Replace(BaseFile(), "<Border Border_number=\"1\" unit=\"nm\">",
                            "<Border Border_number=\"3\" unit=\"nm\">");
    f = Replace(f, "</Border></Scanning_parameter>",
                "</Border><Border Border_number=\"1\"><Range Start_value=\"1\" End_value=\"2\""
                " Step_value=\"1\" NChangeable=\"false\" LChangeable=\"false\" N_value=\"-1\""
                " L_value=\"-1\" Scannings=\"30\"/></Border></Scanning_parameter>");
    ASSERT_EQ(Load(f), -1);
    ASSERT_EQ(m_plan->lbItems[8].size(), 2u);
    EXPECT_EQ(m_plan->lbItems[8][0]->number, 3);
    EXPECT_EQ(m_plan->lbItems[8][1]->number, 1);

    // Layer groups are numbered by their place; a comment before the first one is no harm.
    const std::string layers =
        "<Scanning_parameter Parameter_name=\"Vertical_shift\"><!-- shifts -->"
        "<Layer Start_layer=\"1\" End_layer=\"3\" Step=\"2\" Scannings=\"0\" unit=\"nm\">"
        "<Range Start_value=\"100\" End_value=\"200\" Step_value=\"50\" NChangeable=\"false\""
        " LChangeable=\"true\" N_value=\"100\" L_value=\"8\" Scannings=\"22\"/></Layer>"
        "<Layer Start_layer=\"2\" End_layer=\"2\" Step=\"0\" Scannings=\"0\"/>"
        "</Scanning_parameter>";
    ASSERT_EQ(Load(Replace(BaseFile(), "</Scanning_options>", layers + "</Scanning_options>")), -1);
    ASSERT_EQ(m_plan->lbItems[0].size(), 2u);
    const ScanLBItem& first = *m_plan->lbItems[0][0];
    EXPECT_EQ(first.number, 2);
    EXPECT_EQ(first.intervalStart, 1);
    EXPECT_EQ(first.intervalEnd, 3);
    EXPECT_EQ(first.intervalStep, 2);
    EXPECT_EQ(first.L, 8) << "the range's L replaces the item's 6";
    EXPECT_EQ(m_plan->lbItems[0][1]->number, 3);
    EXPECT_EQ(m_plan->lbItems[0][1]->L, 6) << "an item without ranges keeps 6";

    // Without Scanning_options, or with only comments in it, the plan stays empty.
    const size_t from = BaseFile().find(" <Scanning_options>");
    const size_t to = BaseFile().find("</Scanning_options>") + 19;
    std::string none = BaseFile();
    none.erase(from, to - from);
    ASSERT_EQ(Load(none), -1);
    EXPECT_EQ(m_plan->realTables[1].count, 0);
    std::string comments = BaseFile();
    comments.replace(from, to - from, "<Scanning_options><!-- none --></Scanning_options>");
    ASSERT_EQ(Load(comments), -1);
    EXPECT_EQ(m_plan->realTables[1].count, 0);
    EXPECT_TRUE(m_plan->lbItems[8].empty());
}

TEST_F(XmlInputReader, Windows1251NamesComeThroughAsTheProgramsText) {
    // "Золото.ri" in Windows-1251 in the file, UTF-8 in the program.
    const std::string cp1251 = "\xC7\xEE\xEB\xEE\xF2\xEE.ri";
    const std::string utf8 = "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE.ri";
    ASSERT_EQ(Load(Replace(BaseFile(), "<Library_name>Au.ri", "<Library_name>" + cp1251)), -1);
    EXPECT_EQ(std::string(Layer(2).FileName().GetString()), utf8);
}

} // namespace
