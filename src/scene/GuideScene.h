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

// The five-page guide, inactive; its buttons call the window's operations.
skyhop::GuideWindow& BuildGuideWindow(engine::Scene& scene, engine::GameObject& canvas);
// The control hints, inactive, each hint inactive too.
skyhop::MoveTipsWindow& BuildMoveTipsWindow(engine::Scene& scene, engine::GameObject& canvas);

} // namespace scene
