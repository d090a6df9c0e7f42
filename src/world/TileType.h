#pragma once

namespace skyhop {

// The six platform kinds; the value is also the index of the kind's sprite.
enum class TileType {
    NormalGreen = 0,
    BrokenBrown = 1,
    OncejumpYellow = 2,
    SuperjumpRed = 3,
    HorizontalmoveBlue = 4,
    VerticalmoveBlue = 5
};

inline constexpr int kTileTypeCount = 6;

} // namespace skyhop
