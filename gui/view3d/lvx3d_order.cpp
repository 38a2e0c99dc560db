#include "gui/view3d/lvx3d_order.h"

#include <cmath>

#include "common/constants.h"
#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_xyz_system.h"
#include "kernel/view_angles.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Tolerances of the angles at which the figure changes its form (degrees), and of the field
// components below which the wave shows no arrow.
constexpr double kAngleTolerance = 1e-4;
constexpr double kFieldTolerance = 1e-8;
// Segments of an ellipse over one period, and points of the wave over its 1.5 periods.
constexpr int kEllipseSegments = 32;
constexpr int kWaveSteps = 36;

double Rad(double degrees) {
    return degrees * kRadiansPerDegree;
}

void SetColour(uint32_t colour) {
    LvxGL().Color3ub(Lvx3DRed(colour), Lvx3DGreen(colour), Lvx3DBlue(colour));
}

// One segment in its own GL_LINES batch.
void Line(const SLvx3DPoint& from, const SLvx3DPoint& to) {
    ILvxGL& gl = LvxGL();
    gl.Begin(GL_LINES);
    g_Lvx3DP1 = from;
    g_Lvx3DP2 = to;
    Draw3DSegment();
    gl.End();
}

void Arrow(const SLvx3DPoint& from, const SLvx3DPoint& to, double head, double tip) {
    g_Lvx3DP1 = from;
    g_Lvx3DP2 = to;
    Draw3DArrow(head, tip);
}

// The arc of `radius` about `centre` from the direction of `from` to that of `to`.
void Arc(const SLvx3DPoint& centre, const SLvx3DPoint& from, const SLvx3DPoint& to, double radius) {
    g_Lvx3DP1 = centre;
    g_Lvx3DP2 = from;
    g_Lvx3DP3 = to;
    Draw3DArc(radius);
}

void PlaceAt(CLvx3DLabel& label, const SLvx3DPoint& at, const char* text, CLvx3DFont* font,
             uint32_t colour) {
    label.PlaceInScene(at.x, at.y, at.z, text, font, colour);
}

bool IsStraightAngle(double phi) {
    return phi == 0.0 || phi == 180.0 || phi == -180.0;
}

} // namespace

CLvx3DOrder::CLvx3DOrder() = default;

CLvx3DOrder::~CLvx3DOrder() {
    // The list points into the figure: empty it before the figure goes.
    RemoveAll();
    m_figure.reset();
}

const char* CLvx3DOrder::GetName() const {
    return "LVX 3D Order";
}

void CLvx3DOrder::Build(CLvx3DXYZSystem* coordinateSystem, double theta, double phi, double delta,
                        double psi, double rayLength, double boundingLength, CLvx3DFont* greekFont,
                        CLvx3DFont* plainFont, uint32_t colour, const char* text,
                        uint16_t displayFlags, double relativeEfficiency, int32_t keepOut) {
    SLvx3DOrderParams p;
    p.coordinateSystem = coordinateSystem;
    p.theta = theta;
    p.phi = phi;
    p.delta = delta;
    p.psi = psi;
    p.rayLength = rayLength;
    p.boundingLength = boundingLength;
    p.relativeEfficiency = relativeEfficiency;
    p.greekFont = greekFont;
    p.plainFont = plainFont;
    p.colour = colour;
    p.text = text;
    p.displayFlags = displayFlags;
    p.keepOut = keepOut;
    Build(p);
}

