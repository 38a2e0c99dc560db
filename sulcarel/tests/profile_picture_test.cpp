// The mouse of a Sulcarel document's picture without its window: the mapping, every handle's
// drag with the rows it rewrites, a polygon's node move, insertion and deletion, the modes the
// pointer moves through, pan, zoom and the status texts.
#include "common/constants.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_picture.h"
#include "sulcarel/tests/sulcarel_doc_fixture.h"

#include <cmath>

namespace {

using namespace sulcareltest;

// Fixture for driving a CProfilePicture without a window. A test makes a document with New, wraps
// it in PictureOf, then either calls the edit methods directly or plays the pointer through Move,
// Press and Release. It then reads the result back from the document's record, its table and the
// calls noted by m_listener.
class SulcarelPicture : public SulcarelDocTest {
protected:
    // A picture of 600 × 400 pixels: one period is 500 pixels wide, (0, 0) at (50, 350).
    static constexpr SGroovePixelRect kRect{0, 0, 600, 400};

    // The picture works on the document it is given and keeps no profile of its own, so the
    // document must outlive it. The mapping rectangle is set here because there is no window to
    // supply a size, and pixel coordinates mean nothing before that.
    std::unique_ptr<CProfilePicture> PictureOf(CSulcarelDoc& doc) {
        auto picture = std::make_unique<CProfilePicture>(doc);
        picture->SetMappingRect(kRect);
        return picture;
    }
    // Column 0 holds the row's label or number, so the default column 1 is the value of a shape's
    // row. For a polygon column 1 is x and column 2 is y.
    static std::string Cell(const CSulcarelDoc& doc, int row, int column = 1) {
        return doc.GetTable().GetCell(row, column);
    }
};

double Tan(double degrees) {
    return std::tan(degrees * kRadiansPerDegree);
}

// Pins the pixel formulas that the later tests rely on when they turn profile points into clicks.
TEST_F(SulcarelPicture, TheMappingPlacesThePeriodAndASeriesSitsInTheMiddle) {
    auto trapezoid = New(kTrapezoidal);
    const SGrooveMapping m = PictureOf(*trapezoid)->GetMapping();
    // s = 600 / 1.2 = 500 pixels a period; y from −0.1 at the bottom edge.
    EXPECT_EQ(m.ToPixelX(0.0), 50);
    EXPECT_EQ(m.ToPixelY(0.0), 350);
    EXPECT_EQ(m.ToPixelX(1.0), 550);
    // A node's pixel is the formula's, truncated.
    EXPECT_EQ(m.ToPixelX(0.3125), static_cast<int>(600 / 1.2 * (0.3125 + 0.1)));
    // Both directions truncate after the whole sum: x gives 500 · 0.4125 = 206.25, so 206, and y
    // gives 400 − 206.25 = 193.75, so 193. Rounding instead would put y on 194.
    EXPECT_EQ(m.ToPixelY(0.3125), static_cast<int>(400 - (0.3125 + 0.1) * 600 / 1.2));
    // A round trip through whole pixels can lose up to one pixel, which is 1/500 = 0.002 of a
    // period at this scale.
    EXPECT_NEAR(m.ToWorldX(m.ToPixelX(0.3)), 0.3, 1.0 / 500);
    EXPECT_NEAR(m.ToWorldY(m.ToPixelY(0.17)), 0.17, 1.0 / 500);

    auto series = New(kTrigonometric);
    const SGrooveMapping c = PictureOf(*series)->GetMapping();
    EXPECT_TRUE(c.centreVertically);
    EXPECT_EQ(c.ToPixelY(0.0), 200); // the middle of −0.6 … 0.6 in the middle of 400 rows
    EXPECT_EQ(c.ToPixelY(0.1), 150);
    // −0.07 lies 35 pixels below the middle row 200, so on about row 235.
    EXPECT_NEAR(c.ToWorldY(c.ToPixelY(-0.07)), -0.07, 1.0 / 500);
}

// ---- the handles of the shapes

struct SDragCase {
    const char* name;
    int type, subtype, handle;
    // The pointer's position in units of one period, before the document's period is applied. The
    // test sets the period to 2 and still expects y = 0.25 to mean a recorded depth of 0.25.
    double x, y;
    // What the record then holds (NaN: not checked), and the rows rewritten.
    double left, right, ridge, land, depth;
    // Row numbers follow the table's order: 0 left, 1 right, 2 ridge, 3 land, 4 depth. The test
    // checks that the listed rows were rewritten, not that the others were left alone.
    std::vector<int> rows;
};

// Calls DragHandle directly, so neither the ink test nor the pointer modes play a part. Handles 2
// to 6 belong to the trapezoid and 7 to 11 to the sine trapezoid.
TEST_F(SulcarelPicture, EachHandlesDragSetsItsValueAndRewritesItsRows) {
    const double nan = std::nan("");
    // The initial shapes: the common trapezoid 45°, 45°, ridge, land and depth 0.25; the common
    // sine trapezoid frequencies 2, 2 with the same lengths (each half cosine 0.25 wide).
    // The triangle of two 25° walls is tan 25° / 2 deep.
    const double triLeft = std::atan(Tan(25) / 2 / 0.3) * kDegreesPerRadian;
    // The left wall takes its angle from the old depth and the new x: 0.2332 / 0.3 gives about
    // 37.85°. With the new depth 0.2 that wall is about 0.257 wide, so the right wall must cover
    // the remaining 0.743 to close the period, which gives about 15.07°.
    const double triRight =
        std::atan(0.2 / (1 - 0.2 / std::tan(triLeft * kRadiansPerDegree))) * kDegreesPerRadian;
    // The lengths of a period add up to 1, so a value that grows is paid for by a neighbour. Left
    // flank to 60°: the flank shrinks to 0.25 / tan 60° = 0.144 and the ridge takes the rest, 1 −
    // 0.25 − 0.144 − 0.25 = 0.356. For the sine shapes a flank of width w has the frequency 1 /
    // (2w), so an end at x = 0.2 gives 2.5, while the ridge again grows, to 0.3.
    const std::vector<SDragCase> cases = {
        {"left flank end to 60 degrees",
         kTrapezoidal,
         kCommon,
         2,
         0.25 / Tan(60),
         0.25,
         60,
         45,
         1 - 0.25 - 0.25 / Tan(60) - 0.25,
         0.25,
         0.25,
         {0, 2}},
        {"ridge to depth 0.3",
         kTrapezoidal,
         kCommon,
         3,
         0.4,
         0.3,
         nan,
         nan,
         0.25,
         0.25,
         0.3,
         {4, 0, 1}},
        {"right flank start to 30 degrees",
         kTrapezoidal,
         kCommon,
         4,
         0.75 - 0.25 / Tan(30),
         0.25,
         45,
         30,
         1 - 0.25 - 0.25 - 0.25 / Tan(30),
         0.25,
         0.25,
         {1, 2}},
        {"right flank to ridge 0.3",
         kTrapezoidal,
         kCommon,
         5,
         0.55,
         0.25,
         45,
         45,
         0.3,
         0.2,
         0.25,
         {3, 2}},
        {"land start to land 0.2",
         kTrapezoidal,
         kCommon,
         6,
         0.8,
         0.1,
         45,
         nan,
         0.25,
         0.2,
         0.25,
         {3, 1}},
        {"lamellar ridge to depth 0.4",
         kTrapezoidal,
         kLamellar,
         3,
         0.3,
         0.4,
         nan,
         nan,
         nan,
         0.5,
         0.4,
         {4, 3, 2}},
        {"triangular apex",
         kTrapezoidal,
         kTriangular,
         3,
         0.3,
         0.2,
         triLeft,
         triRight,
         0,
         0,
         0.2,
         {4, 0, 1}},
        {"sawtooth apex over the middle",
         kTrapezoidal,
         kSawtooth,
         3,
         0.5,
         0.5,
         45,
         45,
         0,
         0,
         0.5,
         {4, 0, 1}},
        {"sine left flank end to frequency 2.5",
         kSineTrapezoidal,
         kCommon,
         7,
         0.2,
         0.25,
         2.5,
         2,
         0.3,
         0.25,
         0.25,
         {0, 2}},
        {"sine ridge to depth 0.3",
         kSineTrapezoidal,
         kCommon,
         8,
         0.4,
         0.3,
         2,
         2,
         0.25,
         0.25,
         0.3,
         {4}},
        {"sine right flank start to frequency 2.5",
         kSineTrapezoidal,
         kCommon,
         9,
         0.55,
         0.25,
         2,
         2.5,
         0.3,
         0.25,
         0.25,
         {1, 2}},
        {"sine right flank to ridge 0.3",
         kSineTrapezoidal,
         kCommon,
         10,
         0.55,
         0.25,
         2,
         2,
         0.3,
         0.2,
         0.25,
         {3, 2}},
        {"sine land start to land 0.2",
         kSineTrapezoidal,
         kCommon,
         11,
         0.8,
         0.1,
         2,
         nan,
         0.25,
         0.2,
         0.25,
         {3, 1}},
        {"sinusoid's top to depth 0.4",
         kSineTrapezoidal,
         kSinusoidal,
         8,
         0.5,
         0.4,
         1,
         1,
         0,
         0,
         0.4,
         {4}},
    };
    for (const SDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = New(c.type, c.subtype);
        // A period other than 1 keeps the record's units and the table's apart; with 1 a missing
        // factor would go unnoticed.
        ASSERT_TRUE(doc->SetPeriod(2.0));
        // Clears what the setup left behind, here and in the listener, so that the flag and the
        // calls checked below come from the drag alone.
        doc->SetModified(false);
        m_listener.calls.clear();
        auto picture = PictureOf(*doc);
        ASSERT_TRUE(picture->DragHandle(c.handle, c.x, c.y));
        // The two profile types share the base SGrooveShape but are not each other's type, so one
        // branch is cast to give the conditional a common type. Without the cast it would not
        // compile.
        const SGrooveShape& s =
            c.type == kTrapezoidal
                ? static_cast<const SGrooveShape&>(*doc->GetGraph().GetRecord().GetTrapezoid())
                : *doc->GetGraph().GetRecord().GetSineTrapezoid();
        // A NaN expectation skips the check. It marks an angle or length that the drag changes as
        // a side effect or that the case does not pin.
        const auto expect = [](double want, double got) {
            if (!std::isnan(want)) {
                EXPECT_NEAR(got, want, 1e-6);
            }
        };
        expect(c.left, s.left);
        expect(c.right, s.right);
        expect(c.ridge, s.ridge);
        expect(c.land, s.land);
        expect(c.depth, s.depth);
        // Each row the drag rewrites in the table's units, period 2.
        const double values[] = {s.left, s.right, s.ridge * 2, s.land * 2, s.depth * 2};
        for (const int row : c.rows) {
            // Rows 0 and 1 are angles for a trapezoid but frequencies for a sine trapezoid, and
            // the two have different text formats. Neither is multiplied by the period, unlike the
            // three lengths.
            const bool angle = c.type == kTrapezoidal && row <= 1;
            EXPECT_EQ(Cell(*doc, row),
                      angle ? DependentAngleText(values[row]) : DependentCellText(values[row]))
                << "row " << row;
            // The listener logs a changed cell as "cell row column"; column 1 is the value.
            EXPECT_TRUE(m_listener.Saw("cell " + std::to_string(row) + " 1")) << "row " << row;
        }
        EXPECT_TRUE(doc->IsModified());
        // The period bar's depth follows every step.
        EXPECT_TRUE(m_listener.Saw("depth"));
        // The announced depth is measured on the discretised profile, so it is compared more
        // loosely than the record's own value.
        EXPECT_NEAR(m_listener.depth, s.depth * 2, 1e-3);
    }
}

// A refusal must leave no trace: the same table, record, depth and modified flag, and no call to
// the listener.
TEST_F(SulcarelPicture, ARefusedDragChangesNothing) {
    struct SCase {
        const char* name;
        int type, subtype, handle;
        double x, y;
    };
    // The limits are reached through geometry. A right flank that starts at 0.75 ends there too,
    // since the land is 0.25, so its width is 0 and its angle 90°. A ridge dragged to x = 1.5
    // would be 1.5 − 0.25 = 1.25 periods wide. A sine flank ending at x = 2 would have the
    // frequency 1 / (2 · 2) = 0.25. Handle 8 is a sine trapezoid's and is tried here on a plain
    // one.
    const std::vector<SCase> cases = {
        // atan(d / x) reaches 90° at x = 0 and beyond.
        {"left angle of 90 degrees", kTrapezoidal, kCommon, 2, 0.0, 0.25},
        {"left angle beyond 90 degrees", kTrapezoidal, kCommon, 2, -0.05, 0.25},
        {"right angle of 90 degrees", kTrapezoidal, kCommon, 4, 0.75, 0.25},
        {"lamellar depth beyond 100", kTrapezoidal, kLamellar, 3, 0.3, 150.0},
        {"a ridge wider than the period", kTrapezoidal, kCommon, 5, 1.5, 0.25},
        {"triangular apex beyond the period", kTrapezoidal, kTriangular, 3, -0.1, 0.2},
        {"a handle of another shape", kTrapezoidal, kCommon, 8, 0.4, 0.3},
        {"sine frequency below its range", kSineTrapezoidal, kCommon, 7, 2.0, 0.25},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = New(c.type, c.subtype);
        doc->SetModified(false);
        const CTextTable table = doc->GetTable();
        // A copy, not a reference: the live record would compare equal to itself whatever the drag
        // did.
        const CProfileRecord record = doc->GetGraph().GetRecord();
        const double depth = doc->GetDepth();
        m_listener.calls.clear();
        EXPECT_FALSE(PictureOf(*doc)->DragHandle(c.handle, c.x, c.y));
        EXPECT_EQ(doc->GetTable(), table);
        // Points into the copy taken before the drag, while the pointer below goes to the live
        // record.
        const SGrooveShape* before = c.type == kTrapezoidal
                                         ? static_cast<const SGrooveShape*>(record.GetTrapezoid())
                                         : record.GetSineTrapezoid();
        const SGrooveShape* after =
            c.type == kTrapezoidal
                ? static_cast<const SGrooveShape*>(doc->GetGraph().GetRecord().GetTrapezoid())
                : doc->GetGraph().GetRecord().GetSineTrapezoid();
        // Compared exactly, because a refused drag must keep the old values and not recompute
        // nearly equal ones.
        EXPECT_EQ(after->left, before->left);
        EXPECT_EQ(after->right, before->right);
        EXPECT_EQ(after->ridge, before->ridge);
        EXPECT_EQ(after->land, before->land);
        EXPECT_EQ(after->depth, before->depth);
        EXPECT_EQ(doc->GetDepth(), depth);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(m_listener.calls.empty());
    }
}

// The apex of a sawtooth is a right angle, so it lies on the circle whose diameter is the period:
// centre (0.5, 0), radius 0.5. The pointer gives just a direction from the centre. With o its
// offset from the middle and m its distance from the centre, o = 0 makes m = y, and atan2(y, y) is
// 45° for each height tried, with depth 0.5.
TEST_F(SulcarelPicture, ASawtoothApexDraggedOverTheMiddleGivesFortyFiveDegrees) {
    // The closed form atan2(y, o + m) has no 0/0 at o = 0; at the circle's centre nothing moves.
    for (const double y : {0.1, 0.5, 2.0}) {
        auto doc = New(kTrapezoidal, kSawtooth);
        auto picture = PictureOf(*doc);
        ASSERT_TRUE(picture->DragHandle(3, 0.5, y));
        const STrapezoidProfile& t = *doc->GetGraph().GetRecord().GetTrapezoid();
        EXPECT_NEAR(t.left, 45.0, 1e-9);
        EXPECT_NEAR(t.right, 45.0, 1e-9);
        EXPECT_NEAR(t.depth, 0.5, 1e-9);
        EXPECT_EQ(Cell(*doc, 0), DependentAngleText(45.0));
    }
    auto doc = New(kTrapezoidal, kSawtooth);
    // At the centre itself there is no direction to take, so the drag is refused and the initial
    // left angle of 15° stays.
    EXPECT_FALSE(PictureOf(*doc)->DragHandle(3, 0.5, 0.0));
    EXPECT_NEAR(doc->GetGraph().GetRecord().GetTrapezoid()->left, 15.0, 1e-9);
}

// ---- a polygon's nodes

TEST_F(SulcarelPicture, ANodeMovesWithinItsBoxAndNotAcrossAnEdge) {
    auto doc = New(kPolygonal);
    ASSERT_TRUE(doc->SetPeriod(2.0));
    ASSERT_TRUE(doc->SetScalingCoefficient(3.0));
    doc->SetModified(false);
    auto picture = PictureOf(*doc);
    // Node numbers leave out the fixed end points, so node 0 is table row 1. The height passed
    // here is the node's own, before the coefficient: 0.1 becomes 0.1 · 2 · 3 = 0.6 in the table.
    ASSERT_TRUE(picture->MoveNode(0, 0.3, 0.1));
    EXPECT_EQ(Cell(*doc, 1, 1), DependentCellText(0.6));
    EXPECT_EQ(Cell(*doc, 1, 2), DependentCellText(0.1 * 2 * 3));
    EXPECT_TRUE(doc->IsModified());

    doc->SetModified(false);
    const CTextTable table = doc->GetTable();
    // Node 0 beyond node 1 to the right of the edge from node 1 to (1, 0): its edges cross.
    EXPECT_FALSE(picture->MoveNode(0, 0.9, 0.3));
    // This step is refused for its x alone; the limits are in periods, not in the table's units.
    EXPECT_FALSE(picture->MoveNode(0, 2.5, 0.1)); // outside −1 … 2
    EXPECT_EQ(doc->GetTable(), table);
    EXPECT_FALSE(doc->IsModified());
    // The node is still where the last accepted move put it, not at its initial 0.375.
    EXPECT_DOUBLE_EQ(doc->GetGraph().GetRecord().GetPolygon()->nodes[0].x, 0.3);
}

// The position returned is the index the new node takes among the inner nodes, so a hit on edge k
// gives k.
TEST_F(SulcarelPicture, AnInsertionFindsItsEdgeOrAppendsAfterTheLastNode) {
    // Nodes (0.375, 0.0625) and (0.625, 0.25) between (0, 0) and (1, 0).
    struct SCase {
        const char* name;
        double x, y;
        int position;
    };
    // "No edge" and "last edge" both give 2, because appending after two nodes is the same place
    // as splitting the last edge. The last case lies 0.164 − 0.15625 = 0.00775 above the middle
    // edge, inside the tolerance.
    const std::vector<SCase> cases = {
        {"first edge", 0.1875, 0.03125, 0},
        {"middle edge", 0.5, 0.15625, 1},
        {"last edge", 0.8125, 0.125, 2},
        {"no edge", 0.5, 0.8, 2},
        {"beside the middle edge, within 0.01", 0.5, 0.164, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = New(kPolygonal);
        ASSERT_TRUE(doc->SetPeriod(2.0));
        doc->SetModified(false);
        auto picture = PictureOf(*doc);
        // Asked before the insertion, since afterwards the point would lie on edges of its own.
        EXPECT_EQ(picture->FindInsertPosition(c.x, c.y), c.position);
        ASSERT_TRUE(picture->InsertNode(c.x, c.y));
        const CGTPolygon& polygon = *doc->GetGraph().GetRecord().GetPolygon();
        ASSERT_EQ(polygon.NodeCount(), 3);
        EXPECT_DOUBLE_EQ(polygon.nodes[c.position].x, c.x);
        EXPECT_DOUBLE_EQ(polygon.nodes[c.position].y, c.y);
        // Three inner nodes plus the two end points. The rows after the new one must be
        // renumbered, which the loop below checks.
        ASSERT_EQ(doc->GetTable().GetRowCount(), 5);
        EXPECT_EQ(Cell(*doc, c.position + 1, 1), DependentCellText(c.x * 2));
        EXPECT_EQ(Cell(*doc, c.position + 1, 2), DependentCellText(c.y * 2));
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(Cell(*doc, row, 0), std::to_string(row + 1));
        EXPECT_TRUE(doc->IsModified());
        // The number of rows changes, so the listener is told of the whole table and not just of
        // cells.
        EXPECT_TRUE(m_listener.Saw("table"));
    }
}

// Inserting and deleting must not turn a rough polygon into a plain one, or its roughness settings
// would be lost. The nodes do change, so the randomized flag no longer holds and is cleared.
TEST_F(SulcarelPicture, InsertionAndDeletionKeepARoughPolygonsClassAndClearItsFlag) {
    auto doc = New(kPolygonal);
    ASSERT_TRUE(doc->SetScalingCoefficient(2.0));
    auto rough = std::make_unique<CGTPolygonCLengthRand>();
    // Taking over the document's own nodes keeps the table in step with the record that is put in
    // directly below.
    rough->nodes = doc->GetGraph().GetRecord().GetPolygon()->nodes;
    ASSERT_TRUE(rough->SetCorrelationLength(0.02));
    ASSERT_TRUE(rough->SetPointsPerPeriod(80));
    ASSERT_TRUE(rough->SetRmsRoughness(0.05));
    rough->randomized = true;
    rough->typeTextNumber = 33;
    rough->shiftFromBegin = 0.1;
    // The record takes ownership; rough is null from here on.
    doc->GetGraph().SetRecord(CProfileRecord(std::move(rough)));
    auto picture = PictureOf(*doc);

    // Shown at y · PSC: the click at height 0.3 is the node at 0.15.
    ASSERT_TRUE(picture->InsertNode(0.5, 0.3));
    // The cast succeeds only if the object kept its derived class.
    const auto* after =
        dynamic_cast<const CGTPolygonCLengthRand*>(doc->GetGraph().GetRecord().GetPolygon());
    ASSERT_NE(after, nullptr);
    EXPECT_DOUBLE_EQ(after->nodes[1].y, 0.15);
    EXPECT_EQ(Cell(*doc, 2, 2), DependentCellText(0.3));
    EXPECT_FALSE(after->randomized);
    EXPECT_EQ(after->GetCorrelationLength(), 0.02);
    // The points per period are not carried over: the 80 set above falls back to the default,
    // whereas the correlation length, roughness, shift and type number survive.
    EXPECT_EQ(after->GetPointsPerPeriod(), CGTPolygonCLengthRand::kDefaultPointsPerPeriod);
    EXPECT_EQ(after->GetRmsRoughness(), 0.05);
    EXPECT_EQ(after->shiftFromBegin, 0.1);
    EXPECT_EQ(after->typeTextNumber, 33);

    const SGrooveMapping m = picture->GetMapping();
    // Deletion works on pixels, so the node is aimed at by its shown height 0.3, not by its
    // recorded 0.15.
    ASSERT_TRUE(picture->DeleteNodeAt(m.ToPixelX(0.5), m.ToPixelY(0.3)));
    // Fetched again because an edit may put a new object into the record, which would leave the
    // earlier pointer dangling.
    after = dynamic_cast<const CGTPolygonCLengthRand*>(doc->GetGraph().GetRecord().GetPolygon());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->NodeCount(), 2);
    EXPECT_EQ(after->GetCorrelationLength(), 0.02);
}

// The reach is a square of two pixels each way, not a circle: an offset of (2, −2) still cuts
// although it is about 2.8 pixels away.
TEST_F(SulcarelPicture, TheScissorsCutOnlyWithinTwoPixelsBothWays) {
    struct SCase {
        const char* name;
        int dx, dy;
        bool deleted;
    };
    const std::vector<SCase> cases = {
        {"on the node", 0, 0, true},
        {"two pixels right and up", 2, -2, true},
        {"two pixels left and down", -2, 2, true},
        {"three pixels right", 3, 0, false},
        {"three pixels down", 0, 3, false},
        {"three pixels left", -3, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = New(kPolygonal);
        doc->SetModified(false);
        auto picture = PictureOf(*doc);
        const SGrooveMapping m = picture->GetMapping();
        // Node 1 at (0.625, 0.25).
        const int px = m.ToPixelX(0.625) + c.dx, py = m.ToPixelY(0.25) + c.dy;
        EXPECT_EQ(picture->DeleteNodeAt(px, py), c.deleted);
        const CGTPolygon& polygon = *doc->GetGraph().GetRecord().GetPolygon();
        EXPECT_EQ(polygon.NodeCount(), c.deleted ? 1 : 2);
        EXPECT_EQ(doc->GetTable().GetRowCount(), c.deleted ? 3 : 4);
        EXPECT_EQ(doc->IsModified(), c.deleted);
        if (c.deleted) {
            EXPECT_DOUBLE_EQ(polygon.nodes[0].x, 0.375);
            // The end point moves up from row 3 to row 2 and takes the number 3.
            EXPECT_EQ(Cell(*doc, 2, 0), "3");
            EXPECT_EQ(Cell(*doc, 2, 1), doc->GetTable().GetCell(2, 1));
        }
    }
    // A click on an edge, away from every node, cuts nothing.
    auto doc = New(kPolygonal);
    auto picture = PictureOf(*doc);
    const SGrooveMapping m = picture->GetMapping();
    // This is the middle of the edge between the nodes, 0.125 periods or about 62 pixels to the
    // side of either.
    EXPECT_FALSE(picture->DeleteNodeAt(m.ToPixelX(0.5), m.ToPixelY(0.15625)));
    EXPECT_EQ(doc->GetGraph().GetRecord().GetPolygon()->NodeCount(), 2);
}

// ---- the modes

TEST_F(SulcarelPicture, AlongAPolygonsOutlineTheInsertCursorAndTheArrowAlternate) {
    auto doc = New(kPolygonal);
    auto picture = PictureOf(*doc);
    picture->SetInkTest([](int, int) { return true; }); // the pointer always on the outline
    const SGrooveMapping m = picture->GetMapping();
    const int py = m.ToPixelY(0.15625);
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        // The third argument says whether the button is down, the fourth whether the pointer is
        // inside the picture.
        picture->Move(m.ToPixelX(0.5) + i, py, false, true);
        modes.push_back(picture->GetMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{6, 0, 6, 0}));
    // A press under the arrow inserts nothing; under the insert cursor it does.
    picture->Press(m.ToPixelX(0.5), py);
    picture->Release();
    EXPECT_EQ(doc->GetGraph().GetRecord().GetPolygon()->NodeCount(), 2);
    EXPECT_FALSE(doc->IsModified());
    // The fifth move along the outline brings the insert cursor back; the press between did not
    // upset the alternation.
    picture->Move(m.ToPixelX(0.5), py, false, true);
    ASSERT_EQ(picture->GetMode(), CProfilePicture::MODE_INSERT);
    picture->Press(m.ToPixelX(0.5), py);
    picture->Release();
    EXPECT_EQ(doc->GetGraph().GetRecord().GetPolygon()->NodeCount(), 3);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SulcarelPicture, ANodeDraggedFollowsThePointerAndTheStatusNamesItsRow) {
    auto doc = New(kPolygonal);
    auto picture = PictureOf(*doc);
    picture->SetInkTest([](int, int) { return true; });
    const SGrooveMapping m = picture->GetMapping();
    const int px = m.ToPixelX(0.625), py = m.ToPixelY(0.25);
    // One pixel off the node still hits it. The status gives the table's row number: inner node 1
    // is the third row, after the origin and node 0.
    EXPECT_EQ(picture->Move(px + 1, py - 1, false, true), "Point #3");
    EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_NODE);
    picture->Press(px + 1, py - 1);
    EXPECT_EQ(picture->GetActiveHandle(), CProfilePicture::kNodeHandle);
    // The node goes to the pointer itself; the one-pixel offset at the grab is not kept.
    picture->Move(px + 51, py - 50, true, true);
    // Held by reference through the rest of the drag, so these checks need each step to change the
    // node in place and not to replace the polygon.
    const SGTNode& node = doc->GetGraph().GetRecord().GetPolygon()->nodes[1];
    EXPECT_NEAR(node.x, m.ToWorldX(px + 51), 1e-12);
    EXPECT_NEAR(node.y, m.ToWorldY(py - 50), 1e-12);
    // A step across an edge is refused and the drag goes on with the next one.
    // (From (−0.5, 0.1) to (1, 0) the last edge crosses the first one.)
    picture->Move(m.ToPixelX(-0.5), m.ToPixelY(0.1), true, true);
    EXPECT_NEAR(node.x, m.ToWorldX(px + 51), 1e-12);
    // The refused step neither ended the drag nor moved the node, so the next valid position is
    // taken as usual.
    picture->Move(px + 20, py, true, true);
    EXPECT_NEAR(node.x, m.ToWorldX(px + 20), 1e-12);
    picture->Release();
    EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_ARROW);
    EXPECT_EQ(picture->GetActiveHandle(), 0);
    // Off the nodes the status shows the position in the table's units.
    EXPECT_EQ(picture->Move(m.ToPixelX(0.2), m.ToPixelY(0.5), false, true),
              picture->PositionText(m.ToWorldX(m.ToPixelX(0.2)), m.ToWorldY(m.ToPixelY(0.5)), 1));
}

