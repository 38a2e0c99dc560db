#include "gui/editor/layer_picture.h"

#include "common/constants.h"
#include "gui/core/active_project_input.h"
#include "gui/editor/layer_colors.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "kernel/cubic_spline_curve.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
constexpr ColorRef kWhite = MakeRgb(255, 255, 255);
// The wedge between the normal and the incident ray.
constexpr ColorRef kWedgeColour = MakeRgb(160, 255, 160);
// The Greek theta of the sketch.
constexpr const char* kThetaSymbol = "\xCE\xB8";

// trunc as an int. The picture's values are pixel counts; a value beyond any picture (or not a
// number, from a degenerate input) is held at a size no drawing surface reaches, so that the
// conversion stays defined.
int Trunc(double x) {
    constexpr double kFar = 1 << 28;
    if (!(x == x))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(x, -kFar, kFar)));
}

// Runs a step that reads the input; a parameter-model or memory-manager error is shown in its
// box, a profile the kernel refuses is taken as no profile. False then: the step ended early.
bool ReadReported(const std::function<void()>& body) {
    try {
        return RunReported(body);
    } catch (const CCheckException&) {
        return false;
    }
}

double Element(CRealBufParam& array, int k) {
    return array.GetAt(array.GetFirstIndex() + k).GetStoredValue();
}

// One border as the picture draws it: a pixel row per column (`rows`, W + 1 entries, drawn
// `shift` columns to the right), or a polygon (`nodes` in period units, heights scaled, drawn
// from its periods `shift` pixels to the right of the picture's grid). `ref` is the row of
// the border's reference line. An edge of the picture is a row array that is the same in every
// column.
struct SBorderShape {
    bool polygon = false;
    bool edge = false;
    std::vector<int> rows;
    std::vector<SGTNode> nodes;
    int shift = 0;
    int ref = 0;
};

class CLayerPicture {
public:
    CLayerPicture(CLvxInParams& in, ILayerCanvas& dc, SLvxRect& rect)
        : m_in(in), m_dc(dc), m_rect(rect) {}

    void Draw(int first, int last);

private:
    // ---- reading the input
    double Extent(int k, bool top) const;
    double ShiftNm(int k) const;

    // ---- the borders; false: the picture ends (the text is written)
    bool BuildShape(int i, SBorderShape* shape);
    bool BuildTrapezoid(const CBorderParams& b, double Hn, std::vector<int>* rows);
    void BuildSineTrapezoid(const CBorderParams& b, double Hn, std::vector<int>* rows) const;
    void BuildTrigonometric(const CBorderParams& b, CTrigProfile& trig,
                            std::vector<int>* rows) const;
    static std::vector<SGTNode> PolygonNodes(const CBorderParams& b, CPolyProfile& poly);
    static std::vector<SGTNode> SplineNodes(CCubicSplineProfile& spline);
    int ColumnShift(double offset) const;
    int PolygonShift(double offset) const;

    // ---- drawing
    void DrawBorder(const SBorderShape& shape);
    void Fill(const SBorderShape& upper, const SBorderShape& lower, ColorRef colour);
    void CollectSegmentCrossings(const SBorderShape& polygon, int x, std::vector<int>* rows) const;
    SBorderShape Edge(int row) const;
    int Wrap(int column) const;
    double Position(int x) const { return static_cast<double>(((x % m_w) + m_w) % m_w) / m_w; }

    CLvxInParams& m_in;
    ILayerCanvas& m_dc;
    SLvxRect& m_rect;
    SLvxRect m_client;
    int m_W = 0;     // columns 0 … W
    int m_w = 1;     // pixels per period
    double m_s = 0;  // pixels per nanometre
    double m_P = 1;  // the period in nm
    int m_ref = 0;   // the row of the reference line of the border at hand
    int m_count = 0; // "number of borders"
};

