#pragma once

#include "app/DemoPlayer.h"
#include "app/Recorder.h"
#include "engine/input/InputCollector.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "scene/GameConfig.h"

#include <chrono>
#include <cstdint>

// The game as the app runs it under --autoplay, without a window, for the benchmarks that play it.
namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

// The shipped tuning, or a plain one without coins, hats and rockets.
enum Setup { kShipped = 0, kPlain = 1 };

class Game {
public:
    Game(Setup setup, int controlMode, std::uint32_t seed);

    void Frame();
    // Records every frame from now on, the demo player's input included (the app leaves it out, as it plays
    // again in a replay): the most a frame writes.
    void Record(app::Recorder& recorder);
    // A new run, played until its first platform has left the view. After a lost run, as a person would, it
    // waits for the game-over sequence to end with the coin window before restarting.
    void StartRun();

    bool Running() const;
    int Score() const;
    // Enemies in play, which the game makes more frequent as the score grows.
    int ActiveEnemies() const;
    // The time the demo player took to look and steer, over all frames so far.
    double SteeringSeconds() const { return std::chrono::duration<double>(steering_).count(); }

private:
    scene::GameConfig config_;
    engine::KeyValueStore store_ = engine::KeyValueStore::InMemory();
    engine::Scene scene_;
    engine::InputCollector input_;
    app::DemoPlayer demo_;
    app::Recorder* recorder_ = nullptr;
    std::chrono::steady_clock::duration steering_{};
};

} // namespace bench
