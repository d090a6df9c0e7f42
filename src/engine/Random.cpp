#include "engine/Random.h"

#include <limits>

namespace engine {

float Random::Range(float a, float b) {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> draw(a, b - 1);
    return draw(engine_);
}

} // namespace engine
