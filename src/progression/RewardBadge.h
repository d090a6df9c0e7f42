#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace skyhop {

// On the start screen's Daily button: shows its mark while today's gift waits to be claimed.
class RewardBadge : public engine::Component {
public:
    engine::GameObject* mark = nullptr;

    void OnEnable() override;
    void Refresh();
};

} // namespace skyhop
