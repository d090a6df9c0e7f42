#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// A horizontal scroll view: the content, a child of the viewport, follows a finger dragged over it, springs
// back when pulled past its ends and coasts on after a flick. Runs on unscaled time, so it works in a pause.
// Derived views may extend the drag steps; they call the base step first.
class ScrollRect : public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // when unset, the scroll view's own rectangle
    float elasticity = 0.1f;     // seconds the spring takes to bring overscrolled content back
    bool inertia = true;
    float decelerationRate = 0.135f; // the share of the speed left after one second of coasting

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(Vec2 pointerCanvas) override;
    void OnDrag(Vec2 pointerCanvas) override;
    void OnEndDrag(Vec2 pointerCanvas) override;
    void Start() override;
    void OnEnable() override;
    // Derived views that measure the content here call this first.
    void LateUpdate() override;

    bool IsDragging() const { return dragging_; }
    // 0 shows the left end of the content, 1 the right end.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    // Of the content's anchored position, in reference units per second.
    float Velocity() const { return velocity_; }
    void SetVelocity(float velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = 0; }

    // Glides the content's anchored x to x over duration seconds of real time (default easing), in place of
    // the coasting and the spring-back. A new snap, or a drag, stops the one before where it is.
    TweenHandle SnapTo(float x, float duration);
    void StopSnap() { snap_.Stop(); }
    bool IsSnapping() const { return snap_.IsActive(); }

private:
    struct Extent {
        float min = 0;
        float max = 0;
        float Size() const { return max - min; }
    };

    RectTransform* View() const;
    bool Ready() const;
    Extent ViewExtent() const;
    // In the viewport's space; content narrower than the view counts as filling it.
    Extent ContentExtent() const;
    // How far the content must move back to lie within the view after moving it by delta.
    float OffsetAfterMoving(float delta) const;
    void SetContentPosition(float x);
    void SpringBack(float offset, float dt);
    void Coast(float dt);

    bool dragging_ = false;
    TweenHandle snap_;
    float velocity_ = 0;
    float previousPosition_ = 0;
    float pointerStart_ = 0;
    float contentStart_ = 0;
};

} // namespace engine
