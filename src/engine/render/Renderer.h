#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class RenderBackend;
class Scene;
class WorldDrawable;

// Draws frames of a scene: the main camera's background, the world drawables, then every canvas. It keeps
// its lists from frame to frame, so a steady frame allocates nothing.
class Renderer {
public:
    // The caller presents the frame (after a screenshot, if one is due).
    void Draw(Scene& scene, RenderBackend& backend);

private:
    // A world drawable in the frame's order: by sortingOrder, then tree order.
    struct Queued {
        int sortingOrder;
        std::uint32_t treeIndex;
        const WorldDrawable* drawable;
    };

    void CollectWorld(const GameObject& object);
    static void DrawWorld(std::vector<Queued>& pass, RenderBackend& backend, const Camera& camera);

    std::vector<Queued> belowInterface_;
    std::vector<Queued> aboveInterface_;
    std::vector<Canvas*> canvases_;
};

// One frame with a renderer of its own, for a caller that draws once.
void RenderFrame(Scene& scene, RenderBackend& backend);

} // namespace engine
