/*
 * Places a ring around the control that holds the menu focus, and hides it when there is none to
 * show. Each LateUpdate asks the current event system for the focus, measures that control in
 * screen pixels and converts the result to units of the ring's own canvas. Pixels are the common
 * ground, so the control may sit on another canvas than the ring.
 */
#include "engine/ui/FocusRing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <optional>

namespace engine {
namespace {

const Canvas* CanvasOf(const GameObject& object) {
    const GameObject* root = &object;
    while (root->Parent() != nullptr)
        root = root->Parent();
    return root->GetComponent<Canvas>();
}

// The element's bounds in screen pixels, turned or scaled as it is drawn.
std::optional<Rect> ScreenBoundsOf(const RectTransform& rect) {
    const Canvas* canvas = CanvasOf(rect.gameObject());
    if (canvas == nullptr) return std::nullopt;
    const Rect& local = rect.LocalRect();
    const Vec2 max = local.Max();
    const std::array corners{local.min, Vec2{max.x, local.min.y}, max, Vec2{local.min.x, max.y}};
    Vec2 low = rect.LocalToCanvas(corners[0]) * canvas->ScaleFactor();
    Vec2 high = low;
    // All four corners are needed: on a turned element, any of them can be the lowest or the
    // farthest right.
    for (const Vec2& corner : corners) {
        const Vec2 p = rect.LocalToCanvas(corner) * canvas->ScaleFactor();
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect{low, high - low};
}

} // namespace

void FocusRing::LateUpdate() {
    RectTransform* box = ring.Get();
    const RectTransform* self = GetComponent<RectTransform>();
    const Canvas* canvas = CanvasOf(gameObject());
    if (box == nullptr || self == nullptr || canvas == nullptr) return;
    const EventSystem* events = EventSystem::Current();
    const PointerHandler* focused = events != nullptr && events->ShowsFocus() ? events->Focused() : nullptr;
    const RectTransform* target =
        focused != nullptr ? focused->gameObject().GetComponent<RectTransform>() : nullptr;
    const std::optional<Rect> bounds = target != nullptr ? ScreenBoundsOf(*target) : std::nullopt;
    // Toggles the ring's object, not this component's, so that LateUpdate can show the ring again
    // later.
    box->gameObject().SetActive(bounds.has_value());
    if (!bounds) return;
    const Vec2 low = canvas->ScreenToCanvas(bounds->min);
    const Vec2 high = canvas->ScreenToCanvas(bounds->Max());
    const Vec2 origin = self->LocalToCanvas(self->LocalRect().min);
    const Vec2 grow{margin, margin};
    // The position is relative to this element's bottom left corner. With that corner at 0, a
    // margin of 14 and a control spanning x 200 to 300, the ring starts at 186 and is 100 + 28 =
    // 128 wide.
    box->anchoredPosition = Vec2{std::min(low.x, high.x), std::min(low.y, high.y)} - origin - grow;
    box->sizeDelta = Vec2{std::abs(high.x - low.x), std::abs(high.y - low.y)} + grow * 2;
}

} // namespace engine
