#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace skyhop {

// The in-game HUD: the run's coins and score, the pause panel (continue, home, and the music and sound
// switches) and, on the very first run, the prompt that offers the guide. The only place where the run score
// changes.
class GameAndPauseWindow : public engine::Component {
public:
    engine::Text* coinNumberTxt = nullptr;
    engine::Text* scoreTxt = nullptr;
    engine::GameObject* pauseButton = nullptr; // hidden behind the game-over window's coin counter
    engine::GameObject* PauseWindow = nullptr;
    engine::GameObject* OpenGuideWindow = nullptr;
    engine::Image* Music = nullptr; // the pause panel's switches
    engine::Image* Audio = nullptr;
    std::string open;  // sprite of a switch that is on
    std::string close; // sprite of a switch that is off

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
    // As the settings window's switches: stored under the same keys, applied at once.
    void Btn_SwitchMusic();
    void Btn_SwitchAudio();
    // The paused run ends as a lost one does, its coins and the best kept, and the start screen comes back.
    void Btn_ReturnHome();

private:
    void SwitchMusicBtnImg();
};

} // namespace skyhop
