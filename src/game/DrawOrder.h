#pragma once

namespace skyhop::draw {

// Sorting orders of the world's sprites: later layers are drawn on top.
inline constexpr int kTiles = 10;
inline constexpr int kItems = 20;
inline constexpr int kEnemies = 30;
inline constexpr int kHero = 40;
inline constexpr int kEffects = 50;

} // namespace skyhop::draw
