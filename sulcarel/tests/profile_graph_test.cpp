// The picture's state of a Sulcarel document: the working period and profile scaling
// coefficient that rescale the table, and the depth measured on the kernel's discretised
// profile of every kind.
#include "common/constants.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/tests/sulcarel_doc_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace sulcareltest;

class SulcarelGraph : public sulcareltest::SulcarelDocTest {};

// ---- period and coefficient

TEST_F(SulcarelGraph, APeriodOfTwoDoublesTheLengthsAndTheDepth) {
    auto trapezoid = New(kTrapezoidal);
    ASSERT_EQ(trapezoid->GetDepth(), 0.25);
    EXPECT_TRUE(trapezoid->SetPeriod(2));
    EXPECT_EQ(RowsOf(trapezoid->GetTable()), (Rows{{"Left angle", "45" + kDeg},
                                                   {"Right angle", "45" + kDeg},
                                                   {"Ridge", "0.5"},
                                                   {"Land", "0.5"},
                                                   {"Depth", "0.5"}}));
    EXPECT_EQ(trapezoid->GetDepth(), 0.5);
    EXPECT_EQ(m_listener.depth, 0.5);
    EXPECT_EQ(trapezoid->GetGraph().GetPeriod(), 2.0);

    auto polygon = New(kPolygonal);
    EXPECT_TRUE(polygon->SetPeriod(2));
    EXPECT_EQ(
        RowsOf(polygon->GetTable()),
        (Rows{{"1", "0", "0"}, {"2", "0.75", "0.125"}, {"3", "1.25", "0.5"}, {"4", "2", "0"}}));
    EXPECT_EQ(polygon->GetDepth(), 0.5);
    // The record keeps its period units.
    EXPECT_EQ(polygon->GetGraph().GetRecord().GetPolygon()->nodes[1].x, 0.625);

    auto series = New(kTrigonometric);
    EXPECT_TRUE(series->SetPeriod(2));
    EXPECT_EQ(series->GetTable().GetCell(1, 3), "0.14");
    EXPECT_EQ(series->GetTable().GetCell(1, 2), "1");
}

TEST_F(SulcarelGraph, ACoefficientScalesTheHeightsOfAPolygonAndASeries) {
    auto polygon = New(kPolygonal);
    EXPECT_TRUE(polygon->SetScalingCoefficient(3));
    EXPECT_EQ(
        RowsOf(polygon->GetTable()),
        (Rows{{"1", "0", "0"}, {"2", "0.375", "0.1875"}, {"3", "0.625", "0.75"}, {"4", "1", "0"}}));
    EXPECT_EQ(polygon->GetDepth(), 0.75);
    EXPECT_TRUE(m_listener.Saw("graph"));

    auto series = New(kTrigonometric);
    EXPECT_TRUE(series->SetScalingCoefficient(3));
    EXPECT_EQ(series->GetTable().GetCell(0, 3), "0.0003");
    EXPECT_EQ(series->GetTable().GetCell(1, 3), "0.21");
    EXPECT_EQ(series->GetTable().GetCell(2, 3), "-0.0003");
}

TEST_F(SulcarelGraph, APeriodOrCoefficientOutsideTheFilesLimitsChangesNothing) {
    auto polygon = New(kPolygonal);
    const CTextTable table = polygon->GetTable();
    for (double period : {0.0049, 5.1e10, 0.0, -1.0, std::nan("")})
        EXPECT_FALSE(polygon->SetPeriod(period)) << period;
    for (double psc : {9e-7, 1.1e6, std::nan("")})
        EXPECT_FALSE(polygon->SetScalingCoefficient(psc)) << psc;
    EXPECT_EQ(polygon->GetTable(), table);
    EXPECT_EQ(polygon->GetGraph().GetPeriod(), 1.0);
    EXPECT_EQ(polygon->GetGraph().GetScalingCoefficient(), 1.0);
    EXPECT_TRUE(polygon->SetPeriod(0.005));
    EXPECT_TRUE(polygon->SetPeriod(5e10));
}

