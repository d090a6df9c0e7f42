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

// The settings window and the developer gate over it share their size, title and close button. They sit a
// little above the centre, clear of the start screen's round buttons below and of the coin counter above
// at every portrait shape from 9:16 to 9:21.
inline constexpr engine::Vec2 kPopUpSize{940, 1320};
inline constexpr float kPopUpY = 60;
inline const engine::Color kHeadingInk{0.16f, 0.45f, 0.8f, 1};
inline const engine::Color kFaintInk{0.55f, 0.64f, 0.76f, 1};

// The title at the top of a pop-up of kPopUpSize centred on window, and its close button in the corner.
engine::Button& AddTitleAndClose(engine::Scene& scene, engine::GameObject& window, const char* title);

struct PopUp {
    engine::GameObject& window;
    engine::Button& close;
};
// A pop-up window of kPopUpSize on the start screen at kPopUpY, anchored at the centre with its pivot there
// (the pop-up animation scales and spins it in place), with its title and the close button in its corner.
// A dimmed layer below it, shown while it shows, keeps the screen behind out of reach.
PopUp AddPopUp(engine::Scene& scene, engine::GameObject& startWindow, const char* name, const char* title);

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
