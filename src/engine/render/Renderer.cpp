#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/WorldDrawable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace engine {

PixelRect WorldView::ToPixels(Vec2 centre, Vec2 worldSize) const {
    const Vec3 screen = camera.WorldToScreenPoint(Vec3(centre));
    const float ppu = camera.PixelsPerUnit();
    const float height = camera.ScreenSize().y;
    const float w = worldSize.x * ppu;
    const float h = worldSize.y * ppu;
    return {screen.x - w / 2, height - screen.y - h / 2, w, h};
}

namespace {

// One world pass: the drawables below the interface, or those above it.
void DrawWorld(Scene& scene, RenderBackend& backend, const Camera& camera, bool aboveInterface) {
    std::vector<const WorldDrawable*> drawables;
    scene.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const WorldDrawable* d : object.Components<WorldDrawable>()) {
            if (d->Enabled() && d->aboveInterface == aboveInterface) drawables.push_back(d);
        }
    });
    std::stable_sort(drawables.begin(), drawables.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    const WorldView view{camera, backend};
    for (const WorldDrawable* d : drawables)
        d->Draw(view);
}

void DrawCanvases(Scene& scene, RenderBackend& backend) {
    std::vector<Canvas*> canvases;
    Canvas::InDrawOrder(scene, canvases);
    for (Canvas* canvas : canvases)
        canvas->Draw(backend);
}

} // namespace

void RenderFrame(Scene& scene, RenderBackend& backend) {
    const Camera* camera = Camera::Main();
    backend.Clear(camera != nullptr ? camera->backgroundColor : Color{0, 0, 0, 1});
    const bool worldShows = camera != nullptr && camera->IsActiveAndEnabled();
    if (worldShows) DrawWorld(scene, backend, *camera, false);
    DrawCanvases(scene, backend);
    if (worldShows) DrawWorld(scene, backend, *camera, true);
}

} // namespace engine
