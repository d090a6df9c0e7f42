#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace skyhop {

// A test component for an interface button: resets its object's scale.
class PMove : public engine::Component {
public:
    float moveScale = 1;
    float rightEdge = 0;
    float leftEdge = 0;
    engine::Camera* _camera = nullptr;

    void Btn_Test();
};

} // namespace skyhop
