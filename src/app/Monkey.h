#pragma once

#include "app/ScriptRunner.h"
#include "engine/Random.h"

#include <cstdint>
#include <deque>
#include <string>

namespace engine {
class InputCollector;
class Scene;
} // namespace engine

namespace platform {
class SdlPlatform;
}

namespace app {

// --monkey N: N seeded random events (presses and drags of the pointer and of fingers, on the screen and on
// the visible controls, arrow keys, escape, focus losses, tilts, text typed into a focused field). Each event
// is written as script lines and run through the script runner, so the script it has written replays the same
// input under --script.
class Monkey {
public:
    Monkey(long events, std::uint32_t seed, float windowToOutputScale);

    // Before the frame's input is filled: gives this frame's commands. `now` is the frame time since launch,
    // as the script runner counts it; pointer commands go to the platform's mouse, as a script's do.
    void Play(double now, const engine::Scene& scene, engine::InputCollector& input,
              platform::SdlPlatform& mouse);
    // Every event given, and its last command.
    bool Finished() const { return started_ >= events_ && steps_.empty(); }
    long EventsStarted() const { return started_; }
    // Every command given so far, one "at T COMMAND ARGS" line each.
    const std::string& Script() const { return script_; }

private:
    struct Step {
        long frame;
        std::string command; // "pointer down 10 20", without the time
    };

    void StartEvent(const engine::Scene& scene);
    void TapControl(const engine::Scene& scene);
    void TapScreen(const engine::Scene& scene);
    void Drag(const engine::Scene& scene, const std::string& down, const std::string& move,
              const std::string& up);
    void PressKey();
    void TypeText(const engine::Scene& scene);
    // Window pixels: a random point on the screen, and a point given in output pixels.
    std::string RandomPoint(const engine::Scene& scene);
    std::string Point(float outputX, float outputY) const;
    void At(long frameOffset, std::string command);

    long events_;
    float windowToOutput_;
    engine::Random random_; // its own draws: the game's sequence stays as a replay sees it
    long started_ = 0;
    long frame_ = 0;     // frames played
    long nextEvent_ = 0; // the frame the next event starts at
    std::deque<Step> steps_;
    std::string script_;
    ScriptRunner runner_; // one for the whole run, as a replay has: it keeps the fingers it put down
};

} // namespace app
