// Spreadsheet input and border reports: the labels and values in their rows and columns, and
// the dependent size of a trapezoid-family border recomputed from T + B + H (cot L + cot R) = P
// and shown ("Not defined" when no groove fits), the caller's input left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"
#include "reports/xls_border_report.h"
#include "reports/xls_input_report.h"

namespace {

class XlsInputReport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_xls.CreateNew(m_folder.File("input.xlsx")), 0);
        m_in.Init();
        m_in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        m_in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
    }
    void TearDown() override { m_in.Release(); }

    // A stack of layers 0 .. count - 1, each layer from 1 on with a border of its own.
    void AddLayers(int count) {
        while (m_in.BorderCount().GetValue() < count) {
            m_in.GetLayerList().InsertLayer(m_in.BorderCount().GetValue());
        }
    }
    int Slot(int layer) { return m_in.GetLayerList().GetLayer(layer)->GetBorderIndex(); }
    CBorderParams& Border(int layer) { return *m_in.GetLayerBorder(layer); }

    // The row holding `label` in column `column`, -1 when none does.
    int Find(const std::string& label, int column = 1, int from = 0) {
        for (int r = from; r <= m_xls.GetMaxRow(); ++r) {
            const CExcelCell* c = m_xls.GetCell(r, column);
            if (c != nullptr && c->kind == CExcelCell::Kind::Text && c->text == label) {
                return r;
            }
        }
        return -1;
    }
    std::string Text(int row, int column) {
        const CExcelCell* c = m_xls.GetCell(row, column);
        return c != nullptr && c->kind == CExcelCell::Kind::Text ? c->text : "<none>";
    }
    double Number(int row, int column) {
        const CExcelCell* c = m_xls.GetCell(row, column);
        return c != nullptr && c->kind == CExcelCell::Kind::Double ? c->number : NAN;
    }
    int64_t Integer(int row, int column) {
        const CExcelCell* c = m_xls.GetCell(row, column);
        return c != nullptr && c->kind == CExcelCell::Kind::Long ? c->integer : -999999;
    }
    bool Empty(int row, int column) { return m_xls.GetCell(row, column) == nullptr; }

    CTempFolder m_folder;
    CExcelFile m_xls;
    CInParams m_in;
};

TEST_F(XlsInputReport, TrapezoidDepthIsSolvedAndShownTheInputKept) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_TRAPEZOIDAL;
    b.TraDependent() = 4; // depth
    b.LeftAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    b.RidgeWidth().SetValueIn(200.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(300.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(10.0, LENGTH_UNIT_NM);
    EXPECT_EQ(ExportBorderXls(&m_in, Slot(1), &m_xls, 1), 1);

    // 200 + 300 + H (cot 45 + cot 45) = 1000: H = 250 nm is shown; the caller's input keeps
    // its own depth.
    EXPECT_NEAR(b.Depth().GetValueIn(LENGTH_UNIT_NM), 10.0, 1e-9);
    EXPECT_NEAR(b.BottomWidth().GetValueIn(LENGTH_UNIT_NM), 300.0, 1e-9);
    EXPECT_EQ(Text(0, 0), "BORDER");
    EXPECT_EQ(Text(0, 1), "Number");
    EXPECT_EQ(Integer(0, 2), 1);
    EXPECT_EQ(Text(1, 1), "Function of profile");
    EXPECT_EQ(Text(1, 2), "Trapezoidal");
    EXPECT_EQ(Text(2, 1), "Type of profile changing along aperture");
    EXPECT_EQ(Text(3, 1), "Dependent parameter");
    EXPECT_EQ(Text(3, 2), "Depth");
    const char* rows[5] = {"Depth", "Left angle", "Right angle", "Ridge", "Land"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(4 + i, 1), rows[i]);
    }
    // Relative rows: value in the display unit, unit, value in nm over the period in nm.
    CBorderParams shown(b);
    shown.Depth().SetValueIn(250.0, LENGTH_UNIT_NM);
    EXPECT_EQ(Number(4, 2), shown.Depth().GetValue());
    EXPECT_EQ(Text(4, 3), b.Depth().GetUnitName());
    EXPECT_NEAR(Number(4, 4), 0.25, 1e-9);
    EXPECT_EQ(Text(4, 5), "Rel");
    // Angles are value rows: no ratio.
    EXPECT_TRUE(Empty(5, 4));
    EXPECT_EQ(Text(9, 1), "Type of profile size change (for scanning in period)");
}

