#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace skyhop {

// The in-game HUD: the run's coins and score, the pause panel and, on the very first run, the prompt that
// offers the guide. The only place where the run score changes.
class GameAndPauseWindow : public engine::Component {
public:
    engine::Text* coinNumberTxt = nullptr;
    engine::Text* scoreTxt = nullptr;
    engine::GameObject* pauseButton = nullptr; // hidden behind the game-over window's coin counter
    engine::GameObject* PauseWindow = nullptr;
    engine::GameObject* OpenGuideWindow = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    // A run that loses the window's focus, goes to the background or sees Escape pauses as the button does.
    void Update() override;

    void RefreshCoinUI(int coinNumber);
    // Adds the points to the run score and shows the total.
    void RefreshScoreUI(int thisScore);
    void CheckIsFirstOpenGame();
    void Btn_GuideYes();
    void Btn_GuideNo();
    void Btn_PauseGame();
    void Btn_ContinueGame();
};

} // namespace skyhop
