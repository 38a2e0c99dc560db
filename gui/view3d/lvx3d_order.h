// CLvx3DOrder: one beam of the diffraction picture, the incident radiation or a diffracted
// order. It always shows the beam as a ray with its arrow head halfway and, for an order, a
// label with the order number. With its figure flag it also shows the beam's state of
// polarisation: the TE and TM axes, the polarisation ellipse halfway along the ray and at its
// end, the electric field drawn as a wave along the outer half of the ray, and the angles of
// the beam (θ, φ) as arcs and translucent sectors with Greek labels, the polarisation angle δ
// and the azimuth τ of the ellipse.
//
// Angles are in degrees. A beam at (θ, φ) with length r ends at
// (r cos φ sin θ, r cos φ cos θ, r sin φ): the grating lies in the plane y = 0 with its normal
// along +y and its grooves along z, θ turns the beam in the plane of incidence and φ out of it.
//
//   SLvx3DOrderParams p;
//   p.coordinateSystem = &axes;  p.theta = 20;  p.rayLength = 0.85;  ...
//   p.displayFlags = CLvx3DOrder::kDiffracted | CLvx3DOrder::kShowFigure;
//   order.Build(p);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_plane.h"
#include "gui/view3d/lvx3d_point.h"
#include "gui/view3d/lvx3d_ray.h"
#include "gui/view3d/lvx3d_scene.h"

class CLvx3DFont;
class CLvx3DXYZSystem;

// The polarisation figure of a beam: present only while the beam shows it. The construction
// rays are plane edges and label directions; they are not drawn themselves.
struct SLvx3DOrderFigure {
    // Labels, in this order.
    enum ELabel { kThetaLabel, kPhiLabel, kTMLabel, kTELabel, kDeltaLabel, kTauLabel, kLabels };

    SLvx3DPoint te;          // A: the unit TE direction × 0.2 L
    SLvx3DPoint tm;          // B: the unit TM direction × 0.2 L
    CLvx3DRay directionRay;  // (θ, φ), 0.35 L
    CLvx3DRay thetaBisector; // (θ/2, m), 0.15 L
    CLvx3DRay phiBisector;   // (θ, h), 0.15 L
    CLvx3DRay projectionRay; // (θ, m), 0.35 L |cos φ|: the beam on the plane of incidence
    CLvx3DRay normalRay;     // (0, m), 0.35 L, RGB(80, 240, 80)
    CLvx3DPlane phiArc;      // between the direction and the projection ray
    CLvx3DPlane phiSector;   // translucent, between the same rays
    CLvx3DPlane thetaArc;    // between the projection ray and the axes' ±y ray
    CLvx3DPlane thetaSector; // translucent, between the projection and the normal ray
    CLvx3DLabel labels[kLabels];
};

// The description an order is built from.
struct SLvx3DOrderParams {
    CLvx3DXYZSystem* coordinateSystem = nullptr; // the picture's axes, set by the owning scene
    double theta = 0;                            // degrees
    double phi = 0;                              // degrees
    double delta = 0;                            // polarisation angle, degrees
    double psi = 0;                              // phase difference TM - TE, degrees
    double rayLength = 0;                        // L
    double boundingLength = 0;                   // the ray's bounding length
    double relativeEfficiency = 0;               // size of the figure, 1 full size
    CLvx3DFont* greekFont = nullptr;
    CLvx3DFont* plainFont = nullptr;
    uint32_t colour = 0;        // ray and number label, 0x00BBGGRR
    const char* text = nullptr; // the label; null: none
    uint16_t displayFlags = 0;  // CLvx3DOrder::kDiffracted, kShowFigure
    int32_t keepOut = 0;        // non-zero: ray, number and δ label stay out of the list
};

class CLvx3DOrder : public CLvx3DScene {
public:
    // Display flags.
    static constexpr uint16_t kDiffracted = 0x1; // leaves the origin; clear: arrives at it
    static constexpr uint16_t kShowFigure = 0x2; // the polarisation figure

