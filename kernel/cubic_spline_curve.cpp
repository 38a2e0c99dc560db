#include "kernel/cubic_spline_curve.h"

#include "kernel/border_profile_format.h"
#include "model/base/numerics.h"
#include "model/check_exception.h"
#include "model/profile_params.h"

#include <algorithm>
#include <cmath>

namespace {

// "There is an error in border parameters.": the input check's refusal of a profile that
// cannot be built.
constexpr int kCheckUnusableProfile = 2;

} // namespace

void SCubicSplineCurve::Build() {
    const int n = NodeCount();
    for (auto* v : {&ax, &bx, &cx, &dx, &ay, &by, &cy, &dy})
        v->assign(n, 0.0);
    if (n == 0)
        return;
    // Cumulative chord length: s0 = 0, s(k+1) = s(k) + |node(k+1) − node(k)|.
    std::vector<double> s(n), x(n), y(n);
    s[0] = 0.0;
    for (int k = 0; k < n; ++k) {
        x[k] = nodes[k].x;
        y[k] = nodes[k].y;
        if (k > 0)
            s[k] = s[k - 1] + std::hypot(x[k] - x[k - 1], y[k] - y[k - 1]);
    }
    PeriodicCubicSplineCoefficients(n, s.data(), x.data(), ax.data(), bx.data(), cx.data(),
                                    dx.data());
    PeriodicCubicSplineCoefficients(n, s.data(), y.data(), ay.data(), by.data(), cy.data(),
                                    dy.data());
}

bool SCubicSplineCurve::SetNode(int index, double x, double y) {
    // The first node is the fixed start of the period, (0, 0). "Lies within" tests: NaN fails.
    if (index <= 0 || index >= NodeCount())
        return false;
    if (!(-1.0 <= x && x <= 2.0) || !(-100.0 <= y && y <= 100.0))
        return false;
    nodes[static_cast<size_t>(index)] = SGTNode{x, y};
    Build();
    return true;
}

bool SCubicSplineCurve::IsFunction() const {
    const int n = NodeCount();
    if (n < 2)
        return true;
    if (static_cast<int>(bx.size()) != n || static_cast<int>(cx.size()) != n ||
        static_cast<int>(dx.size()) != n)
        return false; // no curve built through these nodes
    for (int k = 0; k + 1 < n; ++k) {
        const SGTNode& a = nodes[static_cast<size_t>(k)];
        const SGTNode& b = nodes[static_cast<size_t>(k + 1)];
        if (!(b.x > a.x))
            return false;
        // x′(t) = c + 2·e·t + 3·f·t² on 0 ≤ t ≤ d: not negative at both ends and, for f > 0, at
        // its minimum t* = −e / (3·f) when that lies inside the segment.
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        const double c = bx[k], e = cx[k], f = dx[k];
        if (!(c >= 0.0) || !(c + 2.0 * e * d + 3.0 * f * d * d >= 0.0))
            return false;
        if (f > 0.0) {
            const double t = -e / (3.0 * f);
            if (t > 0.0 && t < d && !(c + 2.0 * e * t + 3.0 * f * t * t >= 0.0))
                return false;
        }
    }
    return true;
}

bool SCubicSplineCurve::SaveToFile(const std::string& path, double period) const {
    std::string text = ProfileHeaderLine(PROFILE_FILE_CUBIC_SPLINE, 0);
    // The "%f" of this line keeps six decimals, so it is kept only when it reads back exactly.
    text += ProfilePeriodLine(period, EProfileNumberForm::Fixed);
    for (const SGTNode& node : nodes)
        text += FormatProfileNumber(node.x, EProfileNumberForm::General12) + " " +
                FormatProfileNumber(node.y, EProfileNumberForm::General12) + "\n";
    return WriteProfileFileText(path, text);
}

std::unique_ptr<CGTPolygon> SCubicSplineCurve::ToPolygon() const {
    const int n = NodeCount();
    auto polygon = std::make_unique<CGTPolygon>();
    // Chord lengths of the segments and their sum.
    std::vector<double> chord(n > 1 ? n - 1 : 0);
    double length = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        chord[k] = std::hypot(nodes[k + 1].x - nodes[k].x, nodes[k + 1].y - nodes[k].y);
        length += chord[k];
    }
    // Compared as a double before it becomes a count: 500 points a period of curve is more
    // than an int holds (or memory) from a length of some 4e6 on, and a curve that needs more
    // nodes than a polygonal profile holds cannot be used as one (nor one without a length).
    const double byLength = std::trunc(500.0 * length);
    if (!(byLength <= CPolyProfile::kMaxSegmentCount) || n > CPolyProfile::kMaxSegmentCount)
        throw CCheckException(kCheckUnusableProfile);
    const int m = std::max(n, static_cast<int>(byLength));
    polygon->nodes.assign(m, SGTNode{});
    if (m == 0)
        return polygon;
    const bool built = static_cast<int>(ax.size()) == n;
    int p = 0;
    for (int k = 0; k + 1 < n && built && length > 0.0; ++k) {
        // Points in proportion to the chord; the last segment takes what remains but one,
        // which is the closing node (1, 0).
        int e = k + 2 < n ? static_cast<int>(chord[k] / length * m) : m - p - 1;
        if (e > m - 1 - p)
            e = m - 1 - p;
        for (int j = 0; j < e; ++j) {
            const double t = j * chord[k] / e;
            polygon->nodes[p].x = ax[k] + t * (bx[k] + t * (cx[k] + t * dx[k]));
            polygon->nodes[p].y = ay[k] + t * (by[k] + t * (cy[k] + t * dy[k]));
            ++p;
        }
    }
    polygon->nodes[m - 1] = SGTNode{1.0, 0.0};
    return polygon;
}

void StoreCubicSplineProfile(CCubicSplineProfile& profile, const std::vector<SGTNode>& nodes) {
    SCubicSplineCurve curve;
    curve.nodes = nodes;
    curve.Build();
    const int n = curve.NodeCount();
    // The count first: its range check refuses a curve the block cannot hold before any array
    // is touched.
    profile.NodeCount().SetValue(n);
    std::vector<double> x(nodes.size()), y(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        x[k] = nodes[k].x;
        y[k] = nodes[k].y;
    }
    const std::pair<CRealBufParam*, const std::vector<double>*> arrays[] = {
        {&profile.NodeX(), &x},     {&profile.NodeY(), &y},     {&profile.XA(), &curve.ax},
        {&profile.XB(), &curve.bx}, {&profile.XC(), &curve.cx}, {&profile.XD(), &curve.dx},
        {&profile.YA(), &curve.ay}, {&profile.YB(), &curve.by}, {&profile.YC(), &curve.cy},
        {&profile.YD(), &curve.dy}};
    for (const auto& [array, values] : arrays) {
        array->UpdateSize();
        const int first = array->GetFirstIndex();
        for (int k = 0; k < n; ++k)
            array->GetAt(first + k).SetValue((*values)[static_cast<size_t>(k)]);
    }
}
