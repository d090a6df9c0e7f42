#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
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
            topmost = graphic;
        }
    }
    for (const GameObject* child : object.Children())
        FindTopmostHit(*child, canvasPoint, topmost);
}

Graphic* TopmostHit(const std::vector<Canvas*>& canvases, Vec2 screenPixels) {
    Graphic* topmost = nullptr;
    for (const Canvas* canvas : canvases)
        FindTopmostHit(canvas->gameObject(), canvas->ScreenToCanvas(screenPixels), topmost);
    return topmost;
}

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

PointerHandler* DragHandlerOf(const Graphic* hit) {
    return NearestHandler(hit, [](const PointerHandler& h) { return h.HandlesDrag(); });
}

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
    if (press_.active && press_.onUI && input().pointerHeld) return true;
    return RaycastAt(input().pointerPosition) != nullptr;
}

void EventSystem::SetSelected(PointerHandler* handler) {
    PointerHandler* old = selected_.Get();
    if (old == handler) return;
    selected_ = RefOf(handler);
    if (old != nullptr) old->OnDeselect();
}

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
        if (press_.active) EndPress({}, false);
        return;
    }
    const InputState& in = input();
    const Vec2 point = canvases.front()->ScreenToCanvas(in.pointerPosition);
    if (in.pointerPressed) BeginPress(point);
    if (!press_.active) return;
    TrackDrag(point);
    if (!in.pointerHeld) EndPress(point, true);
}

void EventSystem::BeginPress(Vec2 canvasPoint) {
    if (press_.active) EndPress(press_.last, false);
    const Graphic* hit = RaycastAt(input().pointerPosition);
    PointerHandler* target = PressHandlerOf(hit);
    press_ = Press{.active = true,
                   .onUI = hit != nullptr,
                   .target = RefOf(target),
                   .dragTarget = RefOf(DragHandlerOf(hit)),
                   .start = canvasPoint,
                   .last = canvasPoint};
    if (Selected() != nullptr && Selected() != target) SetSelected(nullptr);
    if (target != nullptr) target->OnPointerDown(canvasPoint);
}

void EventSystem::TrackDrag(Vec2 canvasPoint) {
    PointerHandler* dragTarget = Live(press_.dragTarget);
    const bool moved = canvasPoint != press_.last;
    press_.last = canvasPoint;
    if (dragTarget == nullptr || !moved) return;
    if (!press_.dragging) {
        const bool farEnough = (canvasPoint - press_.start).Length() >= kDragThreshold;
        if (dragTarget->UsesDragThreshold() && !farEnough) return;
        StartDrag(*dragTarget, canvasPoint);
    }
    dragTarget->OnDrag(canvasPoint);
}

void EventSystem::StartDrag(PointerHandler& dragTarget, Vec2 canvasPoint) {
    // A drag that another handler takes over ends the press: no click.
    if (PointerHandler* target = Live(press_.target); target != &dragTarget) {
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
    if (allowClick && !press.dragging && PressHandlerOf(RaycastAt(input().pointerPosition)) == target)
        target->OnPointerClick();
}

} // namespace engine
