#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

// A scene surface that bounces the hero on every contact, whichever way it moves.
class Platform : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace skyhop
