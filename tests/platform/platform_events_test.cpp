/*
 * Turns hand-made SDL events into the InputState the game reads, through SdlPlatform and the
 * InputCollector. Most tests hand their events straight to HandleEvent, one call of Frame per game
 * frame; the pump and pad tests go through SDL's queue with PumpEvents. Fingers, buttons and keys
 * held in one frame carry over to the next, so the steps within a test depend on their order. SDL
 * counts y downwards from the top, the game upwards from the bottom.
 */
#include "engine/input/InputCollector.h"
#include "platform/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::InputState;
using engine::TouchPhase;
using engine::Vec2;
using platform::FrameSignals;
using platform::SdlPlatform;

namespace {

// Width and height differ so that swapped axes would show.
constexpr int kWidth = 200;
constexpr int kHeight = 400;

// The which field tells a desktop mouse, 0 here, from the mouse SDL makes up for a touch,
// SDL_TOUCH_MOUSEID. Positions are in pixels.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Unlike the mouse, SDL gives finger positions as fractions of the window from 0 to 1: x = 0.5 on
// a width of 200 is pixel 100.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class PlatformEventsTest : public ::testing::Test {
protected:
    // One frame with these SDL events, as the app runs it.
    InputState Frame(std::initializer_list<SDL_Event> events) {
        // BeginFrame opens the frame, the size is set before any event is handled, and Fill takes
        // the snapshot last, once all events are in.
        input.BeginFrame();
        input.SetScreenSize(platform.OutputSize());
        for (const SDL_Event& e : events)
            platform.HandleEvent(e, input, signals);
        InputState state;
        input.Fill(state);
        return state;
    }

    SdlPlatform platform{{.headless = true, .width = kWidth, .height = kHeight}};
    engine::InputCollector input;
    // Frame never resets these, so a signal raised in one frame stays set for the rest of the
    // test.
    FrameSignals signals;
};

TEST_F(PlatformEventsTest, TouchMadeMouseEventsAreIgnoredAndTheMouseDragIsAFinger) {
    // A desktop mouse's press, drag and release: the primary pointer and, while held, a finger.
    InputState s = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 50, 100)});
    EXPECT_TRUE(s.pointerPressed);
    // 100 from the top of a screen 400 high is 300 from the bottom.
    EXPECT_EQ(s.pointerPosition, (Vec2{50, kHeight - 100}));
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, (Vec2{50, kHeight - 100}));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 80;
    motion.motion.y = 100;
    s = Frame({motion});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    // The drag went from x = 50 to 80 at the same height.
    EXPECT_EQ(s.touches[0].deltaPosition, (Vec2{30, 0}));

    s = Frame({MouseButton(SDL_MOUSEBUTTONUP, 0, 80, 100)});
    EXPECT_TRUE(s.pointerReleased);
    // The touch stays in the list for the frame in which it ends; it is gone only in the next one.
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    s = Frame({motion});
    EXPECT_TRUE(s.touches.empty()) << "a mouse that hovers is no finger";

    // A real touch: SDL adds a mouse press from SDL_TOUCH_MOUSEID that must not count a second time.
    s = Frame({Finger(SDL_FINGERDOWN, 7, 42, 0.5f, 0.5f),
               MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 20)});
    EXPECT_EQ(s.touches.size(), 1u);
    // The made-up mouse at 10, 20 would have given 10, 380.
    EXPECT_EQ(s.pointerPosition, (Vec2{100, 200})) << "the finger's place, not the made-up mouse's";
    s = Frame(
        {Finger(SDL_FINGERUP, 7, 42, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 10, 20)});
    EXPECT_TRUE(s.pointerReleased);
    // An empty frame afterwards shows that the ignored mouse press did not leave the pointer held.
    EXPECT_FALSE(Frame({}).pointerHeld);
}

TEST_F(PlatformEventsTest, FingersGetSmallIdsReusedOnceFree) {
    // Needs more than 32 bits, so it cannot be passed on as a small id without being mapped.
    const SDL_FingerID huge = 0x7fff12345678;
    InputState s =
        Frame({Finger(SDL_FINGERDOWN, 3, huge, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 3, 5, 0.2f, 0.2f)});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[1].fingerId, 1);

    // The finger moves and lifts within one frame. Ended wins over Moved, but the distance must
    // survive: from 0.1 to 0.15 of 200 is 10 pixels.
    s = Frame({Finger(SDL_FINGERMOTION, 3, huge, 0.15f, 0.1f), Finger(SDL_FINGERUP, 3, huge, 0.15f, 0.1f)});
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(s.touches[0].deltaPosition.x, 0.05f * kWidth);

    s = Frame({Finger(SDL_FINGERDOWN, 4, huge, 0.3f, 0.3f)});
    // The second finger is still down with id 1 and comes first in the list, so a touch's place in
    // the list is not its id. The new finger has the old SDL id but comes from another touch
    // device, 4 instead of 3.
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[1].fingerId, 0) << "the freed id is given out again";
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);
}

