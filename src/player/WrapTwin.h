#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace skyhop {

// Draws the hero a second time beyond the other side edge while it crosses one, so a hero wrapping around
// shows whole: the part that leaves one side enters at the other. Sits on a child of the hero.
class WrapTwin : public engine::Component {
public:
    const engine::SpriteRenderer* original = nullptr; // the hero's picture

    void Awake() override;
    void LateUpdate() override;

private:
    engine::SpriteRenderer* twin_ = nullptr;
};

} // namespace skyhop