TEST_F(SulcarelPicture, AShapesStatusShowsThePointerInsideAndNothingOutside) {
    auto doc = New(kTrapezoidal);
    ASSERT_TRUE(doc->SetPeriod(2.0));
    auto picture = PictureOf(*doc);
    // (300, 100) is x = 0.5, y = 0.5; times the period 2.
    EXPECT_EQ(picture->Move(300, 100, false, true), "1, 1");
    // An empty text clears the status when the pointer leaves, whereas the nullopt of a series
    // below means there is no text to show at all.
    EXPECT_EQ(picture->Move(300, 100, false, false), "");
    // A series shows none.
    auto series = New(kTrigonometric);
    EXPECT_EQ(PictureOf(*series)->Move(300, 100, false, true), std::nullopt);
}

TEST_F(SulcarelPicture, AHandleIsFoundOnlyOnTheProfilesInk) {
    auto doc = New(kTrapezoidal);
    auto picture = PictureOf(*doc);
    bool ink = false;
    // The flag is captured by reference, so changing it later switches the ink under the same
    // picture.
    picture->SetInkTest([&](int, int) { return ink; });
    const SGrooveMapping m = picture->GetMapping();
    // The ridge from x = 0.25 to 0.5 at depth 0.25.
    picture->Move(m.ToPixelX(0.375), m.ToPixelY(0.25), false, true);
    EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_ARROW);
    ink = true;
    picture->Move(m.ToPixelX(0.375), m.ToPixelY(0.25), false, true);
    EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_DEPTH);
    EXPECT_EQ(picture->GetHoveredHandle(), GROOVE_HANDLE_DEPTH);
    picture->Press(m.ToPixelX(0.375), m.ToPixelY(0.25));
    picture->Move(m.ToPixelX(0.375), m.ToPixelY(0.3), true, true);
    // Compared with the pixel mapped back, not with 0.3, since the pointer can only stand on whole
    // pixels.
    EXPECT_NEAR(doc->GetGraph().GetRecord().GetTrapezoid()->depth, m.ToWorldY(m.ToPixelY(0.3)),
                1e-12);
    picture->Release();
    EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_ARROW);
}

