#pragma once

#include "autoplay/Hazards.h"
#include "autoplay/Situation.h"

#include <optional>

namespace autoplay {

// Which platform to land on, and where to steer for on the way. It aims for the highest platform it can
// still reach, prefers the super jump, and keeps clear of enemies on the way up.
class Planner {
public:
    // The x to steer the hero for this frame.
    float ChooseX(const Situation& s, const Hazards& hazards);

private:
    // How much a platform choice has to promise.
    enum class Demand { SafeLanding, AnyLanding, NearestMiss };
    struct Aim {
        float x = 0;
        float score = 0;
        bool found = false;
        engine::ObjectHandle platform;
        float landing = 0; // seconds until the hero gets there
    };
    // A landing on one platform on this jump, as far as the fall allows it.
    struct Touchdown {
        float time = 0; // seconds until the hero comes down to it
        float line = 0; // the hero's centre height then
        float x = 0;    // the platform's centre then
        float aimX = 0; // where to steer for
        float room = 0; // sideways room on the platform for a landing
        float reach = 0;
        float need = 0;       // sideways way to go beyond the room
        float worth = 0;      // height, with the super jump's worth and a moving platform's risk
        float throwSpeed = 0; // upward, of the bounce there
    };

    Aim BestPlatform(const Situation& s, const Hazards& hazards, Demand demand) const;
    // The landing on a platform this jump still passes above, where it will be then.
    static std::optional<Touchdown> Landing(const Situation& s, const Situation::Platform& platform);
    // Whether a landing keeps what the demand asks; a safe landing may move the aim to a side.
    static bool Acceptable(const Situation& s, const Hazards& hazards, Touchdown& landing, Demand demand);

    engine::ObjectHandle target_;
};

} // namespace autoplay
