// The XML input writer: the layout of the "Grating" file for the cases the format singles out.
#include "reports/in_params_xml_saver.h"
#include "reports/xml_document.h"

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Fixture: gtest builds a new object for each test, so a test starts with its own temporary
// directory, a freshly initialised input and an empty scan plan. Tests change m_in or m_plan first
// and then call Save, which writes both.
class XmlSaver : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lvx-xmlsaver-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_in.Init();
        m_in.Wavelength() = 500;
        m_in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
        m_in.Frequency() = 1000;
        m_in.AzimuthAngle() = 0;
    }
    void TearDown() override {
        const std::string cmd = "rm -rf '" + m_dir + "'";
        (void)std::system(cmd.c_str());
    }
    // Saves and parses the file back.
    bool Save(CXmlDocument& doc) {
        // The path is the same for each call, so a second Save in one test reads back the newer
        // file.
        const std::string path = m_dir + "/out.xml";
        if (!CInParamsXMLSaver::SaveToFile(path.c_str(), &m_in, &m_plan))
            return false;
        // False therefore stands for a refused write as well as for a file that does not parse.
        return doc.Load(path.c_str()) == CXmlDocument::kLoaded;
    }
    // Names come in document order with repeats kept, and a node without a name counts as "#".
    // Comparing the whole list thus also checks the order and the absence of extra nodes.
    static std::vector<std::string> ChildNames(CXmlNode node) {
        std::vector<std::string> names;
        for (CXmlNode c = node.GetFirstChild(); c; c = c.GetNextSibling())
            names.push_back(c.GetBaseName() ? c.GetBaseName() : "#");
        return names;
    }
    static std::string Attribute(CXmlNode node, const char* name) {
        std::string v;
        return node.GetAttribute(name, v) ? v : "<none>";
    }
    CLayerList& Layers() { return m_in.GetLayerList(); }

    std::string m_dir;
    CInParams m_in;
    CScanParams m_plan;
};

using Names = std::vector<std::string>;

TEST_F(XmlSaver, NullArgumentsWriteNothing) {
    const std::string path = m_dir + "/keep.xml";
    // The file exists beforehand so that a refused save can be seen to leave its content alone:
    // the arguments must be checked before the target is opened.
    std::ofstream(path) << "kept";
    EXPECT_FALSE(CInParamsXMLSaver::SaveToFile(nullptr, &m_in, &m_plan));
    EXPECT_FALSE(CInParamsXMLSaver::SaveToFile(path.c_str(), nullptr, &m_plan));
    EXPECT_FALSE(CInParamsXMLSaver::SaveToFile(path.c_str(), &m_in, nullptr));
    // Unlike m_in, this block has not been through Init(), and that alone must make the save fail.
    CInParams uninitialised;
    EXPECT_FALSE(CInParamsXMLSaver::SaveToFile(path.c_str(), &uninitialised, &m_plan));
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    EXPECT_EQ(ss.str(), "kept");
}

TEST_F(XmlSaver, LayersThatShareABorderSitInOneBorderElement) {
    // Layers 1 and 2 share a border, layer 3 has its own, the bottom layer 4 another one.
    CLayerParams* l1 = Layers().InsertLayer(1);
    // Passing the border index of layer 1 makes layer 2 join that border instead of getting a new
    // one.
    Layers().InsertLayerWithBorder(2, l1->GetBorderIndex());
    Layers().InsertLayer(3);
    Layers().InsertLayer(4);
    // The count includes the top layer 0: four inserted layers give 5, with indices 0 to 4.
    ASSERT_EQ(m_in.BorderCount().GetValue(), 5);
    CXmlDocument doc;
    ASSERT_TRUE(Save(doc));
    CXmlNode layers = doc.SelectSingleNode("Grating/Layers");
    // Borders are grouped as {1, 2}, {3} and {4}, hence three Border elements for four layers.
    EXPECT_EQ(ChildNames(layers),
              (Names{"Top_layer", "Border", "Border", "Border", "Bottom_layer"}));
    CXmlNode b1 = layers.GetFirstChild().GetNextSibling();
    EXPECT_EQ(ChildNames(b1), (Names{"Border_properties", "Layer", "Layer"}));
    EXPECT_EQ(ChildNames(b1.GetNextSibling()), (Names{"Border_properties", "Layer"}));
    // Layer 4 is written as Bottom_layer, so its Border holds the properties and no Layer.
    EXPECT_EQ(ChildNames(b1.GetNextSibling().GetNextSibling()), (Names{"Border_properties"}));

    CXmlNode top = layers.FindChild("Top_layer");
    // The outermost layers have no Vertical_shift. The bottom one still has a profile offset
    // because a border lies above it, which the top one lacks.
    EXPECT_TRUE(top.FindChild("Upper_profile_hor_offset").IsNull());
    EXPECT_TRUE(top.FindChild("Vertical_shift").IsNull());
    CXmlNode bottom = layers.FindChild("Bottom_layer");
    EXPECT_FALSE(bottom.FindChild("Upper_profile_hor_offset").IsNull());
    EXPECT_TRUE(bottom.FindChild("Vertical_shift").IsNull());
    EXPECT_FALSE(b1.FindChild("Layer").FindChild("Vertical_shift").IsNull());
    // A layer with a library file and an empty name.
    EXPECT_EQ(Attribute(top, "IsRI"), "true");
    EXPECT_EQ(Attribute(top, "IsCustom"), "false");
    EXPECT_EQ(top.FindChild("Library_name").GetText(), "");
    EXPECT_EQ(top.FindChild("Type_of_interpolation").GetText(), "constant");
}

