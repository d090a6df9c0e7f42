#pragma once

#include "engine/input/InputCollector.h"

#include <map>
#include <memory>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace platform {

// The gamepads, through SDL's game-controller interface: opened as they are plugged in, closed as they are
// pulled, their buttons and left stick handed to the input collector. A script's `pad` commands drive a
// virtual pad that SDL treats as any other, so they reach the game by the same path as a real one.
class SdlGamepads {
public:
    // With scriptPadsOnly (a headless run) the machine's pads are not read, so what is plugged in does not
    // change the run, and SDL looks for pads only from a script's first pad command on.
    explicit SdlGamepads(bool scriptPadsOnly = false);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a gamepad's.
    bool Handle(const SDL_Event& event, engine::InputCollector& input);
    // A short rumble on every pad that has one; strength 0 to 1.
    void Rumble(float strength, int milliseconds);

    // The virtual pad, plugged in at the first call; its changes arrive with the next events.
    void SetVirtualButton(engine::PadButton button, bool down);
    void SetVirtualStick(float x);

private:
    struct CloseController {
        void operator()(_SDL_GameController* controller) const;
    };
    struct CloseJoystick {
        void operator()(_SDL_Joystick* joystick) const;
    };

    // SDL's game controllers, at the first call.
    void Start();
    void Open(int deviceIndex);
    _SDL_Joystick* VirtualPad();

    std::map<int, std::unique_ptr<_SDL_GameController, CloseController>> open_; // by joystick instance id
    std::unique_ptr<_SDL_Joystick, CloseJoystick> virtual_;
    bool started_ = false;
};

} // namespace platform