double CLayerPicture::Extent(int k, bool top) const {
    double bottom = 0.0, high = 0.0;
    const int slot = m_in.GetLayerList().GetLayer(k)->GetBorderIndex();
    if (!m_in.GetCurrentSectionProfile(slot, &bottom, &high))
        return 0.0; // no profile at this section: the border lies on its reference line
    return top ? high : bottom;
}

double CLayerPicture::ShiftNm(int k) const {
    return m_in.GetLayerList().GetLayer(k)->Shift().GetValueIn(LENGTH_UNIT_NM);
}

void CLayerPicture::Draw(int first, int last) {
    m_client = m_rect;
    if (first == 0)
        m_rect.top += kIncidenceBand;
    if (m_rect.Width() > 0 && m_rect.Height() > 0)
        m_dc.FillBackground(m_rect);
    if (first < 0)
        return;
    // A picture without a column or a row has no period to divide by.
    if (m_rect.Width() < 1 || m_rect.Height() < 1)
        return;
    m_count = m_in.GetLayerList().GetCount();
    if (m_count < 2 || first > last || first > m_count - 1)
        return; // no border to draw
    last = std::min(last, m_count - 1);
    m_P = m_in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int f = std::max(first, 1);

    // The height to fit, from the top of b_f down to the lowest point drawn.
    double H = 0.0, topF = 0.0;
    ReadReported([&] {
        topF = Extent(f, true);
        H = topF * m_P;
        for (int k = f; k < last; ++k)
            H += ShiftNm(k);
        if (last < m_count - 1 && last != 0)
            H += ShiftNm(last);
        if (last != 0)
            H -= Extent(last, false) * m_P;
        else if (f == 1)
            H -= Extent(1, false) * m_P;
        if (last + 1 < m_count)
            H -= Extent(last + 1, false) * m_P;
    });

    m_W = m_rect.right - m_rect.left;
    const SLayerPictureFit fit = FitLayerPicture(m_W, m_rect.bottom - m_rect.top, H, m_P);
    m_w = std::max(fit.w, 1);
    m_rect.top += fit.m;
    m_rect.bottom -= fit.m;
    m_s = H != 0.0 ? (m_rect.bottom - m_rect.top) / H : 0.0;
    m_ref = m_rect.top + Trunc(m_s * topF * m_P);

    // The region above b_f reaches the top edge of the whole picture.
    SBorderShape upper = Edge(m_client.top - 1);
    const int L = last == m_count - 1 ? last - 1 : last;
    ColorRef painted = kWhite;
    try {
        for (int i = f; i <= L + 1; ++i) {
            SBorderShape shape;
            if (!BuildShape(i, &shape))
                return;
            // Above b_f only for a picture of the medium of incidence: a picture that starts
            // deeper keeps the background above its first border.
            if (i > f || first == 0) {
                painted = GetLayerColor(m_in, i - 1);
                Fill(upper, shape, painted);
            }
            DrawBorder(shape);
            if (i <= L)
                m_ref += Trunc(m_s * ShiftNm(i));
            upper = std::move(shape);
        }
        if (last == m_count - 1) {
            painted = GetLayerColor(m_in, m_count - 1);
            Fill(upper, Edge(m_client.bottom), painted);
        }
    } catch (const CLvxException& e) {
        ReportKernelException(e);
        return;
    } catch (const CMemException& e) {
        ReportMemException(e);
        return;
    } catch (const CCheckException&) {
        // A curve that gives no usable polygon (a spline too long for one): nothing to draw.
        DrawCentredLabel(m_dc, m_rect, kProfileDoesNotExist, kWhite);
        return;
    }
    if (fit.m < 0)
        DrawCentredLabel(m_dc, m_rect, kBorderShiftTooLarge, painted);
    if (first == 0) {
        // The incidence of the first plane wave on the current plane section.
        bool found = false;
        double polar = 0.0, azimuth = 0.0;
        ReadReported([&] {
            const int nM = m_in.MeridionalSections().GetValue();
            const int nS = m_in.SagittalSections().GetValue();
            found = m_in.GetSectionIncidence((nM - 1) / 2 + m_in.GetCurrentMeridionalSection(),
                                             (nS - 1) / 2 + m_in.GetCurrentSagittalSection(), 0, 0,
                                             &polar, &azimuth);
        });
        if (found)
            DrawIncidenceIndicator(m_dc, kIncidenceBand, polar * kDegreesPerRadian, kThetaSymbol);
    }
}

