#include "kernel/grating.h"

#include <cmath>

namespace {
// Anomaly distances are turned into decades; an exact anomaly counts as 100 decades.
constexpr double kAnomalyDecades = 100.0;
} // namespace

Grating::Grating(int borders, bool perfect, int wk, int gk)
    : GratingGeometry(borders), perfectBottom(perfect), waveKind(wk), greenKind(gk) {
    mediaCount = borders + (perfect ? 0 : 1);
    const size_t media = mediaCount > 0 ? static_cast<size_t>(mediaCount) : 0;
    // Vacuum until the solver gives the materials.
    refractiveIndex.assign(media, Cmpl(1.0, 0.0));
    permeability.assign(media, Cmpl(1.0, 0.0));
    constantSign.assign(media, 1);
    waves.reserve(media);
    for (size_t m = 0; m < media; ++m) {
        if (waveKind == 1)
            waves.push_back(std::make_unique<SPW_Optimized>());
        else
            waves.push_back(std::make_unique<ScalarPlaneWave>());
    }
    prepareWaves = waveKind != 0;
    if (greenKind == 1) {
        green = std::make_unique<GF_withCache>();
        cacheMode.assign(media, 7);
    } else {
        green = std::make_unique<GreenFunction>();
    }
}

Grating::~Grating() {
    // The Green function refers to the plane waves: it goes first.
    green.reset();
    waves.clear();
}

void Grating::SetIncidence(double k0, double alpha) {
    waveNumber = k0;
    alpha0 = alpha;
}

void Grating::SetCacheMode(int m, int mode) {
    if (!cacheMode.empty())
        cacheMode[m] = mode;
}

Cmpl Grating::WaveNumber(int m) const {
    // k_m = k₀ · s_m · sqrt(n_m² μ_m)
    Cmpl n2 = refractiveIndex[m];
    n2.Square();
    return SqrtCmpl(n2 * permeability[m]) * (waveNumber * constantSign[m]);
}

void Grating::PrepareWaves() {
    // The tables and the attachment of the medium selected before describe the old incidence:
    // they are released, so that no later selection can read them.
    green->Detach();
    if (currentLayer >= 0 && currentLayer < mediaCount)
        waves[currentLayer]->Release();
    for (int m = 0; m < mediaCount; ++m)
        waves[m]->Setup(WaveNumber(m), alpha0);
    // An inner medium has a border above and below: its thickness and the horizontal offset of
    // its lower border enter the cross terms.
    for (int m = 1; m < borderCount && m < mediaCount; ++m) {
        waves[m]->verticalShift = shiftY[m] - shiftY[m - 1];
        waves[m]->horizontalShift = shiftX[m] - shiftX[m - 1];
    }
    currentLayer = -1;
}

bool Grating::AllMediaLossless() const {
    for (int m = 1; m < mediaCount; ++m)
        if (WaveNumber(m).im != 0.0)
            return false;
    return true;
}

bool Grating::HasTransmission() const {
    return !perfectBottom && borderCount < mediaCount && !waves[borderCount]->absorbing;
}

::OrderRange Grating::TopOrderRange() const {
    return waves[0]->OrderRange();
}

::OrderRange Grating::BottomOrderRange() const {
    if (HasTransmission())
        return waves[borderCount]->OrderRange();
    return ::OrderRange(0, -1, 1);
}

double Grating::TopPhase(double a, double b) const {
    const Profile* p = profiles[0];
    return (shiftY[0] + p->topY) * b + a * p->topX;
}

double Grating::CriticalAnglesParameter() const {
    double sum = 0.0;
    for (int m = 0; m < mediaCount; ++m) {
        const double d = waves[m]->anomalyDistance;
        const double e = d == 0.0 ? kAnomalyDecades : -std::log10(d);
        if (e > 2.0)
            sum += std::fmin(e, 7.0);
    }
    return sum;
}

void Grating::SelectMedium(int m, bool prepare) {
    green->Detach();
    if (currentLayer >= 0 && currentLayer < mediaCount)
        waves[currentLayer]->Release();
    currentLayer = m;
    const Profile* upper = UpperBorder();
    const Profile* lower = LowerBorder();
    const double factor = green->ordersPerPoint;
    const int nu = upper != nullptr ? static_cast<int>(upper->pointCount * factor) : 0;
    const int nl = lower != nullptr ? static_cast<int>(lower->pointCount * factor) : 0;
    ScalarPlaneWave* w = waves[m].get();
    if (prepare && prepareWaves)
        w->Prepare((nu > nl ? nu : nl) + 1, upper, lower);
    if (greenKind == 1)
        static_cast<GF_withCache*>(green.get())->SetCacheMode(cacheMode[m]);
    green->Attach(w, upper, lower, nu, nl);
}

const Profile* Grating::UpperBorder() const {
    return currentLayer >= 1 ? profiles[currentLayer - 1] : nullptr;
}

const Profile* Grating::LowerBorder() const {
    return currentLayer >= 0 && currentLayer < borderCount ? profiles[currentLayer] : nullptr;
}

ScalarPlaneWave* Grating::CurrentWave() const {
    return currentLayer >= 0 && currentLayer < mediaCount ? waves[currentLayer].get() : nullptr;
}

Cmpl Grating::PermeabilityRatio() const {
    const int m = currentLayer;
    if (m >= mediaCount - 1)
        return Cmpl(1.0, 0.0);
    Cmpl r = permeability[m + 1];
    return r /= permeability[m];
}

Cmpl Grating::PermittivityRatio() const {
    const int m = currentLayer;
    if (m >= mediaCount - 1)
        return Cmpl(1.0, 0.0);
    Cmpl r = SquareCmpl(refractiveIndex[m + 1]);
    return r /= SquareCmpl(refractiveIndex[m]);
}

Cmpl Grating::ProjectionTerm(bool derivative, const Profile* p, int i, int n, bool dir,
                             bool jacobian, bool orderWaveForm) const {
    const ScalarPlaneWave* w = waves[currentLayer].get();
    Cmpl t;
    if (orderWaveForm) {
        // e^{i(−2πn·X + β_n·(dir ? −Y : Y))} or its normal derivative
        t = derivative ? w->OrderWaveNormalDerivative(n, p, i, false, !dir)
                       : w->OrderWave(n, p, i, false, !dir);
    } else {
        // conj of the plane wave going up (dir) or down, or of its normal derivative
        t = derivative ? w->WaveNormalDerivative(n, p, i, dir) : w->Wave(n, p, i, dir);
        t.Conjugate();
    }
    if (jacobian)
        t *= p->Jacobian(i);
    return t;
}

Cmpl Grating::ProjectionShift(const Cmpl& s, bool upper, int n, bool dir) const {
    // The border's depth y moves its points by −y: s · e^{±iβ_n·y}.
    const int b = upper ? currentLayer - 1 : currentLayer;
    const double y = shiftY[b];
    if (y == 0.0)
        return s;
    Cmpl z = waves[currentLayer]->Beta(n) * y;
    z.MultiplyByI();
    if (!dir)
        z = -z;
    return s * ExpCmpl(z);
}