TEST_F(XmlSaver, APerfectConductorUnderThePenetratingSolverEndsWithItsBorder) {
    Layers().InsertLayer(1);
    Layers().InsertLayer(2);
    // Mode 1 with resonance mode 0 makes the last layer a perfect conductor. Its border is still
    // written, but no Bottom_layer follows: two inserted layers give two Border elements.
    m_in.CalculationMode() = 1;
    m_in.ResonanceCalculationMode() = 0;
    CXmlDocument doc;
    ASSERT_TRUE(Save(doc));
    EXPECT_EQ(ChildNames(doc.SelectSingleNode("Grating/Layers")),
              (Names{"Top_layer", "Border", "Border"}));
    EXPECT_EQ(Attribute(doc.SelectSingleNode("Grating/Solver_optimizing"), "obn"), "true");
}

TEST_F(XmlSaver, AreaBeamAndPlanSections) {
    Layers().InsertLayer(1);
    CXmlDocument doc;
    ASSERT_TRUE(Save(doc));
    EXPECT_EQ(ChildNames(doc.GetRoot()), (Names{"Solver_optimizing", "Grating_working_area",
                                                "Beam_and_mounting_geometry", "Layers"}))
        << "an empty plan has no Scanning_options";
    EXPECT_EQ(ChildNames(doc.SelectSingleNode("Grating/Grating_working_area")),
              (Names{"Meridional_radius"}));
    CXmlNode beam = doc.SelectSingleNode("Grating/Beam_and_mounting_geometry");
    EXPECT_EQ(beam.FindChild("Period").GetText(), "1000.00000000000000000000");
    EXPECT_TRUE(beam.FindChild("Azimuth_angle").IsNull()) << "classical at 0";

    // Conical diffraction keeps its azimuth even at 0; an aspherical area its sagittal radius.
    m_in.DiffractionType() = 1;
    // The sagittal radius needs both settings, a concave grating (1) and the aspherical shape (2).
    m_in.GratingShapeType() = 1;
    m_in.ConcaveShape() = 2;
    // One range makes the plan non-empty, which brings in Scanning_options. The two -1 arguments
    // must come back unchanged as N_value and L_value.
    ASSERT_TRUE(ScanReal_InsertRange(&m_plan, 1, 500, 600, 50, -1, -1, true, true, 1, 1));
    ASSERT_TRUE(Save(doc));
    beam = doc.SelectSingleNode("Grating/Beam_and_mounting_geometry");
    EXPECT_EQ(beam.FindChild("Azimuth_angle").GetText(), "0.00000000000000000000");
    EXPECT_EQ(Attribute(beam.FindChild("Azimuth_angle"), "unit"), "deg");
    EXPECT_EQ(ChildNames(doc.SelectSingleNode("Grating/Grating_working_area")),
              (Names{"Meridional_radius", "Saggital_radius"}));
    CXmlNode range = doc.SelectSingleNode("Grating/Scanning_options/Scanning_parameter/Range");
    ASSERT_TRUE(range);
    EXPECT_EQ(Attribute(range, "N_value"), "-1");
    EXPECT_EQ(Attribute(range, "L_value"), "-1");
    // Range attributes carry 12 decimals, whereas the parameter texts above carry 20.
    EXPECT_EQ(Attribute(range, "Start_value"), "500.000000000000");
    EXPECT_EQ(Attribute(range, "Scannings"), "1");
}

