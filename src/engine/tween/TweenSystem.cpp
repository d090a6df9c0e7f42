/*
 * Runs tweens from one list kept in start order: each Update moves them along their curves and
 * passes the value to a writer closure that sets the target. The starting methods read the
 * target's present value and go through Start, which reuses an emptied record when it has one.
 * Callers get a handle holding an id, looked up afresh on each use, so it may outlive its tween.
 * Update advances first and takes ended tweens out afterwards, so callbacks can start, stop or
 * clear tweens while the list is being walked.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

// Indexed by Value::index(), so the order must match the alternatives of that variant.
constexpr const char* kValueKinds[] = {"float", "Vec2", "Vec3"};
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;

void CheckDuration(float duration) {
    // Zero is allowed and ends the tween on its first Update. The isfinite test also refuses NaN,
    // which would pass the comparison with 0.
    if (!std::isfinite(duration) || duration < 0) {
        throw std::invalid_argument("a tween's duration must be a finite number of seconds >= 0, got " +
                                    std::to_string(duration));
    }
}

// Counts as absent from the moment it is marked for destruction, as everywhere in the scene.
GameObject* Present(ObjectHandle handle) {
    GameObject* object = handle.Get();
    return object != nullptr && !object->IsDestroyed() ? object : nullptr;
}

// Does no null check: writers run only after TargetPresent has held for the owner, and a new
// caller must keep to that.
Transform& TransformOf(ObjectHandle handle) {
    return handle.Get()->transform();
}

// Offsets from the shake's origin at evenly spaced times, zero at both ends so it starts and ends in place.
std::vector<Vec3> ShakePath(float duration, float strength, int vibrato, float randomness, bool fadeOut,
                            Random& random) {
    // A vibrato of 10 over 0.5 seconds gives 5 segments and 6 points. At least one segment is
    // made, so the path is never empty, which is how ValueAt tells a shake from other tweens; a
    // single segment has two zero ends and does not move.
    const int segments = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
    std::vector<Vec3> path(segments + 1);
    float direction = random.Range(0.0f, kFullTurn);
    for (int k = 1; k < segments; ++k) {
        // With 5 segments, points 1 to 4 get 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float fade = fadeOut ? 1 - static_cast<float>(k) / segments : 1;
        path[k] = Vec3(Rotate({strength * fade, 0}, direction));
        direction += kHalfTurn + random.Range(-randomness, randomness);
    }
    return path;
}

Vec3 ShakeOffset(const std::vector<Vec3>& path, float progress) {
    const int segments = static_cast<int>(path.size()) - 1;
    const float at = std::clamp(progress, 0.0f, 1.0f) * segments;
    // At progress 1 the position equals the segment count, and k + 1 would run past the path.
    // Holding k to the last segment makes the fraction 1 there instead: with 5 segments, k is 4
    // and the result is point 5. Progress 0.5 gives 2.5, halfway between points 2 and 3.
    const int k = std::min(static_cast<int>(at), segments - 1);
    return Lerp(path[k], path[k + 1], at - k);
}

} // namespace

// The state of one tween. A default-made Tween is also the emptied state of a reused one, so each
// field needs a default that suits a fresh start. from and to must hold the same kind of value.
struct TweenSystem::Tween {
    std::uint64_t id = 0;
    ObjectHandle owner;
    bool bound = true; // dropped once its owner is gone
    Value from;
    Value to;
    Writer write;
    bool turnsShorterWay = false;
    std::vector<Vec3> shakePath;
    float duration = 0;
    float elapsed = 0;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool decorative = false;
    // Once false, the tween is finished for every handle, but its record stays in the list until
    // Update takes it out.
    bool running = true;
    std::function<void()> onComplete;

    bool TargetPresent() const { return !bound || Present(owner) != nullptr; }

    Value ValueAt(float progress) const {
        const float eased = ApplyEase(ease, progress);
        Value end = to;
        // Turning from 350 to 10 degrees uses 370 as the end, so the angle rises by 20 rather than
        // falling by 340. It is worked out on each call, so a later From is taken into account.
        if (turnsShorterWay) {
            const float start = std::get<float>(from);
            end = start + DeltaAngle(start, std::get<float>(to));
        }
        // The kind held by from selects the one read from end; std::get would throw if they
        // differed, which SetStart prevents.
        Value value = std::visit(
            [&](auto start) -> Value { return Lerp(start, std::get<decltype(start)>(end), eased); }, from);
        // A shake has its origin as both from and to, so the Lerp yields the origin and the path
        // supplies the motion. After From, it shakes along the way from the new start to the
        // origin.
        if (!shakePath.empty()) std::get<Vec3>(value) += ShakeOffset(shakePath, eased);
        return value;
    }
};

TweenSystem::TweenSystem() {
    tweens_.reserve(kKeptTweens);
    ended_.reserve(kKeptTweens);
    // Made up front, so that the first tweens of a run do not allocate either.
    for (std::size_t i = 0; i < kTweensMadeAhead; ++i)
        ended_.push_back(std::make_unique<Tween>());
}
// Defined here because destroying the lists needs the complete Tween type, which the header only
// declares.
TweenSystem::~TweenSystem() = default;

// The duration is checked before anything changes, so a throw leaves the lists as they were. The
// returned reference lets the caller set further fields before the first Update; nothing is
// written to the target here.
TweenSystem::Tween& TweenSystem::Start(ObjectHandle owner, Value from, Value to, float duration,
                                       Writer write) {
    CheckDuration(duration);
    std::unique_ptr<Tween> tween = TakeEnded();
    tween->id = nextId_++;
    tween->owner = owner;
    tween->bound = owner != ObjectHandle{};
    tween->from = std::move(from);
    tween->to = std::move(to);
    tween->write = std::move(write);
    tween->duration = duration;
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

// Start fills in only some fields and relies on the rest having their defaults, so records must be
// emptied before they go into ended_.
std::unique_ptr<TweenSystem::Tween> TweenSystem::TakeEnded() {
    if (ended_.empty()) return std::make_unique<Tween>();
    std::unique_ptr<Tween> tween = std::move(ended_.back());
    ended_.pop_back();
    return tween;
}

TweenHandle TweenSystem::HandleOf(const Tween& tween) {
    return TweenHandle(*this, tween.id);
}

TweenSystem::Tween* TweenSystem::Find(std::uint64_t id) const {
    // Ids grow with every start and removal keeps the order, so the list stays sorted by id.
    auto it =
        std::lower_bound(tweens_.begin(), tweens_.end(), id,
                         [](const std::unique_ptr<Tween>& t, std::uint64_t key) { return t->id < key; });
    // lower_bound stops at the first id not below the one sought: among 3, 5 and 8, looking for 4
    // stops at 5, so the id must be compared. A tween that has ended but is not yet removed is
    // still found; Live filters those out.
    return it != tweens_.end() && (*it)->id == id ? it->get() : nullptr;
}

TweenHandle TweenSystem::LocalMove(GameObject& object, Vec3 to, float duration) {
    const ObjectHandle target = object.Handle();
    // The writer captures the handle, not the object, and looks the object up again on each write.
    return HandleOf(Start(target, object.transform().LocalPosition(), to, duration, [target](const Value& v) {
        TransformOf(target).SetLocalPosition(std::get<Vec3>(v));
    }));
}

TweenHandle TweenSystem::Move(GameObject& object, Vec3 worldTo, float duration) {
    const ObjectHandle target = object.Handle();
    return HandleOf(Start(target, object.transform().Position(), worldTo, duration,
                          [target](const Value& v) { TransformOf(target).SetPosition(std::get<Vec3>(v)); }));
}

TweenHandle TweenSystem::Scale(GameObject& object, Vec3 localTo, float duration) {
    const ObjectHandle target = object.Handle();
    return HandleOf(
        Start(target, object.transform().LocalScale(), localTo, duration,
              [target](const Value& v) { TransformOf(target).SetLocalScale(std::get<Vec3>(v)); }));
}

TweenHandle TweenSystem::Rotate(GameObject& object, float degrees, float duration) {
    const ObjectHandle target = object.Handle();
    Tween& tween = Start(target, object.transform().Rotation(), degrees, duration,
                         [target](const Value& v) { TransformOf(target).SetRotation(std::get<float>(v)); });
    // Affects only the steps in between: the last write in Advance uses degrees itself, not the
    // turned end.
    tween.turnsShorterWay = true;
    return HandleOf(tween);
}

template <class T>
TweenHandle TweenSystem::StartValue(ObjectHandle owner, std::function<T()> get, std::function<void(T)> set,
                                    T to, float duration) {
    if (owner == ObjectHandle{}) {
        throw std::invalid_argument("a getter and setter tween needs an owner object; use Number for a value "
                                    "bound to nothing");
    }
    // Checked before get is called, so a getter that reaches into the owner does not run once the
    // owner is gone.
    if (Present(owner) == nullptr) return {};
    return HandleOf(
        Start(owner, get(), to, duration, [set = std::move(set)](const Value& v) { set(std::get<T>(v)); }));
}

TweenHandle TweenSystem::To(ObjectHandle owner, std::function<float()> get, std::function<void(float)> set,
                            float to, float duration) {
    return StartValue(owner, std::move(get), std::move(set), to, duration);
}

TweenHandle TweenSystem::To(ObjectHandle owner, std::function<Vec2()> get, std::function<void(Vec2)> set,
                            Vec2 to, float duration) {
    return StartValue(owner, std::move(get), std::move(set), to, duration);
}

TweenHandle TweenSystem::To(ObjectHandle owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                            Vec3 to, float duration) {
    return StartValue(owner, std::move(get), std::move(set), to, duration);
}

TweenHandle TweenSystem::Number(ObjectHandle owner, float from, float to, float duration,
                                std::function<void(float)> onUpdate) {
    // An owner that is already gone is not refused here: the handle is inactive from the start,
    // and the next Update drops the tween without calling onUpdate.
    return HandleOf(Start(owner, from, to, duration, [onUpdate = std::move(onUpdate)](const Value& v) {
        onUpdate(std::get<float>(v));
    }));
}

TweenHandle TweenSystem::ShakePosition(GameObject& object, float duration, float strength, int vibrato,
                                       float randomnessDegrees, bool fadeOut, Random& random) {
    const ObjectHandle target = object.Handle();
    return StartShake(
        target, object.transform().LocalPosition(),
        [target](const Value& v) { TransformOf(target).SetLocalPosition(std::get<Vec3>(v)); }, duration,
        strength, vibrato, randomnessDegrees, fadeOut, random);
}

TweenHandle TweenSystem::ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato,
                                        float randomnessDegrees, bool fadeOut, Random& random) {
    // A plain pointer, used only while the element's game object is present; it relies on the
    // element living as long as that object.
    RectTransform* shaken = &rect;
    // Widened to Vec3 because shake paths are made of Vec3. A From on this tween must therefore be
    // given a Vec3 too; a Vec2 throws.
    return StartShake(
        rect.gameObject().Handle(), Vec3(rect.anchoredPosition),
        [shaken](const Value& v) { shaken->anchoredPosition = std::get<Vec3>(v).xy(); }, duration, strength,
        vibrato, randomnessDegrees, fadeOut, random);
}

TweenHandle TweenSystem::StartShake(ObjectHandle owner, Vec3 origin, Writer write, float duration,
                                    float strength, int vibrato, float randomnessDegrees, bool fadeOut,
                                    Random& random) {
    // Written as a negated comparison so that a NaN strength is refused as well.
    if (!(strength >= 0) || vibrato < 0) {
        throw std::invalid_argument("a shake needs a strength >= 0 and a vibrato >= 0, got strength " +
                                    std::to_string(strength) + " and vibrato " + std::to_string(vibrato));
    }
    // Comes before ShakePath so that a bad duration throws before it is used to size the path or
    // random numbers are drawn.
    Tween& tween = Start(owner, origin, origin, duration, std::move(write));
    tween.shakePath = ShakePath(duration, strength, vibrato, randomnessDegrees, fadeOut, random);
    // The points are evenly spaced in time, so any other curve would bunch the direction changes
    // together.
    tween.ease = Ease::Linear;
    tween.decorative = true;
    return HandleOf(tween);
}

void TweenSystem::SetStart(Tween& tween, Value start) {
    if (start.index() != tween.from.index()) {
        throw std::invalid_argument(std::string("From(") + kValueKinds[start.index()] + ") on a tween of a " +
                                    kValueKinds[tween.from.index()]);
    }
    // The elapsed time is kept, so a From halfway through continues at the same progress between
    // the new start and the old end.
    tween.from = start;
    tween.write(start);
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
    // While this is set, Clear only marks tweens as ended, since erasing them would pull the list
    // from under the loop.
    updating_ = true;
    // Callbacks may start tweens, which join the end of the list; those begin next time. Tweens live on the
    // heap, so a reference stays good while callbacks grow the list.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i)
        Advance(*tweens_[i], scaledDelta, unscaledDelta);
    updating_ = false;
    // The running ones keep their order (Find needs it); the ended ones are kept, emptied, for later starts,
    // so a tween started in play does not allocate.
    std::size_t kept = 0;
    for (std::unique_ptr<Tween>& tween : tweens_) {
        // Swaps pointers, not records. With A running, B ended and C running, C changes places
        // with B: the list becomes A, C, B with kept at 2, and B falls into the tail handled next.
        if (tween->running) std::swap(tweens_[kept++], tween);
    }
    for (auto ended = tweens_.begin() + static_cast<std::ptrdiff_t>(kept); ended != tweens_.end(); ++ended) {
        **ended = Tween{};
        ended_.push_back(std::move(*ended));
    }
    // The tail holds only moved-from, null pointers by now, which must not stay for Find to read.
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
}

void TweenSystem::Advance(Tween& tween, float scaledDelta, float unscaledDelta) {
    // A callback earlier in the same pass may have stopped or cleared this tween.
    if (!tween.running) return;
    if (!tween.TargetPresent()) {
        tween.running = false;
        return;
    }
    const float delta = tween.unscaled ? unscaledDelta : scaledDelta;
    tween.elapsed += delta;
    // A duration of 0 fails this test even when the delta is 0, so it goes straight to the end and
    // never reaches the division below.
    if (tween.elapsed < tween.duration) {
        // A paused tween leaves its target alone.
        const bool still = reduceMotion && tween.decorative;
        if (delta > 0) tween.write(tween.ValueAt(still ? 1 : tween.elapsed / tween.duration));
        return;
    }
    // Cleared before the last write and the callback, so the tween's own handle is already
    // inactive inside both.
    tween.running = false;
    // Writes the end itself instead of ValueAt(1), so the target lands on it without rounding, and
    // a shake lands on its origin.
    tween.write(tween.to);
    // The callback is moved out of the record before it is called, and it runs after the target
    // has its final value.
    if (tween.onComplete) std::exchange(tween.onComplete, nullptr)();
}

void TweenSystem::Clear() {
    // Outside Update the records are destroyed rather than kept for reuse, so later starts draw on
    // what is left in ended_ and then allocate.
    if (!updating_) {
        tweens_.clear();
        return;
    }
    // Update still walks the list; it removes them when it is done.
    for (const std::unique_ptr<Tween>& tween : tweens_)
        tween->running = false;
}

TweenSystem::Tween* TweenHandle::Live() const {
    if (system_ == nullptr) return nullptr;
    TweenSystem::Tween* tween = system_->Find(id_);
    // The presence test matters between updates: a target may have been destroyed since the last
    // Update, while its tween is still marked as running.
    return tween != nullptr && tween->running && tween->TargetPresent() ? tween : nullptr;
}

TweenHandle TweenHandle::FromValue(TweenSystem::Value start) {
    if (TweenSystem::Tween* tween = Live()) system_->SetStart(*tween, start);
    return *this;
}

TweenHandle TweenHandle::From(float start) {
    return FromValue(start);
}

TweenHandle TweenHandle::From(Vec2 start) {
    return FromValue(start);
}

TweenHandle TweenHandle::From(Vec3 start) {
    return FromValue(start);
}

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (TweenSystem::Tween* tween = Live()) tween->ease = ease;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback. On a tween that is no longer live the callback is discarded
    // and never called.
    if (TweenSystem::Tween* tween = Live()) tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenSystem::Tween* tween = Live()) tween->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::Decorative() {
    TweenSystem::Tween* tween = Live();
    if (tween == nullptr) return *this;
    tween->decorative = true;
    // Written now so that the target does not show its start value until the next Update. A From
    // chained after this writes its start over it, so From belongs before Decorative.
    if (system_->reduceMotion) tween->write(tween->ValueAt(1));
    return *this;
}

void TweenHandle::Stop() {
    // Only marks the tween, leaving removal to Update, so a callback can stop tweens during the
    // walk.
    if (TweenSystem::Tween* tween = Live()) tween->running = false;
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

} // namespace engine