void CLvx3DOrder::Build(const SLvx3DOrderParams& p) {
    // The text may be this order's own (ModifyFlags): copy it before anything is cleared.
    const bool hasText = p.text != nullptr;
    std::string text = hasText ? std::string(p.text) : std::string();

    RemoveAll();
    m_figure.reset();

    m_flags = p.displayFlags;
    m_theta = p.theta;
    m_phi = p.phi;
    m_delta = p.delta;
    m_psi = p.psi;
    m_coordinateSystem = p.coordinateSystem;
    m_relativeEfficiency = p.relativeEfficiency;
    m_greekFont = p.greekFont;
    m_plainFont = p.plainFont;
    m_keepOut = p.keepOut;

    // The incident beam runs towards the origin, an order away from it; either way the head
    // stands halfway, where it does not hide the figure at the ray's end.
    const double l = p.rayLength;
    const uint8_t rayFlags =
        CLvx3DRay::kArrowHead | ((m_flags & kDiffracted) ? 0 : CLvx3DRay::kReversed);
    m_ray.Set(p.theta, p.phi, l, p.boundingLength, p.colour, rayFlags);
    m_ray.SetHeadLength(5);
    m_ray.SetTipPosition(45);
    if (m_keepOut == 0)
        AddPrimitive(&m_ray, 0);

    m_text = std::move(text);
    m_hasText = hasText;
    if (m_hasText) {
        PlaceAt(m_numberLabel, m_ray.EndAt(1.06 * l), m_text.c_str(), m_plainFont, p.colour);
        if (m_keepOut == 0)
            AddPrimitive(&m_numberLabel, 0);
    }

    if ((m_flags & kShowFigure) == 0)
        return;
    m_figure = std::make_unique<SLvx3DOrderFigure>();
    SLvx3DOrderFigure& f = *m_figure;

    // TE is normal to the plane that holds the beam and the in-plane direction (sin θ, cos θ, 0);
    // without a conical angle the two coincide and TE lies along the grooves, -z.
    const SLvx3DPoint u = m_ray.EndAt(1.0);
    SLvx3DPoint v{std::sin(Rad(p.theta)), std::cos(Rad(p.theta)), 0.0};
    SLvx3DPoint w = Cross(u, v);
    if (Length(w) < 1e-5) {
        v = {0.0, 0.0, -1.0};
        w = Cross(u, v);
    }
    const SLvx3DPoint b = w * (-1.0 / Length(w));
    const SLvx3DPoint a = Cross(u, b);
    f.te = a * (0.2 * l);
    f.tm = b * (0.2 * l);

    const double s = m_relativeEfficiency;
    const SLvx3DPoint middle = m_ray.EndAt(0.5 * l);
    if (s > 0) {
        CLvx3DLabel& te = f.labels[SLvx3DOrderFigure::kTELabel];
        CLvx3DLabel& tm = f.labels[SLvx3DOrderFigure::kTMLabel];
        PlaceAt(te, middle + f.te * 1.6, "TE", m_plainFont, kWhite);
        PlaceAt(tm, middle + f.tm * 1.6, "TM", m_plainFont, kWhite);
        AddPrimitive(&te, 0);
        AddPrimitive(&tm, 0);
        if (m_delta != 0) {
            // Halfway between the TE axis and the field's direction at δ.
            const double half = Rad(m_delta / 2);
            CLvx3DLabel& d = f.labels[SLvx3DOrderFigure::kDeltaLabel];
            PlaceAt(d, middle + (f.te * std::cos(half) + f.tm * std::sin(half)) * 0.7, "d",
                    m_greekFont, kDeltaColour);
            if (m_keepOut == 0)
                AddPrimitive(&d, 0);
        }
    }

    // The construction: m puts the projection below the grating for a beam beyond ±90° of
    // conical angle (a transmitted one); h halves φ from the nearer of 0 and ±180.
    const double m = std::fabs(m_phi) > 90 ? 180.0 : 0.0;
    double h = m_phi;
    int within90 = 1;
    FoldAngleTo90(&h, &within90);
    h /= 2;
    MirrorAngleBeyond90(&h, within90);
    f.directionRay.Set(m_theta, m_phi, 0.35 * l, 0.35 * l, 0, 0);
    f.thetaBisector.Set(m_theta / 2, m, 0.15 * l, 0.15 * l, 0, 0);
    f.phiBisector.Set(m_theta, h, 0.15 * l, 0.15 * l, 0, 0);
    const double projected = 0.35 * l * std::fabs(std::cos(Rad(m_phi)));
    f.projectionRay.Set(m_theta, m, projected, projected, 0, 0);
    f.normalRay.Set(0, m, 0.35 * l, 0.35 * l, kNormalColour, 0);
    CLvx3DRay* normalAxis =
        m_coordinateSystem == nullptr
            ? nullptr
            : m_coordinateSystem->GetRay(std::fabs(m_phi) < 90 ? CLvx3DXYZSystem::kPlusY
                                                               : CLvx3DXYZSystem::kMinusY);

    CLvx3DLabel& thetaLabel = f.labels[SLvx3DOrderFigure::kThetaLabel];
    CLvx3DLabel& phiLabel = f.labels[SLvx3DOrderFigure::kPhiLabel];
    PlaceAt(thetaLabel, f.thetaBisector.EndAt(0.135 * l), "q", m_greekFont, kThetaColour);
    PlaceAt(phiLabel, f.phiBisector.EndAt(0.135 * l), "j", m_greekFont, kPhiColour);

    f.thetaArc.Set(&f.projectionRay, normalAxis, &f.thetaBisector, 0, CLvx3DPlane::kArcs,
                   kThetaColour, 1, 0.15);
    f.phiArc.Set(&f.directionRay, &f.projectionRay, &f.phiBisector, 0, CLvx3DPlane::kArcs,
                 kPhiColour, 2, 0.19);
    // The sector's triangle keeps one winding as the beam crosses the normal.
    const bool projectionFirst =
        (m_theta < 0 && std::fabs(m_phi) <= 90) || (m_theta >= 0 && std::fabs(m_phi) > 90);
    f.phiSector.Set(projectionFirst ? &f.projectionRay : &f.directionRay,
                    projectionFirst ? &f.directionRay : &f.projectionRay, nullptr, kPhiSectorFill,
                    CLvx3DPlane::kFill | CLvx3DPlane::kTriangle, kSectorEdgeColour, 1, 0.1);
    f.thetaSector.Set(&f.projectionRay, &f.normalRay, nullptr, kThetaSectorFill,
                      CLvx3DPlane::kFill | CLvx3DPlane::kTriangle, kSectorEdgeColour, 1, 0.1);

    const bool conical = !IsStraightAngle(m_phi);
    AddPrimitive(&f.thetaArc, 0);
    if (conical)
        AddPrimitive(&f.phiArc, 0);
    AddPrimitive(&thetaLabel, 0);
    if (conical) {
        AddPrimitive(&phiLabel, 0);
        AddPrimitive(&f.phiSector, 0);
    }
    if (m_theta != 0)
        AddPrimitive(&f.thetaSector, 0);

    // τ is the ellipse's own axis; a circle (δ = 45, ψ = 90) and a linear TE or TM field have
    // none worth a label.
    if (m_delta != 0 && m_delta != 90 && std::fabs(m_delta - 45) >= kAngleTolerance &&
        m_psi != 90 && s > 0) {
        const double half = Rad(GetTau() / 2);
        CLvx3DLabel& tau = f.labels[SLvx3DOrderFigure::kTauLabel];
        PlaceAt(tau, m_ray.EndAt(l) + (f.te * std::cos(half) + f.tm * std::sin(half)) * 0.7, "t",
                m_greekFont, kWhite);
        AddPrimitive(&tau, 0);
    }
}

