#pragma once

#include "player/InitializationGame.h"
#include "world/TileData_SO.h"

#include <array>
#include <string>

// The set-up files' fields as tables: each with its place in the game's values and the range it must hold.
namespace scene::config {

using skyhop::TileData_SO;

// The range of a number: wide enough for any tuning, narrow enough that the physics stays finite (the speeds
// stay within what the physics moves in one step, and no jump is computed from a gravity near 0).
struct Bounds {
    float least;
    float most;
    bool leastAllowed = true; // false: the number must be above `least`
    const char* kind = "";    // what the number is, said before the range

    bool Holds(float value) const { return (leastAllowed ? value >= least : value > least) && value <= most; }
    std::string Describe() const;
};

inline constexpr Bounds kWeight{0, 10000};
inline constexpr Bounds kGap{0, 100}; // world units between two platforms
inline constexpr Bounds kMoverSpeed{0, 50, false};
inline constexpr Bounds kMoverTravel{0, 100};
inline constexpr Bounds kGravity{0.1f, 20}; // gravity scale of the hero's body
inline constexpr Bounds kJumpForce{0, 100, false};
inline constexpr Bounds kMoveSpeed{0, 50, false};
inline constexpr Bounds kChance{0, 100, true, "a chance "};
inline constexpr Bounds kAnimationTime{0, 10, false}; // seconds
inline constexpr Bounds kTitleHeight{-960, 960};      // reference pixels from the screen's centre
// Coins: far below the balance's 32-bit limit, so a week of gifts or a price never wraps it.
inline constexpr Bounds kPrice{0, 1000000, true, "a price "};
inline constexpr Bounds kGift{0, 1000000, true, "a gift "};

inline constexpr const char* kPriceField = "Price"; // a hero's price in heroes.json

inline constexpr const char* kTileFile = "tile_data.json";
inline constexpr const char* kHeroFile = "heroes.json";
inline constexpr const char* kGameFile = "game.json";

// One platform kind's three fields in the tuning table.
struct KindFields {
    const char* prefix;
    float TileData_SO::*weight;
    float TileData_SO::*gapMin;
    float TileData_SO::*gapMax;
    bool bounces; // a falling hero jumps off it
};

inline constexpr std::array<KindFields, 6> kKinds{{
    {"normal", &TileData_SO::normal_Weights, &TileData_SO::normal_BornPosMin, &TileData_SO::normal_BornPosMax,
     true},
    {"broken", &TileData_SO::broken_Weights, &TileData_SO::broken_BornPosMin, &TileData_SO::broken_BornPosMax,
     false},
    {"Oncejump", &TileData_SO::Oncejump_Weights, &TileData_SO::Oncejump_BornPosMin,
     &TileData_SO::Oncejump_BornPosMax, true},
    {"Superjump", &TileData_SO::Superjump_Weights, &TileData_SO::Superjump_BornPosMin,
     &TileData_SO::Superjump_BornPosMax, true},
    {"Homove", &TileData_SO::Homove_Weights, &TileData_SO::Homove_BornPosMin, &TileData_SO::Homove_BornPosMax,
     true},
    {"Vemove", &TileData_SO::Vemove_Weights, &TileData_SO::Vemove_BornPosMin, &TileData_SO::Vemove_BornPosMax,
     true},
}};

// The movers' settings.
struct MoverField {
    const char* name;
    float TileData_SO::*value;
    Bounds bounds;
};

inline constexpr std::array<MoverField, 4> kMovers{{
    {"Homove_Speed", &TileData_SO::Homove_Speed, kMoverSpeed},
    {"Homove_MoveDistance", &TileData_SO::Homove_MoveDistance, kMoverTravel},
    {"Vemove_Speed", &TileData_SO::Vemove_Speed, kMoverSpeed},
    {"Vemove_MoveDistance", &TileData_SO::Vemove_MoveDistance, kMoverTravel},
}};

struct HeroField {
    const char* name;
    float skyhop::HeroStats::*value;
    Bounds bounds;
};

inline constexpr std::array<HeroField, 4> kHeroFields{{
    {"Gravity", &skyhop::HeroStats::Gravity, kGravity},
    {"JumpForce", &skyhop::HeroStats::JumpForce, kJumpForce},
    {"CoinProbability", &skyhop::HeroStats::CoinProbability, kChance},
    {"MoveSpeed", &skyhop::HeroStats::MoveSpeed, kMoveSpeed},
}};

inline std::string WeightName(const KindFields& kind) {
    return std::string(kind.prefix) + "_Weights";
}
inline std::string GapMinName(const KindFields& kind) {
    return std::string(kind.prefix) + "_BornPosMin";
}
inline std::string GapMaxName(const KindFields& kind) {
    return std::string(kind.prefix) + "_BornPosMax";
}

} // namespace scene::config
