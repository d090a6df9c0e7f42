#pragma once

#include "app/DemoPlayer.h"
#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "scene/GameScene.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputCollector;
class Scene;
} // namespace engine

namespace app {

// --autoplay: plays whole sessions as a person would. It presses start on the start screen, declines the
// first-game prompt and presses restart on the game-over window, each once per showing (pointer down one
// frame, up the next, on the control's centre once it has stopped moving), and lets the demo player steer
// while a run plays with the HUD shown. Before a press, and while nothing is to be steered, every finger and
// key is let go; while someone else holds the mouse it stands aside, so their taps and drags reach the game.
class AutoPlayer {
public:
    // Once per frame, before the frame's input is filled.
    void Play(const engine::Scene& scene, engine::InputCollector& input);

private:
    // The buttons it presses, in the order they are wanted when several show: the prompt pauses the run over
    // the HUD; the game-over window may show over a run the prompt resumed.
    static constexpr std::array<std::string_view, 3> kButtons{
        scene::kGuideNoButtonName, scene::kRestartButtonName, scene::kStartButtonName};

    // The button to press now, or null when there is none.
    const char* WantedButton() const;
    // Marks which buttons show this frame, from the objects kept for each.
    void SeeButtons(const engine::Scene& scene);
    // Finds the objects of each button again: on the first frame, after a reload destroyed the kept ones, or
    // while one has none.
    void FindButtons(const engine::Scene& scene);
    bool ButtonsGone(const engine::Scene& scene) const;
    // Whether one of the buttons showed this frame.
    bool Shown(std::string_view button) const;
    bool PressedWhileShown(std::string_view button) const;
    static bool RunShown();
    // Where to press `button`: its centre once it shows and has stopped moving; nothing yet otherwise.
    std::optional<engine::Vec2> PressPoint(const engine::Scene& scene, const std::string& button);

    DemoPlayer player_;
    bool releaseDue_ = false;                   // the press's release comes the frame after it
    bool handsFree_ = false;                    // the demo player has let go for a press
    bool standingAside_ = false;                // someone else held the mouse in the last frame
    std::array<bool, kButtons.size()> shown_{}; // this frame, for each of the buttons
    // The objects named as each button, kept so that a frame need not walk the whole tree for them.
    const engine::Scene* buttonScene_ = nullptr;
    std::array<std::vector<engine::ObjectHandle>, kButtons.size()> buttonObjects_;
    std::vector<std::string> pressed_; // buttons pressed that have shown ever since
    std::string watched_;              // the button whose place is being watched
    std::optional<engine::Vec2> lastCentre_;
    int framesWatched_ = 0;
};

} // namespace app
