#pragma once

#include "autoplay/Situation.h"

namespace engine {
class InputCollector;
}

namespace autoplay {

// The demo player's hands: they move the hero sideways only through input, in the run's control mode (a
// sliding finger, the tilt reading or the arrow keys).
class Steering {
public:
    // Moves the hero by dx world units this frame, as far as the control mode lets it.
    void Toward(const Situation& s, engine::InputCollector& input, float dx);
    // Lifts every finger and key, levels the tilt and forgets the control mode.
    void LetGo(engine::InputCollector& input);

private:
    void Slide(const Situation& s, engine::InputCollector& input, float dx);
    void TiltToward(const Situation& s, engine::InputCollector& input, float dx);
    void KeysToward(const Situation& s, engine::InputCollector& input, float dx);
    void ReleaseAll(engine::InputCollector& input);

    int mode_ = 0;
    bool fingerDown_ = false;
    int fingerId_ = 0;
    engine::Vec2 fingerPoint_;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    float tilt_ = 0;
};

} // namespace autoplay
