#pragma once

namespace engine {
class Scene;
}

namespace scene {

struct GameConfig;

// Names of the interface windows' objects, as the report lists the visible ones.
inline constexpr const char* kHudName = "GameWindow";
inline constexpr const char* kOverWindowName = "OverWindow";
inline constexpr const char* kCoinWindowName = "CoinWindow";
inline constexpr const char* kStartButtonName = "Btn_StartGame";

// Builds the game: the managers, the camera with its touch areas, the hero, the generator with its inactive
// templates (platform, enemy, web, coin, hat, rocket), the sound and music sources, and the interface (HUD,
// game-over window, coin counter and the start button), every reference wired.
void BuildGameScene(engine::Scene& scene, const GameConfig& config);

} // namespace scene
