#include "sulcarel/randgen_norm.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

// The modulus 2^31 − 1 of the minimal standard generator, its multiplier 7^5, and Schrage's
// factorisation of the modulus, 127773·16807 + 2836.
constexpr int32_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = 127773;
constexpr int32_t kRemainder = 2836;

int32_t UniformSeed(int seed) {
    // The clock's seconds, low 32 bits, as the commands start a generator.
    const uint32_t value =
        seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(std::time(nullptr));
    const auto s = static_cast<int32_t>(value % static_cast<uint32_t>(kModulus));
    return s == 0 ? 1 : s;
}

} // namespace

RandgenNorm::RandgenNorm(int seed, unsigned signSeed)
    : state(UniformSeed(seed)), m_signs(signSeed != 0 ? signSeed : std::random_device{}()) {}

double RandgenNorm::Uniform() {
    // 16807·state mod m = 16807·(state mod q) − 2836·(state div q), plus m when not positive.
    const int32_t hi = state / kQuotient;
    const int32_t lo = state % kQuotient;
    const int32_t t = kMultiplier * lo - kRemainder * hi;
    state = t > 0 ? t : t + kModulus;
    return state / static_cast<double>(kModulus);
}

double RandgenNorm::Normal(double mean, double sigma) {
    if (hasSpare) {
        hasSpare = false;
        return sigma * spare + mean;
    }
    double p1, p2, s;
    do {
        p1 = 2.0 * Uniform() - 1.0;
        p2 = 2.0 * Uniform() - 1.0;
        s = p1 * p1 + p2 * p2;
    } while (s > 1.0);
    // s > 0: Uniform never returns 1/2 exactly (2^31 − 1 is odd), so p1 is never 0.
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    spare = f * p2;
    hasSpare = true;
    return f * p1 * sigma + mean;
}

int RandgenNorm::RandomSign() {
    // +1 for the upper half of a 15-bit draw.
    return m_signs() % 32768u > 16383u ? 1 : -1;
}
