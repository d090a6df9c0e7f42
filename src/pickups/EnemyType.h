#pragma once

namespace skyhop {

// The four enemy kinds.
enum class EnemyType { RedLadybug = 0, YellowBlueBee = 1, PurpleSpider = 2, BrownOwl = 3 };

inline constexpr int kEnemyTypeCount = 4;

} // namespace skyhop
