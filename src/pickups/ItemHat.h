#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

class Player;

// A hat on a platform: a two-second flight when the hero touches it.
class ItemHat : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    Player* player = nullptr;
};

} // namespace skyhop
