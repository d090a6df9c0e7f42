/*
 * Turns the stored hero index into the name and the four stats that a run starts with.
 * GetPlayerIndex takes the index from the scene's store; RefreshPlayerData then copies that hero's
 * values out of PlayerData into the public fields. The index has to be read first, or the fields
 * describe the hero chosen before.
 */
#include "player/DataManger.h"

#include "engine/scene/Scene.h"
#include "game/StoredSettings.h"

namespace skyhop {
namespace {

constexpr std::array<const char*, kHeroCount> kHeroNames{"Fox",    "LuckyCat", "Dinosaur",
                                                         "Rabbit", "Penguin",  "Ghost"};
constexpr const char* kUnknownHeroName = "Error";

// RefreshPlayerData unpacks this array by position, so a change of order here has to be made there
// too.
std::array<float, 4> ValuesOf(const HeroStats& stats) {
    return {stats.Gravity, stats.JumpForce, stats.CoinProbability, stats.MoveSpeed};
}

} // namespace

void DataManger::GetPlayerIndex() {
    playerIndex = stored::PlayerIndex(scene().Store());
}

void DataManger::RefreshPlayerData() {
    const std::array<float, 4> values = DataReturn(playerIndex);
    playerName = ShowPlayerName(static_cast<float>(playerIndex));
    playerGravity = values[0];
    playerJumpForce = values[1];
    playerCoinProbability = values[2];
    playerMoveSpeed = values[3];
}

// Index 0 has no case of its own: it shares the default with an index outside the roster, so 0 and
// 7 both give the Fox's stats.
std::array<float, 4> DataManger::DataReturn(int playerIndex) const {
    switch (playerIndex) {
    case 1:
        return ValuesOf(PlayerData.Cat);
    case 2:
        return ValuesOf(PlayerData.Dinosaur);
    case 3:
        return ValuesOf(PlayerData.Rabbit);
    case 4:
        return ValuesOf(PlayerData.Penguin);
    case 5:
        return ValuesOf(PlayerData.Ghost);
    default:
        return ValuesOf(PlayerData.Fox);
    }
}

// The exact comparison works because small whole numbers have an exact float form.
std::string DataManger::ShowPlayerName(float index) const {
    for (int hero = 0; hero < kHeroCount; ++hero) {
        if (index == static_cast<float>(hero)) return kHeroNames[static_cast<std::size_t>(hero)];
    }
    return kUnknownHeroName;
}

} // namespace skyhop
