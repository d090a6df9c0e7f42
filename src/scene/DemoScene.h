#pragma once

namespace engine {
class Scene;
}

namespace scene {

// A small scene that shows what the engine draws: the sky, platforms, a hero, a coin, a label.
void BuildDemoScene(engine::Scene& scene);

} // namespace scene
