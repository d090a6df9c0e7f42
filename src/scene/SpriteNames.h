/*
 * Holds the sprite names that scene builders look up by hero, tile type or enemy index. The
 * position of a name is its meaning, so reordering an array changes which picture an index shows.
 */
#pragma once

#include "world/TileType.h"

#include <array>
#include <string>

// Sprites by index, as the components' arrays expect them (files in assets/sprites).
namespace scene::sprites {

inline const std::array<std::string, 6> kHeroSprites{"hero_fox",    "hero_luckycat", "hero_dinosaur",
                                                     "hero_rabbit", "hero_penguin",  "hero_ghost"};
// Sized by kTileTypeCount: a surplus name fails to compile, but a missing one leaves an empty
// string.
inline const std::array<std::string, skyhop::kTileTypeCount> kTileSprites{
    "tile_normal_green",  "tile_broken_brown",         "tile_oncejump_yellow",
    "tile_superjump_red", "tile_move_horizontal_blue", "tile_move_vertical_blue"};
inline const std::array<std::string, 5> kEnemySprites{"enemy_ladybug", "enemy_bee", "enemy_spider",
                                                      "enemy_owl_a", "enemy_owl_b"};

} // namespace scene::sprites
