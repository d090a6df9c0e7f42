#pragma once

#include "engine/scene/Singleton.h"
#include "player/InitializationGame.h"

#include <array>
#include <string>

namespace skyhop {

inline constexpr int kHeroCount = 6;

// Knows which hero is chosen and resolves its stats and name for the coming run.
class DataManger : public engine::Singleton<DataManger> {
public:
    int playerIndex = 0;
    std::string playerName;
    float playerGravity = 0;
    float playerJumpForce = 0;
    float playerCoinProbability = 0;
    float playerMoveSpeed = 0;
    InitializationGame PlayerData;

    void GetPlayerIndex();
    void RefreshPlayerData();

private:
    std::array<float, 4> DataReturn(int playerIndex) const;
    std::string ShowPlayerName(float index) const;
};

} // namespace skyhop