TEST_F(SulcarelGraph, ARescaledTableSavesTheSameProfile) {
    // The table's texts and the record must stay one profile: the file is written from the
    // texts, divided by the period and coefficient now in force.
    for (int type : {kTrapezoidal, kTrigonometric, kPolygonal, kCubicSpline}) {
        SCOPED_TRACE(type);
        auto doc = New(type);
        const CProfileRecord before = doc->GetGraph().GetRecord();
        ASSERT_TRUE(doc->SetPeriod(3.5));
        if (type == kTrigonometric || type == kPolygonal) {
            ASSERT_TRUE(doc->SetScalingCoefficient(0.2));
        }
        const std::string path = PathOf("rescaled.ggp");
        ASSERT_TRUE(doc->SaveDocument(path));
        EXPECT_FALSE(doc->IsModified());
        SProfileDocumentFile file;
        ASSERT_TRUE(ReadProfileDocument(path, false, file));
        EXPECT_EQ(file.period, 3.5);
        if (const STrapezoidProfile* t = file.record.GetTrapezoid()) {
            EXPECT_NEAR(t->ridge, before.GetTrapezoid()->ridge, 1e-12);
            EXPECT_NEAR(t->depth, before.GetTrapezoid()->depth, 1e-12);
        } else if (const STrigProfile* s = file.record.GetTrig()) {
            for (int k = 0; k < s->TermCount(); ++k)
                EXPECT_NEAR(s->terms[k].coefficient, before.GetTrig()->terms[k].coefficient, 1e-15);
        } else if (const CGTPolygon* p = file.record.GetPolygon()) {
            for (int k = 0; k < p->NodeCount(); ++k) {
                EXPECT_NEAR(p->nodes[k].x, before.GetPolygon()->nodes[k].x, 1e-12);
                EXPECT_NEAR(p->nodes[k].y, before.GetPolygon()->nodes[k].y, 1e-12);
            }
        } else {
            ASSERT_NE(file.record.GetSpline(), nullptr);
            for (int k = 0; k < file.record.GetSpline()->NodeCount(); ++k)
                EXPECT_NEAR(file.record.GetSpline()->nodes[k].y, before.GetSpline()->nodes[k].y,
                            1e-12);
        }
    }
}

TEST_F(SulcarelGraph, AFailedSaveKeepsTheDocumentModified) {
    auto doc = New(kPolygonal);
    ASSERT_TRUE(Type(*doc, 1, 2, "0.1"));
    ASSERT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->SaveDocument(PathOf("no such folder/profile.ggp")));
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file cannot be rewritten!"});
    EXPECT_TRUE(doc->IsModified());
}

// ---- the depth

TEST_F(SulcarelGraph, TheDepthIsHighestMinusLowestTimesPeriodAndCoefficient) {
    // Shapes: the depth itself (times the period).
    auto trapezoid = New(kTrapezoidal, kTriangular);
    trapezoid->SetPeriod(2);
    trapezoid->GetGraph().UpdateDepth();
    EXPECT_NEAR(trapezoid->GetDepth(), std::tan(25 * kRadiansPerDegree), 1e-12);
    auto sine = New(kSineTrapezoidal);
    EXPECT_NEAR(sine->GetDepth(), 0.25, 1e-15);

    // The series 0.0001 + 0.07 sin 2πx − 0.0001 cos 2πx swings ±√(0.07² + 0.0001²) about its
    // mean; 500 points miss its crest by at most A (1 − cos(π/500)).
    auto series = New(kTrigonometric);
    series->SetPeriod(2);
    series->SetScalingCoefficient(3);
    series->GetGraph().UpdateDepth();
    const double amplitude = std::hypot(0.07, 0.0001);
    EXPECT_NEAR(series->GetDepth(), 2 * amplitude * 6, 2 * amplitude * 6 * 2e-5);
}

TEST_F(SulcarelGraph, APolygonsDepthSpansItsNodesAndTheBaseLine) {
    // The highest node is also the flattest corner: measuring on fewer points than vertices
    // would drop it. The lowest lies below the base line.
    auto doc = Open("peak.ggp", "3 0 - Polygonal type\r\nPeriod: 2 PSC: 3\r\n0 0 \r\n"
                                "0.3 0.3 \r\n0.5 0.31 \r\n0.7 0.3 \r\n0.8 -0.1 \r\n1 0 \r\n");
    ASSERT_EQ(doc->GetType(), kPolygonal);
    EXPECT_NEAR(doc->GetDepth(), (0.31 + 0.1) * 2 * 3, 1e-12);
    // A polygon above the base line only: from 0 up.
    auto up = New(kPolygonal);
    EXPECT_EQ(up->GetDepth(), 0.25);
    // No nodes: flat.
    ASSERT_TRUE(up->DeleteRow("2"));
    ASSERT_TRUE(up->DeleteRow("2"));
    EXPECT_EQ(up->GetDepth(), 0.0);
}

TEST_F(SulcarelGraph, ACurvesDepthIsThatOfTheCurveNotOfItsNodes) {
    auto doc = New(kCubicSpline);
    // The curve as the kernel's polygon of it, sampled by chord length: another road over the
    // same curve.
    const auto polygon = doc->GetGraph().GetRecord().GetSpline()->ToPolygon();
    double lowest = 0.0, highest = 0.0;
    for (const SGTNode& n : polygon->nodes) {
        lowest = std::min(lowest, n.y);
        highest = std::max(highest, n.y);
    }
    EXPECT_GT(highest, 0.25); // the curve overshoots its highest node
    EXPECT_NEAR(doc->GetDepth(), highest - lowest, 2e-4);
}

} // namespace
