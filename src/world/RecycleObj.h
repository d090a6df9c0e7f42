#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

// The trigger area that trails the camera from below and meets everything that drops out of view.
class RecycleObj : public engine::Component {
public:
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace skyhop
