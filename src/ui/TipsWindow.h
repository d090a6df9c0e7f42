#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Animation;
class Text;
} // namespace engine

namespace skyhop {

// The toast: a short animated message over whatever shows. Its animation sits on the toast's own object, so
// showing the toast and hiding the animation's object are the same act. It shows at preferredY (its anchored
// height) unless that covers a control the player can press: then at the nearest height that covers none.
class TipsWindow : public engine::Component {
public:
    // How much larger than its box the toast grows at the top of its pop, and the room kept around it.
    static constexpr float kPopOvershoot = 1.08f;
    static constexpr float kClearance = 10;

    engine::Animation* tipsAni = nullptr;
    engine::Text* tipsTxt = nullptr;
    float preferredY = 0;

    // Every toast schedules its own hide, so a toast shown over another is cut short by the first one's.
    void PlayTips(const std::string& s);
    // Writes the line to the log only.
    void PlayTipsDebug(const std::string& s);
    void InvokeCloseAni();

private:
    void PlaceClearOfControls();
};

} // namespace skyhop
