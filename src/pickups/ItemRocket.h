#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

class Player;

// A rocket on a platform: a longer, faster flight when the hero touches it.
class ItemRocket : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    Player* player = nullptr;
};

} // namespace skyhop
