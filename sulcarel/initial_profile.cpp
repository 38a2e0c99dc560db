/*
 * Builds the starting profile of each groove type and fills the text table that shows it.
 * MakeInitialProfile lays the table out for the type, then hands it to one builder, which sets the
 * numbers of the record and writes the matching cells. The two are filled separately, mostly from
 * literals, so a changed default has to be changed in both places.
 */
#include "sulcarel/initial_profile.h"

#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_table.h"

#include <vector>

namespace {

// Subtype numbers have meaning only within their type: 1 is lamellar for a trapezoid but
// sinusoidal for a sine trapezoid.
constexpr int kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;

// The position in the list is the row, so values must come in the table's row order; column 0 is
// left alone.
void SetValues(CTextTable& table, const std::vector<std::string>& values) {
    for (int row = 0; row < static_cast<int>(values.size()); ++row)
        table.SetCell(row, 1, values[static_cast<size_t>(row)]);
}

std::string Angle(double degrees) {
    return WithDegreeSign(EditedCellText(degrees));
}

// The rows "1", "2", … of a series, polygon or curve, each with its value cells.
void SetNumberedRows(CTextTable& table, const std::vector<std::vector<std::string>>& rows) {
    // Dropping the rows first makes the numbering start at 1.
    table.SetRowCount(0);
    for (const std::vector<std::string>& values : rows) {
        // The count before insertion is the index that appends: with two rows present, the next
        // goes to index 2 and is labelled 3.
        const int row = table.GetRowCount();
        std::vector<std::string> cells{IntegerCellText(row + 1)};
        cells.insert(cells.end(), values.begin(), values.end());
        table.InsertRow(row, std::move(cells));
    }
}

CProfileRecord InitialTrapezoid(int subtype, CTextTable& table) {
    STrapezoidProfile t;
    switch (subtype) {
    case kLamellar:
        t.left = t.right = kLamellarWallAngle;
        t.land = 0.5;
        t.depth = 0.25;
        t.UpdateDependent(2); // ridge = 1 − land − depth (cot left + cot right)
        SetValues(table,
                  {Angle(t.left), Angle(t.right), DependentCellText(t.ridge), "0.5", "0.25"});
        break;
    case kTriangular:
    case kSawtooth:
        t.left = subtype == kTriangular ? 25.0 : 15.0;
        t.right = subtype == kTriangular ? 25.0 : 75.0;
        // For the sawtooth, tan 15° · tan 75° = 1 and the tangents add up to 4, so the depth is
        // 0.25. Both angles must be set before this call.
        t.UpdateDependent(4); // depth = tan a · tan b / (tan a + tan b)
        SetValues(table, {Angle(t.left), Angle(t.right), "0", "0", DependentCellText(t.depth)});
        break;
    default:
        // These values already close the period: each 45° wall spans 0.25, and 0.25 + 0.25 + 2 ·
        // 0.25 = 1, so nothing is derived.
        t.left = t.right = 45.0;
        t.ridge = t.land = t.depth = 0.25;
        SetValues(table, {Angle(t.left), Angle(t.right), "0.25", "0.25", "0.25"});
        break;
    }
    return CProfileRecord(t);
}

CProfileRecord InitialSineTrapezoid(int subtype, CTextTable& table) {
    SSineTrapezoidProfile s;
    if (subtype == kSinusoidal) {
        s.left = s.right = 1.0;
        s.depth = 0.25;
        SetValues(table, {"1", "1", "0", "0", "0.25"});
    } else {
        s.left = s.right = 2.0;
        s.ridge = s.land = s.depth = 0.25;
        SetValues(table, {"2", "2", "0.25", "0.25", "0.25"});
    }
    return CProfileRecord(s);
}

CProfileRecord InitialSeries(CTextTable& table) {
    STrigProfile series;
    // The flag is true for the rows marked C and false for S.
    series.terms = {{true, 0, 0.0001}, {false, 1, 0.07}, {true, 1, -0.0001}};
    SetNumberedRows(table, {{"C", "0", "0.0001"}, {"S", "1", "0.07"}, {"C", "1", "-0.0001"}});
    return CProfileRecord(std::move(series));
}

// The nodes of the initial polygon and curve between their end points.
const std::vector<SGTNode> kInitialNodes = {{0.375, 0.0625}, {0.625, 0.25}};

void SetInitialNodeRows(CTextTable& table) {
    SetNumberedRows(table, {{"0", "0"}, {"0.375", "0.0625"}, {"0.625", "0.25"}, {"1", "0"}});
}

CProfileRecord InitialPolygon(CTextTable& table) {
    auto polygon = std::make_unique<CGTPolygon>();
    // The polygon holds just the inner nodes, while its table also lists the end points (0, 0) and
    // (1, 0).
    polygon->nodes = kInitialNodes;
    polygon->SetRandomizeOptions(DefaultDocumentRandomizeOptions());
    SetInitialNodeRows(table);
    return CProfileRecord(std::move(polygon));
}

CProfileRecord InitialSpline(CTextTable& table) {
    SCubicSplineCurve curve;
    // Unlike the polygon, the curve stores its end points as nodes, and all four must be in place
    // before Build.
    curve.nodes.push_back({0.0, 0.0});
    curve.nodes.insert(curve.nodes.end(), kInitialNodes.begin(), kInitialNodes.end());
    curve.nodes.push_back({1.0, 0.0});
    curve.Build();
    SetInitialNodeRows(table);
    return CProfileRecord(std::move(curve));
}

} // namespace

CProfileRecord MakeInitialProfile(int type, int subtype, CTextTable& table) {
    SetUpProfileTable(type, table);
    switch (type) {
    case kSulcarelTrapezoidal:
        return InitialTrapezoid(subtype, table);
    case kSulcarelSineTrapezoidal:
        return InitialSineTrapezoid(subtype, table);
    case kSulcarelTrigonometric:
        return InitialSeries(table);
    case kSulcarelPolygonal:
        return InitialPolygon(table);
    case kSulcarelCubicSpline:
        return InitialSpline(table);
    default:
        // An unknown type gets a default record, though the table has already been through its
        // set-up.
        return CProfileRecord();
    }
}
