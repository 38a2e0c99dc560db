#include "sulcarel/profile_cell_edit.h"

#include "common/constants.h"
#include "kernel/border_profile_format.h"
#include "sulcarel/profile_cell_text.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;
constexpr int kLeftRow = 0, kRightRow = 1, kRidgeRow = 2, kLandRow = 3, kDepthRow = 4;
constexpr int kValueColumn = 1;
constexpr int kLetterColumn = 1, kHarmonicColumn = 2, kCoefficientColumn = 3;
constexpr int kXColumn = 1, kYColumn = 2;

constexpr double kMinAngle = 1e-6, kMaxAngle = 89.999999;
constexpr double kMaxDepth = 100.0;

bool Within(double v, double lo, double hi) {
    return lo <= v && v <= hi; // NaN fails
}

bool IsAngle(double degrees) {
    return Within(degrees, kMinAngle, kMaxAngle);
}

double Tan(double degrees) {
    return std::tan(degrees * kRadiansPerDegree);
}

double AtanDegrees(double v) {
    return std::atan(v) / kRadiansPerDegree;
}

} // namespace

CProfileCellEdit::CProfileCellEdit(CProfileRecord& record, int subtype, double period, double psc,
                                   const CTextTable& table, FSetCell setCell)
    : m_record(record), m_subtype(subtype), m_period(period), m_psc(psc), m_table(table),
      m_setCell(std::move(setCell)) {}

bool CProfileCellEdit::Apply(int row, int column, double value) {
    // The shapes' lengths (ridge, land, depth) are kept in period units; angles and
    // frequencies hold for any period.
    const double n = row >= kRidgeRow ? value / m_period : value;
    if (STrapezoidProfile* t = m_record.GetTrapezoid())
        return column != kValueColumn || ApplyTrapezoid(*t, row, n);
    if (SSineTrapezoidProfile* s = m_record.GetSineTrapezoid())
        return column != kValueColumn || ApplySineTrapezoid(*s, row, n);
    if (STrigProfile* series = m_record.GetTrig())
        return ApplySeries(*series, row, column, value);
    if (CGTPolygon* polygon = m_record.GetPolygon())
        return ApplyPolygon(*polygon, row, column, value);
    if (SCubicSplineCurve* curve = m_record.GetSpline())
        return ApplySpline(*curve, row, column, value);
    return true;
}

bool CProfileCellEdit::ApplyTrapezoid(STrapezoidProfile& t, int row, double n) {
    switch (m_subtype) {
    case kLamellar:
        return ApplyLamellar(t, row, n);
    case kTriangular:
    case kSawtooth:
        return ApplyTriangle(t, row, n);
    default:
        return ApplyCommonTrapezoid(t, row, n);
    }
}

bool CProfileCellEdit::ApplyCommonTrapezoid(STrapezoidProfile& t, int row, double n) {
    if (!t.SetTrapezoidParameter(row, n))
        return false;
    switch (row) {
    case kLeftRow:
    case kRightRow:
        SetLength(kRidgeRow, t.ridge);
        AddDegreeSign(row);
        break;
    case kRidgeRow:
        SetLength(kLandRow, t.land);
        break;
    case kLandRow:
        SetAngle(kRightRow, t.right);
        break;
    default:
        SetAngle(kLeftRow, t.left);
        SetAngle(kRightRow, t.right);
        break;
    }
    return true;
}

bool CProfileCellEdit::ApplyLamellar(STrapezoidProfile& t, int row, double n) {
    switch (row) {
    case kLeftRow:
    case kRightRow:
        // The walls stay upright.
        SetText(row, LamellarWallText());
        return true;
    case kRidgeRow:
        if (!t.SetTrapezoidParameter(kRidgeRow, n))
            return false;
        SetLength(kLandRow, t.land);
        return true;
    case kLandRow: {
        // The ridge that keeps the period, 1 − land − depth (cot left + cot right); setting it
        // moves the land to the value typed.
        const double ridge = 1.0 - n - t.GetLeftSlopeWidth() - t.GetRightSlopeWidth();
        if (!t.SetTrapezoidParameter(kRidgeRow, ridge))
            return false;
        SetLength(kRidgeRow, t.ridge);
        return true;
    }
    default: {
        if (!Within(n, 0.0, kMaxDepth))
            return false;
        const SGrooveShape old = t;
        t.depth = n;
        if (!t.UpdateDependent(kRidgeRow)) {
            static_cast<SGrooveShape&>(t) = old;
            return false;
        }
        SetLength(kRidgeRow, t.ridge);
        SetLength(kLandRow, t.land);
        return true;
    }
    }
}

