#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"

#include <array>

namespace engine {
class GameObject;
class InputCollector;
class Scene;
} // namespace engine

namespace app {

// The --autoplay player. It looks at the scene the way a person looks at the screen and steers the hero only
// through input, in the run's control mode: a sliding finger, the tilt reading or the arrow keys. It aims for
// the highest platform it can still reach, prefers the super jump, and keeps clear of enemies on the way up.
class DemoPlayer {
public:
    DemoPlayer() = default;

    // Once per frame, before the frame's input is filled.
    void Steer(const engine::Scene& scene, engine::InputCollector& input);
    // Lifts every finger and key, levels the tilt and forgets the run, so the next steer starts afresh.
    void LetGo(engine::InputCollector& input);

private:
    struct Situation;
    struct Hazards;
    // How much a platform choice has to promise.
    enum class Demand { SafeLanding, AnyLanding, NearestMiss };
    struct Aim {
        float x = 0;
        float score = 0;
        bool found = false;
        engine::ObjectHandle platform;
        float landing = 0; // seconds until the hero gets there
    };
    // The sideways course of something that shuttles between two turning points, as far as it has been seen.
    struct Shuttle {
        float low = 0;
        float high = 0;
        bool turnedLow = false;
        bool turnedHigh = false;
        float heading = 0; // the sign of its last sideways move
    };
    // The last seen place of an object that moves on its own, to tell its speed and course.
    struct Track {
        engine::ObjectHandle object;
        engine::Vec2 position;
        engine::Vec2 velocity;
        double seenAt = -1;
        Shuttle course;
    };
    static constexpr int kTracks = 64;

    bool Look(const engine::Scene& scene, Situation& s) const;
    void SeePlatforms(Situation& s);
    void SeeEnemies(const Situation& s, Hazards& hazards);
    void SeeTraps(const Situation& s, Hazards& hazards);
    float ChooseX(const Situation& s, const Hazards& hazards);
    Aim BestPlatform(const Situation& s, const Hazards& hazards, Demand demand);
    void Slide(const Situation& s, engine::InputCollector& input, float dx);
    void TiltToward(const Situation& s, engine::InputCollector& input, float dx);
    void KeysToward(const Situation& s, engine::InputCollector& input, float dx);
    void ReleaseAll(engine::InputCollector& input);
    const Track& Follow(const engine::GameObject& object, engine::Vec2 position, double now);

    int mode_ = 0;
    bool fingerDown_ = false;
    int fingerId_ = 0;
    engine::Vec2 fingerPoint_;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    float tilt_ = 0;
    engine::ObjectHandle target_;
    std::array<Track, kTracks> tracks_{};
    int nextTrack_ = 0;
    // Progress: the highest camera height seen in this run and when it was last raised.
    bool inRun_ = false;
    float cameraHigh_ = 0;
    double climbedAt_ = 0;
};

} // namespace app
