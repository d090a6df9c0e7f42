#pragma once

#include "pickups/FlightItem.h"

namespace skyhop {

// A hat on a platform: a two-second flight when the hero touches it.
class ItemHat : public FlightItem {
public:
    static constexpr Flight kFlight{2, 15, 0}; // the hero's child 0 is the hat it wears

    ItemHat() : FlightItem(kFlight) {}
};

} // namespace skyhop
