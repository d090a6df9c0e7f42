#pragma once

#include <array>

namespace engine {
class Scene;
}

namespace scene {

struct GameConfig;

// Names of the interface's objects that scripts tap and the report lists. Every button is named after the
// operation it calls.
inline constexpr const char* kStartWindowName = "StartWindow";
inline constexpr const char* kHudName = "GameWindow";
inline constexpr const char* kPauseWindowName = "PauseWindow";
inline constexpr const char* kFirstGamePromptName = "OpenGuideWindow";
inline constexpr const char* kMoveTipsWindowName = "MoveTipsWindow";
inline constexpr const char* kGuideWindowName = "GuideWindow";
inline constexpr const char* kTipsWindowName = "TipsWindow";
inline constexpr const char* kOverWindowName = "OverWindow";
inline constexpr const char* kCoinWindowName = "CoinWindow";
inline constexpr const char* kShopWindowName = "ShopWindow";
inline constexpr const char* kSettingWindowName = "SettingWindow";
inline constexpr const char* kRewardWindowName = "RewardWindow";
inline constexpr const char* kDevoloperInterfaceName = "TestUI"; // the developer gate
inline constexpr const char* kTestUIObjName = "TestUIObj";       // the developer panel behind the code

// The windows whose visibility the report lists, in this order.
inline constexpr std::array kWindowNames{
    kStartWindowName,    kHudName,         kPauseWindowName,   kFirstGamePromptName,
    kMoveTipsWindowName, kGuideWindowName, kTipsWindowName,    kOverWindowName,
    kCoinWindowName,     kShopWindowName,  kSettingWindowName, kDevoloperInterfaceName,
    kTestUIObjName,      kRewardWindowName};

inline constexpr const char* kStartButtonName = "Btn_StartGame";
inline constexpr const char* kGuideNoButtonName = "Btn_GuideNo";
inline constexpr const char* kRestartButtonName = "Btn_RestartGame";

// Builds the game: the managers, the camera with its touch areas, the hero, the generator with its inactive
// templates (platform, enemy, web, coin, hat, rocket), the sound and music sources, and the interface (start
// screen, HUD with pause panel and first-game prompt, control hints, guide, toast, game-over window and coin
// counter), every reference wired.
void BuildGameScene(engine::Scene& scene, const GameConfig& config);

} // namespace scene
