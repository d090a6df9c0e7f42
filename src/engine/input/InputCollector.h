#pragma once

#include "engine/Input.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ArrowKey { Left, Right };
enum class PadButton { A, B, Start, Up, Down, Left, Right };

// One call that changed the input, as a recording keeps it. Points are screen pixels from the top left.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        Tilt,
        Text,
        Backspace,
        ScreenSize,
        TouchScreen,
        Escape,
        FocusLost,
        FocusMove, // value: the FocusMove
        Submit,
        PadDown, // finger: the pad; value: the PadButton
        PadUp,
        PadStick, // finger: the pad; value: the stick's x
        PadRemoved
    };
    Kind kind = Kind::PointerUp;
    Vec2 point{};            // pointer and finger points; ScreenSize: the size
    int finger = 0;          // finger calls
    ArrowKey key{};          // KeyDown and KeyUp
    float value = 0;         // Tilt; TouchScreen: 1 when a touch screen is there
    std::string_view text{}; // Text, valid during the call only
};

// Told of every call that changes what Fill hands out, in the order they come.
class InputListener {
public:
    virtual void Heard(const InputEvent& event) = 0;

protected:
    ~InputListener() = default;
};

// Gathers one frame's raw input events and turns them into that frame's InputState. The platform layer and
// the script runner feed the same calls. Points are screen pixels with the origin at the top left (as windows
// count); Fill hands them out with the origin at the bottom left.
//
// Per frame: BeginFrame(), then the events, then Fill(state).
class InputCollector {
public:
    void BeginFrame();
    // Tells the listener of every later call until another one (or nullptr) is set. The screen size and the
    // touch screen are told only when they change.
    void SetListener(InputListener* listener) { listener_ = listener; }

    // The mouse's left button. Pressed while a finger holds the primary pointer, it takes the primary over
    // with a press of its own.
    void PointerDown(Vec2 point);
    void PointerMove(Vec2 point);
    void PointerUp();
    bool MouseButtonHeld() const { return mouseDown_; }

    // A finger goes down at an id no other finger holds, which it returns. Every source (real touches, the
    // mouse acting as a finger, scripts, the demo player) gets its ids here, so none can move or lift
    // another's finger.
    int NewFinger(Vec2 point);
    void FingerMove(int id, Vec2 point);
    void FingerUp(int id);
    void FingerCancel(int id);
    // Whether the finger is down and its end not yet seen; a script runner checks this before moving it.
    bool HasFinger(int id) const;

    void KeyDown(ArrowKey key);
    void KeyUp(ArrowKey key);
    void Tilt(float accelerationX);
    void TypeText(std::string_view text);
    void Backspace();
    void SetScreenSize(Vec2 size);
    void SetTouchScreen(bool present);
    // Escape on a desktop or the back key on a phone; a press with no release, shown in this frame's Fill.
    void Escape();
    // Enter, Space (outside a text field) or the on-screen keyboard's Done: presses the focused control or
    // confirms the text field; a press shown in this frame's Fill.
    void Submit();
    // The window lost the focus or the app went to the background; shown in this frame's Fill.
    void LoseFocus();
    // Tab, Shift+Tab or an arrow key, for the menu focus.
    void MoveFocus(FocusMove move);

    // Gamepads, told apart by an id of the platform's. The d-pad moves the menu focus and steers as the arrow
    // keys do; A presses the focused control, B is Escape, Start pauses.
    void PadButtonDown(int pad, PadButton button);
    void PadButtonUp(int pad, PadButton button);
    // The left stick's x, -1 to 1; anything out of range is clamped and a reading that is not a number is 0.
    void PadStick(int pad, float x);
    // Unplugged: what it held is let go, and the run pauses as on a focus loss.
    void RemovePad(int pad);

    // Writes everything but textInputActive, which belongs to the focused text field.
    void Fill(InputState& state) const;

private:
    struct Finger {
        int id = 0;
        Vec2 point{};
        Vec2 delta{};
        bool began = false; // went down this frame
        bool moved = false;
        std::optional<TouchPhase> end{};
        bool endDue = false; // the end is reported in this frame
    };

    // A key or button whose press must show for at least one frame, even when it is released in the same one.
    struct Held {
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool releaseDeferred = false;

        void Press();
        void PressAgain(); // a new press while held: another pointer took over
        void Release();
        void BeginFrame();
        bool Reported() const { return down || releaseDeferred; }
    };

    void Tell(const InputEvent& event) const {
        if (listener_ != nullptr) listener_->Heard(event);
    }
    struct Pad {
        int id = 0;
        Held left;
        Held right;
        float stick = 0;
    };

    Pad& PadOf(int id);
    float PadSteer() const;
    Finger* LiveFinger(int id);
    const Finger* EarliestLiveFinger() const;
    void EndFinger(int id, TouchPhase phase);
    void UpdatePrimary();
    Touch ToTouch(const Finger& finger) const;
    Vec2 FlipY(Vec2 point) const;

    std::vector<Finger> fingers_; // in the order they went down
    bool mouseDown_ = false;
    Vec2 mousePoint_;

    Held primary_; // the mouse's left button or, while it is up, the earliest finger
    Vec2 primaryPoint_;

    Held left_;
    Held right_;
    float accelerationX_ = 0;
    std::string typedText_;
    int backspaces_ = 0;
    bool escape_ = false;
    bool submit_ = false;
    bool focusLost_ = false;
    FocusMove focusMove_ = FocusMove::None;
    bool pause_ = false;
    std::vector<Pad> pads_; // in the order they were first seen
    Vec2 screenSize_{1080, 1920};
    bool touchScreen_ = false;
    InputListener* listener_ = nullptr;
};

} // namespace engine