// An empty document must survive pointer events: the hand may be selected, but the next move falls
// back to the arrow and a press is refused.
TEST_F(SulcarelPicture, WithoutAProfileOnlyTheArrowShows) {
    CSulcarelDoc doc;
    CProfilePicture picture(doc);
    picture.SetMappingRect(kRect);
    picture.SetInkTest([](int, int) { return true; });
    EXPECT_TRUE(picture.SelectTool(CProfilePicture::MODE_HAND));
    picture.Move(100, 100, false, true);
    EXPECT_EQ(picture.GetMode(), CProfilePicture::MODE_ARROW);
    EXPECT_EQ(picture.GetActiveHandle(), 1);
    EXPECT_FALSE(picture.Press(100, 100));
    EXPECT_FALSE(picture.SelectTool(CProfilePicture::MODE_NODE));
}

// ---- pan and zoom

TEST_F(SulcarelPicture, ThePanKeepsTheGrabbedPointUnderThePointer) {
    for (const int type : {kTrapezoidal, kTrigonometric}) {
        SCOPED_TRACE(type);
        auto doc = New(type);
        auto picture = PictureOf(*doc);
        ASSERT_TRUE(picture->SelectTool(CProfilePicture::MODE_HAND));
        const SGrooveMapping before = picture->GetMapping();
        // The grabbed point in profile units, taken before the pan: x = 200 / 500 − 0.1 = 0.3.
        const double gx = before.ToWorldX(200), gy = before.ToWorldY(120);
        picture->Press(200, 120);
        EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_PANNING);
        picture->Move(260, 80, true, true);
        // A second step in another direction shows that the shift is measured from the grab and
        // does not drift. The result may be off by one pixel through truncation.
        picture->Move(237, 161, true, true);
        const SGrooveMapping after = picture->GetMapping();
        EXPECT_LE(std::abs(after.ToPixelX(gx) - 237), 1);
        EXPECT_LE(std::abs(after.ToPixelY(gy) - 161), 1);
        picture->Release();
        EXPECT_EQ(picture->GetMode(), CProfilePicture::MODE_HAND);
        // The full view stays for "Normal size".
        EXPECT_EQ(doc->GetGraph().GetFullView().xMin, -0.1);
    }
}

