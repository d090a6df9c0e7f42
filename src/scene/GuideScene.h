#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace skyhop {
class GuideWindow;
class MoveTipsWindow;
} // namespace skyhop

namespace scene {

struct HintClips;

// The five-page guide, inactive; its buttons call the window's operations.
skyhop::GuideWindow& BuildGuideWindow(engine::Scene& scene, engine::GameObject& canvas);
// The control hints, inactive, each hint inactive too, animated by the clips of their names; throws
// ConfigError for a clip that names no part of its hint.
skyhop::MoveTipsWindow& BuildMoveTipsWindow(engine::Scene& scene, engine::GameObject& canvas,
                                            const HintClips& hints);

} // namespace scene
