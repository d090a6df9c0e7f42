#pragma once

#include "autoplay/Hazards.h"
#include "autoplay/Planner.h"
#include "autoplay/Sight.h"
#include "autoplay/Steering.h"

namespace engine {
class InputCollector;
class Scene;
} // namespace engine

namespace app {

// The --autoplay player. It looks at the scene the way a person looks at the screen and steers the hero only
// through input, in the run's control mode: a sliding finger, the tilt reading or the arrow keys. It aims for
// the highest platform it can still reach, prefers the super jump, and keeps clear of enemies on the way up.
// Its parts live in src/autoplay: what it sees, the hazard model, the plan and the hands.
class DemoPlayer {
public:
    // Once per frame, before the frame's input is filled.
    void Steer(const engine::Scene& scene, engine::InputCollector& input);
    // Lifts every finger and key, levels the tilt and forgets the run, so the next steer starts afresh.
    void LetGo(engine::InputCollector& input);

private:
    // Counts the climb; without a camera rise for a while the player stops minding enemies above its
    // landings.
    void WatchProgress(autoplay::Situation& s);

    autoplay::Sight sight_;
    autoplay::Planner planner_;
    autoplay::Steering hands_;
    // This frame's, kept so their room is not cleared every frame.
    autoplay::Situation situation_;
    autoplay::Hazards hazards_;
    // Progress: the highest camera height seen in this run and when it was last raised.
    bool inRun_ = false;
    float cameraHigh_ = 0;
    double climbedAt_ = 0;
};

} // namespace app
