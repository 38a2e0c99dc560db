// CProfileCellEdit: the rule of a Sulcarel profile table for one value typed into one cell,
// applied to the profile record and to the cells that follow from it.
//
// The table (profile_table.h) shows the record in absolute units: lengths · period P, heights
// of a series, polygon or curve · P · PSC. A rule takes the number v the cell's text reads as
// (for the lengths of rows 2 … 4 of the shapes n = v / P), changes the record through its
// validating operations and rewrites the dependent cells ("%lf", angles with a degree sign):
//
//   trapezoid, common     SGrooveShape::SetTrapezoidParameter(row, n); left or right angle:
//                         the ridge follows; ridge: the land; land: the right angle; depth:
//                         both angles (their tangents scale with the depth)
//              lamellar   angles stay 89.9999°; ridge: the land follows; land: the ridge;
//                         depth: ridge and land
//              triangular angle: the depth follows from both angles; ridge and land stay 0;
//                         depth: both angles scale their tangents
//              sawtooth   angle: the other is 90° minus it, the depth follows; ridge and land
//                         stay 0; depth d: the apex on the half circle over the period,
//                         w = (1 − √(1 − 4d²)) / 2, angle atan(d / w) on the steeper side
//   sine trapezoid        SGrooveShape::SetSineParameter(row, n); sinusoidal: only the depth
//   series                a letter or harmonic that another term already has is refused, then
//                         STrigProfile::SetCell (coefficient v / (P · PSC))
//   polygon               CGTPolygon::SetNodeCoordinate(row − 1, x = v / P or y = v / (P · PSC))
//   curve                 SCubicSplineCurve::SetNode(row, …); its end nodes stay
//
// A refused value leaves the record exactly as it was and writes no cell; the caller puts the
// old text back and warns. The edited cell itself may be rewritten by the rule (a degree sign
// added, a fixed value such as "89.9999°" or "0" set back).
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_record.h"

#include <functional>
#include <string>

class CProfileCellEdit {
public:
    // Writes a cell (the document's table and its list).
    using FSetCell = std::function<void(int row, int column, std::string text)>;

    // `table` is read for the texts of the edited row (a series' letter and harmonic);
    // `setCell` writes every cell the rule rewrites.
    CProfileCellEdit(CProfileRecord& record, int subtype, double period, double psc,
                     const CTextTable& table, FSetCell setCell);

    // Applies `value`, the number of the text now in (row, column), by the record's type and
    // the subtype. True when accepted (also for a cell no rule covers, which changes nothing);
    // false when refused.
    bool Apply(int row, int column, double value);

private:
    bool ApplyTrapezoid(STrapezoidProfile& t, int row, double n);
    bool ApplyLamellar(STrapezoidProfile& t, int row, double n);
    // Triangular and sawtooth: no flats, the two walls span the period.
    bool ApplyTriangle(STrapezoidProfile& t, int row, double n);
    bool ApplyCommonTrapezoid(STrapezoidProfile& t, int row, double n);
    bool ApplySineTrapezoid(SSineTrapezoidProfile& s, int row, double n);
    bool ApplySeries(STrigProfile& series, int row, int column, double v);
    bool ApplyPolygon(CGTPolygon& polygon, int row, int column, double v);
    bool ApplySpline(SCubicSplineCurve& curve, int row, int column, double v);

    // The value cell of a shape's row: a length · P, an angle with its degree sign, a fixed
    // text, or the edited text with a degree sign added.
    void SetLength(int row, double length);
    void SetAngle(int row, double degrees);
    void SetText(int row, std::string text);
    void AddDegreeSign(int row);

    CProfileRecord& m_record;
    const int m_subtype;
    const double m_period;
    const double m_psc;
    const CTextTable& m_table;
    const FSetCell m_setCell;
};
