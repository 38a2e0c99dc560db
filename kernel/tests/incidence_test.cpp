// The incidence of each mounting put back into its defining relation, the plane sections and
// wave fronts, the beam footprint, and the count of propagating orders against a brute-force
// count from the grating equation.

#include "common/constants.h"
#include "common/registry.h"
#include "kernel/beam_footprint.h"
#include "kernel/ri_library_reader.h"
#include "optics_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = kRadiansPerDegree;

// sin θm = sin θ + m·λ/(d·η·cos φ) (radians in and out).
double OrderSine(double theta, int m, double lambda, double d, double eta, double phi) {
    return std::sin(theta) + m * lambda / (d * eta * std::cos(phi));
}

// ---- base angle of every mounting

struct SMountingCase {
    double lambda, d, n0, polarDeg, azimuthDeg;
    int m;
    double deviationDeg, facetDeg, constant;
};

TEST(MountingIncidence, ConstantDeviation) {
    const SMountingCase cases[] = {{500, 1000, 1.0, 0, 0, -1, 30, 0, 0},
                                   {632.8, 1666.7, 1.0, 0, 12, 1, 10, 0, 0},
                                   {400, 300, 1.33, 0, 0, -1, 80, 0, 0},
                                   {250, 2000, 1.0, 0, 5, -3, 0, 0, 0}};
    for (const auto& c : cases) {
        OpticsInput t(2);
        t.SetMedium(0, c.n0, 0);
        t.in.Wavelength().SetValueIn(c.lambda, LENGTH_UNIT_NM);
        t.in.Period().SetValueIn(c.d, LENGTH_UNIT_NM);
        t.in.AzimuthAngle() = c.azimuthDeg;
        t.in.MountingType() = 1;
        t.in.OrderNumber() = c.m;
        t.in.DeviationAngle() = c.deviationDeg;
        const double theta = t.in.ComputeIncidenceAngle(0, 0);
        const double phi = c.azimuthDeg * kDeg;
        const double thetaM = std::asin(OrderSine(theta, c.m, c.lambda, c.d, c.n0, phi));
        EXPECT_NEAR(theta + thetaM, c.deviationDeg * kDeg, 1e-10) << c.lambda;
        double checked = 0;
        ASSERT_TRUE(t.in.ComputeConstantDeviationIncidence(&checked));
        EXPECT_NEAR(checked * kDeg, theta, 1e-12);
        // The wave offsets of the base angle.
        EXPECT_NEAR(t.in.ComputeIncidenceAngle(3, 0.01), theta + 0.03, 1e-15);
    }
}

TEST(MountingIncidence, EchelleIsLittrowOfTheRoundedOrder) {
    // The order m = round(−2·cos φ·sin β·d·η/λ) returns along the incident wave.
    OpticsInput t(2);
    t.in.MountingType() = 3;
    const SMountingCase cases[] = {{500, 1000, 1.0, 0, 0, 0, 0, 25, 0},
                                   {632.8, 12500, 1.0, 0, 8, 0, 0, 63.4, 0},
                                   {1064, 3000, 1.2, 0, 0, 0, 0, 45, 0}};
    for (const auto& c : cases) {
        t.SetMedium(0, c.n0, 0);
        t.in.Wavelength().SetValueIn(c.lambda, LENGTH_UNIT_NM);
        t.in.Period().SetValueIn(c.d, LENGTH_UNIT_NM);
        t.in.AzimuthAngle() = c.azimuthDeg;
        t.in.LeftFacetAngle() = c.facetDeg;
        const double phi = c.azimuthDeg * kDeg;
        const int m = static_cast<int>(
            std::round(-2 * std::cos(phi) * std::sin(c.facetDeg * kDeg) * c.d * c.n0 / c.lambda));
        const double a = t.in.ComputeIncidenceAngle(0, 0);
        EXPECT_NEAR(std::asin(OrderSine(a, m, c.lambda, c.d, c.n0, phi)), -a, 1e-10) << c.lambda;
    }
}

