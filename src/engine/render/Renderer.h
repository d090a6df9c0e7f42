#pragma once

namespace engine {

class RenderBackend;
class Scene;

// Draws one frame of the scene: the main camera's background, the world drawables, then every canvas.
// The caller presents it (after a screenshot, if one is due).
void RenderFrame(Scene& scene, RenderBackend& backend);

} // namespace engine