SBorderShape CLayerPicture::Edge(int row) const {
    SBorderShape edge;
    edge.edge = true;
    edge.rows.assign(m_W + 1, row);
    edge.ref = row;
    return edge;
}

int CLayerPicture::ColumnShift(double offset) const {
    double phi = std::isfinite(offset) ? offset / m_P : 0.0;
    if (std::fabs(phi) > 4.0)
        phi -= std::floor(phi);
    while (phi > 0.99999999)
        phi -= 1.0;
    while (phi < 0.0)
        phi += 1.0;
    return Trunc(m_w * phi);
}

int CLayerPicture::PolygonShift(double offset) const {
    // The input's checks keep an offset within a period either way, and so the shift within
    // one period of pixels. An offset of many periods (the parameter itself reaches 5e10 nm)
    // draws the same picture from the remainder: its periods would otherwise start millions of
    // pixels left of the picture.
    const double d = std::trunc(m_w * (std::isfinite(offset) ? offset : 0.0) / m_P);
    return Trunc(std::fmod(d, m_w));
}

bool CLayerPicture::BuildShape(int i, SBorderShape* shape) {
    CBorderParams& b = *m_in.GetLayerBorder(i);
    const double Hn = Extent(i, true) * m_P;
    const double offset =
        m_in.GetLayerList().GetLayer(i)->ProfileOffset().GetValueIn(LENGTH_UNIT_NM);
    shape->ref = m_ref;
    const int type = b.ShapeType().GetValue();
    int kind = -1; // the section cell's kind of a section-dependent border
    if (type == BORDER_SECTION_DEPENDENT) {
        const int nM = m_in.MeridionalSections().GetValue();
        const int nS = m_in.SagittalSections().GetValue();
        const int si = m_in.GetCurrentMeridionalSection() + nM / 2;
        const int sj = m_in.GetCurrentSagittalSection() + nS / 2;
        kind = b.GetSectionKind(si, sj, nM, nS);
        // The drawing reads the border where it is: resolving never resets a profile.
        if (kind == SECTION_POLYGONAL) {
            shape->polygon = true;
            shape->nodes = PolygonNodes(b, *b.ResolveSectionPolyProfile(si, sj, nM, nS, false));
        } else if (kind == SECTION_CUBIC_SPLINE) {
            shape->polygon = true;
            shape->nodes = SplineNodes(*b.ResolveSectionSplineProfile(si, sj, nM, nS));
        } else if (kind == SECTION_TRIGONOMETRIC) {
            BuildTrigonometric(b, *b.ResolveSectionTrigProfile(si, sj, nM, nS), &shape->rows);
        } else {
            // No profile set for this section: the border's own series.
            BuildTrigonometric(b, b.TrigProfile(), &shape->rows);
        }
    } else if (type == BORDER_POLYGONAL) {
        shape->polygon = true;
        shape->nodes = PolygonNodes(b, b.PolyProfile());
    } else if (type == BORDER_CUBIC_SPLINE) {
        shape->polygon = true;
        shape->nodes = SplineNodes(b.SplineProfile());
    } else if (type == BORDER_TRIGONOMETRIC) {
        BuildTrigonometric(b, b.TrigProfile(), &shape->rows);
    } else if (type == BORDER_SINE_TRAPEZOIDAL || type == BORDER_SINUSOIDAL) {
        BuildSineTrapezoid(b, Hn, &shape->rows);
    } else if (!BuildTrapezoid(b, Hn, &shape->rows)) {
        return false;
    }
    // A polygon keeps the sign of its offset; the rows are shifted within one period.
    shape->shift = shape->polygon ? PolygonShift(offset) : ColumnShift(offset);
    return true;
}

