#pragma once
// The game's random numbers. The engine (mt19937_64) is the same everywhere, but the standard
// libraries' distributions map its output to ranges each their own way (libstdc++ on the
// desktop, libc++ in the browser). These functions are the one mapping of our own, so one
// seed gives one game on every platform.

#include <cstdint>
#include <limits>
#include <random>

namespace eng {

/// Uniform integer in 0..n-1 (0 when n is 0), by rejection so every value is equally likely.
inline std::uint64_t uniformBelow(std::mt19937_64& engine, std::uint64_t n) {
    if (n <= 1) return 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - kMax % n;  // the largest multiple of n the engine reaches
    std::uint64_t x;
    do x = engine();
    while (x >= limit);
    return x % n;
}

/// Uniform real in a..b, both ends included (24 bits of the engine: every float step of 0..1).
inline float uniformReal(std::mt19937_64& engine, float a, float b) {
    if (b <= a) return a;
    constexpr double kSteps = double(1 << 24) - 1;
    double u = static_cast<double>(engine() >> 40) / kSteps;
    float v = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * u);
    return v > b ? b : v;
}

/// The game's one source of random numbers, seeded once per run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : m_engine(seed) {}
    void seed(std::uint64_t s) { m_engine.seed(s); }
    /// Uniform integer in a..b-1; a when the range is empty.
    int range(int a, int b) {
        if (b <= a) return a;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(uniformBelow(m_engine, span)));
    }
    /// Uniform real in a..b, both ends included.
    float range(float a, float b) { return uniformReal(m_engine, a, b); }

private:
    std::mt19937_64 m_engine;
};

}  // namespace eng
