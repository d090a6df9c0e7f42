/*
 * Reads settings and records from the store, each through the same checked call: a key, a default
 * and a predicate that tells which values are valid. Nothing is cached, so each call asks the
 * store again.
 */
#include "game/StoredSettings.h"

#include "engine/store/KeyValueStore.h"
#include "game/StoredKeys.h"
#include "player/DataManger.h"
#include "player/Player.h"

namespace skyhop::stored {
namespace {

constexpr int kDefaultCoins = 500;
constexpr int kDefaultOperationMode = Player::kSlidingMode;
constexpr int kDefaultSliderForce = 2;
constexpr int kMinSliderForce = 2;
constexpr int kMaxSliderForce = 5;

bool IsCount(int value) {
    return value >= 0;
}

// Switches are stored as integers, so a stored 2 is rejected rather than taken for on.
bool IsSwitch(int value) {
    return value == 0 || value == 1;
}

bool IsControlMode(int value) {
    return value == Player::kTiltMode || value == Player::kSlidingMode || value == Player::kClickMode;
}

// Both ends are valid: 2 and 5 pass, while 1 and 6 make the reader fall back to its default.
bool IsSliderStep(int value) {
    return value >= kMinSliderForce && value <= kMaxSliderForce;
}

// The count itself is excluded, as indices start at 0.
bool IsHeroIndex(int value) {
    return value >= 0 && value < kHeroCount;
}

} // namespace

// A negative balance is a debt the game never makes: it reads as an empty purse, not a new player's 500.
int CoinNumber(const engine::KeyValueStore& store) {
    // The only reader with a fourth argument, the result for a value that IsCount rejects. The
    // others return their default in that case too.
    return store.GetCheckedInt(keys::kCoinNumber, kDefaultCoins, IsCount, 0);
}

int BestScore(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kBestScore, 0, IsCount);
}

int OperationMode(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kOperationMode, kDefaultOperationMode, IsControlMode);
}

int FirstGame(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kFirstGame, 0, IsSwitch);
}

int SliderForceValue(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kSliderForceValue, kDefaultSliderForce, IsSliderStep);
}

int MusicIsOpen(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kMusicIsOpen, 1, IsSwitch);
}

int AudioIsOpen(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kAudioIsOpen, 1, IsSwitch);
}

int ReduceMotion(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kReduceMotion, 0, IsSwitch);
}

int PlayerIndex(const engine::KeyValueStore& store) {
    return store.GetCheckedInt(keys::kPlayerIndex, 0, IsHeroIndex);
}

} // namespace skyhop::stored
