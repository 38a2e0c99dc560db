// A layer stack for the stage-driver tests: an initialised input whose layers 0 … media − 1
// are the media of the grating (media − 1 borders), with the light, period and accuracy set;
// a run of either stage driver on it; and an independent reference for flat stacks: the
// characteristic-matrix (transfer-matrix) method of thin-film optics.
#pragma once

#include "common/constants.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"
#include "solver/abort_flag_slot.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/stage_driver_penetrating.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

namespace stage_test {

using cd = std::complex<double>;

class StackInput {
public:
    explicit StackInput(int media) {
        in.Init();
        while (in.GetLayerList().GetCount() < media)
            in.GetLayerList().InsertLayer(1);
        for (int k = 0; k <= in.GetLayerList().GetCount(); ++k)
            SetMedium(k, 1.0, 0.0);
        in.Wavelength().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.Period().SetValueIn(300.0, LENGTH_UNIT_NM);
        in.PolarAngle() = 0.0;
        in.AzimuthAngle() = 0.0;
        in.PolarizationType() = 0;
        in.CollocationPoints() = 32;
        in.GreenTerms() = 2;
        in.ReflectedMinusOrder() = 0;
        in.ReflectedPlusOrder() = 0;
        in.CalculationMode() = 0;
        in.NormalCalculationMode() = 1; // finite conductivity: the substrate is a medium
        in.ResonanceCalculationMode() = 1;
        in.AcceleratingConvergence() = 0;
        in.AlgorithmType() = 0;
        for (int k = 1; k < media; ++k) {
            CBorderParams& b = *in.GetLayerBorder(k);
            b.ShapeType() = BORDER_SINUSOIDAL;
        }
    }
    ~StackInput() { in.Release(); }
    StackInput(const StackInput&) = delete;
    StackInput& operator=(const StackInput&) = delete;

    CLayerParams& Layer(int k) { return *in.GetLayerList().GetLayer(k); }
    void SetMedium(int k, double n, double kappa) {
        CLayerParams& l = Layer(k);
        l.UseCustomRI() = 1;
        l.RefractiveIndexRe() = n;
        l.RefractiveIndexIm() = kappa;
        l.PermeabilityRe() = 1.0;
        l.PermeabilityIm() = 0.0;
        l.OpticalConstantSign() = 0;
    }
    void SetPermeability(int k, cd mu) {
        Layer(k).PermeabilityRe() = mu.real();
        Layer(k).PermeabilityIm() = mu.imag();
    }
    void SetThickness(int k, double nm) { Layer(k).Shift().SetValueIn(nm, LENGTH_UNIT_NM); }

    CInParams in;
};

// One border profile of a driver run: a sinusoid (1 − cos 2πx)·depth/2 of the given depth in
// periods (flat at depth 0), a lamellar ridge half a period wide, or an echelette (a
// right-angled triangular groove whose long facet rises at the blaze angle, in degrees). Points
// are spaced as the input's profile builder spaces them for steps of arc length with
// accelerating convergence on: equal steps along each polygon segment, no half step, so a point
// sits on every vertex.
struct SBorderShape {
    double depth = 0.0;
    bool lamellar = false;
    double blaze = 0.0;    // an echelette when above 0 (its depth follows from the angle)
    bool flagFlat = false; // handed to the driver as an absolutely flat border
};

// The per-plane-wave context of a stage driver around a StackInput: output blocks, border
// profiles, progress record, stop flag and abort-flag slot; Run solves it with either driver.
// Every layer's "profile horizontal offset" starts at 0, and the Green-function caches are
// requested (they change how values are found, not the values: SeparatingCache).
class DriverRun {
public:
    // terms: the separating driver's order bound L; the penetrating driver reads the same input
    // as Green-function terms and gets two per collocation point.
    DriverRun(int media, int points, int terms) : s(media), points_(points), terms_(terms) {
        s.in.CollocationPoints() = points;
        for (int k = 1; k < media; ++k)
            s.Layer(k).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
        out.Init();
        shapes.assign(static_cast<size_t>(media - 1), SBorderShape{});
    }
    ~DriverRun() { out.Release(); }
    DriverRun(const DriverRun&) = delete;
    DriverRun& operator=(const DriverRun&) = delete;

