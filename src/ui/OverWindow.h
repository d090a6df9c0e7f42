#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace skyhop {

// The game-over window: slides in with the run's score, the best score and the run's coins; restart or home.
// Child 0 is the main panel (resting at anchored height 0), child 1 a second element resting at posY.
class OverWindow : public engine::Component {
public:
    engine::Text* thisScore = nullptr;
    engine::Text* bestScore = nullptr;
    engine::Text* thisCoinNumber = nullptr;
    std::vector<engine::RectTransform*> refreshUIObjs;
    float aniTime = 0.5f;
    float posY = 0;

    void OnEnable() override;
    void OnDisable() override;

    void RefreshScoreUI();
    void Btn_RestartGame();
    void Btn_ReturnHome();
};

} // namespace skyhop
