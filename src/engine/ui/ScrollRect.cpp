/*
 * Moves a content rectangle sideways by writing its anchoredPosition.x. During a drag the position
 * comes from the pointer, relative to the points stored in OnBeginDrag; otherwise LateUpdate lets
 * one mover act per frame: a running snap, else the spring if the content is past an end, else
 * coasting. Drag and spring both get the overstretch from OffsetAfterMoving, which measures in the
 * viewport's local space. The speed measured during the drag stays in velocity_ for the spring or
 * the coast to use.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kVelocitySmoothing = 10;  // per second, when measuring the drag speed
constexpr float kMinSpeed = 1;            // reference units per second; slower counts as stopped
constexpr float kEdgeTolerance = 0.01f;   // reference units; closer counts as at the edge
constexpr float kSettleDistance = 0.5f;   // reference units; a resting spring this close snaps home
constexpr float kRubberStiffness = 0.55f; // how hard pulling past an end gets

// One step of a critically damped spring towards target, exact for any step length.
float SpringStep(float current, float target, float& velocity, float smoothTime, float dt) {
    // A zero time would divide by zero below; it means arriving at once.
    if (smoothTime <= 0) {
        velocity = 0;
        return target;
    }
    const float omega = 2 / smoothTime;
    const float offset = current - target;
    // Closed-form solution of the spring, with drive fixed by the starting offset and speed. At
    // rest 100 away, with smoothTime 0.1 and dt 0.1, omega is 20, drive 2000 and decay about
    // 0.135, so about 40.6 of the distance is left.
    const float drive = velocity + omega * offset;
    const float decay = std::exp(-omega * dt);
    velocity = (velocity - omega * drive * dt) * decay;
    return target + (offset + drive * dt) * decay;
}

// The part of an overstretch that the content follows: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // follow stays below 1, so the content shows less than one view width of gap. In a view of
    // 1000, a pull of 200 moves it about 99 and a pull of 1000 about 355.
    const float follow = 1 - 1 / (std::abs(overStretch) * kRubberStiffness / viewSize + 1);
    return std::copysign(follow * viewSize, overStretch);
}

} // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) return view;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Ready() const {
    // The extent helpers dereference the content and the view without a check, so their callers
    // test this first.
    return content && View() != nullptr;
}

void ScrollRect::Start() {
    if (!Ready())
        Warn("ScrollRect " + gameObject().Path() +
            ": needs a content and a viewport (or its own RectTransform); it will not scroll");
}

ScrollRect::Extent ScrollRect::ViewExtent() const {
    const Rect& rect = View()->LocalRect();
    return {rect.min.x, rect.Max().x};
}

ScrollRect::Extent ScrollRect::ContentExtent() const {
    RectTransform& c = *content;
    // The content may have moved since the last layout (a drag, a tween): place it again first.
    const GameObject* parent = c.gameObject().Parent();
    if (const RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr)
        c.Layout(parentRect->LocalRect());
    const RectTransform& view = *View();
    const Rect& local = c.LocalRect();
    const float a = view.CanvasToLocal(c.LocalToCanvas(local.min)).x;
    const float b = view.CanvasToLocal(c.LocalToCanvas(local.Max())).x;
    // A negative scale or a rotation can swap the two corners, hence the min and max.
    Extent extent{std::min(a, b), std::max(a, b)};
    const float excess = ViewExtent().Size() - extent.Size();
    // Narrow content is widened about its pivot, which decides where it rests: in a view of 1000,
    // content of 600 with pivot 0 gets all 400 on its right and so settles at the left end.
    if (excess > 0) {
        extent.min -= excess * c.pivot.x;
        extent.max += excess * (1 - c.pivot.x);
    }
    return extent;
}

float ScrollRect::OffsetAfterMoving(float delta) const {
    const Extent view = ViewExtent();
    const Extent c = ContentExtent();
    float offset = 0;
    // ContentExtent is at least as wide as the view, so a gap can open at one end at most. With
    // the view at 0 to 1000 and the content at 50 to 1550, a delta of 0 gives -50.
    if (c.min + delta > view.min) offset = view.min - (c.min + delta);
    if (c.max + delta < view.max) offset = view.max - (c.max + delta);
    return std::abs(offset) < kEdgeTolerance ? 0 : offset;
}

void ScrollRect::SetContentPosition(float x) {
    content->anchoredPosition.x = x;
}

void ScrollRect::OnEnable() {
    if (Ready()) previousPosition_ = content->anchoredPosition.x;
}

void ScrollRect::OnBeginDrag(Vec2 pointerCanvas) {
    if (!Ready()) return;
    // Stopped before contentStart_ is read, so the tween does not compete with the finger for the
    // position.
    StopSnap();
    dragging_ = true;
    velocity_ = 0;
    pointerStart_ = View()->CanvasToLocal(pointerCanvas).x;
    contentStart_ = content->anchoredPosition.x;
    previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(Vec2 pointerCanvas) {
    if (!dragging_ || !Ready()) return;
    // Worked out from the start of the drag and not from the last position, so the rubber
    // pull-back below does not add up from one event to the next.
    float x = contentStart_ + View()->CanvasToLocal(pointerCanvas).x - pointerStart_;
    const float offset = OffsetAfterMoving(x - content->anchoredPosition.x);
    // Takes the whole overstretch off, then gives back the part the content follows: an offset of
    // -200 in a view of 1000 changes x by about -101, leaving a gap of 99.
    if (offset != 0) x += offset - RubberDelta(offset, ViewExtent().Size());
    SetContentPosition(x);
}

void ScrollRect::OnEndDrag(Vec2 /*pointerCanvas*/) {
    // velocity_ is kept, so the next LateUpdate springs or coasts on with it.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    const float dt = time().unscaledDeltaTime;
    // A zero step would divide by zero in the speed measurement.
    if (!Ready() || dt <= 0) return;
    if (dragging_) {
        if (inertia) {
            const float measured = (content->anchoredPosition.x - previousPosition_) / dt;
            // Blends in the new measurement by frame length, about a sixth at 60 frames per
            // second. The cap at 1 keeps frames longer than 0.1 s from overshooting the measured
            // speed.
            velocity_ = Lerp(velocity_, measured, std::min(dt * kVelocitySmoothing, 1.0f));
        }
    } else if (IsSnapping()) {
        velocity_ = 0; // the snap carries the content, and nothing coasts on after it
    } else if (const float offset = OffsetAfterMoving(0); offset != 0) {
        SpringBack(offset, dt);
    } else if (velocity_ != 0) {
        Coast(dt);
    }
    previousPosition_ = content->anchoredPosition.x;
}

