// Layer stacks for the tests of the whole-stack solver: a grating built as the penetrating
// driver builds it (borders placed downward by the layer thicknesses, media by their indices)
// from a short description, solved once into its GResults.
#pragma once

#include "common/constants.h"
#include "kernel/grating.h"
#include "kernel/profile.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "solver/g_results.h"
#include "solver/multilayer_solver.h"

#include <cmath>
#include <complex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lvxtest {

using cd = std::complex<double>;

inline Cmpl ToCmpl(cd z) {
    return Cmpl(z.real(), z.imag());
}
inline cd ToStd(const Cmpl& z) {
    return {z.re, z.im};
}

// One border: flat, sinusoid (1 − cos 2πx)·depth/2, lamellar (a ridge of the given width
// and depth, vertical walls), or an echelette (a right-angled triangular groove whose long facet
// rises at the blaze angle, in degrees).
struct SBorder {
    enum EKind { kFlat, kSine, kLamellar, kEchelette } kind = kFlat;
    double depth = 0.0;
    double width = 0.5;
    double xOffset = 0.0;
    double blaze = 20.0;
};

struct SStack {
    double wavelength = 0.7;         // in periods
    double theta = 20.0;             // degrees, in medium 0
    std::vector<cd> index{1.0, 1.5}; // media 0 … (medium count − 1)
    std::vector<cd> mu;              // permeabilities, 1 when empty
    std::vector<SBorder> borders{SBorder{}};
    std::vector<double> thickness; // of media 1 … B − 1, in periods
    int points = 64;
    bool perfect = false;
    bool te = true, tm = true;
    // Green-function orders per collocation point.
    double greenRatio = 2.0;

    std::vector<std::unique_ptr<Profile>> profiles;
    std::unique_ptr<Grating> grating;
    std::unique_ptr<GResults> results;
    double condition = 0.0;
    int incident = 0;

    double K0() const { return 2.0 * kPi / wavelength; }
    double Alpha() const { return K0() * index[0].real() * std::sin(theta * kRadiansPerDegree); }
    cd Mu(int m) const { return m < static_cast<int>(mu.size()) ? mu[m] : cd(1.0); }

    // Points spaced as the input's profile builder spaces them for steps of arc length with
    // accelerating convergence on: no half step, and a polygon gets equal steps along each
    // segment with a point on every vertex, where the Green function's corner term acts.
    static std::unique_ptr<Profile> MakeProfile(const SBorder& b, int points) {
        if (b.kind == SBorder::kLamellar || b.kind == SBorder::kEchelette) {
            auto p = std::make_unique<Profile_tra>();
            if (b.kind == SBorder::kLamellar)
                p->SetLamellar(b.width, b.depth);
            else
                p->SetBlazed(b.blaze);
            p->pointCount = points;
            p->mode = 1;
            p->Discretize();
            return p;
        }
        auto p = std::make_unique<Profile_sintra>();
        p->SetSinusoidal(b.kind == SBorder::kSine ? b.depth : 0.0);
        p->pointCount = points;
        p->mode = 1;
        p->Discretize();
        return p;
    }

    // Builds the grating and solves; returns the conditioning figure (0 on failure).
    double Solve() {
        const int B = static_cast<int>(borders.size());
        results.reset();
        grating.reset();
        profiles.clear();
        grating = std::make_unique<Grating>(B, perfect, 1, 1);
        double depth = 0.0;
        for (int b = 0; b < B; ++b) {
            if (b >= 1)
                depth += thickness[b - 1];
            profiles.push_back(MakeProfile(borders[b], points));
            grating->SetBorder(b, profiles.back().get(), borders[b].xOffset, depth);
        }
        for (int m = 0; m < grating->mediaCount; ++m) {
            grating->SetIndex(m, ToCmpl(index[m]));
            grating->SetPermeability(m, ToCmpl(Mu(m)));
            grating->SetSign(m, 1);
        }
        // The incident order c nearest to α/2π and the reduced Bloch number α − 2πc.
        const double a = Alpha();
        incident = static_cast<int>(std::lround(a / (2.0 * kPi)));
        grating->SetIncidence(K0(), a - 2.0 * kPi * incident);
        grating->SetOrderFactor(greenRatio);
        grating->SetValueAsymptotics(true);
        grating->SetCurvatureTerms(true);
        grating->SetSeriesAcceleration(true);
        grating->SetDerivativeAsymptotics(true);
        grating->PrepareWaves();
        results = std::make_unique<GResults>();
        results->Bind(grating.get());
        results->SetOrders(true, incident);
        results->SetPolarisations(te, tm);
        MultilayerSolver solver;
        solver.Setup(grating.get(), results.get());
        condition = solver.Solve();
        return condition;
    }

