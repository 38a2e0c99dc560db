#include "gui/view3d/lvx3d_diffraction.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_screen.h"
#include "kernel/view_angles.h"

namespace {

constexpr const char* kIncidentText = "Incident Radiation";
constexpr const char* kSymbolTexts[CLvx3DDiffraction::kSymbols] = {"q", "j", "d", "y"};
constexpr uint32_t kSymbolColours[CLvx3DDiffraction::kSymbols] = {
    CLvx3DDiffraction::kThetaTextColour, CLvx3DDiffraction::kPhiTextColour,
    CLvx3DDiffraction::kDeltaTextColour, CLvx3DDiffraction::kPsiTextColour};
// The rows of the legend, from the top, in pixels of a 96-pixels-per-inch screen.
constexpr double kSymbolRows[CLvx3DDiffraction::kSymbols] = {70, 56, 42, 28};
// The columns of the values: where Build puts them, and where SetAngleValues does.
constexpr double kValuesAtBuild = 25;
constexpr double kValuesAtSet = 22;

// tg (2τ) = | tg (2δ) * cos ψ |, the Greek parts in the Greek window font.
struct SFormulaPart {
    const char* text;
    double x; // scaled, but for the first part
    bool greek;
};
constexpr SFormulaPart kFormulaParts[CLvx3DDiffraction::kFormula] = {
    {"tg (", 6, false},     {"2t", 22, true}, {")  = | tg (", 38, false}, {"2d", 82, true},
    {") * cos", 99, false}, {"y", 133, true}, {"|", 147, false}};
constexpr int kFormulaY = 6;

} // namespace

CLvx3DDiffraction::CLvx3DDiffraction()
    : m_reflected(std::make_unique<std::unique_ptr<CLvx3DOrder>[]>(kOrderSlots)),
      m_transmitted(std::make_unique<std::unique_ptr<CLvx3DOrder>[]>(kOrderSlots)) {
    for (std::string& text : m_valueTexts)
        text = "---";
}

CLvx3DDiffraction::~CLvx3DDiffraction() {
    RemoveAllOrders();
    RemoveAll();
}

const char* CLvx3DDiffraction::GetName() const {
    return "LVX 3D Diffraction Picture";
}

bool CLvx3DDiffraction::GetCenter(double& x, double& y, double& z) {
    x = y = z = 0.0;
    return true;
}

void CLvx3DDiffraction::Build(bool showInformation, double rayLength, double boundingLength,
                              CLvx3DFont* plainFont, CLvx3DFont* greekFont, CLvx3DFont* smallFont,
                              CLvx3DFont* greekWindowFont) {
    RemoveAllOrders();
    RemoveAll();
    m_plainFont = plainFont;
    m_greekFont = greekFont;
    m_smallFont = smallFont;
    m_greekWindowFont = greekWindowFont;
    m_rayLength = rayLength;
    m_boundingLength = boundingLength;
    m_showInformation = showInformation ? 1 : 0;

    m_coordinateSystem.Build(rayLength, boundingLength, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr,
                             nullptr, plainFont, -1, -1, -1, -1, -1, -1, false, false, false,
                             false);
    SetIncidentRadiation(90, 0, 0, 0, kIncidentRadiationColor);

    // The window texts keep their distances in inches: k = the screen's pixels per inch / 96.
    for (int i = 0; i < kSymbols; ++i)
        m_symbolLabels[i].PlaceInWindow(4, Lvx3DScreenPixels(kSymbolRows[i]), kSymbolTexts[i],
                                        m_greekWindowFont, kSymbolColours[i]);
    for (int i = 0; i < kFormula; ++i) {
        const SFormulaPart& part = kFormulaParts[i];
        const int x = i == 0 ? int(part.x) : Lvx3DScreenPixels(part.x);
        m_formulaLabels[i].PlaceInWindow(x, kFormulaY, part.text,
                                         part.greek ? m_greekWindowFont : m_smallFont, 0xFFFFFF);
    }
    PlaceValueLabels(kValuesAtBuild);
    PlaceInfoLabels();
    AddFixedContents();
}

