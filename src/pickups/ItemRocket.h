#pragma once

#include "pickups/FlightItem.h"
#include "player/Player.h"

namespace skyhop {

// A rocket on a platform: a longer, faster flight when the hero touches it.
class ItemRocket : public FlightItem {
public:
    static constexpr Flight kFlight{3, 20, Player::kRocketLook.index};

    ItemRocket() : FlightItem(kFlight) {}
};

} // namespace skyhop
