#pragma once

namespace engine {
class Button;
class GameObject;
class Scene;
} // namespace engine

namespace skyhop {
class SettingWindow;
class TestUI;
} // namespace skyhop

namespace scene {

struct GameConfig;

// The developer gate over the whole screen, inactive, with the panel behind the access code; opener (the
// settings window's foot) shows it, and its click-mode choice goes through the settings window's mode switch.
skyhop::TestUI& BuildDevoloperInterface(engine::Scene& scene, engine::GameObject& canvas,
                                        const GameConfig& config, skyhop::SettingWindow& settings,
                                        engine::Button& opener);

} // namespace scene
