#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace engine {

class GameObject;
class Random;
class RectTransform;
class TweenHandle;

// Animates values over time toward an end value, one curve per tween. Tweens are bound to an owner object
// and dropped, without any call, once it is destroyed. Without From, a tween starts from the target's
// value when it is made. Several tweens on one target all run; the one started last writes last.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Durations are in seconds and must be finite and >= 0 (std::invalid_argument otherwise).
    TweenHandle LocalMove(GameObject& object, Vec3 to, float duration);
    TweenHandle Move(GameObject& object, Vec3 worldTo, float duration);
    TweenHandle Scale(GameObject& object, Vec3 localTo, float duration);
    // World rotation about the view axis in degrees, turning the shorter way; it ends on exactly degrees.
    TweenHandle Rotate(GameObject& object, float degrees, float duration);

    // A value reached through a getter and a setter, such as an anchored position, dropped once owner is
    // gone. An owner that is already gone gives an inactive handle; no owner at all is an error.
    TweenHandle To(ObjectHandle owner, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
    TweenHandle To(ObjectHandle owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                   float duration);
    TweenHandle To(ObjectHandle owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                   float duration);
    // A plain number from `from` to `to`, reported to onUpdate every step. An empty owner binds it to
    // nothing: it then runs to its end whatever is destroyed.
    TweenHandle Number(ObjectHandle owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate);

    // Shakes the local position around where it is now: `vibrato` direction changes per second, each new
    // direction within +-randomnessDegrees of the opposite of the last, `strength` away at most, fading
    // linearly to nothing when fadeOut. Runs at a constant pace (linear ease) and ends exactly at the start.
    TweenHandle ShakePosition(GameObject& object, float duration, float strength, int vibrato,
                              float randomnessDegrees, bool fadeOut, Random& random);
    // The same shake of an interface element's anchored position: the layout pass places the element from
    // it every frame, so a shake of its plain position would be undone.
    TweenHandle ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato,
                               float randomnessDegrees, bool fadeOut, Random& random);

    // The player's reduced-motion setting: decorative tweens (shakes, pop-ups, slides) then stand at their
    // end at once and still take their time, so everything that waits on them keeps its timing.
    bool reduceMotion = false;

    // Advances every tween by its delta; tweens started from a callback during this call begin next time.
    void Update(float scaledDelta, float unscaledDelta);
    // Drops every tween without completing it.
    void Clear();

private:
    friend class TweenHandle;
    using Value = std::variant<float, Vec2, Vec3>;
    using Writer = std::function<void(const Value&)>;
    struct Tween;

    Tween& Start(ObjectHandle owner, Value from, Value to, float duration, Writer write);
    std::unique_ptr<Tween> TakeEnded();
    TweenHandle StartShake(ObjectHandle owner, Vec3 origin, Writer write, float duration, float strength,
                           int vibrato, float randomnessDegrees, bool fadeOut, Random& random);
    template <class T>
    TweenHandle StartValue(ObjectHandle owner, std::function<T()> get, std::function<void(T)> set, T to,
                           float duration);
    TweenHandle HandleOf(const Tween& tween);
    Tween* Find(std::uint64_t id) const;
    void SetStart(Tween& tween, Value start);
    void Advance(Tween& tween, float scaledDelta, float unscaledDelta);

    static constexpr std::size_t kKeptTweens = 64; // room kept for this many at once
    static constexpr std::size_t kTweensMadeAhead = 16;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> ended_; // emptied, for later starts
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
};

// A running tween, by id: a small value to keep and copy. Every call on a tween that has finished, was
// stopped or lost its target does nothing (IsActive tells). Valid while its TweenSystem lives.
class TweenHandle {
public:
    TweenHandle() = default;

    // Writes start to the target at once and runs the tween from it. Throws std::invalid_argument when the
    // tween animates another kind of value.
    TweenHandle From(float start);
    TweenHandle From(Vec2 start);
    TweenHandle From(Vec3 start);
    TweenHandle SetEase(Ease ease);
    TweenHandle OnComplete(std::function<void()> callback);
    // Advances with real time instead of game time, so it runs while the game is paused.
    TweenHandle SetUnscaled(bool unscaled = true);
    // Motion only for show: with reduced motion it stands at its end value at once. Shakes are decorative.
    TweenHandle Decorative();
    // Stops where it is: the target keeps its current value and the completion callback never runs.
    void Stop();
    bool IsActive() const;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem& system, std::uint64_t id) : system_(&system), id_(id) {}
    // The tween while it runs and its target exists, else null.
    TweenSystem::Tween* Live() const;
    TweenHandle FromValue(TweenSystem::Value start);

    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

} // namespace engine
