#pragma once

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Scene;
} // namespace engine

namespace skyhop {
class SettingWindow;
} // namespace skyhop

namespace scene {

struct SettingsParts {
    skyhop::SettingWindow& window;
    engine::Button& devPanelOpener; // the small version label at the window's foot
};

// The settings pop-up, inactive, below the start screen; its buttons call the window's operations.
SettingsParts BuildSettingWindow(engine::Scene& scene, engine::GameObject& startWindow);

// A control-mode card named after its handler: picture, name, hint and an empty round box as children 0 to
// 3, the marks shown while its mode is current (a ring around the card and a tick in the box) as 4 and 5.
engine::Button& AddModeChoice(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              const char* picture, const char* title, const char* hint,
                              engine::Vec2 position);

} // namespace scene
