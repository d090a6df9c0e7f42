#include "ui/TipsWindow.h"

#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <optional>
#include <vector>

namespace skyhop {
namespace {

// A vertical span of the canvas.
struct Span {
    float bottom;
    float top;
};

bool IsWithin(const engine::GameObject& object, const engine::GameObject& subtree) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent())
        if (at == &subtree) return true;
    return false;
}

// A control the player can press now: nothing of another branch lies over its centre. What lies there may
// be the control itself, a part of it, or the window it sits on (a control still popping in is too small to
// be hit yet).
bool IsReachable(const engine::GameObject& control, const engine::RectTransform& rect) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    const std::optional<engine::Vec2> centre = engine::EventSystem::ScreenCentreOf(rect);
    if (events == nullptr || !centre) return false;
    const engine::Graphic* hit = events->RaycastAt(*centre);
    return hit == nullptr || IsWithin(hit->gameObject(), control) || IsWithin(control, hit->gameObject());
}

// The canvas boxes of the controls the player can press now, at full size (a control popping in takes the
// place it grows to).
std::vector<engine::Rect> ReachableControls(const engine::Scene& scene) {
    std::vector<engine::Rect> boxes;
    scene.ForEachObject([&boxes](engine::GameObject& object) {
        const auto* handler = object.GetComponent<engine::PointerHandler>();
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (handler == nullptr || rect == nullptr || !handler->IsActiveAndEnabled() ||
            !IsReachable(object, *rect))
            return;
        const engine::Vec2 size = rect->Size();
        boxes.push_back({rect->LocalToCanvas(rect->LocalRect().Center()) - size * 0.5f, size});
    });
    return boxes;
}

bool Overlaps(const engine::Rect& box, float left, float right, const Span& span) {
    return box.min.x < right && box.Max().x > left && box.min.y < span.top && box.Max().y > span.bottom;
}

} // namespace

void TipsWindow::PlayTips(const std::string& s) {
    PlaceClearOfControls();
    gameObject().SetActive(true);
    tipsAni->Play();
    tipsTxt->text = s;
    Invoke(&TipsWindow::InvokeCloseAni, tipsAni->ClipLength({}));
}

void TipsWindow::PlayTipsDebug(const std::string& s) {
    engine::Log(s);
}

void TipsWindow::InvokeCloseAni() {
    tipsAni->gameObject().SetActive(false);
}

// Tries the preferred height, then the heights just above and just below each control, and keeps the
// nearest to the preferred one that covers no control and stays on the screen.
void TipsWindow::PlaceClearOfControls() {
    auto& rect = *GetComponent<engine::RectTransform>();
    const engine::GameObject* root = &gameObject();
    while (root->Parent() != nullptr)
        root = root->Parent();
    auto* canvas = root->GetComponent<engine::Canvas>();
    if (canvas == nullptr) return;
    rect.anchoredPosition.y = preferredY;
    canvas->UpdateLayout();

    const engine::Vec2 half = rect.Size() * (0.5f * kPopOvershoot) + engine::Vec2{kClearance, kClearance};
    const engine::Vec2 centre = rect.LocalToCanvas(rect.LocalRect().Center());
    const std::vector<engine::Rect> controls = ReachableControls(scene());
    const auto covers = [&](float y) {
        const Span span{y - half.y, y + half.y};
        for (const engine::Rect& control : controls)
            if (Overlaps(control, centre.x - half.x, centre.x + half.x, span)) return true;
        return span.bottom < 0 || span.top > canvas->Size().y;
    };

    std::vector<float> candidates{centre.y};
    for (const engine::Rect& control : controls) {
        candidates.push_back(control.Max().y + half.y);
        candidates.push_back(control.min.y - half.y);
    }
    std::optional<float> best;
    for (const float y : candidates)
        if (!covers(y) && (!best || std::abs(y - centre.y) < std::abs(*best - centre.y))) best = y;
    if (best) rect.anchoredPosition.y = preferredY + (*best - centre.y);
}

} // namespace skyhop
