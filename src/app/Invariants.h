#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

// What must hold after every frame of the game, whatever the input: the balance is not negative, no object's
// position is NaN, a run holds its 60 platforms, and no window shows where it cannot be reached. The monkey
// checks them (--monkey).
class Invariants {
public:
    // A window may be out of reach while it slides in or out; longer than any animation the set-up allows, it
    // is stuck.
    static constexpr float kStuckSeconds = 12;
    static constexpr int kLivePlatforms = 60;

    // The first invariant that this frame broke, described; none while they all hold. frameSeconds is the
    // frame's unscaled time.
    std::optional<std::string> Check(const engine::Scene& scene, float frameSeconds);

private:
    std::optional<std::string> CheckWindows(const engine::Scene& scene, float frameSeconds);

    std::map<std::string, float> outOfReach_; // seconds each shown window has been out of reach
};

} // namespace app