    // Colours of the figure, 0x00BBGGRR.
    static constexpr uint32_t kEllipseColour = 0xF58C28;     // RGB(40, 140, 245)
    static constexpr uint32_t kFullEllipseColour = 0x8C8C14; // RGB(20, 140, 140), also the box
    static constexpr uint32_t kDeltaColour = 0xF0F03C;       // RGB(60, 240, 240)
    static constexpr uint32_t kWaveColour = 0xEB5A1E;        // RGB(30, 90, 235)
    static constexpr uint32_t kThetaColour = 0x3CF03C;       // RGB(60, 240, 60)
    static constexpr uint32_t kPhiColour = 0x3C3CF0;         // RGB(240, 60, 60)
    static constexpr uint32_t kNormalColour = 0x50F050;      // RGB(80, 240, 80)
    static constexpr uint32_t kAxisLinesColour = 0x8C8C8C;   // RGB(140, 140, 140)
    static constexpr uint32_t kSectorEdgeColour = 0x969696;  // RGB(150, 150, 150)
    // The sectors: RGB(240, 80, 80) and RGB(80, 240, 80), transparency 0x58 (alpha 167).
    static constexpr uint32_t kPhiSectorFill = 0x585050F0;
    static constexpr uint32_t kThetaSectorFill = 0x5850F050;
    // Alphas of the filled ellipses at the middle and at the end.
    static constexpr uint8_t kMiddleFillAlpha = 120;
    static constexpr uint8_t kEndFillAlpha = 60;

    CLvx3DOrder();
    // The figure first, then the members.
    ~CLvx3DOrder() override;

    // "LVX 3D Order".
    const char* GetName() const override;

    // Rebuilds the order from a description: the ray, the number label, and with kShowFigure
    // the figure. The text is copied.
    void Build(const SLvx3DOrderParams& params);
    // The same from separate values.
    void Build(CLvx3DXYZSystem* coordinateSystem, double theta, double phi, double delta,
               double psi, double rayLength, double boundingLength, CLvx3DFont* greekFont,
               CLvx3DFont* plainFont, uint32_t colour, const char* text, uint16_t displayFlags,
               double relativeEfficiency, int32_t keepOut);
    // flags = set | (flags & ~clear), then rebuilt from the stored values with keep out 0:
    // (kShowFigure, 0) shows the figure, (0, kShowFigure) hides it.
    void ModifyFlags(uint16_t set, uint16_t clear);

    // The list, then the figure's lines: the ellipses, the δ box and arcs, the wave and the
    // construction at the end of the ray.
    void Draw() override;
    // The list's translucent pass, then the filled ellipses.
    void DrawTranslucent() override;

    // The azimuth τ of the polarisation ellipse: ½ atan(cos ψ tan 2δ), 0 at δ = 45.
    double GetTau() const;
    // The field vector at phase t (radians) scaled by s: s (e_TE(t) A + e_TM(t) B) with
    // e_TE = cos δ cos t and e_TM = sin δ cos(t + ψ) for a diffracted beam, cos(t - ψ) for the
    // incident one. Null without a figure.
    SLvx3DPoint GetFieldVector(double t, double s) const;
    // The point of the ray at phase t: the fraction t / 6π + ½ of its length.
    SLvx3DPoint GetRayPointAt(double t) const;

    uint16_t GetFlags() const { return m_flags; }
    double GetTheta() const { return m_theta; }
    double GetPhi() const { return m_phi; }
    double GetDelta() const { return m_delta; }
    double GetPsi() const { return m_psi; }
    double GetRelativeEfficiency() const { return m_relativeEfficiency; }
    int32_t GetKeepOut() const { return m_keepOut; }
    const CLvx3DRay& GetRay() const { return m_ray; }
    const CLvx3DLabel& GetNumberLabel() const { return m_numberLabel; }
    bool HasText() const { return m_hasText; }
    const std::string& GetText() const { return m_text; }
    CLvx3DXYZSystem* GetCoordinateSystem() const { return m_coordinateSystem; }
    CLvx3DFont* GetGreekFont() const { return m_greekFont; }
    CLvx3DFont* GetPlainFont() const { return m_plainFont; }
    // Null while the figure is not shown.
    const SLvx3DOrderFigure* GetFigure() const { return m_figure.get(); }

private:
    bool FigureDrawn() const;
    // The 32 segments through the tips about `centre` for t = 0 … 2π, at scale s.
    void DrawEllipse(const SLvx3DPoint& centre, double s, uint32_t colour) const;
    // The same as a fan of 32 translucent triangles.
    void FillEllipse(const SLvx3DPoint& centre, uint8_t alpha) const;

    uint16_t m_flags = 0;
    double m_theta = 0;
    double m_phi = 0;
    double m_delta = 0;
    double m_psi = 0;
    double m_relativeEfficiency = 0;
    CLvx3DXYZSystem* m_coordinateSystem = nullptr;
    CLvx3DRay m_ray;
    std::string m_text;
    bool m_hasText = false;
    int32_t m_keepOut = 0;
    CLvx3DLabel m_numberLabel;
    CLvx3DFont* m_greekFont = nullptr;
    CLvx3DFont* m_plainFont = nullptr;
    std::unique_ptr<SLvx3DOrderFigure> m_figure;
};
