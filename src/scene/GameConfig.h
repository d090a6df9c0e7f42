#pragma once

#include "player/DataManger.h"
#include "player/InitializationGame.h"
#include "progression/RewardWindow.h"
#include "scene/HintClips.h"
#include "world/TileData_SO.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace scene {

// A set-up file that is missing, unreadable or holds a value the game cannot play with; what() names the
// file, the field and the problem.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a scene editor would hold: the platform tuning table, the heroes' stats and prices, the item
// chances, the window timings, the background sets, the daily gifts and the control hints' animations.
struct GameConfig {
    skyhop::TileData_SO tileData;                      // tile_data.json
    skyhop::InitializationGame heroes;                 // heroes.json, in hero-index order
    std::array<int, skyhop::kHeroCount> playerPrice{}; // heroes.json, each hero's Price
    // game.json
    float hatSpawnProbability = 0;
    float rocketSpawnProbability = 0;
    float gameOverAniTime = 1;
    float overWindowAniTime = 0.5f;
    float overWindowPosY = 0;
    float windowAniTime = 0.3f;
    int PlayerAmount = 6;
    std::string accessCode; // TestUI.accessCode: unlocks the developer panel; empty never unlocks
    std::vector<std::string> BgSprites_normal;
    std::vector<std::string> BgSprites_special;
    std::array<int, skyhop::RewardWindow::kDays> coinNumber{}; // RewardWindow.coinNumber: each day's coins
    HintClips hintClips;                                       // hint_clips.json
};

// The hero's height, which a jump must clear the highest step by.
inline constexpr float kHeroHeight = 1.2f;

// How high a normal jump of the hero carries it (mass 1, world gravity 9.81).
float JumpHeight(const skyhop::HeroStats& hero);
// The largest rise the generator can make between two platforms that bounce: the largest gap after a kind
// that bounces, a row of BrokenBrown platforms (at most three, as the generator replaces the fourth) and a
// VerticalmoveBlue at the top of its travel. Kinds without weight are never placed and add nothing.
float LargestRise(const skyhop::TileData_SO& tiles);
// What the hero's normal jump clears the largest rise by, beyond its own height; negative when it cannot.
float ClimbMargin(const skyhop::HeroStats& hero, const skyhop::TileData_SO& tiles);

// The six heroes' stats by hero index.
const skyhop::HeroStats& HeroAt(const skyhop::InitializationGame& heroes, int index);
// The heroes' names in hero-index order, as heroes.json names them.
const std::vector<std::string>& HeroNames();

// Reads tile_data.json, heroes.json, game.json and hint_clips.json from the folder and checks every value;
// throws ConfigError.
GameConfig LoadGameConfig(const std::filesystem::path& folder);
// The same without hint_clips.json, whose clips only the engine can read: the numbers and texts alone.
GameConfig LoadGameValues(const std::filesystem::path& folder);
// Checks values that were not read from files (the loader runs the same checks); throws ConfigError naming
// the file the value belongs in.
void CheckGameConfig(const GameConfig& config);

} // namespace scene