bool CLayerPicture::BuildTrapezoid(const CBorderParams& b, double Hn, std::vector<int>* rows) {
    double left = b.LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    double right = b.RightAngle().GetValueIn(ANGLE_UNIT_DEG);
    if (b.ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED &&
        b.ShapeType().GetValue() != BORDER_LAMELLAR) {
        // The ruling direction turns across the grooved width G of a grating of meridional
        // radius R: the current section sees the facets tilted by its share of 2·asin(G/2R).
        const double G = m_in.GroovedWidth().GetValueIn(LENGTH_UNIT_NM);
        const double R = m_in.MeridionalRadius().GetValueIn(LENGTH_UNIT_NM);
        const double delta = std::asin(G / (2.0 * R)) * 2.0 * m_in.GetCurrentMeridionalSection() /
                             m_in.MeridionalSections().GetValue() * kDegreesPerRadian;
        left -= delta;
        right += delta;
        // (Written so that an angle that is not a number fails too.)
        if (!(left >= 1e-6 && left <= 89.999999 && right >= 1e-6 && right <= 89.999999)) {
            DrawCentredLabel(m_dc, m_rect, kProfileDoesNotExist, kWhite);
            return false;
        }
    }
    const double P = m_P, s = m_s;
    const double aL = Hn / (std::tan(left * kRadiansPerDegree) * P);
    const double eR = b.RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / P + aL;
    const int pL = Trunc(m_w * aL), pR = Trunc(m_w * eR);
    const int pF = Trunc(m_w * Hn / (std::tan(right * kRadiansPerDegree) * P));
    const int ridge = m_ref - Trunc(Hn * s);
    rows->resize(m_W + 1);
    for (int x = 0; x <= m_W; ++x) {
        const int p = ((x % m_w) + m_w) % m_w;
        const double u = static_cast<double>(p) / m_w;
        int y;
        if (u < aL)
            y = pL != 0 ? m_ref - Trunc(Hn * s * p / pL) : ridge; // the left facet
        else if (u < eR)
            y = ridge;
        else if (p < pR + pF)
            y = pF != 0 ? m_ref - Trunc((pR - p + pF) * Hn * s / pF) : ridge; // the right facet
        else
            y = m_ref; // the land
        (*rows)[x] = y;
    }
    return true;
}

void CLayerPicture::BuildSineTrapezoid(const CBorderParams& b, double Hn,
                                       std::vector<int>* rows) const {
    const int h = Trunc(Hn * m_s);
    const int half = static_cast<int>(std::floor(h / 2.0));
    const double fL = b.LeftSineFrequency().GetStoredValue();
    const double fR = b.RightSineFrequency().GetStoredValue();
    // Rising half-wave of frequency fL, the ridge, falling half-wave of frequency fR, the land.
    const double a = 1.0 / (2.0 * fL);
    const double bb = b.SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM) / m_P + a;
    const double c = bb + 1.0 / (2.0 * fR);
    rows->resize(m_W + 1);
    for (int x = 0; x <= m_W; ++x) {
        const double u = Position(x);
        int y;
        if (u < a)
            y = m_ref + Trunc((std::cos(kTwoPi * fL * u) - 1.0) * half);
        else if (u < bb)
            y = m_ref - h;
        else if (u < c)
            y = m_ref - Trunc((std::cos(kTwoPi * fR * (u - bb)) + 1.0) * half);
        else
            y = m_ref;
        (*rows)[x] = y;
    }
}

