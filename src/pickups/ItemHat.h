#pragma once

#include "pickups/FlightItem.h"
#include "player/Player.h"

namespace skyhop {

// A hat on a platform: a two-second flight when the hero touches it.
class ItemHat : public FlightItem {
public:
    static constexpr Flight kFlight{2, 15, Player::kHatLook.index};

    ItemHat() : FlightItem(kFlight) {}
};

} // namespace skyhop
