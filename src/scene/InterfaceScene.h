#pragma once

namespace engine {
class Scene;
}

namespace skyhop {
class GUIManager;
class UIstartGameAni;
} // namespace skyhop

namespace scene {

struct GameConfig;

// Builds the canvas with every window of the interface and wires them into the interface manager. Returns the
// start screen's hero picture, which the game controller sets when it is created.
skyhop::UIstartGameAni& BuildInterface(engine::Scene& scene, const GameConfig& config,
                                       skyhop::GUIManager& ui);

} // namespace scene