TEST_F(XmlSaver, TrapezoidChoicesTheTypeCannotUseAreWrittenAsTheBuilderTakesThem) {
    // The codes run 0 left angle, 1 right angle, 2 ridge, 3 depth, 4 land. A lamellar border has
    // no angles, so code 0 is written as "land" and just Ridge and Depth follow. In the sawtooth
    // rows the single child is the named size itself; in the others the named size is left out.
    struct Case {
        int type;
        int dependent;
        const char* written;
        Names children;
    } cases[] = {
        {BORDER_LAMELLAR, 0, "land", {"Ridge", "Depth"}},
        {BORDER_LAMELLAR, 4, "land", {"Ridge", "Depth"}},
        {BORDER_LAMELLAR, 2, "ridge", {"Depth", "Land"}},
        {BORDER_TRIANGULAR, 3, "depth", {"Left_angle", "Right_angle"}},
        {BORDER_TRIANGULAR, 0, "left_angle", {"Depth", "Right_angle"}},
        {BORDER_SAWTOOTH, 2, "left_angle", {"Left_angle"}},
        {BORDER_SAWTOOTH, 4, "depth", {"Depth"}},
        {BORDER_TRAPEZOIDAL, 1, "right_angle", {"Ridge", "Depth", "Left_angle", "Land"}},
    };
    // The border stays in m_in across the loop, so both angles set here hold for all cases while
    // type and dependent code change.
    CBorderParams* border = Layers().InsertLayer(1)->GetBorder();
    border->LeftAngle() = 30;
    border->RightAngle() = 60;
    for (const Case& c : cases) {
        border->ShapeType() = c.type;
        border->TraDependent() = c.dependent;
        CXmlDocument file;
        ASSERT_TRUE(Save(file));
        CXmlNode t = file.SelectSingleNode("Grating/Layers/Border/Border_properties/Trapezoidal");
        EXPECT_EQ(Attribute(t, "dependent_parameter"), c.written) << c.type << " " << c.dependent;
        EXPECT_EQ(ChildNames(t), c.children) << c.type << " " << c.dependent;
    }
}

TEST_F(XmlSaver, TheSlot1089MovesToTheHighestFreeNumber) {
    bool used[1090] = {};
    // With nothing used the search starts at 1088, since 1089 is the slot being moved away from.
    EXPECT_EQ(CInParamsXMLSaver::FreeProfileNumber(used), 1088);
    used[1088] = used[1087] = true;
    EXPECT_EQ(CInParamsXMLSaver::FreeProfileNumber(used), 1086);
    for (bool& u : used)
        u = true;
    used[0] = false;
    EXPECT_EQ(CInParamsXMLSaver::FreeProfileNumber(used), 0);
    used[0] = true;
    // 0 is still a valid profile number, so -1 is what reports that none is free.
    EXPECT_EQ(CInParamsXMLSaver::FreeProfileNumber(used), -1);

    m_in.MeridionalSections() = 2;
    CBorderParams* border = Layers().InsertLayer(1)->GetBorder();
    border->ShapeType() = BORDER_SECTION_DEPENDENT;
    // The cells are (0, 0) and (1, 0) of a 2 by 1 grid, matching the two meridional sections set
    // above.
    border->SetSection(0, 0, 2, 1, SECTION_POLYGONAL, 1089);
    border->SetSection(1, 0, 2, 1, SECTION_POLYGONAL, 1088);
    CXmlDocument doc;
    ASSERT_TRUE(Save(doc));
    CXmlNode sections =
        doc.SelectSingleNode("Grating/Layers/Border/Border_properties/Section_dependent/Sections");
    ASSERT_EQ(sections.GetChildCount(), 2);
    // 1089 has to move, and 1088 belongs to the second cell, so the first cell gets 1087. The
    // writer must know the later cell's number before it settles this one.
    EXPECT_EQ(Attribute(sections.GetFirstChild(), "Profile_number"), "1087");
    EXPECT_EQ(Attribute(sections.GetFirstChild().GetNextSibling(), "Profile_number"), "1088");
    // A cell the writer could not describe fails the export.
    border->SetSection(1, 0, 2, 1, SECTION_POLYGONAL, 5000);
    EXPECT_FALSE(Save(doc));
}

} // namespace