TEST(MountingIncidence, FixFocusIncludingTheCaseTheAbsoluteValueGotWrong) {
    struct {
        int m;
        double c, lambda, linesPerMm;
    } cases[] = {{1, 1.5, 500, 1000},
                 {-1, 1.2, 632.8, 600},
                 {-1, 0.9, 550, 1200},
                 {1, 0.95, 500, 1000},
                 {-2, 0.7, 400, 1000}};
    for (const auto& c : cases) {
        OpticsInput t(2);
        t.in.MountingType() = 5;
        t.in.OrderNumber() = c.m;
        t.in.FixFocusConst() = c.c;
        t.in.Wavelength().SetValueIn(c.lambda, LENGTH_UNIT_NM);
        t.in.Frequency() = c.linesPerMm;
        const double sigma = c.linesPerMm * 1e-6;
        const double alpha = t.in.ComputeIncidenceAngle(0, 0);
        const double beta = std::asin(std::sin(alpha) + c.m * c.lambda * sigma);
        EXPECT_NEAR(std::cos(beta), c.c * std::cos(alpha), 1e-10) << c.m << " " << c.c;
        double checked = 0;
        ASSERT_TRUE(t.in.ComputeFixFocusIncidence(c.m, c.c, &checked));
        EXPECT_NEAR(checked * kDeg, alpha, 1e-12);
    }
}

TEST(MountingIncidence, BraggGeneralAndBlazed) {
    OpticsInput t(2);
    t.SetMedium(1, 1.5, 0);
    t.in.MountingType() = 2;
    t.in.OrderNumber() = 1;
    t.in.DeviationAngle() = 0;
    // η0·sin θ + 1.5·sin θt + λ/d = 2·sin θ + 0.5 = 0 (δ = 0, sin θt = sin θ/1.5).
    const double root = std::asin(-0.25);
    EXPECT_NEAR(t.in.ComputeIncidenceAngle(0, 0), root, 0.001 * kDeg);
    double checked = 0;
    ASSERT_TRUE(t.in.ComputeBraggIncidence(&checked));
    EXPECT_NEAR(checked, root / kDeg, 0.001);
    // An absorbing substrate: the checked form refuses.
    t.SetMedium(1, 1.5, 0.1);
    checked = 42;
    EXPECT_FALSE(t.in.ComputeBraggIncidence(&checked));
    EXPECT_EQ(checked, 42);

    t.in.MountingType() = 0;
    t.in.PolarAngle() = 12.5;
    EXPECT_NEAR(t.in.ComputeIncidenceAngle(0, 0), 12.5 * kDeg, 1e-15);
    t.in.MountingType() = 4;
    EXPECT_EQ(t.in.ComputeIncidenceAngle(0, 0), 0.0);
}

TEST(TransmittedAngles, RefractionIntoTheLastMedium) {
    OpticsInput t(3);
    t.SetMedium(0, 1.0, 0);
    t.SetMedium(2, 1.5, 0);
    t.in.AzimuthAngle() = 30;
    t.in.PolarAngle() = 20;
    double phiT = 0, thetaT = 0;
    ASSERT_TRUE(t.in.GetTransmittedAzimuth(&phiT));
    EXPECT_NEAR(1.5 * std::sin(phiT), std::sin(30 * kDeg), 1e-15);
    ASSERT_TRUE(t.in.GetTransmittedPolar(&thetaT));
    EXPECT_NEAR(std::sin(thetaT) * std::cos(phiT), std::sin(20 * kDeg) * std::cos(30 * kDeg),
                1e-15);
    // Total reflection of the azimuth into a thinner medium.
    t.SetMedium(0, 2.0, 0);
    t.SetMedium(2, 1.0, 0);
    t.in.AzimuthAngle() = 40;
    EXPECT_FALSE(t.in.GetTransmittedAzimuth(&phiT));
    EXPECT_FALSE(t.in.GetTransmittedPolar(&thetaT));
}

// ---- sections and wave fronts

TEST(SectionIncidence, OneSectionAndOnePlaneWaveSeeTheBaseAngle) {
    OpticsInput t(2);
    t.in.PolarAngle() = 17;
    t.in.AzimuthAngle() = 4;
    t.in.GratingShapeType() = 1;
    t.in.WaveFrontShape() = 2;
    double polar = 0, azimuth = 0;
    ASSERT_TRUE(t.in.GetSectionIncidence(0, 0, 0, 0, &polar, &azimuth));
    EXPECT_NEAR(polar, 17 * kDeg, 1e-15);
    EXPECT_NEAR(azimuth, 4 * kDeg, 1e-15);
    // Out of range: nothing written.
    polar = azimuth = 99;
    EXPECT_FALSE(t.in.GetSectionIncidence(1, 0, 0, 0, &polar, &azimuth));
    EXPECT_FALSE(t.in.GetSectionIncidence(0, 0, 0, -1, &polar, &azimuth));
    EXPECT_EQ(polar, 99);
    EXPECT_EQ(azimuth, 99);
}

