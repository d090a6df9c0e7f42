#pragma once

#include "pickups/FlightItem.h"

namespace skyhop {

// A rocket on a platform: a longer, faster flight when the hero touches it.
class ItemRocket : public FlightItem {
public:
    static constexpr Flight kFlight{3, 20, 1}; // the hero's child 1 is the rocket it wears

    ItemRocket() : FlightItem(kFlight) {}
};

} // namespace skyhop