void CLayerPicture::BuildTrigonometric(const CBorderParams& b, CTrigProfile& trig,
                                       std::vector<int>* rows) const {
    // v(u) = Σ S·c_k cos 2πku (k = 0 … Nc − 1) + Σ S·s_k sin 2πku (k = 1 … Ns).
    const double S = b.ScaleCoeffTrig().GetStoredValue();
    const int nc =
        std::max(0, std::min(trig.CosineCount().GetValue(), trig.CosineCoefficients().GetCount()));
    const int ns =
        std::max(0, std::min(trig.SineCount().GetValue(), trig.SineCoefficients().GetCount()));
    std::vector<double> cosines(nc), sines(ns);
    for (int k = 0; k < nc; ++k)
        cosines[k] = S * Element(trig.CosineCoefficients(), k);
    for (int k = 0; k < ns; ++k)
        sines[k] = S * Element(trig.SineCoefficients(), k);
    rows->resize(m_W + 1);
    for (int x = 0; x <= m_W; ++x) {
        const double u = Position(x);
        double v = 0.0;
        for (int k = 0; k < nc; ++k)
            v += cosines[k] * std::cos(kTwoPi * k * u);
        for (int k = 0; k < ns; ++k)
            v += sines[k] * std::sin(kTwoPi * (k + 1) * u);
        (*rows)[x] = m_ref - Trunc(v * m_P * m_s);
    }
}

std::vector<SGTNode> CLayerPicture::PolygonNodes(const CBorderParams& b, CPolyProfile& poly) {
    const double scale = b.ScaleCoeffPoly().GetStoredValue();
    const int n = std::max(
        0, std::min({poly.SegmentCount().GetValue(), poly.X().GetCount(), poly.Y().GetCount()}));
    std::vector<SGTNode> nodes(n);
    for (int j = 0; j < n; ++j)
        nodes[j] = SGTNode{Element(poly.X(), j), scale * Element(poly.Y(), j)};
    return nodes;
}

std::vector<SGTNode> CLayerPicture::SplineNodes(CCubicSplineProfile& spline) {
    const int n = std::max(0, std::min({spline.NodeCount().GetValue(), spline.NodeX().GetCount(),
                                        spline.NodeY().GetCount()}));
    SCubicSplineCurve curve;
    curve.nodes.resize(n);
    for (int j = 0; j < n; ++j)
        curve.nodes[j] = SGTNode{Element(spline.NodeX(), j), Element(spline.NodeY(), j)};
    curve.Build();
    return curve.ToPolygon()->nodes;
}

int CLayerPicture::Wrap(int column) const {
    while (column > m_W)
        column -= m_W;
    while (column < 0)
        column += m_W;
    return column;
}

void CLayerPicture::DrawBorder(const SBorderShape& shape) {
    if (shape.polygon) {
        // One line per period, from its reference point through every node; the periods start
        // one period (two for a shifted polygon) left of the picture so that none is missing.
        int X = shape.shift != 0 ? m_rect.left + shape.shift - 2 * m_w : m_rect.left - m_w;
        for (; X < m_rect.right + m_w / 2; X += m_w) {
            std::vector<SLvxPoint> line{{X, shape.ref}};
            for (const SGTNode& node : shape.nodes)
                line.push_back(
                    {X + 1 + Trunc(m_w * node.x), shape.ref - Trunc(m_s * m_P * node.y)});
            m_dc.Polyline(line);
        }
        return;
    }
    // Column x is drawn `shift` columns on; the columns carried past the right edge continue
    // from the left edge as a line of their own.
    std::vector<SLvxPoint> line;
    int previous = -1;
    for (int x = 0; x <= m_W; ++x) {
        const int column = x + shape.shift > m_W ? x + shape.shift - m_W : x + shape.shift;
        if (column < previous && line.size() > 0) {
            m_dc.Polyline(line);
            line.clear();
        }
        line.push_back({m_rect.left + column, shape.rows[x]});
        previous = column;
    }
    if (!line.empty())
        m_dc.Polyline(line);
}