void CLvx3DOrder::ModifyFlags(uint16_t set, uint16_t clear) {
    const std::string text = m_text;
    Build(m_coordinateSystem, m_ray.GetFirstAngle(), m_ray.GetSecondAngle(), m_delta, m_psi,
          m_ray.GetLength(), m_ray.GetBoundingLength(), m_greekFont, m_plainFont, m_ray.GetColour(),
          m_hasText ? text.c_str() : nullptr, uint16_t(set | (m_flags & ~clear)),
          m_relativeEfficiency, 0);
}

double CLvx3DOrder::GetTau() const {
    if (std::fabs(m_delta - 45) < kAngleTolerance)
        return 0;
    // tg 2τ = cos ψ tg 2δ: the azimuth of the ellipse of TE amplitude cos δ and TM amplitude
    // sin δ with the phase difference ψ.
    return 0.5 * std::atan(std::cos(Rad(m_psi)) * std::tan(Rad(2 * m_delta))) / kRadiansPerDegree;
}

SLvx3DPoint CLvx3DOrder::GetFieldVector(double t, double s) const {
    if (!m_figure)
        return {};
    // The incident wave runs the other way along its ray: its TM phase lags instead of leads.
    const double psi = (m_flags & kDiffracted) ? Rad(m_psi) : -Rad(m_psi);
    const double eTE = std::cos(Rad(m_delta)) * std::cos(t);
    const double eTM = std::sin(Rad(m_delta)) * std::cos(t + psi);
    return (m_figure->te * eTE + m_figure->tm * eTM) * s;
}

SLvx3DPoint CLvx3DOrder::GetRayPointAt(double t) const {
    return m_ray.EndAt(m_ray.GetLength() * (t / (6 * kPi) + 0.5));
}

bool CLvx3DOrder::FigureDrawn() const {
    return (m_flags & kShowFigure) != 0 && m_figure && m_relativeEfficiency > 0;
}

void CLvx3DOrder::DrawEllipse(const SLvx3DPoint& centre, double s, uint32_t colour) const {
    ILvxGL& gl = LvxGL();
    SetColour(colour);
    gl.Begin(GL_LINES);
    for (int k = 0; k < kEllipseSegments; ++k) {
        g_Lvx3DP1 = centre + GetFieldVector(k * kPi / 16, s);
        g_Lvx3DP2 = centre + GetFieldVector((k + 1) * kPi / 16, s);
        Draw3DSegment();
    }
    gl.End();
}

void CLvx3DOrder::FillEllipse(const SLvx3DPoint& centre, uint8_t alpha) const {
    ILvxGL& gl = LvxGL();
    gl.Color4ub(Lvx3DRed(kEllipseColour), Lvx3DGreen(kEllipseColour), Lvx3DBlue(kEllipseColour),
                alpha);
    gl.Begin(GL_TRIANGLES);
    for (int k = 0; k < kEllipseSegments; ++k) {
        g_Lvx3DP1 = centre;
        g_Lvx3DP2 = centre + GetFieldVector(k * kPi / 16, m_relativeEfficiency);
        g_Lvx3DP3 = centre + GetFieldVector((k + 1) * kPi / 16, m_relativeEfficiency);
        Draw3DTriangle();
    }
    gl.End();
}

