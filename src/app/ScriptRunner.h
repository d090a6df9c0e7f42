#pragma once

#include "app/Script.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class InputCollector;
class Scene;
} // namespace engine

namespace platform {
class SdlPlatform;
}

namespace app {

// A script command that could not be carried out (exit code 3); what() names the file and line.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Feeds a script's commands into the frame's input as their time comes.
class ScriptRunner {
public:
    struct Screenshot {
        std::string file;
        int line = 0;
    };
    struct Actions {
        std::vector<Screenshot> screenshots;
        bool quit = false;
    };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName, float windowToOutputScale = 1);

    // Runs every command due at `now` (seconds of frame time since launch), in file order. `pointer`
    // commands go through the platform's mouse, as a real mouse's events do.
    Actions Apply(double now, engine::InputCollector& input, const engine::Scene& scene,
                  platform::SdlPlatform& mouse);
    // More commands after the ones given, none due before them.
    void Add(std::vector<ScriptCommand> more);
    bool Finished() const { return next_ >= commands_.size() && !releaseDue_; }
    // Throws the ScriptFailure of the command on this line of the script.
    [[noreturn]] void Fail(int line, const std::string& problem) const;

private:
    void Run(const ScriptCommand& c, engine::InputCollector& input, const engine::Scene& scene,
             platform::SdlPlatform& mouse, Actions& actions);
    void Tap(const ScriptCommand& c, engine::InputCollector& input, const engine::Scene& scene);
    static void MoveMouse(const ScriptCommand& c, engine::InputCollector& input,
                          platform::SdlPlatform& mouse);
    void PressFinger(const ScriptCommand& c, engine::InputCollector& input, engine::Vec2 point);
    void MoveFinger(const ScriptCommand& c, engine::InputCollector& input, engine::Vec2 point);
    void QueueScreenshot(const ScriptCommand& c, Actions& actions) const;

    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    float windowToOutput_;
    std::size_t next_ = 0;
    bool releaseDue_ = false;    // a tap's release comes the frame after its press
    std::map<int, int> fingers_; // the script's finger ids to the input's
};

// The one visible object whose name is NAME or whose path ends with "/NAME"; throws std::runtime_error
// listing the candidates otherwise (the visible controls with the nearest names when nothing matches).
const engine::GameObject& FindVisibleObject(const engine::Scene& scene, const std::string& name);

// The controls (buttons, sliders, text fields, scroll views) that show, one a line: the shortest name a
// script's tap reaches it by, then its whole path; those that something covers come last, marked with it.
std::string ListVisibleControls(const engine::Scene& scene);

// Whether an object named exactly NAME shows (it and every parent active).
bool IsShown(const engine::Scene& scene, std::string_view name);
// The same for several names in one walk over the scene: shown[i] for names[i] (as many of each).
void FindShown(const engine::Scene& scene, std::span<const std::string_view> names, std::span<bool> shown);

// What a press at the object's centre would land on instead of it (the path of the control or of the
// interface element on top), or none when a tap there reaches it.
std::optional<std::string> WhatCovers(const engine::GameObject& object, const engine::Scene& scene);

// Where an object shows on the screen: output pixels from the top left.
engine::Vec2 ScreenCentreOf(const engine::GameObject& object, const engine::Scene& scene);

} // namespace app
