// CLvx3DDiffraction: the scene of the diffraction picture. The coordinate axes, a small
// translucent grating relief at the origin, the incident radiation and any number of reflected
// and transmitted orders as beams (CLvx3DOrder), one beam at a time showing its polarisation
// figure; and, in window coordinates over the picture, the legend of the angle symbols θ, φ,
// δ, ψ with their values, the formula of the ellipse azimuth τ and, on request, ten
// information texts in two columns.
//
// The hosts (the light-and-optics view and the orders view) own it with its fonts, build it
// once and then drive it through IDiffractionScene: they decide which orders exist, their
// angles, colours and polarisation; the scene only draws them.
//
//   scene.Build(showInformation, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
//   picture.SetPrimitive(&scene);
//   ...on every change: RemoveAllOrders, SetIncidentRadiation, SetOrder per order, the
//   selection, SetAngleValues (and SetInfoTexts), then the picture repaints.
//
// Orders are numbered from -10000 to 10000 on each side; SetOrder, SelectOrder and
// ClearHighlight ignore any other number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/input/diffraction_scene.h"
#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_order.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/lvx3d_xyz_system.h"

class CLvx3DFont;

class CLvx3DDiffraction : public CLvx3DScene, public IDiffractionScene {
public:
    static constexpr int kMaxOrder = 10000;
    static constexpr int kOrderSlots = 2 * kMaxOrder + 1;

    // Sides of SetOrder and SelectOrder.
    static constexpr int kReflected = 1;
    static constexpr int kTransmitted = 0;

    // Window texts.
    static constexpr int kSymbols = 4;  // θ, φ, δ, ψ
    static constexpr int kFormula = 7;  // tg (2τ) = | tg (2δ) * cos ψ |
    static constexpr int kInfoRows = 5; // two columns

    static constexpr uint32_t kThetaTextColour = 0xA0FFA0; // RGB(160, 255, 160)
    static constexpr uint32_t kPhiTextColour = 0xA0A0FF;   // RGB(255, 160, 160)
    static constexpr uint32_t kDeltaTextColour = 0xFFFFA0; // RGB(160, 255, 255)
    static constexpr uint32_t kPsiTextColour = 0xFFFFFF;   // white
    static constexpr uint32_t kInfoTextColour = 0xFFE0E0;  // RGB(224, 224, 255)
    // The relief: grey facets of opacity 224.
    static constexpr uint8_t kReliefAlpha = 224;

    CLvx3DDiffraction();
    // RemoveAllOrders, then the members.
    ~CLvx3DDiffraction() override;

    // "LVX 3D Diffraction Picture".
    const char* GetName() const override;
    // Always the origin: the picture turns about the grating.
    bool GetCenter(double& x, double& y, double& z) override;
    // The list's translucent pass, then the grating relief.
    void DrawTranslucent() override;

    // Rebuilds the whole scene: every order removed, the axes of length L (six rays, letters),
    // the incident radiation at (90, 0) in kIncidentRadiationColor and the window texts placed
    // for the screen's resolution. The fonts are the host's and must outlive the scene; L is
    // the incident ray's and the axes' length, every ray reaches boundingLength in the box.
    void Build(bool showInformation, double rayLength, double boundingLength, CLvx3DFont* plainFont,
               CLvx3DFont* greekFont, CLvx3DFont* smallFont, CLvx3DFont* greekWindowFont);

    // ---- IDiffractionScene

    // Deletes every order and restores the fixed contents; the selection becomes the incident
    // radiation.
    void RemoveAllOrders() override;
    // The incident beam: length L, "Incident Radiation", its figure shown while it is selected.
    void SetIncidentRadiation(double polar, double azimuth, double polarizationAngle,
                              double phaseDifference, ColorRef colour) override;
    // The record completed as the side wants it: a transmitted order's azimuth within ±90°
    // becomes ±180° - φ (below the grating), its ray 0.75 L; a reflected one's 0.85 L.
    void SetOrder(int order, bool label, const SDiffractionOrder& description,
                  bool reflected) override;
    // Side 1 reflected, anything else transmitted. Nothing for an order the scene does not hold.
    void SelectOrder(int order, int reflected) override;
    void SelectIncidentRadiation() override;
    // Hides the figure of the beam the selection names (the selection stays).
    void ClearHighlight() override;
    void SetAngleValues(const std::string& polar, const std::string& azimuth,
                        const std::string& polarizationAngle,
                        const std::string& phaseDifference) override;
    // Row 0 left, row 0 right, row 1 left, ...; drawn only with show information.
    void SetInfoTexts(const InfoTexts& texts) override;

    // ---- the same in the scene's own terms

    // Creates or updates order n of side 1 (reflected) or any other (transmitted) from a
    // description whose coordinate system, fonts, text, bounding length, flags and ray length
    // the scene fills in; a transmitted order's φ within ±90° is mirrored in `description`
    // itself. Ignored outside -10000 … 10000.
    void SetOrder(int n, bool showLabel, SLvx3DOrderParams& description, int side);

    // ---- state, for the hosts and the tests

    // 0 the incident radiation, n + 10001 reflected order n, -(n + 10001) transmitted order n.
    int32_t GetSelection() const { return m_selection; }
    // The order of a side (1 reflected, else transmitted); null when absent or out of range.
    const CLvx3DOrder* GetOrder(int n, int side) const;
    CLvx3DOrder* GetOrder(int n, int side);
    const CLvx3DOrder& GetIncidentRadiation() const { return m_incident; }
    CLvx3DXYZSystem& GetCoordinateSystem() { return m_coordinateSystem; }
    double GetRayLength() const { return m_rayLength; }
    double GetBoundingLength() const { return m_boundingLength; }
    bool GetShowInformation() const { return m_showInformation != 0; }
    const CLvx3DLabel& GetSymbolLabel(int i) const { return m_symbolLabels[i]; }
    const CLvx3DLabel& GetFormulaLabel(int i) const { return m_formulaLabels[i]; }
    const CLvx3DLabel& GetValueLabel(int i) const { return m_valueLabels[i]; }
    // Column 0 left, 1 right.
    const CLvx3DLabel& GetInfoLabel(int column, int row) const { return m_infoLabels[column][row]; }

private:
    using OrderSlots = std::unique_ptr<std::unique_ptr<CLvx3DOrder>[]>;

    static bool InRange(int n) { return n >= -kMaxOrder && n <= kMaxOrder; }
    OrderSlots& Slots(int side) { return side == kReflected ? m_reflected : m_transmitted; }
    // The coordinate system, the incident radiation and the window texts, in this order.
    void AddFixedContents();
    void PlaceValueLabels(double x);
    void PlaceInfoLabels();

    CLvx3DOrder m_incident;
    OrderSlots m_reflected;
    OrderSlots m_transmitted;
    CLvx3DXYZSystem m_coordinateSystem;
    double m_rayLength = 0;
    double m_boundingLength = 0;
    CLvx3DFont* m_plainFont = nullptr;
    CLvx3DFont* m_greekFont = nullptr;
    CLvx3DFont* m_smallFont = nullptr;
    CLvx3DFont* m_greekWindowFont = nullptr;
    int32_t m_selection = 0;
    CLvx3DLabel m_symbolLabels[kSymbols];
    CLvx3DLabel m_formulaLabels[kFormula];
    CLvx3DLabel m_valueLabels[kSymbols];
    CLvx3DLabel m_infoLabels[2][kInfoRows];
    std::string m_valueTexts[kSymbols];
    std::string m_infoTexts[2][kInfoRows];
    int32_t m_showInformation = 0;
};
