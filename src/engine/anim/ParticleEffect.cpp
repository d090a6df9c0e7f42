/*
 * Runs a particle emitter one frame at a time and draws it. An update first ages, moves and
 * removes the live particles, then emits new ones, and last raises onStopped when emission is over
 * and none is alive. Bursts and the steady rate share one spawning function, which applies the
 * cap. Drawing changes nothing: size and colour follow from each particle's age.
 */
#include "engine/anim/ParticleEffect.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The settings are listed by hand: one added to the class but not here would keep its default in a
// copy.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : WorldDrawable(other), sprite(other.sprite), burst(other.burst), rate(other.rate),
      duration(other.duration), loop(other.loop), maxParticles(other.maxParticles), lifetime(other.lifetime),
      speed(other.speed), direction(other.direction), spread(other.spread), gravity(other.gravity),
      startSize(other.startSize), endSize(other.endSize), startColor(other.startColor),
      endColor(other.endColor), playOnEnable(other.playOnEnable) {}

void ParticleEffect::Play() {
    emitting_ = true;
    finishing_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
    Spawn(burst);
}

void ParticleEffect::Stop() {
    emitting_ = false;
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::Update() {
    const float dt = time().deltaTime;
    Age(dt);
    // Comes after Age, so new particles keep age 0 and their spawn point until the next update.
    if (emitting_) Emit(dt);
    if (finishing_ && IsStopped()) {
        // Cleared before the handlers run, so that a handler calling Play sets it again and that
        // run is reported too.
        finishing_ = false;
        onStopped.Invoke();
    }
}

void ParticleEffect::Age(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEffect::Emit(float dt) {
    // Without loop, just the part of the frame inside duration emits: with duration 1 and
    // emitTime_ 0.95, a dt of 0.1 counts as 0.05.
    const float emitting = loop ? dt : std::min(dt, std::max(duration - emitTime_, 0.0f));
    emitTime_ += dt;
    emitCarry_ += rate * emitting;
    // A rate of 25 over 0.05 seconds owes 1.25 particles: one spawns now and 0.25 is carried over.
    const int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Spawn(due);
    if (!loop && emitTime_ >= duration) emitting_ = false;
    if (loop && duration > 0 && emitTime_ >= duration) {
        // Keeps the overshoot so that the cycle does not drift; a frame spanning several durations
        // still gives one burst.
        emitTime_ = std::fmod(emitTime_, duration);
        Spawn(burst);
    }
}

void ParticleEffect::Spawn(int count) {
    Random& draw = random();
    const Vec2 origin = transform().Position().xy();
    const float heading = direction + transform().Rotation();
    // Particles over the cap are dropped, not owed to a later frame.
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) {
        const float angle = heading + draw.Range(-spread / 2, spread / 2);
        const Vec2 unit = Rotate({1, 0}, angle);
        Particle p;
        p.position = origin;
        p.velocity = unit * draw.Range(speed.min, speed.max);
        p.lifetime = draw.Range(lifetime.min, lifetime.max);
        particles_.push_back(p);
    }
}

void ParticleEffect::Draw(const WorldView& view) const {
    // With reduced motion a burst stays small, near where it began.
    constexpr float kReducedSize = 0.5f;
    const float sizeFactor = scene().Tweens().reduceMotion ? kReducedSize : 1;
    for (const Particle& p : particles_) {
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        const float size = Lerp(startSize, endSize, t) * sizeFactor;
        const Color colour = Lerp(startColor, endColor, t);
        if (size <= 0 || colour.a <= 0) continue;
        const PixelRect dst = view.ToPixels(p.position, {size, size});
        if (sprite.empty()) {
            view.backend.FillRect(dst, 0, colour);
        } else {
            view.backend.DrawSprite(sprite, dst, 0, false, false, colour);
        }
    }
}

} // namespace engine