void CLvx3DDiffraction::AddFixedContents() {
    AddPrimitive(&m_coordinateSystem, 0);
    AddPrimitive(&m_incident, 0);
    for (CLvx3DLabel& label : m_symbolLabels)
        AddPrimitive(&label, 0);
    for (CLvx3DLabel& label : m_formulaLabels)
        AddPrimitive(&label, 0);
    for (CLvx3DLabel& label : m_valueLabels)
        AddPrimitive(&label, 0);
    if (m_showInformation != 0) {
        for (int row = 0; row < kInfoRows; ++row) {
            AddPrimitive(&m_infoLabels[0][row], 0);
            AddPrimitive(&m_infoLabels[1][row], 0);
        }
    }
}

void CLvx3DDiffraction::PlaceValueLabels(double x) {
    for (int i = 0; i < kSymbols; ++i)
        m_valueLabels[i].PlaceInWindow(Lvx3DScreenPixels(x), Lvx3DScreenPixels(kSymbolRows[i]),
                                       m_valueTexts[i].c_str(), m_smallFont, kSymbolColours[i]);
}

void CLvx3DDiffraction::PlaceInfoLabels() {
    const double columns[2] = {4, 66};
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < kInfoRows; ++row)
            m_infoLabels[column][row].PlaceInWindow(
                Lvx3DScreenPixels(columns[column]), Lvx3DScreenPixels(150 - 14 * row),
                m_infoTexts[column][row].c_str(), m_smallFont, kInfoTextColour);
}

void CLvx3DDiffraction::RemoveAllOrders() {
    RemoveAll();
    for (int i = 0; i < kOrderSlots; ++i) {
        m_reflected[i].reset();
        m_transmitted[i].reset();
    }
    AddFixedContents();
    m_selection = 0;
}

void CLvx3DDiffraction::SetIncidentRadiation(double polar, double azimuth, double polarizationAngle,
                                             double phaseDifference, ColorRef colour) {
    m_incident.Build(&m_coordinateSystem, polar, azimuth, polarizationAngle, phaseDifference,
                     m_rayLength, m_boundingLength, m_greekFont, m_plainFont, colour, kIncidentText,
                     m_selection == 0 ? CLvx3DOrder::kShowFigure : 0, 1.0, 0);
}

void CLvx3DDiffraction::SetOrder(int order, bool label, const SDiffractionOrder& description,
                                 bool reflected) {
    SLvx3DOrderParams p;
    p.theta = description.polar;
    p.phi = description.azimuth;
    p.delta = description.polarizationAngle;
    p.psi = description.phaseDifference;
    p.relativeEfficiency = description.relativeEfficiency;
    p.colour = description.colour;
    p.keepOut = description.keepOut ? 1 : 0;
    SetOrder(order, label, p, reflected ? kReflected : kTransmitted);
}

void CLvx3DDiffraction::SetOrder(int n, bool showLabel, SLvx3DOrderParams& description, int side) {
    // The arrays hold -10000 … 10000; a host with more propagating orders than that must not
    // write past them.
    if (!InRange(n))
        return;
    std::unique_ptr<CLvx3DOrder>& slot = Slots(side)[n + kMaxOrder];
    if (!slot) {
        slot = std::make_unique<CLvx3DOrder>();
        if (description.keepOut == 0)
            AddPrimitive(slot.get(), 0);
    }
    // A transmitted beam leaves below the grating plane: its conical angle goes beyond ±90°.
    if (side != kReflected && std::fabs(description.phi) <= 90)
        MirrorAngleBeyond90(&description.phi, 0);

    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    description.coordinateSystem = &m_coordinateSystem;
    description.plainFont = m_plainFont;
    description.greekFont = m_greekFont;
    description.text = showLabel ? text : nullptr;
    description.boundingLength = m_boundingLength;
    description.displayFlags = CLvx3DOrder::kDiffracted;
    // The side fixes the length; the efficiency scales the figure, not the ray.
    description.rayLength = (side == kReflected ? 0.85 : 0.75) * m_rayLength;
    slot->Build(description);
    // The text was copied by the order.
    description.text = nullptr;
}

const CLvx3DOrder* CLvx3DDiffraction::GetOrder(int n, int side) const {
    if (!InRange(n))
        return nullptr;
    const OrderSlots& slots = side == kReflected ? m_reflected : m_transmitted;
    return slots[n + kMaxOrder].get();
}

