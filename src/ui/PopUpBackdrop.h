#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace skyhop {

// Shows a dimmed layer below a pop-up window while the window shows, so what lies behind fades back and
// takes no press. The layer is a sibling built just before the window: the window's own opening scales and
// spins the window, not the layer.
class PopUpBackdrop : public engine::Component {
public:
    engine::GameObject* layer = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace skyhop