    double R(bool tm, int m) const { return results->GetEfficiency(tm, false, m); }
    double T(bool tm, int m) const { return results->GetEfficiency(tm, true, m); }
    double SumR(bool tm) const { return results->GetEfficiencySum(tm, false); }
    double SumT(bool tm) const { return results->GetEfficiencySum(tm, true); }
    // 1 − ΣR − ΣT: zero for a lossless stack.
    double Balance(bool tm) const { return 1.0 - SumR(tm) - SumT(tm); }
};

// Prints a convergence sequence "points: value" for a failure message.
struct SSequence {
    std::ostringstream text;
    void Add(int points, double v) { text << "  " << points << ": " << v << "\n"; }
    void Add(int points, double a, double b) {
        text << "  " << points << ": " << a << "  " << b << "\n";
    }
    std::string Str() const { return text.str(); }
};

// Flat stacks by the characteristic matrix of thin-film optics (e^{−iωt}, fields u and
// q⁻¹∂_y u continuous, q = μ (TE) or ε = n² (TM)):
//   M_j = [[cos δ_j, −i sin δ_j / p_j], [−i p_j sin δ_j, cos δ_j]],  δ_j = β_j t_j,
//   p_j = β_j / q_j,  r = ((m11 + m12 p_s) p_0 − (m21 + m22 p_s)) / (… + …),  t = 2p_0 / (…),
//   R = |r|²,  T = |t|² Re p_s / Re p_0.
struct SAiry {
    cd r, t;
    double R, T;
};

inline cd Root(cd z) {
    cd b = std::sqrt(z);
    return b.imag() < 0.0 ? -b : b;
}

inline SAiry Airy(const SStack& s, bool tm, double alpha) {
    const int media = static_cast<int>(s.index.size());
    auto p = [&](int j) {
        const cd n = s.index[j];
        const cd k = s.K0() * std::sqrt(n * n * s.Mu(j));
        const cd beta = Root(k * k - alpha * alpha);
        return beta / (tm ? n * n : s.Mu(j));
    };
    auto beta = [&](int j) {
        const cd n = s.index[j];
        const cd k = s.K0() * std::sqrt(n * n * s.Mu(j));
        return Root(k * k - alpha * alpha);
    };
    cd m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;
    const cd i(0.0, 1.0);
    for (int j = 1; j + 1 < media; ++j) {
        const cd d = beta(j) * s.thickness[j - 1];
        const cd pj = p(j);
        const cd a11 = std::cos(d), a12 = -i * std::sin(d) / pj, a21 = -i * pj * std::sin(d),
                 a22 = std::cos(d);
        const cd n11 = m11 * a11 + m12 * a21, n12 = m11 * a12 + m12 * a22;
        const cd n21 = m21 * a11 + m22 * a21, n22 = m21 * a12 + m22 * a22;
        m11 = n11, m12 = n12, m21 = n21, m22 = n22;
    }
    const cd p0 = p(0), ps = p(media - 1);
    const cd den = (m11 + m12 * ps) * p0 + (m21 + m22 * ps);
    SAiry out;
    out.r = ((m11 + m12 * ps) * p0 - (m21 + m22 * ps)) / den;
    out.t = 2.0 * p0 / den;
    out.R = std::norm(out.r);
    out.T = std::norm(out.t) * ps.real() / p0.real();
    return out;
}

} // namespace lvxtest
