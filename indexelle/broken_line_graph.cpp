#include "indexelle/broken_line_graph.h"

#include "common/decimal_exponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Widens [lo, hi] by half its span on each side when that stays strictly inside
// [fullLo, fullHi]; otherwise the axis takes the full bounds. A shown range given upside down
// (a zoom rectangle dragged backwards) is widened as the axis it stands for.
void WidenAxis(double& lo, double& hi, double fullLo, double fullHi) {
    if (hi < lo)
        std::swap(lo, hi);
    const double a = std::min(fullLo, fullHi);
    const double b = std::max(fullLo, fullHi);
    const double half = (hi - lo) / 2.0;
    const double wideLo = lo - half;
    const double wideHi = hi + half;
    if (wideLo > a && wideHi < b) {
        lo = wideLo;
        hi = wideHi;
    } else {
        lo = a;
        hi = b;
    }
}

} // namespace

// Natural ends (kind 0): no curvature at the first and the last wavelength, as the kernel
// interpolates the same files.
CBrokenLineGraph::CBrokenLineGraph() : m_spline(0) {}

void CBrokenLineGraph::Create(int count, const double* wavelength, const double* n, const double* k,
                              const SRIRange& range) {
    SetPoints(count, wavelength, n, k);
    m_full = range;
    m_current = range;
    ExponentsFrom(range.y0, range.y1);
    m_toolMode = kBrokenLineAim;
}

void CBrokenLineGraph::Destroy() {
    SetPoints(0, nullptr, nullptr, nullptr);
    m_toolMode = kBrokenLineNoTool;
}

void CBrokenLineGraph::SetPoints(int count, const double* wavelength, const double* n,
                                 const double* k) {
    if (count < 1 || wavelength == nullptr || n == nullptr || k == nullptr) {
        m_count = 0;
        m_wavelength = m_n = m_k = nullptr;
        m_spline.Set(-1, nullptr, nullptr);
        m_values.clear();
        return;
    }
    m_count = count;
    m_wavelength = wavelength;
    m_n = n;
    m_k = k;
    SetSplineNodes(count, wavelength, n, k);
}

void CBrokenLineGraph::SetSplineNodes(int count, const double* wavelength, const double* n,
                                      const double* k) {
    if (count < 1 || wavelength == nullptr || n == nullptr || k == nullptr)
        throw std::invalid_argument("a spline needs at least one row");
    // The spline keeps a pointer to the values: it lets go of the old array before it goes.
    m_spline.Set(-1, nullptr, nullptr);
    m_values.assign(static_cast<size_t>(count), Cmpl(0.0, 0.0));
    for (int i = 0; i < count; ++i)
        m_values[static_cast<size_t>(i)] = Cmpl(n[i], k[i]);
    m_spline.Set(count - 1, wavelength, m_values.data());
}

void CBrokenLineGraph::SetRange(const SRIRange& range) {
    m_full = range;
    m_current = range;
}

void CBrokenLineGraph::ZoomOut() {
    WidenAxis(m_current.x0, m_current.x1, m_full.x0, m_full.x1);
    WidenAxis(m_current.y0, m_current.y1, m_full.y0, m_full.y1);
}

void CBrokenLineGraph::UpdateExponents() {
    ExponentsFrom(std::min(m_current.y0, m_current.y1), std::max(m_current.y0, m_current.y1));
}

void CBrokenLineGraph::ExponentsFrom(double minimum, double maximum) {
    // A value v > 0 is m·10^e with 1 <= m < 10; 0 counts as 1e-10, the bottom of the axis.
    m_lowerExponent = DecimalExponent(minimum);
    m_logMantissa = std::log10(DecimalMantissa(minimum));
    m_upperExponent = DecimalExponent(maximum);
}

bool CBrokenLineGraph::SetToolMode(int tool) {
    if (!IsCreated() ||
        (tool != kBrokenLineAim && tool != kBrokenLineZoom && tool != kBrokenLineCentre))
        return false;
    m_toolMode = tool;
    return true;
}
