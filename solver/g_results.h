// GResults: what one multilayer solve yields for one incidence.
//
// The solver leaves the boundary values of the scattered field on the top border (medium 0
// side) and of the transmitted field on the bottom border (bottom medium side), per
// polarisation. From them follow the complex amplitudes of the Rayleigh orders,
//   a_n = ±(i/2β_n) ∫ [u ∂_n φ_n − φ_n ∂_n u] ds,   φ_n the conjugate order wave,
// their efficiencies |a_n|²·Re β_n / Re β_inc (transmitted orders also × μ_top/μ_bottom for
// TE, ε_top/ε_bottom for TM),
// the energy fluxes through the two borders (their sum is the energy the stack absorbs) and the
// near field with its quasi-periodic phase.
//
// Orders: the Rayleigh index n of a medium's plane waves and the order number m of the results
// differ by the order offset, n = m + offset; with the offset equal to the incident index,
// order 0 is the specular order.
#pragma once

#include "kernel/plane_wave.h"
#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"
#include "solver/cmpl_matrix.h"

#include <cstdint>
#include <memory>

class Grating;
class Profile;

class GResults : public lvx6s_Object {
public:
    GResults();
    virtual ~GResults();
    GResults(const GResults&) = delete;
    GResults& operator=(const GResults&) = delete;

    // ---- set-up, in this order ----
    // Takes medium 0's wave and border 0 as the top; the last medium's lower border (perfectly
    // conducting bottom) or upper border as the bottom, and its wave when light is transmitted.
    void Bind(Grating* g);
    void SetOrders(bool relative, int incident);
    void SetPolarisations(bool te, bool tm);

    // ---- filled by the solver ----
    int GetTopPointCount() const;
    int GetBottomPointCount() const;
    int GetIncidentOrder() const { return incidentIndex; }
    bool IsTE() const { return teOn != 0; }
    bool IsTM() const { return tmOn != 0; }
    void AllocateBoundaryValues();
    // Copies the column vectors into the polarisation's column, rows 0 … points − 1.
    void StoreBoundaryValues(bool tm, bool bottom, const CmplMatrix* values,
                             const CmplMatrix* derivatives);
    void ComputeAmplitudes();
    void ComputeEfficiencies();
    void ComputeFluxes();
    void PreparePhases();

    // ---- read by the stage driver ----
    OrderRange GetOrderRange(bool transmitted) const;
    Cmpl GetAmplitude(bool tm, bool transmitted, int m) const;
    double GetAngle(bool transmitted, int m) const;
    double GetEfficiency(bool tm, bool transmitted, int m) const;
    double GetEfficiencySum(bool tm, bool transmitted) const;
    double GetFlux(bool tm, bool bottom) const;
    // Top flux + bottom flux: the energy absorbed in the stack relative to the incident flux
    // (0 when every medium is lossless and the shortcut is on).
    double GetFluxSum(bool tm) const;
    double IncidentPhase() const;
    // side 0 top border, 1 bottom border; point 0 … N (N: point 0 one period later).
    Cmpl FieldValue(bool tm, int side, int point, bool withIncident) const;
    Cmpl FieldNormalDerivative(bool tm, int side, int point, bool withIncident) const;
    Cmpl FieldTangentialDerivative(bool tm, int side, int point, bool withIncident) const;

    uint8_t losslessShortcut = 1;
    Grating* grating = nullptr;
    int32_t orderOffset = 0;
    int32_t incidentIndex = 0;
    OrderRange reflectedOrders;
    OrderRange transmittedOrders;
    ScalarPlaneWave* topWave = nullptr;
    ScalarPlaneWave* bottomWave = nullptr;
    const Profile* topBorder = nullptr;
    const Profile* bottomBorder = nullptr;
    // Bloch wave number of the near-field phase factor e^{i·phaseAlpha·x} (the reduced α₀).
    double phaseAlpha = 0.0;
    Cmpl periodFactor{1.0, 0.0};
    uint8_t teOn = 0;
    uint8_t tmOn = 0;
    int32_t columns = 0;
    std::unique_ptr<CmplMatrix> reflectedAmplitudes;
    std::unique_ptr<CmplMatrix> transmittedAmplitudes;
    int32_t teColumn = -1;
    int32_t tmColumn = -1;
    std::unique_ptr<CmplMatrix> topValues;
    std::unique_ptr<CmplMatrix> bottomValues;
    std::unique_ptr<CmplMatrix> topDerivatives;
    std::unique_ptr<CmplMatrix> bottomDerivatives;
    // 1/Re β_inc; the transmission factors also take Re μ_top/Re μ_bottom (TE) and
    // Re ε_top/Re ε_bottom (TM).
    double reflectionFactor = 1.0;
    double teTransmissionFactor = 1.0;
    double tmTransmissionFactor = 1.0;
    double sumTEReflected = 0.0;
    double sumTETransmitted = 0.0;
    double sumTMReflected = 0.0;
    double sumTMTransmitted = 0.0;
    double fluxTETop = 0.0;
    double fluxTEBottom = 0.0;
    double fluxTMTop = 0.0;
    double fluxTMBottom = 0.0;

private:
    int Column(bool tm) const { return tm ? tmColumn : teColumn; }
    bool HasBottomValues() const;
    void ApplyPhase(CmplMatrix& values, CmplMatrix& derivatives, const Profile* border);
    double Flux(int column, bool bottom) const;
};
