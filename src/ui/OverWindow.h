#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace skyhop {

// The game-over window with the run's score, the best score and the run's coins.
class OverWindow : public engine::Component {
public:
    float aniTime = 0.5f;
    float posY = 0;
    engine::Text* scoreTxt = nullptr;
    engine::Text* bestScoreTxt = nullptr;
    engine::Text* coinTxt = nullptr;

    void RefreshScoreUI();
};

} // namespace skyhop