    // θ is the input's "polar angle"; φ in degrees.
    void Run(int polarization, bool penetrating = false, double phiDeg = 0.0) {
        s.in.PolarizationType() = polarization;
        s.in.CalculationMode() = penetrating ? 1 : 0;
        s.in.GreenTerms() = penetrating ? 2 * points_ : terms_;
        s.in.AzimuthAngle().SetValueIn(phiDeg, ANGLE_UNIT_DEG);
        profiles.clear();
        std::vector<Profile*> raw;
        std::unique_ptr<bool[]> flags(new bool[shapes.size()]);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const SBorderShape& b = shapes[i];
            std::unique_ptr<Profile> p;
            if (b.lamellar || b.blaze > 0.0) {
                auto t = std::make_unique<Profile_tra>();
                if (b.blaze > 0.0)
                    t->SetBlazed(b.blaze);
                else
                    t->SetLamellar(0.5, b.depth);
                t->mode = 1;
                p = std::move(t);
            } else {
                auto t = std::make_unique<Profile_sintra>();
                t->SetSinusoidal(b.depth);
                p = std::move(t);
            }
            p->pointCount = points_;
            p->Discretize();
            raw.push_back(p.get());
            profiles.push_back(std::move(p));
            flags[i] = b.flagFlat;
        }
        SStageSolverLink link;
        link.progress = &progress;
        link.stopRequested = &stop;
        link.cacheFlag = cacheFlag;
        link.nearField = nearFieldOn;
        const double theta =
            std::isnan(polarAngle) ? s.in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN) : polarAngle;
        CStageDriver driver(&s.in, &out, &transmitted, &nearField, raw.data(), flags.get(), link,
                            theta, phiDeg * kRadiansPerDegree);
        if (penetrating)
            SolvePenetratingStage(driver, &slot);
        else
            driver.SolveSeparating(0, 0, false);
    }

    double R(int k) { return out.Efficiency().GetAt(k).GetValue(); }
    double RTE(int k) { return out.EfficiencyTE().GetAt(k).GetValue(); }
    double RTM(int k) { return out.EfficiencyTM().GetAt(k).GetValue(); }
    double T(int k) { return transmitted.GetEfficiency(k); }
    double Balance() { return out.EnergyBalance().GetValue(); }
    double Absorption() { return out.Absorption().GetValue(); }
    double SumR() {
        double sum = 0.0;
        for (int k = out.GetMinReflectedOrder(); k <= out.GetMaxReflectedOrder(); ++k)
            sum += R(k);
        return sum;
    }
    double SumT() {
        double sum = 0.0;
        for (int k = transmitted.GetFirstOrder(); k <= transmitted.GetLastOrder(); ++k)
            sum += T(k);
        return sum;
    }

    StackInput s;
    std::vector<SBorderShape> shapes;
    std::vector<std::unique_ptr<Profile>> profiles;
    COutParams out;
    COutParamsForTransmittedOrders transmitted;
    CNearFieldParams nearField;
    CSolverProgress progress;
    std::atomic<int32_t> stop{0};
    CAbortFlagSlot slot;
    int cacheFlag = 1;
    bool nearFieldOn = false;
    // θ of the plane wave in radians, as the plane-wave solve hands it to the driver; the
    // input's "polar angle" (six decimals of a degree) when NaN.
    double polarAngle = std::numeric_limits<double>::quiet_NaN();

private:
    int points_;
    int terms_;
};

// Zero-order reflection and transmission amplitudes of a flat stack by the characteristic
// matrix: each film j of thickness d_j contributes
//   M_j = [[cos δ, −i sin δ / q], [−i q sin δ, cos δ]],  δ = β_j d_j,  q = β_j / p_j,
// p = μ (TE) or ε = n² (TM), β_j = sqrt(k² n_j² μ_j − α²) with Im β ≥ 0, α = k·Re(n₀√μ₀)·sin θ;
// then, with M = Π M_j,
//   r = (q₀M₁₁ + q₀q_sM₁₂ − M₂₁ − q_sM₂₂) / (q₀M₁₁ + q₀q_sM₁₂ + M₂₁ + q_sM₂₂),
//   t = 2q₀ / (same denominator).
// sin δ / q is taken as its limit p·d at β = 0, so a film at its critical angle is exact.
struct SFilmStack {
    std::vector<cd> n;     // media 0 … last
    std::vector<cd> mu;    // their permeabilities; 1 where missing
    std::vector<double> d; // thickness of media 1 … last − 1, in the units of the wavelength
    double wavelength = 1.0;
    double theta = 0.0; // in medium 0, radians