bool CProfileCellEdit::ApplyTriangle(STrapezoidProfile& t, int row, double n) {
    const bool sawtooth = m_subtype == kSawtooth;
    switch (row) {
    case kLeftRow:
    case kRightRow: {
        if (!IsAngle(n))
            return false;
        const SGrooveShape old = t;
        const int other = row == kLeftRow ? kRightRow : kLeftRow;
        (row == kLeftRow ? t.left : t.right) = n;
        // A sawtooth's walls meet at a right angle.
        if (sawtooth)
            (row == kLeftRow ? t.right : t.left) = 90.0 - n;
        // depth = tan a · tan b / (tan a + tan b): the two walls span the period.
        if (!t.UpdateDependent(kDepthRow)) {
            static_cast<SGrooveShape&>(t) = old;
            return false;
        }
        if (sawtooth)
            SetAngle(other, other == kLeftRow ? t.left : t.right);
        SetLength(kDepthRow, t.depth);
        AddDegreeSign(row);
        return true;
    }
    case kRidgeRow:
    case kLandRow:
        SetText(row, "0");
        return true;
    default: {
        // A depth past 100 periods is refused like every other: no file could hold it.
        if (!Within(n, 0.0, kMaxDepth))
            return false;
        double left = 0.0, right = 0.0;
        if (sawtooth) {
            // A right angle at the apex puts it on the half circle over the period: at x = w,
            // w (1 − w) = d², w = (1 − √(1 − 4d²)) / 2 on the side of the steeper wall, whose
            // angle is atan(d / w). Past d = 0.5 there is no such apex.
            const double w = (1.0 - std::sqrt(1.0 - 4.0 * n * n)) / 2.0;
            if (!(w > 0.0 && w < 1.0))
                return false;
            const double steep = AtanDegrees(n / w);
            left = t.left > 45.0 ? steep : 90.0 - steep;
            right = 90.0 - left;
        } else {
            // Both tangents scale with the depth, so the walls still span the period.
            const double k = n / t.depth;
            left = AtanDegrees(Tan(t.left) * k);
            right = AtanDegrees(Tan(t.right) * k);
        }
        if (!IsAngle(left) || !IsAngle(right))
            return false;
        t.left = left;
        t.right = right;
        t.depth = n;
        SetAngle(kLeftRow, left);
        SetAngle(kRightRow, right);
        return true;
    }
    }
}

bool CProfileCellEdit::ApplySineTrapezoid(SSineTrapezoidProfile& s, int row, double n) {
    if (m_subtype == kSinusoidal) {
        // A sinusoid is its depth alone.
        if (row == kLeftRow || row == kRightRow) {
            SetText(row, "1");
            return true;
        }
        if (row == kRidgeRow || row == kLandRow) {
            SetText(row, "0");
            return true;
        }
        return s.SetSineParameter(kDepthRow, n);
    }
    if (!s.SetSineParameter(row, n))
        return false;
    switch (row) {
    case kLeftRow:
    case kRightRow:
        SetLength(kRidgeRow, s.ridge);
        break;
    case kRidgeRow:
        SetLength(kLandRow, s.land);
        break;
    case kLandRow:
        // A frequency, not a length.
        m_setCell(kRightRow, kValueColumn, DependentCellText(s.right));
        break;
    default:
        break;
    }
    return true;
}

bool CProfileCellEdit::ApplySeries(STrigProfile& series, int row, int column, double v) {
    if (column == kLetterColumn || column == kHarmonicColumn) {
        // One term of each kind and harmonic: two would be one term written twice.
        const bool cosine = m_table.GetCell(row, kLetterColumn) == "C";
        const double harmonic = CellNumber(m_table.GetCell(row, kHarmonicColumn));
        for (int i = 0; i < series.TermCount(); ++i) {
            const STrigTerm& term = series.terms[static_cast<size_t>(i)];
            if (i != row && term.cosine == cosine && term.harmonic == harmonic)
                return false;
        }
        return series.SetCell(row, column, m_table.GetCell(row, column));
    }
    if (column == kCoefficientColumn)
        return series.SetCell(
            row, column,
            FormatProfileNumberExact(v / (m_period * m_psc), EProfileNumberForm::General12));
    return true;
}

bool CProfileCellEdit::ApplyPolygon(CGTPolygon& polygon, int row, int column, double v) {
    // Row 0 is the end point (0, 0): row r shows node r − 1.
    bool accepted = true;
    if (column == kXColumn)
        accepted = polygon.SetNodeCoordinate(row - 1, 0, v / m_period);
    else if (column == kYColumn)
        accepted = polygon.SetNodeCoordinate(row - 1, 1, v / (m_period * m_psc));
    else
        return true;
    if (accepted)
        polygon.randomized = false; // no longer the rough profile that was made
    return accepted;
}

bool CProfileCellEdit::ApplySpline(SCubicSplineCurve& curve, int row, int column, double v) {
    if (column != kXColumn && column != kYColumn)
        return true;
    // Every row is a node; the first and the last are the ends of the period, (0, 0) and
    // (1, 0), which a file must keep to be read again.
    if (row <= 0 || row >= curve.NodeCount() - 1)
        return false;
    const SGTNode node = curve.nodes[static_cast<size_t>(row)];
    return column == kXColumn ? curve.SetNode(row, v / m_period, node.y)
                              : curve.SetNode(row, node.x, v / (m_period * m_psc));
}

void CProfileCellEdit::SetLength(int row, double length) {
    m_setCell(row, kValueColumn, DependentCellText(length * m_period));
}

void CProfileCellEdit::SetAngle(int row, double degrees) {
    m_setCell(row, kValueColumn, DependentAngleText(degrees));
}

void CProfileCellEdit::SetText(int row, std::string text) {
    m_setCell(row, kValueColumn, std::move(text));
}

void CProfileCellEdit::AddDegreeSign(int row) {
    m_setCell(row, kValueColumn, WithDegreeSign(m_table.GetCell(row, kValueColumn)));
}
