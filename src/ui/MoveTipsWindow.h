#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animation;
}

namespace skyhop {

// The short hint at the start of a run for the control mode in use; each hint plays its clip by itself when
// shown and is hidden after the clip's length.
class MoveTipsWindow : public engine::Component {
public:
    engine::Animation* sliding = nullptr; // mode 110
    engine::Animation* shake = nullptr;   // mode 101
    engine::Animation* click = nullptr;   // mode 111

    void Init();
    void InvokeCloseSliding();
    void InvokeCloseShakeAni();
    void InvokeCloseClickAni();

private:
    // Shows the hint, which plays its clip by itself, and hides it after the clip's length.
    void ShowHint(engine::Animation& hint, void (MoveTipsWindow::*closer)());
};

} // namespace skyhop
