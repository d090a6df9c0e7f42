#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable source of every random draw, so the same seed and input replay the same run.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // Uniform over the closed interval [a, b]: both ends can occur.
    float Range(float a, float b);

    // Uniform over a, a + 1, ..., b - 1; returns a when the range is empty.
    int Range(int a, int b);

private:
    std::mt19937 engine_;
};

} // namespace engine