void CLayerPicture::CollectSegmentCrossings(const SBorderShape& polygon, int x,
                                            std::vector<int>* rows) const {
    // The column's place in the polygon's period: the periods start at the polygon's shift and
    // its nodes lie one pixel right of their period's start (DrawBorder).
    const double u = Position(x - polygon.shift - 1);
    const std::vector<SGTNode>& n = polygon.nodes;
    for (size_t j = 1; j < n.size(); ++j) {
        const double x0 = n[j - 1].x, y0 = n[j - 1].y, x1 = n[j].x, y1 = n[j].y;
        if (std::fabs(x1 - x0) <= 1e-12)
            continue; // a vertical wall meets a column in no single row
        const double xmin = std::min(x0, x1), xmax = std::max(x0, x1);
        const double ymin = std::min(y0, y1) - 1e-12, ymax = std::max(y0, y1) + 1e-12;
        const auto test = [&](double at) {
            const double y = y0 + (at - x0) * (y1 - y0) / (x1 - x0);
            if (y >= ymin && y <= ymax && xmin <= at && at < xmax)
                rows->push_back(polygon.ref - Trunc(y * m_P * m_s));
        };
        test(u);
        // A polygon reaching past its period's edges meets the column in the neighbouring
        // period too.
        if (u > 0.0 && xmin < 0.0)
            test(u - 1.0);
        if (u < 1.0 && xmax > 1.0)
            test(u + 1.0);
    }
}

void CLayerPicture::Fill(const SBorderShape& upper, const SBorderShape& lower, ColorRef colour) {
    const int left = m_rect.left;
    if (!upper.polygon && !lower.polygon) {
        // Column heights on both sides: the upper border's column x is drawn at x + its shift,
        // where the lower border's own column is x + (upper shift − lower shift).
        for (int x = 0; x <= m_W; ++x) {
            const int column = Wrap(x + upper.shift);
            const int below = lower.rows[Wrap(x + upper.shift - lower.shift)];
            m_dc.VerticalLine(left + column, upper.rows[x] + 1, below, colour);
        }
        return;
    }
    // A polygon is involved: the rows where each column meets the borders, sorted; the runs
    // between pairs of them are inside the region.
    const SBorderShape* polygon = upper.polygon ? &upper : &lower;
    const bool againstEdge = upper.edge || lower.edge;
    std::vector<int> rows;
    for (int x = 0; x <= m_W; ++x) {
        rows.clear();
        for (const SBorderShape* side : {&upper, &lower}) {
            if (side->polygon)
                CollectSegmentCrossings(*side, x, &rows);
            else
                rows.push_back(side->rows[Wrap(x - side->shift)]);
        }
        if (againstEdge && rows.size() % 2 == 1)
            rows.push_back(polygon->ref);
        std::sort(rows.begin(), rows.end());
        for (size_t k = 0; k + 1 < rows.size(); k += 2)
            m_dc.VerticalLine(left + x, rows[k] + 1, rows[k + 1], colour);
    }
}

} // namespace

ColorRef LayerBackgroundTilePixel(int column, int row) {
    // The darker pixels of the tile, (column, row) from its top left.
    static constexpr SLvxPoint kDark[] = {{2, 0}, {6, 1}, {3, 2}, {0, 3}, {4, 4},
                                          {7, 5}, {4, 6}, {1, 7}, {5, 7}};
    const int c = ((column % kLayerTileSize) + kLayerTileSize) % kLayerTileSize;
    const int r = ((row % kLayerTileSize) + kLayerTileSize) % kLayerTileSize;
    for (const SLvxPoint& p : kDark)
        if (p.x == c && p.y == r)
            return MakeRgb(128, 128, 128);
    return MakeRgb(192, 192, 192);
}

SLayerPictureFit FitLayerPicture(int W, int V, double H, double P) {
    SLayerPictureFit fit;
    for (int n = 2;; ++n) {
        const int w = (W + n - 1) / n;
        const double m = std::trunc((V - w * H / P) / 2.0);
        const bool fits = m >= 0.0;
        // A height that is not a number fits nowhere.
        fit = {n, w, fits ? Trunc(m) : std::min(Trunc(m), -1)};
        if (fits || w <= 1)
            return fit;
    }
}