TEST(SectionIncidence, APlaneGratingInAPlaneWaveLooksTheSameEverywhere) {
    OpticsInput t(2);
    t.in.PolarAngle() = 25;
    t.in.MeridionalSections() = 5;
    t.in.SagittalSections() = 3;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            double polar = 0, azimuth = 1;
            ASSERT_TRUE(t.in.GetSectionIncidence(i, j, 0, 0, &polar, &azimuth));
            EXPECT_NEAR(polar, 25 * kDeg, 1e-15);
            EXPECT_EQ(azimuth, 0.0);
        }
    }
}

TEST(SectionIncidence, CurvedGratingTiltsItsSectionsSymmetrically) {
    OpticsInput t(2);
    t.in.GratingShapeType() = 1;
    t.in.ConcaveShape() = 1; // spherical
    t.in.MeridionalSections() = 5;
    t.in.SagittalSections() = 5;
    t.in.PolarAngle() = 10;
    double p0, a0, p4, a4, pc, ac;
    ASSERT_TRUE(t.in.GetSectionIncidence(0, 0, 0, 0, &p0, &a0));
    ASSERT_TRUE(t.in.GetSectionIncidence(4, 4, 0, 0, &p4, &a4));
    ASSERT_TRUE(t.in.GetSectionIncidence(2, 2, 0, 0, &pc, &ac));
    // W = G = 10 mm on R = 1000 mm: section offsets ±2 of 5 tilt by atan(W/2R)·2·(±2)/5.
    const double tilt = std::atan(10.0 / 2000.0) * 2 * 2 / 5;
    EXPECT_NEAR(pc, 10 * kDeg, 1e-15);
    EXPECT_NEAR(p0, 10 * kDeg - tilt, 1e-15);
    EXPECT_NEAR(p4, 10 * kDeg + tilt, 1e-15);
    EXPECT_NEAR(a4, tilt, 1e-15);
    EXPECT_NEAR(a0, -tilt, 1e-15);
}

TEST(SourceDistance, PlaneGratingSectionOffsets) {
    OpticsInput t(2);
    t.in.WaveFrontShape() = 2;
    t.in.WaveFrontRadius() = 100; // mm
    t.in.PolarAngle() = 30;
    t.in.MeridionalSections() = 5;
    t.in.SagittalSections() = 3;
    const double e = 1e8; // nm
    EXPECT_NEAR(t.in.GetSourceDistance(2, 1), e, 1e-6);
    // On a flat grating section (0, 1) sits W·u/nM from the centre, u = −2.
    const double X = 1e7 * -2.0 / 5.0;
    const double expected = std::sqrt(e * e + X * X + 2 * e * X * std::sin(30 * kDeg));
    EXPECT_NEAR(t.in.GetSourceDistance(0, 1) / expected, 1.0, 1e-12);
}

TEST(WaveFront, StepsAndWeights) {
    OpticsInput t(2);
    t.in.WaveFrontShape() = 1; // cylindrical
    t.in.WaveFrontMeridionalSections() = 4;
    t.in.WaveFrontSagittalSections() = 2;
    t.in.BeamWidth() = 2;          // mm
    t.in.WaveFrontRadius() = 1000; // mm
    double az = 9, po = 9;
    t.in.GetWaveFrontSteps(&az, &po);
    EXPECT_EQ(az, 0.0);
    EXPECT_NEAR(po, 2 * std::atan(2.0 / 2000.0) / 4, 1e-15);
    t.in.WaveFrontShape() = 0;
    t.in.GetWaveFrontSteps(&az, &po);
    EXPECT_EQ(az, 0.0);
    EXPECT_EQ(po, 0.0);

    // Gaussian weights by section: the largest is 1, the central section has it.
    t.in.WaveFrontShape() = 3;
    t.in.GratingShapeType() = 1;
    t.in.MeridionalSections() = 3;
    t.in.SagittalSections() = 3;
    t.in.PolarAngle() = 10;
    std::vector<double> table(9, -1);
    double* rows[3] = {&table[0], &table[3], &table[6]};
    t.in.ComputeWaveFrontWeights(rows, 3, 3, false);
    EXPECT_DOUBLE_EQ(rows[1][1], 1.0);
    for (double w : table) {
        EXPECT_GT(w, 0.0);
        EXPECT_LE(w, 1.0);
    }
    EXPECT_LT(rows[0][1], 1.0);
    t.in.WaveFrontShape() = 2;
    t.in.ComputeWaveFrontWeights(rows, 3, 3, false);
    for (double w : table)
        EXPECT_EQ(w, 1.0);
}

// ---- beam outline and footprint

