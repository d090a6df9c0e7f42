#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Animation;
class Text;
} // namespace engine

namespace skyhop {

// The toast: a short animated message over whatever shows. Its animation sits on the toast's own object, so
// showing the toast and hiding the animation's object are the same act.
class TipsWindow : public engine::Component {
public:
    engine::Animation* tipsAni = nullptr;
    engine::Text* tipsTxt = nullptr;

    // Every toast schedules its own hide, so a toast shown over another is cut short by the first one's.
    void PlayTips(const std::string& s);
    // Writes the line to the log only.
    void PlayTipsDebug(const std::string& s);
    void InvokeCloseAni();
};

} // namespace skyhop
