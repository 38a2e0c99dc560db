// IDiffractionScene: the picture of the incident radiation and the diffraction orders, as the
// editor's input and the result views drive it.
//
// The 3D views implement it over their OpenGL scene; the editor's input (BuildDiffractionScene)
// and the result picture fill it through these operations only, so that neither needs a window
// and a test can record what they draw. Angles are in degrees; a ray of polar angle θ and
// azimuth φ leaves the grating at θ from its normal, turned by φ out of the plane of incidence.
//
//   scene.RemoveAllOrders();
//   scene.SetIncidentRadiation(-theta, phi, delta, psi, kIncidentRadiationColor);
//   SDiffractionOrder order;
//   order.polar = direction;
//   order.colour = line.GetColor(m);
//   scene.SetOrder(m, true, order, true);
//   scene.SelectOrder(m, 1);
//   scene.SetAngleValues("12.5 deg", "0 deg", "45 deg", "0 deg");
#pragma once

#include "gui/input/order_selection_line.h"

#include <array>
#include <string>

// The colour of the incident radiation, RGB(255, 200, 100).
constexpr ColorRef kIncidentRadiationColor = MakeRgb(255, 200, 100);

// One diffracted order as the picture draws it.
struct SDiffractionOrder {
    double polar = 0.0;             // θ of the ray, degrees
    double azimuth = 0.0;           // φ, degrees
    double polarizationAngle = 0.0; // δ, degrees
    double phaseDifference = 0.0;   // ψ, degrees
    // The order's efficiency over the largest of its side (1 when the picture shows no
    // efficiencies): it scales the order's polarisation figure, not its ray.
    double relativeEfficiency = 1.0;
    ColorRef colour = 0;
    // Built but not put into the picture's list (an order kept only for its figure).
    bool keepOut = false;
};

// The step of the number labels of a line of orders whose highest minus lowest order is
// `range`: every order below 201, every 5th below 1001, every 10th below 2501, else every 50th.
int DiffractionOrderLabelStep(int range);

// An angle as the picture shows it beside its symbol: "%lg deg", a zero as "0 deg", never as
// "-0 deg".
std::string DiffractionAngleText(double degrees);

class IDiffractionScene {
public:
    // The ten information texts: five rows, each a label and a value.
    using InfoTexts = std::array<std::string, 10>;

    virtual ~IDiffractionScene() = default;

    // Deletes every order; the incident radiation stays and becomes the highlight.
    virtual void RemoveAllOrders() = 0;
    virtual void SetIncidentRadiation(double polar, double azimuth, double polarizationAngle,
                                      double phaseDifference, ColorRef colour) = 0;
    // Creates order `order` of its side, or updates it when it exists; `label` shows its number.
    virtual void SetOrder(int order, bool label, const SDiffractionOrder& description,
                          bool reflected) = 0;
    // Highlights an existing order of a side (reflected 1, transmitted 0), taking the
    // highlight from whatever had it; nothing for an order the picture does not hold.
    virtual void SelectOrder(int order, int reflected) = 0;
    virtual void SelectIncidentRadiation() = 0;
    // Takes the highlight from the order or the incident radiation that has it.
    virtual void ClearHighlight() = 0;
    // The texts shown beside θ, φ, δ and ψ.
    virtual void SetAngleValues(const std::string& polar, const std::string& azimuth,
                                const std::string& polarizationAngle,
                                const std::string& phaseDifference) = 0;
    virtual void SetInfoTexts(const InfoTexts& texts) = 0;

    // DiffractionOrderLabelStep: the rule is the picture's, the same for every picture.
    int GetOrderLabelStep(int range) const { return DiffractionOrderLabelStep(range); }
};
