#pragma once
#include <cstdint>
#include <random>

namespace eng {

/// The game's one source of random numbers, seeded once per run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : m_engine(seed) {}
    void seed(std::uint64_t s) { m_engine.seed(s); }
    /// Uniform integer in a..b-1; a when the range is empty.
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(m_engine);
    }
    /// Uniform real in a..b, both ends included.
    float range(float a, float b) {
        if (b <= a) return a;
        return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1))(m_engine);
    }

private:
    std::mt19937_64 m_engine;
};

}  // namespace eng