CLvx3DOrder* CLvx3DDiffraction::GetOrder(int n, int side) {
    return const_cast<CLvx3DOrder*>(std::as_const(*this).GetOrder(n, side));
}

void CLvx3DDiffraction::SelectOrder(int order, int reflected) {
    if (!InRange(order))
        return;
    CLvx3DOrder* beam = Slots(reflected)[order + kMaxOrder].get();
    if (beam == nullptr)
        return;
    ClearHighlight();
    beam->ModifyFlags(CLvx3DOrder::kShowFigure, 0);
    // At the head of the list the selected beam is drawn first.
    RemovePrimitive(beam);
    AddPrimitive(beam, 0);
    m_selection = reflected == kReflected ? order + kMaxOrder + 1 : -(order + kMaxOrder + 1);
}

void CLvx3DDiffraction::SelectIncidentRadiation() {
    ClearHighlight();
    m_incident.ModifyFlags(CLvx3DOrder::kShowFigure, 0);
    m_selection = 0;
}

void CLvx3DDiffraction::ClearHighlight() {
    CLvx3DOrder* beam = nullptr;
    if (m_selection == 0) {
        beam = &m_incident;
    } else {
        // Slot s - 1 of a side; a code beyond the arrays names no beam.
        const int slot = m_selection > 0 ? m_selection - 1 : -m_selection - 1;
        if (slot < 0 || slot >= kOrderSlots)
            return;
        beam = (m_selection > 0 ? m_reflected : m_transmitted)[slot].get();
    }
    if (beam != nullptr)
        beam->ModifyFlags(0, CLvx3DOrder::kShowFigure);
}

void CLvx3DDiffraction::SetAngleValues(const std::string& polar, const std::string& azimuth,
                                       const std::string& polarizationAngle,
                                       const std::string& phaseDifference) {
    m_valueTexts[0] = polar;
    m_valueTexts[1] = azimuth;
    m_valueTexts[2] = polarizationAngle;
    m_valueTexts[3] = phaseDifference;
    PlaceValueLabels(kValuesAtSet);
}

void CLvx3DDiffraction::SetInfoTexts(const InfoTexts& texts) {
    for (int row = 0; row < kInfoRows; ++row) {
        m_infoTexts[0][row] = texts[2 * row];
        m_infoTexts[1][row] = texts[2 * row + 1];
    }
    PlaceInfoLabels();
}

void CLvx3DDiffraction::DrawTranslucent() {
    CLvx3DScene::DrawTranslucent();

    // The relief: a zigzag profile of ten facets in the xy-plane, y = 0 at the even multiples
    // of c and -c at the odd ones, from x = -5c to 5c, each facet as deep along the grooves (z)
    // as 0.7 L. The facets of one slope share a grey level, lighter on the other slope, and the
    // two halves mirror each other.
    const double c = 0.06 * m_rayLength;
    const double depth = 0.35 * m_rayLength;
    const auto profileY = [c](int j) { return (j % 2 == 0) ? 0.0 : -c; };
    ILvxGL& gl = LvxGL();
    gl.Begin(GL_TRIANGLES);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 5; ++i) {
            const bool even = i % 2 == 0;
            const int grey = (even == (side == 0)) ? 60 - 5 * i : 100 - 5 * i;
            gl.Color4ub(GLubyte(grey), GLubyte(grey), GLubyte(grey), kReliefAlpha);
            const double sign = side == 0 ? 1.0 : -1.0;
            const SLvx3DPoint p{sign * i * c, profileY(i), 0.0};
            const SLvx3DPoint q{sign * (i + 1) * c, profileY(i + 1), 0.0};
            const SLvx3DPoint a{p.x, p.y, -depth}, b{q.x, q.y, -depth}, e{q.x, q.y, depth},
                d{p.x, p.y, depth};
            g_Lvx3DP1 = a;
            g_Lvx3DP2 = b;
            g_Lvx3DP3 = e;
            Draw3DTriangle();
            g_Lvx3DP1 = a;
            g_Lvx3DP2 = e;
            g_Lvx3DP3 = d;
            Draw3DTriangle();
        }
    }
    gl.End();
}
