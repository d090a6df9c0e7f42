#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace skyhop {

// The in-game HUD: the run's coins and score. The only place where the run score changes.
class GameAndPauseWindow : public engine::Component {
public:
    engine::Text* coinNumberTxt = nullptr;
    engine::Text* scoreTxt = nullptr;

    void RefreshCoinUI(int coinNumber);
    // Adds the points to the run score and shows the total.
    void RefreshScoreUI(int thisScore);
};

} // namespace skyhop