void DrawLayerPicture(CLvxInParams& in, int first, int last, ILayerCanvas& dc, SLvxRect& rect) {
    CLayerPicture(in, dc, rect).Draw(first, last);
}

void DrawLayerPicture(int first, int last, ILayerCanvas& dc, SLvxRect& rect) {
    CLvxInParams* in = GetActiveProjectInput();
    if (in != nullptr) {
        DrawLayerPicture(*in, first, last, dc, rect);
        return;
    }
    // No project: the background of the picture.
    if (first == 0)
        rect.top += kIncidenceBand;
    if (rect.Width() > 0 && rect.Height() > 0)
        dc.FillBackground(rect);
}

void DrawCentredLabel(ILayerCanvas& dc, const SLvxRect& rect, const std::string& text,
                      ColorRef background) {
    dc.TextOnBackground((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, text,
                        background);
}

void DrawArrowLine(ILayerCanvas& dc, int x1, int y1, int x2, int y2) {
    const SLvxPoint m{(x1 + x2) / 2, (y1 + y2) / 2};
    dc.Polyline({{x1, y1}, m});
    const double length = std::hypot(m.x - x1, m.y - y1);
    if (length > 0.0) {
        // The head: two strokes from the middle back along the line, 8 pixels long and 3 to
        // either side.
        const double ux = (m.x - x1) / length, uy = (m.y - y1) / length;
        const double bx = m.x - 8.0 * ux, by = m.y - 8.0 * uy;
        dc.Polyline({m, {Trunc(bx + 3.0 * uy), Trunc(by - 3.0 * ux)}});
        dc.Polyline({{Trunc(bx - 3.0 * uy), Trunc(by + 3.0 * ux)}, m});
    }
    dc.Polyline({m, {x2, y2}});
}

void DrawIncidenceIndicator(ILayerCanvas& dc, int bandHeight, double theta,
                            const std::string& symbol) {
    const int c = Trunc(0.9 * bandHeight);
    if (c < 12)
        return;
    const int r = c / 2;
    const int tenths = std::min(2 * c, 150);
    const SLvxPoint surface{150, c};
    if (std::fabs(theta) > 1.5) {
        // The ray y = q·X + h0 through the surface point, q = tan(90° − θ); it enters the band at
        // row 10 (from the right for a ray beyond grazing).
        const double q = std::tan((90.0 - theta) * kRadiansPerDegree);
        const int h0 = Trunc(c - 150.0 * q);
        const double enter = (10.0 - h0) / q * (std::fabs(theta) > 90.0 ? -1.0 : 1.0);
        const int X = std::clamp(Trunc(enter), 1, 300);
        const int y = Trunc(X * q + h0);
        const double t = theta * kRadiansPerDegree;
        const int xw = Trunc(150.0 - r * std::sin(t));
        if (xw != 150) {
            const SLvxPoint normal{150, c - r}, wedge{xw, Trunc(c - r * std::cos(t))};
            // Counter-clockwise from the normal towards a ray from the left, from the ray's
            // side to the normal for one from the right.
            if (theta > 0.0)
                dc.Pie(surface, r, normal, wedge, kWedgeColour);
            else
                dc.Pie(surface, r, wedge, normal, kWedgeColour);
        }
        dc.Polyline({surface, {150, 10}});
        DrawArrowLine(dc, X, y, surface.x, surface.y);
        const int wt = dc.TextWidth(symbol, tenths);
        int column;
        if (theta > 30.0)
            column = (xw + 150) / 2;
        else if (theta < -30.0)
            column = (xw - wt + 150) / 2;
        else if (theta > 0.0)
            column = 151;
        else
            column = 149 - wt;
        dc.SymbolText(column, c - r, symbol, tenths);
    } else {
        DrawArrowLine(dc, 150, 10, surface.x, surface.y);
        dc.SymbolText(151, (c + 10) / 2, symbol, tenths);
    }
}