TEST_F(PlatformEventsTest, KeysTextAndSignals) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "é!", sizeof text.text.text);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;

    InputState s = Frame({Key(SDL_KEYDOWN, SDLK_LEFT), text, Key(SDL_KEYDOWN, SDLK_BACKSPACE),
                          Key(SDL_KEYDOWN, SDLK_BACKSPACE, true), focus});
    EXPECT_TRUE(s.leftKey);
    EXPECT_EQ(s.typedText, "é!");
    // One press and one repeat make two.
    EXPECT_EQ(s.backspaces, 2) << "a held erase key repeats";
    EXPECT_TRUE(signals.focusLost);
    EXPECT_FALSE(signals.quit);

    s = Frame({Key(SDL_KEYUP, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_FALSE(s.leftKey);
    EXPECT_TRUE(s.rightKey);
}

TEST_F(PlatformEventsTest, GoingToTheBackgroundCancelsHeldFingers) {
    // The finger is never lifted; the background event alone must end it and release the pointer.
    Frame({Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f)});
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    const InputState s = Frame({background});
    EXPECT_TRUE(signals.enteredBackground);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(PlatformEventsTest, PumpDrainsTheQueueAndReportsQuit) {
    SDL_Event down = Finger(SDL_FINGERDOWN, 9, 1, 0.5f, 0.5f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies pushed events into its queue, where they wait for the pump below.
    SDL_PushEvent(&down);
    SDL_PushEvent(&quit);

    input.BeginFrame();
    const FrameSignals pumped = platform.PumpEvents(input);
    InputState s;
    input.Fill(s);
    EXPECT_TRUE(pumped.quit);
    // Nothing here calls SetScreenSize, so the size must have come from PumpEvents itself.
    EXPECT_EQ(s.screenSize, (Vec2{kWidth, kHeight}));
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, (Vec2{100, 200}));
    EXPECT_FALSE(platform.PumpEvents(input).quit) << "signals are per pump";
}

TEST(SdlPlatformHeadless, DefaultsToTheReferenceScreen) {
    const SdlPlatform platform({.headless = true});
    EXPECT_EQ(platform.OutputSize(), (Vec2{SdlPlatform::kHeadlessWidth, SdlPlatform::kHeadlessHeight}));
}

TEST(SdlPlatformHeadless, LeavesTheMachinesSensorsAlone) {
    const SdlPlatform platform({.headless = true});
    // SDL_WasInit reports on the whole process, not on this one platform object.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_SENSOR), 0u) << "headless, only a script or the demo player tilts";
}

} // namespace

TEST_F(PlatformEventsTest, MenuKeysMoveTheFocusOrPressAndShiftTabGoesBack) {
    SDL_Event backTab = Key(SDL_KEYDOWN, SDLK_TAB);
    // The shift state travels in the key event itself, so no separate shift press is needed.
    backTab.key.keysym.mod = KMOD_LSHIFT;
    const struct {
        const char* name;
        SDL_Event key;
        engine::FocusMove move;
        bool submit;
    } cases[] = {
        {"tab", Key(SDL_KEYDOWN, SDLK_TAB), engine::FocusMove::Next, false},
        {"shift tab", backTab, engine::FocusMove::Previous, false},
        {"up held", Key(SDL_KEYDOWN, SDLK_UP, true), engine::FocusMove::Up, false},
        {"left", Key(SDL_KEYDOWN, SDLK_LEFT), engine::FocusMove::Left, false},
        {"enter", Key(SDL_KEYDOWN, SDLK_RETURN), engine::FocusMove::None, true},
        {"space", Key(SDL_KEYDOWN, SDLK_SPACE), engine::FocusMove::None, true},
    };
    // No key is released between the cases. Left is still down when enter is tried, yet no move is
    // expected, so the focus follows key events and not held keys.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InputState s = Frame({c.key});
        EXPECT_EQ(s.focusMove, c.move);
        EXPECT_EQ(s.submitPressed, c.submit);
    }
}

// SDL's virtual pad is plugged in, pressed and pulled out: its events come through SDL's own queue and game
// controller mapping, the path of a real pad.
TEST_F(PlatformEventsTest, APadIsOpenedAsItArrivesAndItsPullingOutPausesTheRun) {
    // Like Frame, but with PumpEvents, because the virtual pad's events arrive in SDL's queue.
    auto pump = [this] {
        input.BeginFrame();
        platform.PumpEvents(input);
        InputState state;
        input.Fill(state);
        return state;
    };
    // Has to come before the first virtual button, which is what starts SDL's game controller
    // part.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "headless, the machine's pads are not read";
    platform.Gamepads().SetVirtualButton(engine::PadButton::A, true);
    platform.Gamepads().SetVirtualStick(1);
    InputState s = pump();
    EXPECT_TRUE(s.submitPressed);
    // SDL carries stick positions as 16-bit integers, so the value that comes back is compared
    // with a tolerance.
    EXPECT_NEAR(s.padSteer, 1, 1e-3f);
    platform.Gamepads().SetVirtualButton(engine::PadButton::A, false);
    platform.Gamepads().SetVirtualButton(engine::PadButton::Right, true);
    s = pump();
    EXPECT_FALSE(s.submitPressed);
    EXPECT_TRUE(s.rightKey);
    EXPECT_EQ(s.focusMove, engine::FocusMove::Right);

    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the script's pad started SDL's pads";

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // A removal event names the pad by its instance id, while the loop counts device indexes,
        // hence the conversion. If several controllers were present, the last would be taken.
        if (SDL_IsGameController(i)) removed.cdevice.which = SDL_JoystickGetDeviceInstanceID(i);
    }
    s = Frame({removed});
    EXPECT_TRUE(s.focusLost);
    // The button and the stick were never let go, so it is the removal that must clear them.
    EXPECT_FALSE(s.rightKey);
    EXPECT_EQ(s.padSteer, 0);
}
