#include "platform/SdlPlatform.h"

#include "engine/Log.h"
#include "engine/input/InputCollector.h"
#include "platform/LargeBlocks.h"
#include "platform/QuietStandardError.h"

#include <SDL.h>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr const char* kTitle = "SkyHop";
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR;
// A headless run tilts only as its script or the demo player says: the machine's accelerometer has no say,
// and SDL does not look at the sensors at every pump of its events.
constexpr Uint32 kHeadlessSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Reads SDL_GetError at once, so call it straight after the failing SDL call, before another one
// replaces the message.
[[noreturn]] void Fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

void SetHints(bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Draw into plain memory: no GL driver behind the software renderer's window surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A hidden window never has the focus; a pad (a script's) still counts.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    // The mouse's finger is made in MouseDown, where a script's pointer gets one too; SDL's would be a
    // second.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

engine::Vec2 WindowPoint(Sint32 x, Sint32 y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// SDL gives a null name when no video driver is running. The two names refused here are drivers
// that show nothing on a screen.
bool IsRealVideoDriver(const char* driver) {
    if (driver == nullptr) return false;
    const std::string_view name = driver;
    return name != "offscreen" && name != "dummy";
}

std::optional<engine::FocusMove> FocusMoveOf(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
    case SDLK_TAB:
        return (key.keysym.mod & KMOD_SHIFT) != 0 ? engine::FocusMove::Previous : engine::FocusMove::Next;
    case SDLK_UP:
        return engine::FocusMove::Up;
    case SDLK_DOWN:
        return engine::FocusMove::Down;
    case SDLK_LEFT:
        return engine::FocusMove::Left;
    case SDLK_RIGHT:
        return engine::FocusMove::Right;
    default:
        return std::nullopt;
    }
}

void HandleKey(const SDL_KeyboardEvent& key, engine::InputCollector& input) {
    const SDL_Keycode sym = key.keysym.sym;
    if (key.type == SDL_KEYUP) {
        if (sym == SDLK_LEFT) input.KeyUp(engine::ArrowKey::Left);
        if (sym == SDLK_RIGHT) input.KeyUp(engine::ArrowKey::Right);
        return;
    }
    if (sym == SDLK_BACKSPACE) input.Backspace();                   // repeats erase on while held
    if (const auto move = FocusMoveOf(key)) input.MoveFocus(*move); // repeats, as menus do
    if (key.repeat != 0) return;
    if (sym == SDLK_LEFT) input.KeyDown(engine::ArrowKey::Left);
    if (sym == SDLK_RIGHT) input.KeyDown(engine::ArrowKey::Right);
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) input.Escape();
    // In a text field Space is a letter.
    const bool space = sym == SDLK_SPACE && SDL_IsTextInputActive() == SDL_FALSE;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || space) input.Submit();
}

// SDL lists the mouse as a touch device too while it makes touch events; only the others are screens.
bool HasTouchScreen() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDevice(i) != SDL_MOUSE_TOUCHID) return true;
    }
    return false;
}

} // namespace

SdlPlatform::SdlSession::SdlSession(bool headless) {
    LargeBlocks::ServeSdl();
    SetHints(headless);
    const QuietStandardError quiet; // the video drivers' probing lines; a failure is in SDL_GetError
    if (SDL_Init(headless ? kHeadlessSubsystems : kSubsystems) != 0) Fail("cannot start SDL");
}

SdlPlatform::SdlSession::~SdlSession() {
    SDL_Quit();
}

bool SdlPlatform::DisplayAvailable() {
    LargeBlocks::ServeSdl();
    {
        // Without a session Wayland says "XDG_RUNTIME_DIR is invalid"; the caller says it in one line.
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    const bool available = IsRealVideoDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

SdlPlatform::SdlPlatform(const Options& options)
    : session_(options.headless), gamepads_(options.headless), headless_(options.headless) {
    const int width = options.width > 0 ? options.width : (headless_ ? kHeadlessWidth : kWindowWidth);
    const int height = options.height > 0 ? options.height : (headless_ ? kHeadlessHeight : kWindowHeight);
    CreateWindowAndRenderer(width, height);
    OpenAccelerometer();
    SDL_StopTextInput(); // desktop SDL starts with text input on; a focused field turns it on
}

// Members are destroyed in reverse order of declaration: the sensor, the renderer, the window,
// then SDL itself.
SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::CreateWindowAndRenderer(int width, int height) {
    const Uint32 windowFlags =
        headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_.reset(
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags));
    if (!window_) Fail("cannot open the window");

    if (!headless_) {
        renderer_.reset(
            SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_)
            engine::Warn(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) Fail("cannot create a renderer");
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

// Tries the first accelerometer listed and no other. With none, or if it will not open,
// accelerometer_ stays null and HandleSensor sends no tilt.
void SdlPlatform::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_.reset(SDL_SensorOpen(i));
        // Sensor events carry the instance id, not the index i used to open the device.
        if (accelerometer_) accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_.get());
        return;
    }
}

engine::Vec2 SdlPlatform::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales each axis by output size over window size: in a window 540 wide with an output of 1080, x
// = 100 becomes 200. A window without area returns the point unchanged, which avoids dividing by
// zero.
engine::Vec2 SdlPlatform::WindowToOutput(engine::Vec2 windowPoint) const {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    const engine::Vec2 output = OutputSize();
    if (windowW <= 0 || windowH <= 0) return windowPoint;
    return {windowPoint.x * output.x / static_cast<float>(windowW),
            windowPoint.y * output.y / static_cast<float>(windowH)};
}

