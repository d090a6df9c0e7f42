#pragma once

#include "player/DataManger.h"

#include <string>
#include <vector>

namespace skyhop::keys {

// Every key of the persistent store, exactly as stored. Readers keep their own defaults beside their reads.
inline constexpr const char* kCoinNumber = "CoinNumber";
inline constexpr const char* kBestScore = "BestScore";
inline constexpr const char* kOperationMode = "OperationMode";
inline constexpr const char* kFirstGame = "FirstGame";
inline constexpr const char* kSliderForceValue = "SliderForceValue";
inline constexpr const char* kMusicIsOpen = "MusicIsOpen";
inline constexpr const char* kAudioIsOpen = "AudioIsOpen";
inline constexpr const char* kPlayerIndex = "PlayerIndex";
inline constexpr const char* kPlayerHaveState = "PlayerHaveState";
inline constexpr const char* kLastSignIndex = "lastSignIndex";
inline constexpr const char* kSignDataPrefs = "SignDataPrefs";
inline constexpr const char* kDevoloperInterfaceReward = "DevoloperInterfaceReward";
inline constexpr const char* kReduceMotion = "ReduceMotion";

// The per-hero ownership flag: "PlayerHaveState" followed by the hero index.
inline std::string PlayerHaveStateOf(int heroIndex) {
    return std::string(kPlayerHaveState) + std::to_string(heroIndex);
}

// Every key the game reads: the store reads these and leaves whatever else a file holds alone.
inline std::vector<std::string> AllKeys() {
    std::vector<std::string> all{kCoinNumber,    kBestScore,        kOperationMode,
                                 kFirstGame,     kSliderForceValue, kMusicIsOpen,
                                 kAudioIsOpen,   kPlayerIndex,      kPlayerHaveState,
                                 kLastSignIndex, kSignDataPrefs,    kDevoloperInterfaceReward};
    for (int hero = 0; hero < kHeroCount; ++hero)
        all.push_back(PlayerHaveStateOf(hero));
    return all;
}

} // namespace skyhop::keys