TEST(BeamFootprint, PointInPolygonHalfOpenEdges) {
    const double x[4] = {0, 2, 2, 0}, y[4] = {0, 0, 1, 1};
    EXPECT_TRUE(PointInPolygon(4, x, y, 1, 0.5));
    EXPECT_TRUE(PointInPolygon(4, x, y, 1, 0.0));  // lower edge inside
    EXPECT_FALSE(PointInPolygon(4, x, y, 1, 1.0)); // upper edge outside
    EXPECT_FALSE(PointInPolygon(4, x, y, 3, 0.5));
    EXPECT_FALSE(PointInPolygon(0, x, y, 1, 0.5));
}

TEST(BeamFootprint, SizeOfTheProjectedBeam) {
    double w = 0, h = 0;
    ComputeBeamFootprint(2, 1, 0, 0, 60 * kDeg, 0, &w, &h);
    EXPECT_NEAR(w, 4.0, 1e-12); // stretched by 1/cos 60°
    EXPECT_NEAR(h, 1.0, 1e-12);
    ComputeBeamFootprint(2, 1, 90 * kDeg, 0, 0, 0, &w, &h);
    EXPECT_NEAR(w, 1.0, 1e-12); // turned a quarter: width and height swap
    EXPECT_NEAR(h, 2.0, 1e-12);
    ComputeBeamFootprint(2, 1, 0, 1, 0, 0, &w, &h);
    EXPECT_NEAR(w, 2.0, 1e-12); // the ellipse's points include both ends of its width
    EXPECT_LE(h, 1.0);
    ComputeBeamFootprint(2, 1, 0, 7, 0, 0, &w, &h);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
    double minX, maxX, minY, maxY;
    const double px[2] = {1, 2}, py[2] = {1, 3};
    PolygonBounds(2, px, py, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(minX, 0.0); // the box holds the origin
    EXPECT_EQ(maxY, 3.0);
}

TEST(BeamFootprint, CoverageOfTheSections) {
    OpticsInput t(2);
    t.in.BeamWidth() = 2;
    t.in.BeamHeight() = 2;
    t.in.MeridionalSections() = 1;
    t.in.SagittalSections() = 1;
    double cell = -1;
    double* rows[1] = {&cell};
    // The box of a rectangle is the rectangle.
    t.in.ComputeSectionWeights(rows, 1, 1, true);
    EXPECT_EQ(cell, 1.0);
    // An ellipse fills π/4 of its box; 40 × 40 samples see that to about a percent.
    t.in.BeamShapeType() = 1;
    t.in.ComputeSectionWeights(rows, 1, 1, true);
    EXPECT_NEAR(cell, std::numbers::pi / 4, 0.01);
    // Four quarters of the ellipse are covered alike.
    std::vector<double> quarters(4, -1);
    double* q[2] = {&quarters[0], &quarters[2]};
    t.in.ComputeBeamFootprint(q, 2, 2, false);
    // (Mirrored samples on a boundary could fall either way: a few samples of 22500.)
    for (double v : quarters)
        EXPECT_NEAR(v, quarters[0], 2e-4);
    // The footprint fitted as grooved area.
    t.in.BeamShapeType() = 0;
    t.in.PolarAngle() = 60;
    FitGroovedAreaToBeam(&t.in);
    EXPECT_NEAR(t.in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM), 4.0, 1e-9);
    EXPECT_NEAR(t.in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM), 2.0, 1e-9);
}

// ---- propagating orders

// The largest |order| that propagates in reflection and, when the last medium transmits, in
// transmission: every order from −20000 to 20000 tried in the grating equation.
int BruteForceOrders(double lambda, double d, double thetaDeg, double phiDeg, double n0, double nL,
                     bool transmits) {
    const double s = std::sin(thetaDeg * kDeg), c = std::cos(phiDeg * kDeg);
    int largest = 0;
    for (int n = -20000; n <= 20000; ++n) {
        const bool reflected = std::fabs(s + n * lambda / (d * c * n0)) <= 1;
        const bool transmitted =
            transmits && std::fabs(s * n0 / nL + n * lambda / (d * c * nL)) <= 1;
        if (reflected || transmitted)
            largest = std::max(largest, std::abs(n));
    }
    return std::min(largest, 10000);
}

