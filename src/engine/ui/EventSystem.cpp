/*
 * Turns one pointer, the keys and the pads into calls on the interface's pointer handlers. Each
 * Update lays the active canvases out first, so that hit tests see this frame's rectangles, then
 * lets keys and pads act, and last takes the pointer through a press: begin, track, end. Hit tests
 * find the topmost graphic and climb from it to a handler. The press in progress, the selected
 * handler and the menu focus are kept as separate references between frames, and press handlers
 * are checked again before they are called.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

EventSystem* gCurrent = nullptr;

template <class T> Ref<T> RefOf(T* component) {
    return component != nullptr ? Ref<T>(component->gameObject().Handle(), component) : Ref<T>();
}

// Walks the tree in drawing order, so the last hit is the one on top.
void FindTopmostHit(const GameObject& object, Vec2 canvasPoint, Graphic*& topmost) {
    if (!object.ActiveSelf()) return;
    for (Graphic* graphic : object.Components<Graphic>()) {
        const RectTransform* rect = graphic->Rect();
        if (graphic->Enabled() && graphic->raycastTarget && rect != nullptr &&
            rect->ContainsCanvasPoint(canvasPoint)) {
            // No early return: children and later siblings are drawn above this graphic and must
            // be able to replace it.
            topmost = graphic;
        }
    }
    for (const GameObject* child : object.Children())
        FindTopmostHit(*child, canvasPoint, topmost);
}

Graphic* TopmostHit(const std::vector<Canvas*>& canvases, Vec2 screenPixels) {
    Graphic* topmost = nullptr;
    // Canvases come in drawing order and share one result, so a hit on a later canvas replaces a
    // hit on an earlier one.
    for (const Canvas* canvas : canvases)
        FindTopmostHit(canvas->gameObject(), canvas->ScreenToCanvas(screenPixels), topmost);
    return topmost;
}

// Climbs from the hit graphic towards the root, so a label inside a button finds the button. The
// first active handler that `accepts` approves wins; null when nothing was hit or no ancestor
// qualifies.
template <class Accepts> PointerHandler* NearestHandler(const Graphic* hit, Accepts accepts) {
    if (hit == nullptr) return nullptr;
    for (const GameObject* o = &hit->gameObject(); o != nullptr; o = o->Parent()) {
        for (PointerHandler* handler : o->Components<PointerHandler>()) {
            if (handler->IsActiveAndEnabled() && accepts(*handler)) return handler;
        }
    }
    return nullptr;
}

PointerHandler* PressHandlerOf(const Graphic* hit) {
    return NearestHandler(hit, [](const PointerHandler&) { return true; });
}

// May differ from the press handler: on a button inside a scrolling area the button takes the
// press, while an ancestor that handles drags takes the drag.
PointerHandler* DragHandlerOf(const Graphic* hit) {
    return NearestHandler(hit, [](const PointerHandler& h) { return h.HandlesDrag(); });
}

void CollectFocusables(const GameObject& object, std::vector<PointerHandler*>& out) {
    if (!object.ActiveSelf()) return;
    for (PointerHandler* handler : object.Components<PointerHandler>()) {
        if (handler->IsActiveAndEnabled() && handler->Focusable()) out.push_back(handler);
    }
    for (const GameObject* child : object.Children())
        CollectFocusables(*child, out);
}

std::optional<Vec2> CentreOf(const PointerHandler& handler) {
    const RectTransform* rect = handler.gameObject().GetComponent<RectTransform>();
    return rect != nullptr ? EventSystem::ScreenCentreOf(*rect) : std::nullopt;
}

// How far a control lies in the direction of a step from a point, sideways drift counting double; none
// when it does not lie that way.
std::optional<float> DistanceAlong(FocusMove move, Vec2 from, Vec2 to) {
    // Going right from (0, 0), a control at (100, 10) scores 100 + 2 * 10 = 120 and one at (60,
    // 40) scores 60 + 2 * 40 = 140, so the better aligned one wins although it is farther ahead.
    constexpr float kSidewaysWeight = 2;
    const Vec2 d = to - from;
    float ahead = 0;
    float aside = 0;
    switch (move) {
    case FocusMove::Up:
        ahead = d.y, aside = d.x;
        break;
    case FocusMove::Down:
        ahead = -d.y, aside = d.x;
        break;
    case FocusMove::Right:
        ahead = d.x, aside = d.y;
        break;
    case FocusMove::Left:
        ahead = -d.x, aside = d.y;
        break;
    default:
        return std::nullopt;
    }
    // Zero is ruled out too, so a control exactly beside the starting point is no candidate for
    // this direction.
    if (ahead <= 0) return std::nullopt;
    return ahead + kSidewaysWeight * std::abs(aside);
}

// Callbacks and other components can disable a handler between frames, so a stored reference
// passes through here before the press code calls it.
PointerHandler* Live(const Ref<PointerHandler>& handler) {
    PointerHandler* h = handler.Get();
    return h != nullptr && h->IsActiveAndEnabled() ? h : nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    return gCurrent;
}

void EventSystem::OnEnable() {
    gCurrent = this;
}

void EventSystem::OnDisable() {
    // Another event system may have been enabled since and taken the place; only the current one
    // clears it.
    if (gCurrent == this) gCurrent = nullptr;
    press_ = {};
}

Graphic* EventSystem::RaycastAt(Vec2 screenPixels) const {
    Canvas::InDrawOrder(scene(), raycastCanvases_);
    return TopmostHit(raycastCanvases_, screenPixels);
}

PointerHandler* EventSystem::PressHandlerAt(Vec2 screenPixels) const {
    return PressHandlerOf(RaycastAt(screenPixels));
}

bool EventSystem::IsPointerOverUI() const {
    // A press that began on the interface keeps counting after the pointer slides off it, so a
    // drag out of a panel doesn't start acting on what lies behind.
    if (press_.active && press_.onUI && input().pointerHeld) return true;
    return RaycastAt(input().pointerPosition) != nullptr;
}

void EventSystem::SetSelected(PointerHandler* handler) {
    PointerHandler* old = selected_.Get();
    if (old == handler) return;
    // Stored before the old handler is told, so OnDeselect already sees the new selection. The new
    // handler gets no call from here.
    selected_ = RefOf(handler);
    if (old != nullptr) old->OnDeselect();
}

// Only a canvas on the topmost ancestor counts, as in the hit tests. The centre is scaled from
// canvas units to pixels, ready for RaycastAt.
std::optional<Vec2> EventSystem::ScreenCentreOf(const RectTransform& rect) {
    const GameObject* root = &rect.gameObject();
    while (root->Parent() != nullptr)
        root = root->Parent();
    const Canvas* canvas = root->GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !rect.gameObject().ActiveInHierarchy())
        return std::nullopt;
    return rect.LocalToCanvas(rect.LocalRect().Center()) * canvas->ScaleFactor();
}

void EventSystem::Update() {
    std::vector<Canvas*>& canvases = canvases_;
    Canvas::InDrawOrder(scene(), canvases);
    for (Canvas* canvas : canvases)
        LayoutRebuilder::RebuildCanvas(*canvas);
    if (canvases.empty()) {
        // With no canvas left there is nothing to click: the press ends, and its handlers, if
        // still active, get their end and up calls only.
        if (press_.active) EndPress({}, false);
        return;
    }
    const InputState& in = input();
    FollowKeysAndPads(in);
    // Any canvas would do for the conversion, since the scale factor depends only on the scene's
    // screen size.
    const Vec2 point = canvases.front()->ScreenToCanvas(in.pointerPosition);
    if (in.pointerPressed) BeginPress(point);
    if (!press_.active) return;
    // Begin, track and end can all run in one Update, so a tap pressed and released within a
    // single frame still clicks.
    TrackDrag(point);
    if (!in.pointerHeld) EndPress(point, true);
}

void EventSystem::BeginPress(Vec2 canvasPoint) {
    // A new press while one is still active closes the old one at its last known point, without a
    // click, so its handler isn't left pressed.
    if (press_.active) EndPress(press_.last, false);
    const Graphic* hit = RaycastAt(input().pointerPosition);
    PointerHandler* target = PressHandlerOf(hit);
    press_ = Press{.active = true,
                   .onUI = hit != nullptr,
                   .target = RefOf(target),
                   .dragTarget = RefOf(DragHandlerOf(hit)),
                   .start = canvasPoint,
                   .last = canvasPoint};
    // Pressing elsewhere takes the selection away. This comes before OnPointerDown, so a target
    // that selects itself there keeps the selection.
    if (Selected() != nullptr && Selected() != target) SetSelected(nullptr);
    if (target != nullptr) target->OnPointerDown(canvasPoint);
}

void EventSystem::TrackDrag(Vec2 canvasPoint) {
    PointerHandler* dragTarget = Live(press_.dragTarget);
    const bool moved = canvasPoint != press_.last;
    // Recorded even when nothing handles the drag, because BeginPress may need it to end this
    // press.
    press_.last = canvasPoint;
    if (dragTarget == nullptr || !moved) return;
    if (!press_.dragging) {
        // Measured from where the press began, not from the last frame, so slow travel adds up: 6
        // units, then 12 in all, starts the drag on the second frame.
        const bool farEnough = (canvasPoint - press_.start).Length() >= kDragThreshold;
        if (dragTarget->UsesDragThreshold() && !farEnough) return;
        StartDrag(*dragTarget, canvasPoint);
    }
    // The frame that starts a drag also reports its movement: OnBeginDrag first, then OnDrag with
    // the same point.
    dragTarget->OnDrag(canvasPoint);
}

void EventSystem::StartDrag(PointerHandler& dragTarget, Vec2 canvasPoint) {
    // A drag that another handler takes over ends the press: no click.
    if (PointerHandler* target = Live(press_.target); target != &dragTarget) {
        // Forgotten before its OnPointerUp, so EndPress won't send a second one. A handler that is
        // both target and drag target skips this and gets its up call at the end of the press.
        press_.target.Reset();
        if (target != nullptr) target->OnPointerUp(canvasPoint);
    }
    press_.dragging = true;
    dragTarget.OnBeginDrag(canvasPoint);
}

void EventSystem::EndPress(Vec2 canvasPoint, bool allowClick) {
    // Cleared first: a click may start a new press or change the interface.
    const Press press = std::exchange(press_, {});
    if (press.dragging) {
        if (PointerHandler* dragTarget = Live(press.dragTarget)) dragTarget->OnEndDrag(canvasPoint);
    }
    PointerHandler* target = Live(press.target);
    if (target == nullptr) return;
    target->OnPointerUp(canvasPoint);
    // The release must find the same handler again, though not the same graphic: sliding from a
    // button's label to its background still clicks, sliding off the button does not. The hit test
    // runs after OnPointerUp, so it sees changes made there.
    if (allowClick && !press.dragging && PressHandlerOf(RaycastAt(input().pointerPosition)) == target)
        target->OnPointerClick();
}

bool EventSystem::IsReachable(const PointerHandler& handler) const {
    if (!handler.IsActiveAndEnabled() || !handler.Focusable()) return false;
    const std::optional<Vec2> centre = CentreOf(handler);
    return centre && PressHandlerOf(RaycastAt(*centre)) == &handler;
}

// Returns a shared buffer that the next call refills, so the result must not be kept across one.
const std::vector<PointerHandler*>& EventSystem::Focusables() const {
    focusables_.clear();
    Canvas::InDrawOrder(scene(), raycastCanvases_);
    for (const Canvas* canvas : raycastCanvases_)
        CollectFocusables(canvas->gameObject(), focusables_);
    // Filtered only after the canvas loop: IsReachable casts a ray, which refills
    // raycastCanvases_, the very list that loop walks.
    std::erase_if(focusables_, [this](const PointerHandler* h) { return !IsReachable(*h); });
    return focusables_;
}

void EventSystem::FollowKeysAndPads(const InputState& in) {
    // Only the ring goes away. focused_ stays, so the next key can bring the focus back to the
    // same control.
    if (in.pointerPressed || !in.touches.empty()) showFocus_ = false;
    // A text field being typed in keeps its keys: Enter is its own.
    if (Selected() != nullptr) return;
    if (in.escapePressed) {
        const std::vector<PointerHandler*>& reachable = Focusables();
        // Searched from the back because the list is in drawing order: with two windows open, the
        // close button drawn last is pressed. Escape ends the step here even when none is found.
        const auto close = std::find_if(reachable.rbegin(), reachable.rend(), [](PointerHandler* h) {
            const auto* button = dynamic_cast<Button*>(h);
            return button != nullptr && button->cancels;
        });
        if (close != reachable.rend()) PressFocused(**close);
        return;
    }
    if (in.focusMove == FocusMove::None && !in.submitPressed) return;
    // Read before showFocus_ is set; otherwise the first key would count as already shown and
    // would move or press at once.
    const bool wasShown = ShowsFocus();
    showFocus_ = true;
    PointerHandler* focused = wasShown ? Focused() : nullptr;
    if (focused == nullptr) {
        // The first key only shows where the focus is.
        const PointerHandler* kept = Focused();
        // The earlier focus is shown again if a tap could still reach it; otherwise the focus
        // starts at the first reachable control, or at none.
        if (kept == nullptr || !IsReachable(*kept)) {
            const std::vector<PointerHandler*>& reachable = Focusables();
            focused_ = RefOf(reachable.empty() ? nullptr : reachable.front());
        }
        return;
    }
    if (in.submitPressed) {
        PressFocused(*focused);
        return;
    }
    // A control may use the step itself; returning true keeps the focus where it is.
    if (focused->OnFocusStep(in.focusMove)) return;
    MoveFocus(in.focusMove);
}

void EventSystem::MoveFocus(FocusMove move) {
    const std::vector<PointerHandler*>& reachable = Focusables();
    PointerHandler* focused = Focused();
    const auto at = std::find(reachable.begin(), reachable.end(), focused);
    if (at == reachable.end()) return;
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto count = static_cast<std::ptrdiff_t>(reachable.size());
        // Stepping back is written as count - 1 so that the sum never turns negative: from index 0
        // of 4, (0 + 3) % 4 = 3, the last control.
        const std::ptrdiff_t step = move == FocusMove::Next ? 1 : count - 1;
        focused_ = RefOf(reachable[static_cast<std::size_t>((at - reachable.begin() + step) % count)]);
        return;
    }
    // IsReachable demands a centre, so each control in the list, the focused one included, has one
    // to dereference here and below.
    const Vec2 from = *CentreOf(*focused);
    PointerHandler* best = nullptr;
    float bestDistance = 0;
    for (PointerHandler* candidate : reachable) {
        const std::optional<float> distance = DistanceAlong(move, from, *CentreOf(*candidate));
        // The strict comparison gives ties to the control drawn first. With nothing in that
        // direction, the focus stays put.
        if (candidate != focused && distance && (best == nullptr || *distance < bestDistance)) {
            best = candidate;
            bestDistance = *distance;
        }
    }
    if (best != nullptr) focused_ = RefOf(best);
}

// As a tap on its centre would: down, up and click.
void EventSystem::PressFocused(PointerHandler& handler) {
    // Callers pass only handlers that IsReachable has accepted, which implies a RectTransform. The
    // point is in canvas units, as the pointer path sends it; press_ is not touched.
    const RectTransform* rect = handler.gameObject().GetComponent<RectTransform>();
    const Vec2 centre = rect->LocalToCanvas(rect->LocalRect().Center());
    handler.OnPointerDown(centre);
    handler.OnPointerUp(centre);
    handler.OnPointerClick();
}

} // namespace engine
