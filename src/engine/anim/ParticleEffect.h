#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/render/WorldDrawable.h"

#include <string>
#include <vector>

namespace engine {

struct FloatRange {
    float min = 0;
    float max = 0;
};

// Emits sprites from its object's position and draws them in the world. Particles move in world space
// with their own velocity and gravity, so they stay behind when the object moves. Runs in game time and
// draws every random value from the scene's Random.
class ParticleEffect : public WorldDrawable {
public:
    static constexpr int kDefaultMaxParticles = 200;

    std::string sprite; // empty: plain squares
    int burst = 0;      // particles emitted at once when it plays
    float rate = 0;     // particles per second while emitting
    float duration = 1; // seconds of emitting
    bool loop = false;  // emit again and again until stopped
    int maxParticles = kDefaultMaxParticles;
    FloatRange lifetime{1, 1}; // seconds
    FloatRange speed{1, 1};    // world units per second
    float direction = 90;      // degrees from +x, counter-clockwise, turned with the object
    float spread = 360;        // width of the cone of directions, degrees
    Vec2 gravity;              // world units per second squared
    float startSize = 0.3f;    // world units
    float endSize = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    bool playOnEnable = true;

    // Raised once per Play, in the frame the last particle dies after the emission has ended.
    Event<> onStopped;

    ParticleEffect() = default;
    // A copy takes the settings; it has no particles and no subscribers.
    ParticleEffect(const ParticleEffect& other);

    // Starts emitting from the beginning; particles still alive go on.
    void Play();
    // Stops emitting; the live particles finish their lives.
    void Stop();
    bool IsEmitting() const { return emitting_; }
    // Stopped: not emitting and no live particles.
    bool IsStopped() const { return !emitting_ && particles_.empty(); }
    bool IsAlive() const { return !IsStopped(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void Update() override;
    void Draw(const WorldView& view) const override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    void Age(float dt);
    void Emit(float dt);
    void Spawn(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool finishing_ = false; // played and not yet reported stopped
    float emitTime_ = 0;
    float emitCarry_ = 0; // the fraction of a particle owed by the rate
};

} // namespace engine