TEST(PropagatingOrders, AgreeWithABruteForceCount) {
    struct {
        double lambda, d, thetaDeg, phiDeg, n0, nL;
        int calc, normal, resonance;
    } cases[] = {
        {500, 1000, 0, 0, 1.0, 1.5, 0, 1, 0},      {500, 1000, 30, 0, 1.0, 1.5, 0, 0, 0},
        {632.8, 3000, -45, 20, 1.0, 2.0, 1, 0, 1}, {1000, 1000, 0, 0, 1.0, 1.0, 0, 1, 0},
        {1500, 1000, 10, 0, 1.0, 1.2, 0, 1, 0},    {400, 250000, 70, 0, 1.33, 1.5, 0, 1, 0},
        {10, 500000, 0, 0, 1.0, 1.0, 0, 1, 0},     {800, 1000, 89.9, 0, 1.0, 3.5, 1, 1, 1},
        {550, 2000, -20, 60, 1.2, 1.0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        OpticsInput t(3);
        t.SetMedium(0, c.n0, 0);
        t.SetMedium(2, c.nL, 0);
        t.in.Wavelength().SetValueIn(c.lambda, LENGTH_UNIT_NM);
        t.in.Period().SetValueIn(c.d, LENGTH_UNIT_NM);
        t.in.PolarAngle() = c.thetaDeg;
        t.in.AzimuthAngle() = c.phiDeg;
        t.in.CalculationMode() = c.calc;
        t.in.NormalCalculationMode() = c.normal;
        t.in.ResonanceCalculationMode() = c.resonance;
        const bool transmits = (c.calc == 0 && c.normal == 1) || (c.calc == 1 && c.resonance == 1);
        EXPECT_EQ(t.in.CountPropagatingOrders(),
                  BruteForceOrders(c.lambda, c.d, c.thetaDeg, c.phiDeg, c.n0, c.nL, transmits))
            << c.lambda << " " << c.d << " " << c.thetaDeg;
    }
}

TEST(PropagatingOrders, AnAbsorbingLastMediumCountsReflectedOrdersOnly) {
    OpticsInput t(2);
    t.SetMedium(1, 4.0, 0.5); // a dense, absorbing substrate: many orders in it, none counted
    t.in.NormalCalculationMode() = 1;
    EXPECT_EQ(t.in.CountPropagatingOrders(), BruteForceOrders(500, 1000, 0, 0, 1, 4, false));
    t.SetMedium(1, 4.0, 0);
    EXPECT_EQ(t.in.CountPropagatingOrders(), BruteForceOrders(500, 1000, 0, 0, 1, 4, true));
    // Green-function terms follow the change of the count.
    t.in.GreenTerms() = 40;
    EXPECT_EQ(t.in.GetGreenTermCount(5), 40 + 8 - 5);
    EXPECT_EQ(t.in.GetGreenTermCount(100), 0);
}

TEST(PropagatingOrders, MountingsThatFindNoIncidenceCountNothing) {
    OpticsInput t(2);
    t.in.MountingType() = 1;
    t.in.OrderNumber() = 5; // sine 5·500/(2·1000) > 1
    t.in.DeviationAngle() = 10;
    EXPECT_EQ(t.in.CountPropagatingOrders(), 0);
    t.in.MountingType() = 5; // the polar angle, not the fixed-focus relation
    t.in.PolarAngle() = 30;
    EXPECT_EQ(t.in.CountPropagatingOrders(), BruteForceOrders(500, 1000, 30, 0, 1, 1, false));
}

class LibraryOrders : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lvx-orders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Settings of this test alone (tests of one program run side by side).
        std::filesystem::create_directories(folder + "/config");
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        CRegistry().WritePath(CRegistry::PathRILibraries, (folder + "/").c_str());
        ClearRefractiveIndexCache();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

TEST_F(LibraryOrders, IndicesComeFromTheFileAndAnUnreadableFileCountsNothing) {
    {
        std::ofstream out(folder + "/dense.ri");
        out << "400 3.0 0\n600 3.0 0\n";
    }
    OpticsInput t(2);
    t.in.NormalCalculationMode() = 1;
    CLayerParams& substrate = t.Layer(1);
    substrate.UseCustomRI() = 0;
    substrate.FileName().SetString("dense.ri");
    substrate.InterpolationType() = 1;
    EXPECT_EQ(t.in.CountPropagatingOrders(), BruteForceOrders(500, 1000, 0, 0, 1, 3, true));
    // A file that cannot be read gives no index: no count, not a count with index 0.
    substrate.FileName().SetString("absent.ri");
    EXPECT_EQ(t.in.CountPropagatingOrders(), 0);
    {
        std::ofstream out(folder + "/unsorted.ri");
        out << "600 3.0 0\n400 3.0 0\n";
    }
    substrate.FileName().SetString("unsorted.ri");
    EXPECT_EQ(t.in.CountPropagatingOrders(), 0);
}

} // namespace
