#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A step of the menu focus, from the keyboard or a gamepad.
enum class FocusMove { None, Up, Down, Left, Right, Next, Previous };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // screen pixels, origin at the bottom left (y up), as the game's rules expect
    Vec2 deltaPosition; // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// The input of one frame. The platform layer or a script fills it before the scene steps.
struct InputState {
    std::vector<Touch> touches;
    bool pointerHeld = false;     // primary pointer: the mouse's left button or the earliest finger
    bool pointerPressed = false;  // went down this frame
    bool pointerReleased = false; // went up this frame
    Vec2 pointerPosition;         // screen pixels, origin at the bottom left
    bool leftKey = false;
    bool rightKey = false;
    float accelerationX = 0;
    Vec2 screenSize{1080, 1920};
    std::string typedText;        // text typed this frame (UTF-8)
    int backspaces = 0;           // erase presses this frame
    bool textInputActive = false; // set by a focused text field, so the platform opens text input
    bool escapePressed = false;   // Escape on a desktop, the back key on a phone
    bool submitPressed = false;   // Enter, Space, a pad's A or the on-screen keyboard's Done
    bool focusLost = false;       // the window lost the focus or the app went to the background
    bool touchScreen = false;     // a touch screen is there; else the pointer is a mouse
    float padSteer = 0;           // the gamepads' left sticks, -1 (full left) to 1, their dead zone taken off
    FocusMove focusMove = FocusMove::None; // a key or a pad's d-pad moved the menu focus this frame
    bool pausePressed = false;             // a pad's Start

    // Clears what only lasts one frame; held state stays.
    void BeginFrame() {
        pointerPressed = false;
        pointerReleased = false;
        typedText.clear();
        backspaces = 0;
        escapePressed = false;
        submitPressed = false;
        focusLost = false;
        focusMove = FocusMove::None;
        pausePressed = false;
    }

    int TouchCount() const { return static_cast<int>(touches.size()); }
};

} // namespace engine
