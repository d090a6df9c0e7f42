/*
 * Finds where an element must sit to lie just beyond a canvas edge, and tweens its anchored
 * position between there and its rest place. OffScreenPosition measures the bounding box in canvas
 * space, works out the move there and converts it to the parent's units. SlideIn uses the result
 * as the start of the tween and SlideOut as its end; it is computed once, when the tween is made.
 */
#include "engine/ui/Slide.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

Canvas* CanvasAbove(GameObject& object) {
    for (GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

// The element's bounding box in canvas space, as laid out now.
Rect CanvasBounds(const RectTransform& rect) {
    const Rect& local = rect.LocalRect();
    const Vec2 max = local.Max();
    // All four corners are needed, since under rotation any of them can be the outermost.
    const std::array corners{local.min, Vec2{max.x, local.min.y}, max, Vec2{local.min.x, max.y}};
    Vec2 low = rect.LocalToCanvas(corners[0]);
    Vec2 high = low;
    for (const Vec2 corner : corners) {
        const Vec2 at = rect.LocalToCanvas(corner);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    return {low, high - low};
}

TweenHandle SlideBetween(RectTransform& rect, Vec2 from, Vec2 to, float duration) {
    RectTransform* target = &rect;
    return rect.scene()
        .Tweens()
        .To(
            rect.gameObject().Handle(), [target] { return target->anchoredPosition; },
            [target](Vec2 position) { target->anchoredPosition = position; }, to, duration)
        .From(from)
        .Decorative();
}

} // namespace

Vec2 OffScreenPosition(RectTransform& rect, Vec2 rest, ScreenEdge edge) {
    Canvas* canvas = CanvasAbove(rect.gameObject());
    // With no canvas there is no edge to measure against, so a slide starts and ends at rest.
    if (canvas == nullptr) return rest;
    // Must come before CanvasBounds, which reads the rectangles left by the last layout.
    canvas->UpdateLayout();
    // Anchored positions are in the parent's units; the parent may be scaled (a window that pops up).
    const GameObject* parent = rect.gameObject().Parent();
    const Vec3 parentScale = parent != nullptr ? parent->transform().LossyScale() : Vec3{1, 1, 1};
    // The element may be away from rest now, so its measured box is moved to where it would be at
    // rest: from x 40 to rest 0 under a parent scale of 2, the box shifts by -80.
    const Vec2 shift = rest - rect.anchoredPosition;
    Rect bounds = CanvasBounds(rect);
    bounds.min = bounds.min + Vec2{shift.x * parentScale.x, shift.y * parentScale.y};

    const Vec2 size = canvas->Size();
    Vec2 move;
    // The canvas spans 0 to size. A box from x 100 to 300 on a canvas 1080 wide moves by -300 for
    // Left and by 980 for Right.
    switch (edge) {
    case ScreenEdge::Left:
        move.x = -bounds.Max().x;
        break;
    case ScreenEdge::Right:
        move.x = size.x - bounds.min.x;
        break;
    case ScreenEdge::Bottom:
        move.y = -bounds.Max().y;
        break;
    case ScreenEdge::Top:
        move.y = size.y - bounds.min.y;
        break;
    }
    // Under a parent scaled to zero no distance can be converted, so that axis stays at rest.
    const auto unscale = [](float distance, float scale) { return scale != 0 ? distance / scale : 0.0f; };
    return rest + Vec2{unscale(move.x, parentScale.x), unscale(move.y, parentScale.y)};
}

TweenHandle SlideIn(RectTransform& rect, Vec2 rest, ScreenEdge edge, float duration) {
    return SlideBetween(rect, OffScreenPosition(rect, rest, edge), rest, duration);
}

TweenHandle SlideOut(RectTransform& rect, Vec2 rest, ScreenEdge edge, float duration) {
    return SlideBetween(rect, rest, OffScreenPosition(rect, rest, edge), duration);
}

} // namespace engine