// The screen size is set before any event is handled, and read again on each call, so a resize
// needs no event of its own.
FrameSignals SdlPlatform::PumpEvents(engine::InputCollector& input) {
    input.SetScreenSize(OutputSize());
    input.SetTouchScreen(HasTouchScreen());
    FrameSignals signals;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event, input, signals);
    return signals;
}

void SdlPlatform::HandleEvent(const SDL_Event& event, engine::InputCollector& input, FrameSignals& signals) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        signals.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        signals.enteredBackground = true;
        CancelAllFingers(input); // their ends may never arrive
        input.LoseFocus();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            signals.focusLost = true;
            input.LoseFocus();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        HandleMouse(event, input);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event, input);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key, input);
        break;
    case SDL_TEXTINPUT:
        input.TypeText(event.text.text);
        break;
    case SDL_SENSORUPDATE:
        HandleSensor(event.sensor, input);
        break;
    default:
        gamepads_.Handle(event, input);
        break;
    }
}

// A real touch also makes a mouse event from SDL_TOUCH_MOUSEID: the finger already counts it.
void SdlPlatform::HandleMouse(const SDL_Event& event, engine::InputCollector& input) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            MouseMove(WindowPoint(event.motion.x, event.motion.y), input);
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        MouseDown(WindowPoint(event.button.x, event.button.y), input);
        return;
    }
    // MouseUp takes no position, so the pointer and its finger are first moved to where the button
    // was released.
    MouseMove(WindowPoint(event.button.x, event.button.y), input);
    MouseUp(input);
}

// The result is in units of standard gravity: a reading of -4.9 on the x axis gives a tilt of
// about 0.5. Updates from other sensors are ignored.
void SdlPlatform::HandleSensor(const SDL_SensorEvent& sensor, engine::InputCollector& input) const {
    // SDL reports gravity "away from the earth", so a phone tipped to the right reads a negative x;
    // the game counts a tip to the right as positive.
    if (accelerometer_ && sensor.which == accelerometerId_)
        input.Tilt(-sensor.data[0] / SDL_STANDARD_GRAVITY);
}

void SdlPlatform::MouseDown(engine::Vec2 windowPoint, engine::InputCollector& input) {
    const engine::Vec2 point = WindowToOutput(windowPoint);
    input.PointerDown(point);
    PressFinger(kMouseFinger, point, input);
}

// The pointer moves even while hovering; the mouse's finger is in the map only while the button is
// held, so hovering moves no finger.
void SdlPlatform::MouseMove(engine::Vec2 windowPoint, engine::InputCollector& input) {
    const engine::Vec2 point = WindowToOutput(windowPoint);
    input.PointerMove(point);
    if (const auto found = fingerIds_.find(kMouseFinger); found != fingerIds_.end())
        input.FingerMove(found->second, point);
}

// The finger may already be gone, cancelled when the app went to the background; then only the
// pointer is released.
void SdlPlatform::MouseUp(engine::InputCollector& input) {
    input.PointerUp();
    if (const auto found = fingerIds_.find(kMouseFinger); found != fingerIds_.end()) {
        input.FingerUp(found->second);
        fingerIds_.erase(found);
    }
}

void SdlPlatform::HandleFinger(const SDL_Event& event, engine::InputCollector& input) {
    const SdlFinger key{event.tfinger.touchId, event.tfinger.fingerId};
    const engine::Vec2 output = OutputSize();
    const engine::Vec2 point{event.tfinger.x * output.x, event.tfinger.y * output.y};

    if (event.type == SDL_FINGERDOWN) {
        PressFinger(key, point, input);
        return;
    }
    const auto found = fingerIds_.find(key);
    if (found == fingerIds_.end()) return; // went down before we started listening
    input.FingerMove(found->second, point);
    if (event.type == SDL_FINGERUP) {
        input.FingerUp(found->second);
        fingerIds_.erase(found);
    }
}

void SdlPlatform::PressFinger(const SdlFinger& finger, engine::Vec2 point, engine::InputCollector& input) {
    if (const auto found = fingerIds_.find(finger);
        found != fingerIds_.end() && input.HasFinger(found->second)) {
        input.FingerMove(found->second, point); // a second press with no release between: still one finger
        return;
    }
    fingerIds_[finger] = input.NewFinger(point);
}

// Once the map is cleared, a late move or lift of a cancelled finger finds no entry and is
// ignored, so the collector does not hear of its end twice.
void SdlPlatform::CancelAllFingers(engine::InputCollector& input) {
    for (const auto& [key, id] : fingerIds_)
        input.FingerCancel(id);
    fingerIds_.clear();
}

void SdlPlatform::SetScreenNeverSleeps(bool neverSleeps) {
    if (neverSleeps == screenNeverSleeps_) return;
    screenNeverSleeps_ = neverSleeps;
    if (neverSleeps) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// Acts only on a change, so it can be called every frame. The flag starts false, which matches the
// constructor's SDL_StopTextInput.
void SdlPlatform::SetTextInputActive(bool active) {
    if (active == textInputActive_) return;
    textInputActive_ = active;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace platform
