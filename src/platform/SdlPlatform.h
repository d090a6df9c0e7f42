#pragma once

#include "engine/Math.h"
#include "platform/SdlGamepads.h"
#include "platform/SdlHandles.h"

#include <map>
#include <stdexcept>
#include <utility>

union SDL_Event;
struct SDL_SensorEvent;

namespace engine {
class InputCollector;
}

namespace platform {

// SDL could not give us a window or a renderer; what() carries SDL's reason.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the app reacts to besides input, gathered over one PumpEvents call.
struct FrameSignals {
    bool quit = false;
    bool focusLost = false;
    bool enteredBackground = false;
};

// The window, the renderer and the event pump. One per program: it starts SDL and shuts it down.
class SdlPlatform {
public:
    struct Options {
        bool headless = false;
        // The screen in pixels; 0 takes the default (540 x 960 in a window, 1080 x 1920 headless).
        int width = 0;
        int height = 0;
    };

    static constexpr int kWindowWidth = 540;
    static constexpr int kWindowHeight = 960;
    static constexpr int kHeadlessWidth = 1080;
    static constexpr int kHeadlessHeight = 1920;

    // Whether a real video device can be opened; without one the app runs headless.
    static bool DisplayAvailable();

    // Throws PlatformError when SDL cannot start or make the window or the renderer.
    explicit SdlPlatform(const Options& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Headless() const { return headless_; }
    SDL_Renderer* Renderer() const { return renderer_.get(); }
    // The drawable size in pixels (high-DPI aware); the layout follows it.
    engine::Vec2 OutputSize() const;
    // Mouse coordinates (and scripts) count window points; on high-DPI screens the output has more pixels.
    engine::Vec2 WindowToOutput(engine::Vec2 windowPoint) const;

    // Sets the collector's screen size, drains SDL's queue into it and reports the frame's signals.
    FrameSignals PumpEvents(engine::InputCollector& input);
    // Turns one SDL event into collector calls or signals.
    void HandleEvent(const SDL_Event& event, engine::InputCollector& input, FrameSignals& signals);
    // The mouse's left button, in window points from the top left: the primary pointer and, held, also a
    // finger (mouse-as-touch), so a drag steers the sliding control as a finger does. Real mouse events and
    // scripted `pointer` commands both come through here.
    void MouseDown(engine::Vec2 windowPoint, engine::InputCollector& input);
    void MouseMove(engine::Vec2 windowPoint, engine::InputCollector& input);
    void MouseUp(engine::InputCollector& input);
    // Opens or closes SDL text input (the on-screen keyboard on phones) as a text field gains or loses focus.
    void SetTextInputActive(bool active);
    // Keeps the screen from dimming and sleeping while a game wants it on.
    void SetScreenNeverSleeps(bool neverSleeps);
    SdlGamepads& Gamepads() { return gamepads_; }

private:
    // SDL_Init in its constructor, SDL_Quit in its destructor: declared first, so it outlives the rest.
    struct SdlSession {
        explicit SdlSession(bool headless);
        ~SdlSession();
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
    };

    void CreateWindowAndRenderer(int width, int height);
    void OpenAccelerometer();
    using SdlFinger = std::pair<long long, long long>; // touch device id, finger id
    // The finger the held mouse button makes, under the touch device id SDL gives the mouse.
    static constexpr SdlFinger kMouseFinger{-1, 0};

    void HandleMouse(const SDL_Event& event, engine::InputCollector& input);
    void HandleFinger(const SDL_Event& event, engine::InputCollector& input);
    void HandleSensor(const SDL_SensorEvent& sensor, engine::InputCollector& input) const;
    // The finger goes down under an id the collector hands out, or moves when it is already down.
    void PressFinger(const SdlFinger& finger, engine::Vec2 point, engine::InputCollector& input);
    void CancelAllFingers(engine::InputCollector& input);

    SdlSession session_;
    SdlGamepads gamepads_;
    bool headless_ = false;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<_SDL_Sensor> accelerometer_;
    int accelerometerId_ = -1;
    bool textInputActive_ = false;
    bool screenNeverSleeps_ = false;
    // SDL finger ids can be huge (pointers on some systems); the game's come from the input collector.
    std::map<SdlFinger, int> fingerIds_;
};

} // namespace platform
