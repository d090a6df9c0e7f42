/*
 * Fits a reference-sized interface onto the real screen, lays its tree out and draws it. One scale
 * factor, taken from the scene's screen size, links pixels to canvas units, so layout, hit testing
 * and drawing agree as long as they go through it. Drawing lays the shown elements out first, then
 * walks the tree parent before child, and UIView turns each laid-out rectangle into pixels.
 * Scene-wide callers get the active canvases sorted from a cached list of those on the roots.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// The smaller ratio wins, so the whole reference area fits. On a 1080 x 2400 screen the ratios are
// 1 and 1.25: the scale is 1 and the canvas becomes 1080 x 2400 units.
float Canvas::ScaleFactor() const {
    const Vec2 screen = scene().input.screenSize;
    return std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
}

Vec2 Canvas::Size() const {
    return scene().input.screenSize / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const {
    return screenPixels / ScaleFactor();
}

Rect Canvas::RootRect() const {
    const Vec2 size = Size();
    return {size * -0.5f, size};
}

void Canvas::UpdateLayout(LayoutScope scope) {
    const Vec2 size = Size();
    // RootRect is centred on the root, so moving the root by half the size puts the canvas's
    // bottom left corner at (0, 0), where ScreenToCanvas puts pixel (0, 0).
    transform().SetLocalPosition({size.x / 2, size.y / 2, 0});
    transform().SetLocalRotation(0);
    transform().SetLocalScale({1, 1, 1});
    const Rect root = RootRect();
    for (GameObject* child : gameObject().Children()) {
        if (scope == LayoutScope::Shown && !child->ActiveSelf()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->Layout(root, scope);
    }
}

namespace {

void DrawTree(const GameObject& object, const UIView& view) {
    if (!object.ActiveSelf()) return;
    for (const Graphic* g : object.Components<Graphic>()) {
        if (g->Enabled() && g->Rect() != nullptr) g->DrawUI(view);
    }
    const auto* rect = object.GetComponent<RectTransform>();
    // The element's own graphics are drawn before the clip is pushed, so the mask limits its
    // children only. The push and the pop test the same flag, which keeps the backend's clips
    // balanced.
    const bool clips = rect != nullptr && object.GetComponent<RectMask>() != nullptr;
    if (clips) view.backend.PushClip(view.ToPixels(*rect));
    for (const GameObject* child : object.Children())
        DrawTree(*child, view);
    if (clips) view.backend.PopClip();
}

// The canvases on the roots of the scene asked about last, in tree order, kept until its roots change: the
// interface asks several times a frame, and most roots have none.
struct RootCanvases {
    std::uint64_t rootsVersion = 0; // no scene's
    std::vector<Canvas*> canvases;
};

const std::vector<Canvas*>& CanvasesOnRoots(const Scene& scene) {
    static RootCanvases kept;
    if (kept.rootsVersion != scene.RootsVersion()) {
        kept.canvases.clear();
        for (GameObject* root : scene.Roots()) {
            if (Canvas* canvas = root->GetComponent<Canvas>()) kept.canvases.push_back(canvas);
        }
        kept.rootsVersion = scene.RootsVersion();
    }
    return kept.canvases;
}

} // namespace

void Canvas::InDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : CanvasesOnRoots(scene)) {
        if (!canvas->IsActiveAndEnabled()) continue;
        // Insertion keeps ties in tree order; there are only a few canvases.
        auto at = out.end();
        while (at != out.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder)
            --at;
        out.insert(at, canvas);
    }
}

void Canvas::LayOutShown(const Scene& scene, std::vector<Canvas*>& scratch) {
    InDrawOrder(scene, scratch);
    for (Canvas* canvas : scratch)
        canvas->UpdateLayout(LayoutScope::Shown);
}

void Canvas::Draw(RenderBackend& backend) {
    UpdateLayout(LayoutScope::Shown);
    const UIView view{backend, ScaleFactor(), backend.OutputSize().y};
    for (const GameObject* child : gameObject().Children())
        DrawTree(*child, view);
}

PixelRect UIView::ToPixels(const RectTransform& rt) const {
    const Rect& local = rt.LocalRect();
    const Vec2 centre = rt.LocalToCanvas(local.Center());
    const Vec3 lossy = rt.transform().LossyScale();
    const float w = local.size.x * std::abs(lossy.x) * scale;
    const float h = local.size.y * std::abs(lossy.y) * scale;
    // Canvas y grows upwards while the result counts from the top, hence the flip. With scale 1, a
    // screen height of 1920, a centre at y 100 and a height of 40, the top edge is 1920 - 100 - 20
    // = 1800.
    return {centre.x * scale - w / 2, screenHeight - centre.y * scale - h / 2, w, h};
}

} // namespace engine