void ScrollRect::SpringBack(float offset, float dt) {
    const float position = content->anchoredPosition.x;
    const float target = position + offset;
    float speed = velocity_;
    float next = SpringStep(position, target, speed, elasticity, dt);
    // The decay nears the target without landing on it, so a slow step that ends close by is put
    // exactly there and the spring can end.
    if (std::abs(speed) < kMinSpeed) {
        speed = 0;
        if (std::abs(target - next) < kSettleDistance) next = target;
    }
    velocity_ = speed;
    SetContentPosition(next);
}

void ScrollRect::Coast(float dt) {
    if (!inertia) {
        velocity_ = 0;
        return;
    }
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a speed
    // of 1000 is about 367 after half a second and 135 after a full one.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < kMinSpeed) velocity_ = 0;
    // This may carry the content past an end; the next LateUpdate then finds an offset and springs
    // back, starting from the speed left.
    SetContentPosition(content->anchoredPosition.x + velocity_ * dt);
}

TweenHandle ScrollRect::SnapTo(float x, float duration) {
    if (!Ready()) return {};
    StopSnap();
    velocity_ = 0;
    // The tween keeps this pointer, so assigning another content does not redirect a running snap.
    RectTransform* moved = content.Get();
    snap_ = scene()
                .Tweens()
                .To(
                    moved->gameObject().Handle(), [moved] { return moved->anchoredPosition.x; },
                    [moved](float value) { moved->anchoredPosition.x = value; }, x, duration)
                .SetUnscaled();
    return snap_;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    if (!Ready()) return 0;
    const Extent view = ViewExtent();
    const Extent c = ContentExtent();
    const float hidden = c.Size() - view.Size();
    // With nothing hidden the division below has no meaning, so the answer is one of the two ends.
    if (hidden <= kEdgeTolerance) return view.min > c.min + kEdgeTolerance ? 1 : 0;
    return (view.min - c.min) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (!Ready()) return;
    const Extent view = ViewExtent();
    const Extent c = ContentExtent();
    // The inverse of the getter: with a view at 0 to 1000 and content 2000 wide, 0.5 puts the
    // content's left end at -500. Values outside 0 to 1 are not clamped; they leave the content
    // past an end, for the spring to bring back.
    const float targetMin = view.min - value * (c.Size() - view.Size());
    SetContentPosition(content->anchoredPosition.x + targetMin - c.min);
    velocity_ = 0;
}

} // namespace engine
