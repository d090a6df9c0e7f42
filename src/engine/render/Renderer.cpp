/*
 * Turns a scene into backend calls in a fixed order: clear, world drawables below the interface,
 * canvases, then the drawables above it. One walk of the object tree fills both world lists before
 * either is drawn. They hold raw pointers, good only within the frame, and are emptied at the
 * start of the next.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/WorldDrawable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

PixelRect WorldView::ToPixels(Vec2 centre, Vec2 worldSize) const {
    const Vec3 screen = camera.WorldToScreenPoint(Vec3(centre));
    const float ppu = camera.PixelsPerUnit();
    const float height = camera.ScreenSize().y;
    const float w = worldSize.x * ppu;
    const float h = worldSize.y * ppu;
    // Camera pixels count up from the bottom and backend pixels down from the top, hence height -
    // screen.y; half the size then leads from centre to corner. At 1080 by 1920 with half-height
    // 12, a 2 by 1 box at the camera's centre gives {460, 920, 160, 80}.
    return {screen.x - w / 2, height - screen.y - h / 2, w, h};
}

void Renderer::Draw(Scene& scene, RenderBackend& backend) {
    const Camera* camera = Camera::Main();
    backend.Clear(camera != nullptr ? camera->backgroundColor : Color{0, 0, 0, 1});
    belowInterface_.clear();
    aboveInterface_.clear();
    // Without an active main camera the world is skipped, but the canvases are still drawn.
    const bool worldShows = camera != nullptr && camera->IsActiveAndEnabled();
    if (worldShows) {
        for (const GameObject* root : scene.Roots())
            CollectWorld(*root);
        DrawWorld(belowInterface_, backend, *camera);
    }
    Canvas::InDrawOrder(scene, canvases_);
    for (Canvas* canvas : canvases_)
        canvas->Draw(backend);
    if (worldShows) DrawWorld(aboveInterface_, backend, *camera);
}

// An inactive object hides its whole subtree, so the walk goes no deeper.
void Renderer::CollectWorld(const GameObject& object) {
    if (!object.ActiveSelf()) return;
    for (const WorldDrawable* d : object.Components<WorldDrawable>()) {
        if (!d->Enabled()) continue;
        std::vector<Queued>& pass = d->aboveInterface ? aboveInterface_ : belowInterface_;
        // The list's length before the push serves as the tree index, so an object comes before
        // its children.
        pass.push_back({d->sortingOrder, static_cast<std::uint32_t>(pass.size()), d});
    }
    for (const GameObject* child : object.Children())
        CollectWorld(*child);
}

void Renderer::DrawWorld(std::vector<Queued>& pass, RenderBackend& backend, const Camera& camera) {
    // Tree order breaks ties, as a stable sort would, without the buffer one takes.
    std::sort(pass.begin(), pass.end(), [](const Queued& a, const Queued& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.treeIndex < b.treeIndex;
    });
    const WorldView view{camera, backend};
    for (const Queued& q : pass)
        q.drawable->Draw(view);
}

void RenderFrame(Scene& scene, RenderBackend& backend) {
    Renderer().Draw(scene, backend);
}

} // namespace engine