void CLvx3DOrder::Draw() {
    CLvx3DScene::Draw();
    if (!FigureDrawn())
        return;
    const SLvx3DOrderFigure& f = *m_figure;
    const double s = m_relativeEfficiency;
    const SLvx3DPoint a = f.te, b = f.tm;
    const SLvx3DPoint middle = GetRayPointAt(0);
    const SLvx3DPoint end = GetRayPointAt(3 * kPi);
    const double cd = std::cos(Rad(m_delta)), sd = std::sin(Rad(m_delta));

    // The ellipse of this efficiency, and of full size for comparison.
    DrawEllipse(middle, s, kEllipseColour);
    if (s != 1)
        DrawEllipse(middle, 1, kFullEllipseColour);

    // δ: the box of the two amplitudes, the diagonal at δ from TE and its arcs.
    if (m_delta != 0) {
        const SLvx3DPoint diagonal = middle + a * cd + b * sd;
        if (std::fabs(m_delta - 90) > kAngleTolerance && std::fabs(m_delta) > kAngleTolerance) {
            const SLvx3DPoint corners[4] = {middle + a * cd + b * sd, middle + a * cd - b * sd,
                                            middle - a * cd - b * sd, middle - a * cd + b * sd};
            ILvxGL& gl = LvxGL();
            SetColour(kFullEllipseColour);
            gl.Begin(GL_LINES);
            for (int k = 0; k < 4; ++k) {
                g_Lvx3DP1 = corners[k];
                g_Lvx3DP2 = corners[(k + 1) % 4];
                Draw3DSegment();
            }
            gl.End();
        }
        SetColour(kDeltaColour);
        Line(middle, diagonal);
        for (double radius : {0.15, 0.13, 0.11})
            Arc(middle, diagonal, middle + a, radius);
    }

    // The wave over the outer half of the ray: t = 0 at the middle, 3π at the end.
    const double psi = (m_flags & kDiffracted) ? Rad(m_psi) : -Rad(m_psi);
    SLvx3DPoint previous;
    for (int k = 0; k <= kWaveSteps; ++k) {
        const double t = k * kPi / 12;
        const SLvx3DPoint at = GetRayPointAt(t);
        const SLvx3DPoint tip = at + GetFieldVector(t, s);
        const double eTE = s * cd * std::cos(t), eTM = s * sd * std::cos(t + psi);
        if (std::fabs(eTE) > kFieldTolerance || std::fabs(eTM) > kFieldTolerance) {
            SetColour(kWaveColour);
            Arrow(at, tip, 10, 90);
        }
        if (k > 0) {
            SetColour(kEllipseColour);
            Line(previous, tip);
        } else {
            SetColour(kWhite);
            Arrow(at, at + a * 1.5, 10, 100);
            Arrow(at, at + b * 1.5, 10, 100);
        }
        previous = tip;
    }

    // At the end the ellipse again, with its axes: TE, the box diagonals and the azimuth τ.
    if (m_delta != 0 && m_delta != 90 && std::fabs(m_delta - 45) >= kAngleTolerance) {
        DrawEllipse(end, s, kEllipseColour);
        if (s != 1)
            DrawEllipse(end, 1, kFullEllipseColour);
        SetColour(kWhite);
        Line(end, end + a);
        SetColour(kAxisLinesColour);
        if (m_delta <= 45) {
            Line(end, end + a * cd + b * sd);
            Line(end, end + a * cd - b * sd);
        } else {
            Line(end, end + a * sd - b * cd);
            Line(end, end + a * sd + b * cd);
        }
        const double tau = Rad(GetTau());
        const SLvx3DPoint axis = end + a * std::cos(tau) + b * std::sin(tau);
        SetColour(kWhite);
        Line(end, axis);
        for (double radius : {0.15, 0.13, 0.11, 0.09})
            Arc(end, axis, end + a, radius);
    }
}

void CLvx3DOrder::DrawTranslucent() {
    CLvx3DScene::DrawTranslucent();
    if (!FigureDrawn())
        return;
    // A linear field (ψ 0 or 180, or a pure TE or TM one) has no area to fill.
    if (m_psi == 0 || m_psi == 180 || m_delta == 0 || m_delta == 90)
        return;
    FillEllipse(GetRayPointAt(0), kMiddleFillAlpha);
    if (std::fabs(m_delta - 45) >= kAngleTolerance)
        FillEllipse(GetRayPointAt(3 * kPi), kEndFillAlpha);
}
