#pragma once

#include "engine/scene/Component.h"

namespace skyhop {

class Player;

// What a flight pickup gives the hero that touches it.
struct Flight {
    float time;    // seconds in the air
    float speed;   // upward speed while flying
    int lookChild; // the hero's child worn while flying
};

// A flight pickup on a platform: the hero that touches it flies, and the pickup leaves its platform.
class FlightItem : public engine::Component {
public:
    explicit FlightItem(Flight flight) : flight_(flight) {}

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    Flight flight_;
    Player* player = nullptr;
};

} // namespace skyhop
