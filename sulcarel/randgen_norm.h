// The random numbers of the rough-profile generators: uniform numbers from Park and Miller's
// minimal standard generator, normal numbers from them by Marsaglia's polar method, and the
// random signs of clipped deviations from a stream of their own. Each command or bulk worker
// owns one generator, so a worker and the user interface never draw from a shared state, and a
// test that gives both seeds gets the same numbers every time.
#pragma once

#include <random>

class RandgenNorm {
public:
    // `seed` starts the uniform stream and `signSeed` the sign stream; 0 takes a seed from the
    // clock, or from the system's entropy source for the signs. A uniform seed outside
    // 1 .. 2147483646, on which the generator would stay at 0 for ever, is brought into that
    // range modulo 2147483647 (a multiple of it gives 1).
    explicit RandgenNorm(int seed = 0, unsigned signSeed = 0);
    virtual ~RandgenNorm() = default;

    // The next number of the minimal standard generator, state/(2^31 − 1), within (0, 1):
    //   state ← 16807·state mod (2^31 − 1),
    // computed by Schrage's method without overflowing 32 bits.
    double Uniform();
    // A normal deviate of the given mean and standard deviation. Deviates come in pairs from a
    // point (p1, p2) uniform in the unit disc: with s = p1² + p2², p·sqrt(−2 ln s / s) are two
    // independent standard normal deviates; the second is kept for the next call.
    double Normal(double mean, double sigma);
    // +1 or −1 with equal odds, from the sign stream.
    int RandomSign();

    int state = 1;
    bool hasSpare = false;
    double spare = 0.0;

private:
    std::minstd_rand m_signs;
};