// Each move with the button down makes one zoom step, whose direction depends on the pointer's
// height relative to the press.
TEST_F(SulcarelPicture, ZoomStopsAtTenThousandAndAtTwoPixelsAPeriod) {
    auto doc = New(kTrapezoidal);
    auto picture = PictureOf(*doc);
    ASSERT_TRUE(picture->SelectTool(CProfilePicture::MODE_ZOOM));
    picture->Press(300, 200);
    // Level with the anchor zooms in.
    for (int i = 0; i < 400; ++i)
        picture->Move(300, 200, true, true);
    const double in = picture->GetMapping().Scale();
    // The step that passes the limit is still carried out and the next ones do nothing, so the
    // scale ends at or just above the limit, by less than one factor of 50/48. At that factor the
    // rise from 500 to 10000 takes 74 steps, so 400 moves are ample.
    EXPECT_GE(in, kGrooveMaxPeriodPixels);
    EXPECT_LT(in, kGrooveMaxPeriodPixels * 50.0 / 48.0);
    picture->Move(300, 200, true, true);
    // Exact equality: at the limit a further move must leave the view untouched.
    EXPECT_EQ(picture->GetMapping().Scale(), in);
    // Lower zooms out.
    for (int i = 1; i < 800; ++i)
        picture->Move(300, 200 + i, true, true);
    const double out = picture->GetMapping().Scale();
    EXPECT_LE(out, kGrooveMinPeriodPixels);
    // The same rule downwards: the last step may go below the minimum, but by less than a factor
    // of 48/52.
    EXPECT_GT(out, kGrooveMinPeriodPixels * 48.0 / 52.0);
    picture->Release();
    // The view belongs to the document's graph, so restoring it there is enough for the picture's
    // mapping to return to 500 pixels a period.
    doc->GetGraph().RestoreFullView();
    EXPECT_DOUBLE_EQ(picture->GetMapping().Scale(), 500.0);
}

} // namespace
