#include "sulcarel/profile_graph.h"

#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_sampling.h"

#include <algorithm>

namespace {

constexpr int kCommon = 0, kLamellar = 1, kTriangular = 2, kSawtooth = 3;
constexpr int kSineCommon = 0, kSinusoidal = 1;
// The rows of a shape's table and its value column.
constexpr int kLeftRow = 0, kRightRow = 1, kRidgeRow = 2, kLandRow = 3, kDepthRow = 4;
constexpr int kValueColumn = 1;
// The columns of the heights of a series and a polygon or curve, and of a polygon's X.
constexpr int kCoefficientColumn = 3;
constexpr int kXColumn = 1, kYColumn = 2;

bool Within(double v, double lo, double hi) {
    return lo <= v && v <= hi; // NaN fails
}

} // namespace

void CProfileGraph::SetShapeKind(int kind) {
    m_kind = kind;
    if (kind == kSulcarelTrigonometric) {
        m_fullView.yMin = -0.6;
        m_fullView.yMax = 0.6;
        m_currentView = m_fullView;
    }
}

bool CProfileGraph::SetShapeVariant(int variant, bool apply) {
    if (!HasProfile() || !apply) {
        m_variant = variant;
        return true;
    }
    bool accepted = false;
    switch (m_kind) {
    case kSulcarelTrapezoidal:
        accepted = variant >= kCommon && variant <= kSawtooth && SetTrapezoidVariant(variant);
        break;
    case kSulcarelSineTrapezoidal:
        accepted = variant == kSineCommon || variant == kSinusoidal;
        if (variant == kSinusoidal)
            SetSinusoidal();
        break;
    case kSulcarelTrigonometric:
    case kSulcarelPolygonal:
        accepted = variant == 0;
        break;
    default:
        break;
    }
    if (!accepted) {
        if (m_listener != nullptr)
            m_listener->SelectSubtype(m_variant);
        return false;
    }
    m_variant = variant;
    return true;
}

bool CProfileGraph::SetTrapezoidVariant(int variant) {
    STrapezoidProfile* t = m_record.GetTrapezoid();
    if (t == nullptr)
        return false;
    const SGrooveShape old = *t;
    const auto refuse = [&] {
        static_cast<SGrooveShape&>(*t) = old;
        return false;
    };
    switch (variant) {
    case kLamellar:
        if (!t->SetTrapezoidParameter(0, kLamellarWallAngle) ||
            !t->SetTrapezoidParameter(1, kLamellarWallAngle))
            return refuse();
        SetCell(kLeftRow, kValueColumn, LamellarWallText());
        SetCell(kRightRow, kValueColumn, LamellarWallText());
        SetCell(kRidgeRow, kValueColumn, DependentCellText(t->ridge * m_period));
        return true;
    case kTriangular:
    case kSawtooth:
        // No flats: the two walls span the period and the depth follows from their angles,
        // depth = tan a · tan b / (tan a + tan b); a sawtooth's walls meet at a right angle.
        t->ridge = 0.0;
        t->land = 0.0;
        if (variant == kSawtooth)
            t->right = 90.0 - t->left;
        if (!t->UpdateDependent(4))
            return refuse();
        if (variant == kSawtooth)
            SetCell(kRightRow, kValueColumn, DependentAngleText(t->right));
        SetCell(kRidgeRow, kValueColumn, "0");
        SetCell(kLandRow, kValueColumn, "0");
        SetCell(kDepthRow, kValueColumn, DependentCellText(t->depth * m_period));
        return true;
    default:
        return true;
    }
}

void CProfileGraph::SetSinusoidal() {
    SSineTrapezoidProfile* s = m_record.GetSineTrapezoid();
    if (s == nullptr)
        return;
    // y = (1 − cos 2πx) · depth / 2: each half cosine half a period wide.
    s->left = s->right = 1.0;
    s->ridge = s->land = 0.0;
    SetCell(kLeftRow, kValueColumn, "1");
    SetCell(kRightRow, kValueColumn, "1");
    SetCell(kRidgeRow, kValueColumn, "0");
    SetCell(kLandRow, kValueColumn, "0");
}

bool CProfileGraph::SetPeriod(double period) {
    if (!Within(period, kMinPeriod, kMaxPeriod))
        return false;
    const double r = period / m_period;
    switch (m_kind) {
    case kSulcarelTrapezoidal:
    case kSulcarelSineTrapezoidal:
        // Angles and frequencies hold for any period; ridge, land and depth are lengths.
        ScaleColumn(kValueColumn, r, kRidgeRow, kDepthRow + 1);
        break;
    case kSulcarelTrigonometric:
        ScaleColumn(kCoefficientColumn, r);
        break;
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline:
        ScaleColumn(kXColumn, r);
        ScaleColumn(kYColumn, r);
        break;
    default:
        break;
    }
    SetDepth(m_depth * r);
    m_period = period;
    if (m_listener != nullptr)
        m_listener->TableChanged();
    return true;
}

bool CProfileGraph::SetScalingCoefficient(double psc) {
    if (!Within(psc, kMinScalingCoefficient, kMaxScalingCoefficient))
        return false;
    const double r = psc / m_psc;
    if (m_kind == kSulcarelTrigonometric)
        ScaleColumn(kCoefficientColumn, r);
    else if (m_kind == kSulcarelPolygonal)
        ScaleColumn(kYColumn, r);
    SetDepth(m_depth * r);
    m_psc = psc;
    if (m_listener != nullptr) {
        m_listener->TableChanged();
        m_listener->GraphChanged();
    }
    return true;
}

void CProfileGraph::TakePeriod(double period, double psc) {
    m_period = period;
    m_psc = psc;
}

void CProfileGraph::UpdateDepth() {
    if (!HasProfile())
        return;
    const CGTPolygon* polygon = m_record.GetPolygon();
    const int points = polygon != nullptr ? polygon->NodeCount() : kDepthPointCount;
    double lowest = 0.0, highest = 0.0;
    RecordProfileExtremes(m_record, m_variant, points, &lowest, &highest);
    SetDepth((highest - lowest) * m_period * m_psc);
}

void CProfileGraph::SetCell(int row, int column, std::string text) {
    if (m_table == nullptr || row >= m_table->GetRowCount() || column >= m_table->GetColumnCount())
        return;
    m_table->SetCell(row, column, std::move(text));
    if (m_listener != nullptr)
        m_listener->CellChanged(row, column);
}

void CProfileGraph::ScaleColumn(int column, double r, int first, int end) {
    if (m_table == nullptr || column >= m_table->GetColumnCount())
        return;
    const int rows = m_table->GetRowCount();
    end = end < 0 ? rows : std::min(end, rows);
    for (int row = first; row < end; ++row)
        m_table->SetCell(row, column,
                         EditedCellText(CellNumber(m_table->GetCell(row, column)) * r));
}

void CProfileGraph::SetDepth(double depth) {
    m_depth = depth;
    if (m_listener != nullptr)
        m_listener->DepthChanged(depth);
}
