#pragma once

#include <limits>

namespace skyhop {

// Adds points to a count that the rules only ever grow; it stops at the 32-bit maximum instead of wrapping.
constexpr int SaturatingAdd(int count, int points) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (points > 0 && count > kMax - points) return kMax;
    if (points < 0 && count < kMin - points) return kMin;
    return count + points;
}

} // namespace skyhop