    cd Mu(size_t j) const { return j < mu.size() ? mu[j] : cd(1.0); }
    double Alpha() const {
        return 2.0 * kPi / wavelength * (n[0] * std::sqrt(Mu(0))).real() * std::sin(theta);
    }
    cd Beta(int j, double alpha) const {
        const double k = 2.0 * kPi / wavelength;
        cd b = std::sqrt(k * k * n[j] * n[j] * Mu(static_cast<size_t>(j)) - alpha * alpha);
        return b.imag() < 0.0 ? -b : b;
    }
    // The power of the transmitted wave in units of the incident one, over a lossless
    // substrate: |t|²·Re(q_s)/q₀.
    double Transmittance(bool tm, const cd& t) const {
        const size_t last = n.size() - 1;
        const double alpha = Alpha();
        auto q = [&](size_t j) {
            return Beta(static_cast<int>(j), alpha) / (tm ? n[j] * n[j] : Mu(j));
        };
        return std::norm(t) * q(last).real() / q(0).real();
    }
    void Amplitudes(bool tm, cd* r, cd* t) const {
        const double alpha = Alpha();
        const size_t last = n.size() - 1;
        auto p = [&](size_t j) { return tm ? n[j] * n[j] : Mu(j); };
        cd M11 = 1.0, M12 = 0.0, M21 = 0.0, M22 = 1.0;
        for (size_t j = 1; j < last; ++j) {
            const cd b = Beta(static_cast<int>(j), alpha);
            const cd delta = b * d[j - 1];
            const cd q = b / p(j);
            const cd sinOverQ = std::abs(b) < 1e-300 ? p(j) * d[j - 1] : std::sin(delta) / q;
            const cd a11 = std::cos(delta), a12 = cd(0, -1) * sinOverQ,
                     a21 = cd(0, -1) * q * std::sin(delta), a22 = std::cos(delta);
            const cd n11 = M11 * a11 + M12 * a21, n12 = M11 * a12 + M12 * a22;
            const cd n21 = M21 * a11 + M22 * a21, n22 = M21 * a12 + M22 * a22;
            M11 = n11, M12 = n12, M21 = n21, M22 = n22;
        }
        const cd q0 = Beta(0, alpha) / p(0);
        const cd qs = Beta(static_cast<int>(last), alpha) / p(last);
        const cd den = q0 * M11 + q0 * qs * M12 + M21 + qs * M22;
        *r = (q0 * M11 + q0 * qs * M12 - M21 - qs * M22) / den;
        *t = 2.0 * q0 / den;
    }
};

// Conical incidence at the polar angle θ and the azimuth φ (radians): the wave vector
// k̂ = (cos φ sin θ, −cos φ cos θ, sin φ) meets the normal at the true angle θ_c,
// cos θ_c = cos φ cos θ, and its plane of incidence crosses the grating at the azimuth
// γ = atan2(sin φ, cos φ sin θ) from the plane x–y in which the drivers solve the grating.
// TE (TM) is the field whose plane of polarisation is that plane's s (p) direction, so it is
// cos γ·s − sin γ·p (sin γ·s + cos γ·p) of the true plane of incidence.
struct SConicalGeometry {
    double trueAngle, azimuth;
    SConicalGeometry(double theta, double phi)
        : trueAngle(std::acos(std::cos(phi) * std::cos(theta))),
          azimuth(std::atan2(std::sin(phi), std::cos(phi) * std::sin(theta))) {}
};

// Reflectance and transmittance of s and p of a flat stack at its angle `theta`, with the power
// transmitted into its substrate, Re(β_s/p_s)/(β₀/p₀)·|t|², where the substrate is lossless (0
// into an absorbing one, which takes all the light that enters it).
struct SInterfacePowers {
    double Rs, Rp, Ts, Tp;
};

inline SInterfacePowers StackPowers(const SFilmStack& f) {
    cd rs, ts, rp, tp;
    f.Amplitudes(false, &rs, &ts);
    f.Amplitudes(true, &rp, &tp);
    const cd n = f.n.back(), mu = f.Mu(f.n.size() - 1);
    const bool transmits = n.imag() == 0.0 && mu.imag() == 0.0;
    SInterfacePowers out;
    out.Rs = std::norm(rs);
    out.Rp = std::norm(rp);
    out.Ts = transmits ? f.Transmittance(false, ts) : 0.0;
    out.Tp = transmits ? f.Transmittance(true, tp) : 0.0;
    return out;
}

// One interface from vacuum onto the index n at `angle`.
inline SInterfacePowers Fresnel(cd n, double angle) {
    SFilmStack f;
    f.n = {1.0, n};
    f.wavelength = 1.0;
    f.theta = angle;
    return StackPowers(f);
}

// A flat stack lit at (θ, φ): TE reflects cos²γ·R_s + sin²γ·R_p of the true angle, TM
// sin²γ·R_s + cos²γ·R_p, and the transmitted order likewise with T_s, T_p (index 0 TE, 1 TM).
struct SConicalPowers {
    double R[2], T[2];
};

inline SConicalPowers ConicalStack(SFilmStack f, double theta, double phi) {
    const SConicalGeometry g(theta, phi);
    f.theta = g.trueAngle;
    const SInterfacePowers p = StackPowers(f);
    const double cc = std::cos(g.azimuth) * std::cos(g.azimuth), ss = 1.0 - cc;
    return {{cc * p.Rs + ss * p.Rp, ss * p.Rs + cc * p.Rp},
            {cc * p.Ts + ss * p.Tp, ss * p.Ts + cc * p.Tp}};
}

// The same for one interface from vacuum onto the index n.
inline SConicalPowers ConicalFresnel(cd n, double theta, double phi) {
    SFilmStack f;
    f.n = {1.0, n};
    f.wavelength = 1.0;
    return ConicalStack(f, theta, phi);
}

} // namespace stage_test