TEST_F(XlsInputReport, RowOrdersOfTheTrapezoidFamily) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    // A shape every function can solve: P = 1000 nm, T = 200, B = 300, H = 100, walls at 60
    // degrees; sine flanks of frequency 2 (P/4 wide each).
    b.LeftAngle().SetValueIn(60.0, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(60.0, ANGLE_UNIT_DEG);
    b.RidgeWidth().SetValueIn(200.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(300.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(100.0, LENGTH_UNIT_NM);
    b.LeftSineFrequency().SetValue(2.0);
    b.RightSineFrequency().SetValue(2.0);
    b.SintraRidgeWidth().SetValueIn(200.0, LENGTH_UNIT_NM);
    b.SintraBottomWidth().SetValueIn(300.0, LENGTH_UNIT_NM);
    b.SintraDepth().SetValueIn(100.0, LENGTH_UNIT_NM);
    struct SCase {
        int function;
        int dependent;
        const char* dependentName;
        std::vector<std::string> rows;
    };
    const std::vector<SCase> cases = {
        {BORDER_LAMELLAR, 3, "Land", {"Depth", "Land", "Ridge"}},
        {BORDER_TRIANGULAR, 4, "Depth", {"Depth", "Left angle", "Right angle"}},
        {BORDER_SAWTOOTH, 4, "Left angle and Right angle", {"Left angle", "Right angle", "Depth"}},
        {BORDER_SINE_TRAPEZOIDAL,
         2,
         "Ridge",
         {"Depth", "Left frequency", "Right frequency", "Ridge", "Land"}},
        {BORDER_SINUSOIDAL, -1, nullptr, {"Depth"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.function);
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(m_folder.File("family.xlsx")), 0);
        b.ShapeType() = c.function;
        if (c.function == BORDER_SINE_TRAPEZOIDAL) {
            b.SintraDependent() = c.dependent; // a sine trapezoid's own choice
        } else if (c.dependent >= 0) {
            b.TraDependent() = c.dependent;
        }
        ExportBorderXls(&m_in, Slot(1), &xls, 2);
        int row = 3;
        if (c.dependentName != nullptr) {
            EXPECT_EQ(xls.GetCell(3, 2)->text, c.dependentName);
            EXPECT_EQ(xls.GetCell(3, 1)->text, c.function == BORDER_SAWTOOTH
                                                   ? "Dependent parameters"
                                                   : "Dependent parameter");
            row = 4;
        }
        for (const std::string& label : c.rows) {
            ASSERT_NE(xls.GetCell(row, 1), nullptr);
            EXPECT_EQ(xls.GetCell(row, 1)->text, label);
            ++row;
        }
        EXPECT_EQ(xls.GetCell(row, 1)->text,
                  "Type of profile size change (for scanning in period)");
        if (c.function == BORDER_SINE_TRAPEZOIDAL) {
            // The frequency rows have no unit cell.
            EXPECT_EQ(xls.GetCell(5, 3), nullptr);
            EXPECT_EQ(xls.GetCell(6, 3), nullptr);
            EXPECT_NE(xls.GetCell(7, 3), nullptr);
        }
    }
}

TEST_F(XlsInputReport, LamellarRidgeFollowsFromLand) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_LAMELLAR;
    b.TraDependent() = 2; // ridge
    // The flank angles a border still holds from another shape do not count: a lamellar groove
    // has vertical walls, so the ridge is what the land leaves of the period, as the text
    // report says.
    b.LeftAngle().SetValueIn(60.0, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(60.0, ANGLE_UNIT_DEG);
    b.RidgeWidth().SetValueIn(100.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(400.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(100.0, LENGTH_UNIT_NM);
    ExportBorderXls(&m_in, Slot(1), &m_xls, 1);
    // "Ridge" is the third value row.
    EXPECT_EQ(Text(6, 1), "Ridge");
    EXPECT_NEAR(Number(6, 4), 0.6, 1e-9);
    EXPECT_NEAR(b.RidgeWidth().GetValueIn(LENGTH_UNIT_NM), 100.0, 1e-9);
}

TEST_F(XlsInputReport, UnsolvableDependentSizeIsNotDefined) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_TRAPEZOIDAL;
    b.TraDependent() = 4; // depth
    b.LeftAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    // Ridge and land together wider than the period: no depth makes this groove.
    b.RidgeWidth().SetValueIn(600.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(600.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(0.0, LENGTH_UNIT_NM);
    ExportBorderXls(&m_in, Slot(1), &m_xls, 1);
    EXPECT_EQ(Text(4, 1), "Depth");
    EXPECT_EQ(Text(4, 2), "Not defined");
    EXPECT_TRUE(Empty(4, 4)); // no ratio to the period either
    EXPECT_EQ(Text(5, 1), "Left angle");
    EXPECT_EQ(Number(5, 2), b.LeftAngle().GetValue());
}

TEST_F(XlsInputReport, TheWholeInputReportLeavesTheInputAsItWas) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_TRAPEZOIDAL;
    b.TraDependent() = 4; // depth
    b.LeftAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    b.RightAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
    b.RidgeWidth().SetValueIn(300.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(300.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(0.0, LENGTH_UNIT_NM);
    ExportInParamsXls(&m_in, &m_xls);
    // 300 + 300 + H (cot 45 + cot 45) = 1000: the report shows H = 200 nm ...
    const int border = Find("BORDER", 0);
    ASSERT_GE(border, 0);
    const int depth = Find("Depth", 1, border);
    ASSERT_GE(depth, 0);
    EXPECT_NEAR(Number(depth, 4), 0.2, 1e-9);
    // ... and the caller's border still holds its own 0.
    EXPECT_EQ(b.Depth().GetValueIn(LENGTH_UNIT_NM), 0.0);
}

TEST_F(XlsInputReport, TrigonometricAndPolygonalProfiles) {
    AddLayers(2);
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_TRIGONOMETRIC;
    CTrigProfile& trig = b.TrigProfile();
    trig.SineCount() = 3;
    trig.CosineCount() = 2;
    trig.UpdateSizes();
    for (int k = 0; k < 3; ++k) {
        trig.SineCoefficients()
            .GetAt(trig.SineCoefficients().GetFirstIndex() + k)
            .SetValue(0.1 * (k + 1));
    }
    ExportBorderXls(&m_in, Slot(1), &m_xls, 1);
    const int even = Find("Even harmonics:");
    const int odd = Find("Odd harmonics:");
    ASSERT_GE(even, 0);
    EXPECT_EQ(Integer(Find("Number of even harmonics:"), 2), 2);
    EXPECT_EQ(Integer(Find("Number of odd harmonics:"), 2), 3);
    EXPECT_EQ(Integer(even + 1, 1), 0);
    EXPECT_EQ(Integer(even + 2, 1), 1);
    EXPECT_EQ(odd, even + 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Integer(odd + 1 + k, 1), k + 1); // odd harmonics are numbered from 1
        EXPECT_NEAR(Number(odd + 1 + k, 2), 0.1 * (k + 1), 1e-12);
    }
    EXPECT_EQ(Text(odd + 4, 1), "Profile height");

    CExcelFile poly;
    ASSERT_NE(poly.CreateNew(m_folder.File("poly.xlsx")), 0);
    b.ShapeType() = BORDER_POLYGONAL;
    b.PolyProfile().WasCorrLengthRandomized() = 1;
    ExportBorderXls(&m_in, Slot(1), &poly, 1);
    auto label = [&](int row) {
        const CExcelCell* c = poly.GetCell(row, 1);
        return c != nullptr ? c->text : std::string();
    };
    EXPECT_EQ(label(3), "File");
    EXPECT_EQ(label(4), "Scaling coefficient");
    EXPECT_EQ(label(5), "Number of segments before randomization");
    EXPECT_EQ(label(10), "Rms height");
    EXPECT_EQ(label(11), "Correlation length");
    EXPECT_EQ(label(12), "Max Deviation To Rms");
    EXPECT_EQ(poly.GetCell(12, 2)->kind, CExcelCell::Kind::Double); // an integer as a real
    EXPECT_EQ(label(13).rfind("Points from 1 to ", 0), 0u);
}

TEST_F(XlsInputReport, SectionDependentGridAndListings) {
    AddLayers(2);
    m_in.MeridionalSections() = 3;
    m_in.SagittalSections() = 2;
    CBorderParams& b = Border(1);
    b.ShapeType() = BORDER_SECTION_DEPENDENT;
    // Section (0, 0): custom polygonal profile 0 (the absolute plane); (1, 1): custom spline
    // profile 0; the rest the common polygonal profile.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            b.SetSection(i, j, 3, 2, SECTION_POLYGONAL, -1);
        }
    }
    b.SetSection(0, 0, 3, 2, SECTION_POLYGONAL, 0);
    b.SetSection(1, 1, 3, 2, SECTION_CUBIC_SPLINE, 0);
    ExportBorderXls(&m_in, Slot(1), &m_xls, 1);

    const int grid = Find("Profiles on grating");
    ASSERT_GE(grid, 0);
    EXPECT_EQ(Text(grid + 1, 1), "Mer \\ Sag");
    EXPECT_EQ(Integer(grid + 1, 2), -1);
    EXPECT_EQ(Integer(grid + 1, 3), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Integer(grid + 2 + i, 1), i - 1);
    }
    EXPECT_EQ(Text(grid + 2, 2), "P-0");
    EXPECT_EQ(Text(grid + 2, 3), "P-C");
    EXPECT_EQ(Text(grid + 3, 3), "S-1"); // spline profile 0 is shown as 1
    // The listings: common polygonal first, then polygonal profile 0, then the spline.
    const int common = Find("P-C (common polygonal profile)");
    const int plane = Find("P-0 (absolute plane profile)");
    const int spline = Find("S-1 (custom cubic spline profile 1)");
    ASSERT_GE(common, 0);
    ASSERT_GT(plane, common);
    ASSERT_GT(spline, plane);
    EXPECT_EQ(Text(common + 1, 1), "File");
    EXPECT_EQ(Find("Absolute plane border", 1, common), Find("Profile height", 1, common) - 1);
    EXPECT_EQ(Text(plane + 1, 2), b.GetSectionPolyProfile(0)->FileName().GetString());
    EXPECT_EQ(Find("T-C (common trigonometric profile)"), -1);
    // Each listing ends with the height of the last section (in grid order) using its profile:
    // the common one at (2, 1), the absolute plane at (0, 0), the spline at (1, 1).
    struct SHeight {
        int title;
        int i;
        int j;
    };
    for (const SHeight& h : {SHeight{common, 2, 1}, SHeight{plane, 0, 0}, SHeight{spline, 1, 1}}) {
        double expected = 0.0;
        ASSERT_TRUE(m_in.GetProfileHeight(Slot(1), h.i, h.j, &expected));
        const int row = Find("Profile height", 1, h.title);
        ASSERT_GE(row, 0);
        EXPECT_NEAR(Number(row, 4), expected, 1e-12) << h.i << "," << h.j;
    }
    EXPECT_EQ(Text(m_xls.GetMaxRow(), 1), "Type of profile size change (for scanning in period)");
}

TEST_F(XlsInputReport, InputBlockRowsOfAOneLayerGrating) {
    m_in.GratingShapeType() = 1;
    m_in.ConcaveShape() = 1; // spherical
    m_in.MeridionalRadius().SetValueIn(2.0, LENGTH_UNIT_MM);
    m_in.SagittalRadius().SetValueIn(5.0, LENGTH_UNIT_MM);
    m_in.MountingType() = 5; // fix focus
    EXPECT_EQ(ExportInParamsXls(&m_in, &m_xls), 1);

    EXPECT_EQ(Text(0, 0), "ACCURACY");
    EXPECT_EQ(Text(1, 1), "Type of solver");
    EXPECT_EQ(Text(1, 2), "Separating");
    EXPECT_EQ(Text(2, 1), "Type of low border conductivity");
    EXPECT_EQ(Text(6, 1), "Number of collocation points");
    EXPECT_EQ(Integer(6, 2), m_in.CollocationPoints().GetValue());
    EXPECT_EQ(Text(9, 1), "Enable paralleling");
    EXPECT_EQ(Text(10, 1), "Save near field parameters");
    EXPECT_EQ(Text(10, 2), "No");
    EXPECT_TRUE(Empty(11, 0));
    EXPECT_EQ(Text(12, 0), "GRATING WORKING AREA");
    const int shape = Find("Type of grating shape");
    EXPECT_EQ(Text(shape, 2), "Spherical");
    // A sphere: the sagittal row repeats the meridional radius.
    const int sagittal = Find("Sagittal radius");
    EXPECT_EQ(Number(sagittal, 2), m_in.MeridionalRadius().GetValue());
    EXPECT_EQ(Number(sagittal - 1, 2), m_in.MeridionalRadius().GetValue());
    // "INCIDENT LIGHT" follows the plane-section rows directly.
    const int light = Find("INCIDENT LIGHT", 0);
    EXPECT_EQ(Text(light - 1, 1), "Number of plane sections (sagittal)");
    const int fix = Find("Fix focus const");
    ASSERT_GE(fix, 0);
    EXPECT_EQ(Text(Find("Type of optical mounting"), 2), "Fix focus");
    EXPECT_TRUE(Empty(fix, 3)); // the constant has no unit
    EXPECT_EQ(Text(fix - 1, 1), "Order number");
    // One layer: the layer-0 block, then the factor and section rows (no layer has a border
    // that is not section-dependent).
    const int layer = Find("LAYER", 0);
    ASSERT_GT(layer, Find("LAYERS AND BORDERS", 0));
    EXPECT_EQ(Integer(layer, 2), 0);
    EXPECT_EQ(Text(layer + 1, 2), "Not defined");
    EXPECT_EQ(Text(layer + 2, 2), "Not defined");
    EXPECT_EQ(Text(layer + 3, 2), "Semi-infinity");
    EXPECT_GE(Find("Frequency factor A", 1, layer), 0);
    const int section = Find("Section [0, 0]", 1, layer);
    ASSERT_GE(section, 0);
    EXPECT_EQ(Text(section, 3), "1/mm");
    EXPECT_EQ(Find("BORDER", 0), -1);
}

TEST_F(XlsInputReport, BordersAndLayersInStackOrder) {
    AddLayers(4);
    // Layers 2 and 3 share one border slot: it is reported once.
    m_in.GetLayerList().InsertLayerWithBorder(3, Slot(2));
    ASSERT_GE(m_in.BorderCount().GetValue(), 4);
    ExportInParamsXls(&m_in, &m_xls);
    std::vector<std::string> blocks;
    for (int r = 0; r <= m_xls.GetMaxRow(); ++r) {
        const std::string t = Text(r, 0);
        if (t == "LAYER" || t == "BORDER") {
            blocks.push_back(t + " " + std::to_string(Integer(r, 2)));
            EXPECT_TRUE(Empty(r - 1, 0) && Empty(r - 1, 1)) << "an empty row before " << t;
        }
    }
    ASSERT_GE(blocks.size(), 6u);
    EXPECT_EQ(blocks[0], "LAYER 0");
    EXPECT_EQ(blocks[1], "BORDER 1");
    EXPECT_EQ(blocks[2], "LAYER 1");
    EXPECT_EQ(blocks[3], "BORDER 2");
    EXPECT_EQ(blocks[4], "LAYER 2");
    EXPECT_EQ(blocks[5], "LAYER 3");
}

TEST_F(XlsInputReport, StepBlocks) {
    CScanParams plan;
    plan.noScanning = 1;
    CStepOutParams step;
    ASSERT_TRUE(ExportInputXls(step, &plan, &m_in, &m_xls, 0, true));
    EXPECT_EQ(Text(0, 0), "Input Parameters Report");
    EXPECT_EQ(m_xls.GetMaxRow(), 1); // the title rows alone

    step.status.ok = 0;
    ASSERT_TRUE(ExportInputXls(step, &plan, &m_in, &m_xls, 0, false));
    EXPECT_EQ(Text(2, 0), "Input Parameters Report");
    EXPECT_EQ(Text(4, 0), "Invalid step");

    CExcelFile none;
    EXPECT_FALSE(ExportInputXls(step, &plan, &m_in, &none, 0, false));
}

// A step of a wavelength scan reports the input the step was computed with.
TEST_F(XlsInputReport, StepInputCarriesTheScannedValue) {
    CScanParams plan;
    constexpr int kWavelengthKind = 1;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, kWavelengthKind, 500, 600, 50, 100, 50, false, false,
                                     kWavelengthKind, 1));
    CStepOutParams step;
    step.status.contextCount = 1;
    step.status.group[0] = SCAN_GROUP_REAL;
    step.status.parameter[0] = kWavelengthKind;
    step.status.range[0] = 0;
    step.status.step[0] = 1;
    ASSERT_TRUE(ExportInputXls(step, &plan, &m_in, &m_xls, kWavelengthKind, false));
    EXPECT_EQ(Text(0, 0), "Input Parameters Report for scanning step");
    const int row = Find("Wavelength");
    ASSERT_GE(row, 0);
    EXPECT_NEAR(Number(row, 2), m_in.Wavelength().GetValue() * 550.0 / 500.0, 1e-9);
    // The task input itself is not changed.
    EXPECT_NEAR(m_in.Wavelength().GetValueIn(LENGTH_UNIT_NM), 500.0, 1e-9);
}

} // namespace
