/*
 * Turns SDL's controller events into calls on the input collector and lets a script play through a
 * virtual pad. Handle opens and drops pads as their events come, with open_ holding them by
 * instance id, the id that button and axis events also carry. The virtual pad is attached on first
 * use and its changes come back through Handle like a real pad's. Start must have run before pads
 * can be seen, either from the constructor or from VirtualPad.
 */
#include "platform/SdlGamepads.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform {
namespace {

// SDL's axes run from -32768 to 32767, so full right gives exactly 1 and full left a hair beyond
// -1.
constexpr float kAxisRange = 32767.0f;

// The pad buttons the game reads, by SDL's names for them.
struct Button {
    SDL_GameControllerButton sdl;
    engine::PadButton pad;
};
constexpr Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, engine::PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, engine::PadButton::B},
    {SDL_CONTROLLER_BUTTON_START, engine::PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, engine::PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, engine::PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, engine::PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, engine::PadButton::Right},
};

std::optional<engine::PadButton> ButtonOf(Uint8 button) {
    for (const Button& b : kButtons) {
        if (b.sdl == button) return b.pad;
    }
    return std::nullopt;
}

SDL_GameControllerButton SdlButtonOf(engine::PadButton button) {
    for (const Button& b : kButtons) {
        if (b.pad == button) return b.sdl;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

} // namespace

void SdlGamepads::CloseController::operator()(_SDL_GameController* controller) const {
    SDL_GameControllerClose(controller);
}

void SdlGamepads::CloseJoystick::operator()(_SDL_Joystick* joystick) const {
    // The id is read while the joystick is still open. Detaching needs a device index, and those
    // shift as devices come and go, so the index is looked up afresh by the id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

SdlGamepads::SdlGamepads(bool scriptPadsOnly) {
    if (!scriptPadsOnly) Start();
}

SdlGamepads::~SdlGamepads() {
    // The closers call into SDL, so both must run before the subsystem quits; left to the members'
    // own destruction they would run after it.
    open_.clear();
    virtual_.reset();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Start() {
    if (started_) return;
    // Set before the attempt, so a failure is logged once and not tried again.
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log(std::string("gamepads: not available: ") + SDL_GetError());
}

bool SdlGamepads::Handle(const SDL_Event& event, engine::InputCollector& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index; in the other events it is the instance id.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (open_.erase(event.cdevice.which) > 0) input.RemovePad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = ButtonOf(event.cbutton.button)) {
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                input.PadButtonDown(event.cbutton.which, *button);
            else
                input.PadButtonUp(event.cbutton.which, *button);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            input.PadStick(event.caxis.which, static_cast<float>(event.caxis.value) / kAxisRange);
        return true;
    default:
        return false;
    }
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        engine::Log(std::string("gamepads: cannot open a pad: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The virtual pad is opened twice, by VirtualPad and again when its arrival event is read. SDL
    // then returns the same controller with one more reference, and reset closes the old one, so a
    // single reference remains.
    open_[id].reset(controller);
}

void SdlGamepads::Rumble(float strength, int milliseconds) {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (const auto& [id, controller] : open_)
        SDL_GameControllerRumble(controller.get(), level, level, static_cast<Uint32>(milliseconds));
}

_SDL_Joystick* SdlGamepads::VirtualPad() {
    if (virtual_) return virtual_.get();
    Start();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With SDL's full counts, the controller button and axis numbers serve directly as the virtual
    // joystick's own.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "SkyHop script pad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) {
        engine::Log(std::string("gamepads: cannot plug in the script's pad: ") + SDL_GetError());
        return nullptr;
    }
    virtual_.reset(SDL_JoystickOpen(deviceIndex));
    // Open now, not when its arrival is read: the changes made before that would be lost.
    Open(deviceIndex);
    return virtual_.get();
}

void SdlGamepads::SetVirtualButton(engine::PadButton button, bool down) {
    if (_SDL_Joystick* pad = VirtualPad())
        SDL_JoystickSetVirtualButton(pad, SdlButtonOf(button), down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlGamepads::SetVirtualStick(float x) {
    if (_SDL_Joystick* pad = VirtualPad()) {
        // NaN would pass through clamp, and its cast to an integer is undefined, so it counts as
        // centred. At -1 the axis gets -32767, which Handle divides back to exactly -1.
        const float clamped = std::isnan(x) ? 0 : std::clamp(x, -1.0f, 1.0f);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(clamped * kAxisRange));
    }
}

} // namespace platform
