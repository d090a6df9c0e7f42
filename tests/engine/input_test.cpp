/*
 * Feeds an InputCollector made-up events frame by frame and checks the InputState that a scene
 * would get. A frame is BeginFrame, then the events, then Fill. Fingers, held keys, stick readings
 * and the last tilt live on in the collector between frames, while presses, releases, typed text
 * and deltas last one frame. Mouse, touches, keyboard and pads go in through separate calls and
 * come out merged into shared pointer and steering fields. Positions go in as window pixels with y
 * growing downwards and come out with y growing upwards.
 */
#include "engine/input/InputCollector.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

class InputCollectorTest : public ::testing::Test {
protected:
    // The height is what flips y: a window y of 200 comes out as 1920 - 200 = 1720.
    void SetUp() override { input.SetScreenSize({1080, 1920}); }

    // Runs one frame: the events, then the state the scene would see.
    InputState Frame(const std::function<void(InputCollector&)>& events = {}) {
        // The events must come between BeginFrame and Fill: BeginFrame ends what belonged to the
        // previous frame, and Fill reports what has come in since.
        input.BeginFrame();
        if (events) events(input);
        // A new state for every call, so nothing seen in it is left from an earlier frame. Tests
        // about what Fill does to an existing state keep their own and do not use this helper.
        InputState state;
        input.Fill(state);
        return state;
    }

    InputCollector input;
};

// Keeps the order of the touches, so one comparison checks their number, order and phases
// together.
std::vector<TouchPhase> Phases(const InputState& state) {
    std::vector<TouchPhase> phases;
    for (const Touch& t : state.touches)
        phases.push_back(t.phase);
    return phases;
}

TEST_F(InputCollectorTest, FingerGoesThroughItsPhasesAndIsDroppedAfterItsEnd) {
    using P = TouchPhase;
    int id = -1;
    EXPECT_EQ(Phases(Frame([&](auto& in) { id = in.NewFinger({100, 100}); })), std::vector{P::Began});
    EXPECT_EQ(Phases(Frame()), std::vector{P::Stationary});
    EXPECT_EQ(Phases(Frame([&](auto& in) { in.FingerMove(id, {110, 100}); })), std::vector{P::Moved});
    // The finger already stands at {110, 100} from the frame before, so the event changes nothing.
    EXPECT_EQ(Phases(Frame([&](auto& in) {
                  in.FingerMove(id, {110, 100});
              })),
              std::vector{P::Stationary})
        << "a move to the same place is no move";
    EXPECT_EQ(Phases(Frame([&](auto& in) { in.FingerUp(id); })), std::vector{P::Ended});
    // The end was shown for one frame, and the next frame no longer lists the finger. A cancel
    // below goes the same way.
    EXPECT_TRUE(Frame().touches.empty());

    Frame([&](auto& in) { id = in.NewFinger({0, 0}); });
    EXPECT_EQ(Phases(Frame([&](auto& in) { in.FingerCancel(id); })), std::vector{P::Canceled});
    EXPECT_TRUE(Frame().touches.empty());
    EXPECT_FALSE(input.HasFinger(id));
}

TEST_F(InputCollectorTest, PositionsFlipToABottomLeftOriginAndDeltasSumOverTheFrame) {
    int id = -1;
    Frame([&](auto& in) { id = in.NewFinger({100, 200}); });
    const InputState state = Frame([&](auto& in) {
        in.FingerMove(id, {110, 230}); // 30 pixels down the window
        in.FingerMove(id, {125, 260});
    });
    ASSERT_EQ(state.touches.size(), 1u);
    const Touch& t = state.touches[0];
    EXPECT_EQ(t.fingerId, id);
    EXPECT_EQ(t.position, (Vec2{125, 1920 - 260}));
    // The two moves add up: x by 10 + 15 = 25, and y from 1920 - 200 = 1720 to 1920 - 260 = 1660,
    // which is -60.
    EXPECT_EQ(t.deltaPosition, (Vec2{25, -60}));
    EXPECT_EQ(state.pointerPosition, t.position);
    EXPECT_EQ(Frame().touches[0].deltaPosition, (Vec2{0, 0})) << "a held finger's delta starts afresh";

    input.SetScreenSize({540, 960});
    // No event moved the finger, yet its y goes from 1660 to 700: the flip uses the screen size at
    // the time of the frame, not that of the touch.
    EXPECT_EQ(Frame().touches[0].position, (Vec2{125, 960 - 260}));
}

TEST_F(InputCollectorTest, EarliestFingerIsThePrimaryPointerUnlessTheMouseButtonIsDown) {
    int first = -1;
    int second = -1;
    InputState s = Frame([&](auto& in) {
        first = in.NewFinger({10, 20});
        second = in.NewFinger({30, 40});
    });
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.pointerPosition, (Vec2{10, 1900}));

    s = Frame([&](auto& in) { in.FingerMove(second, {35, 40}); });
    EXPECT_EQ(s.pointerPosition, (Vec2{10, 1900})) << "the later finger does not steer the pointer";

    // With the first finger gone the pointer jumps to the second, at 1920 - 40 = 1880. A scene
    // sees one unbroken hold, so the change of finger must not look like a click.
    s = Frame([&](auto& in) { in.FingerUp(first); });
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerReleased) << "another finger is still down";
    EXPECT_EQ(s.pointerPosition, (Vec2{35, 1880}));

    s = Frame([](auto& in) { in.PointerDown({500, 0}); });
    EXPECT_TRUE(s.pointerPressed) << "the mouse takes the held pointer over with a press of its own";
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, (Vec2{500, 1920}));

    // The mouse and the last finger let go in the same frame. With nothing left to hold the
    // pointer, the release is reported at last.
    s = Frame([&](auto& in) {
        in.PointerUp();
        in.FingerUp(second);
    });
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(InputCollectorTest, PressAndReleaseInsideOneFrameAreBothSeen) {
    struct Case {
        const char* name;
        std::function<void(InputCollector&)> tap;
    };
    const Case cases[] = {
        {"mouse",
         [](InputCollector& in) {
             in.PointerDown({50, 60});
             in.PointerUp();
         }},
        {"finger",
         [](InputCollector& in) {
             // NewFinger returns the id it chose, which is lifted at once.
             in.FingerUp(in.NewFinger({50, 60}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case without the previous tap. This also drops the size given in SetUp, so
        // the expected y of 1920 - 60 = 1860 rests on the height a new collector has by itself.
        input = InputCollector{};
        // Down and up both arrive in this frame, but the up is held back until the next one.
        // Otherwise a scene that looks at the held flag once a frame would miss a quick tap.
        const InputState press = Frame(c.tap);
        EXPECT_TRUE(press.pointerPressed);
        EXPECT_TRUE(press.pointerHeld);
        EXPECT_FALSE(press.pointerReleased);
        EXPECT_EQ(press.pointerPosition, (Vec2{50, 1860}));

        const InputState release = Frame();
        EXPECT_TRUE(release.pointerReleased);
        EXPECT_FALSE(release.pointerHeld);
        EXPECT_FALSE(release.pointerPressed);
        // The pointer stays where it was let go, so a scene can tell what the release landed on.
        EXPECT_EQ(release.pointerPosition, (Vec2{50, 1860}));

        EXPECT_FALSE(Frame().pointerReleased);
    }
}

TEST_F(InputCollectorTest, QuickFingerTapShowsBeganThenEnded) {
    using P = TouchPhase;
    int tap = -1;
    EXPECT_EQ(Phases(Frame([&](auto& in) {
                  in.FingerUp(tap = in.NewFinger({5, 5}));
              })),
              std::vector{P::Began});
    // HasFinger follows the real finger, which is up already, although its Ended phase is still to
    // be shown in the next frame.
    EXPECT_FALSE(input.HasFinger(tap));
    int next = -1;
    // The old tap's end and the new finger's start share this frame. With the same id for both, a
    // scene could not tell the two touches apart.
    EXPECT_EQ(Phases(Frame([&](auto& in) {
                  next = in.NewFinger({9, 9});
              })),
              (std::vector{P::Ended, P::Began}));
    EXPECT_NE(next, tap) << "an id whose end is still to be shown is not handed out again";
    EXPECT_EQ(Phases(Frame()), std::vector{P::Stationary});
}

// Whatever source asks (a real touch, the mouse, a script, the demo player), a new finger never takes the id
// of one still down, so no source can move or lift another's finger; a free id is used again.
TEST_F(InputCollectorTest, NewFingersNeverShareAnIdWithAFingerStillDown) {
    int script = -1;
    int mouse = -1;
    Frame([&](auto& in) { script = in.NewFinger({100, 100}); });
    Frame([&](auto& in) { mouse = in.NewFinger({500, 500}); });
    EXPECT_NE(mouse, script);
    Frame([&](auto& in) { in.FingerUp(mouse); });
    EXPECT_TRUE(input.HasFinger(script)) << "lifting the mouse's finger leaves the script's down";
    // An empty frame after the one that showed the mouse finger's end, so its id is no longer in
    // use when the next finger asks.
    Frame();
    int demo = -1;
    const InputState s = Frame([&](auto& in) { demo = in.NewFinger({300, 300}); });
    EXPECT_EQ(demo, mouse) << "the lifted finger's id is free again";
    EXPECT_EQ(Phases(s), (std::vector{TouchPhase::Stationary, TouchPhase::Began}));
}

TEST_F(InputCollectorTest, KeysTextAndTilt) {
    InputState s = Frame([](auto& in) {
        in.KeyDown(ArrowKey::Left);
        in.KeyUp(ArrowKey::Left);
        in.KeyDown(ArrowKey::Right);
        in.TypeText("ab");
        in.TypeText("ç");
        in.Backspace();
        in.Tilt(-0.25f);
    });
    EXPECT_TRUE(s.leftKey) << "a key tapped inside one frame shows held for that frame";
    EXPECT_TRUE(s.rightKey);
    // The backspace does not cut the text: it is counted separately and the typed text arrives
    // whole, "ç" with its two bytes included.
    EXPECT_EQ(s.typedText, "abç");
    EXPECT_EQ(s.backspaces, 1);
    EXPECT_FLOAT_EQ(s.accelerationX, -0.25f);

    s = Frame();
    // The release that came in the first frame takes effect here. The right key had no release, so
    // it stays held.
    EXPECT_FALSE(s.leftKey);
    EXPECT_TRUE(s.rightKey);
    EXPECT_EQ(s.typedText, "");
    EXPECT_EQ(s.backspaces, 0);
    EXPECT_FLOAT_EQ(s.accelerationX, -0.25f) << "the last reading holds";
}

TEST_F(InputCollectorTest, EscapeAndFocusLossShowInTheirFrameOnly) {
    struct Case {
        const char* name;
        // Pointers to members let one loop test both events: the call to make, the flag it must
        // set, and the flag it must leave alone.
        void (InputCollector::*event)();
        bool InputState::*shown;
        bool InputState::*other;
    };
    const Case cases[] = {
        {"escape", &InputCollector::Escape, &InputState::escapePressed, &InputState::focusLost},
        {"focus lost", &InputCollector::LoseFocus, &InputState::focusLost, &InputState::escapePressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input = InputCollector{};
        InputState state; // kept across frames, as the scene keeps its own
        input.BeginFrame();
        (input.*c.event)();
        input.Fill(state);
        EXPECT_TRUE(state.*c.shown);
        EXPECT_FALSE(state.*c.other);

        input.BeginFrame();
        // The state still holds true from the first Fill, so this passes because Fill writes false
        // over it. A fresh state would hide a Fill that sets flags without clearing them.
        input.Fill(state);
        EXPECT_FALSE(state.*c.shown) << "one frame only: it has no release";
    }
}

TEST_F(InputCollectorTest, EventsForFingersThatAreNotDownAreIgnored) {
    // No finger has been handed out, so id 4 is unknown. A stray up must not turn into a release,
    // which a scene could take for a click.
    const InputState s = Frame([](auto& in) {
        in.FingerMove(4, {1, 1});
        in.FingerUp(4);
        in.FingerCancel(4);
        in.PointerUp();
    });
    EXPECT_TRUE(s.touches.empty());
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_FALSE(s.pointerReleased);
}

TEST_F(InputCollectorTest, FillLeavesTheTextFieldsFocusAlone) {
    input.BeginFrame();
    InputState state;
    // Set by hand before Fill, since the flag belongs to whoever owns the state and does not come
    // from collected events.
    state.textInputActive = true;
    input.Fill(state);
    EXPECT_TRUE(state.textInputActive);
}

} // namespace

// ---- gamepads ----

TEST_F(InputCollectorTest, AStickSteersPastItsDeadZoneClampedAndANonNumberReadsAsRest) {
    struct Case {
        const char* name;
        float reading;
        float steer;
    };
    // The figures fit a dead zone of 0.2 with the rest stretched to the full range: 0.6 gives (0.6
    // - 0.2) / (1 - 0.2) = 0.5 with the sign kept, and 0.15 gives 0.
    const Case cases[] = {
        {"at rest", 0, 0},
        {"inside the dead zone", 0.15f, 0},
        {"half way past it", -0.6f, -0.5f},
        {"full tilt", 1, 1},
        {"beyond the range", -7, -1},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one collector and one pad, so the order counts: the NaN follows -7, and
        // a result of 0 shows that it replaces the old reading instead of leaving the steer at -1.
        EXPECT_NEAR(Frame([&](InputCollector& in) { in.PadStick(1, c.reading); }).padSteer, c.steer, 1e-5f);
    }
}

TEST_F(InputCollectorTest, TwoPadsBothSteerAndTogetherNoFasterThanOne) {
    // A pad's reading holds until it sends another, so pad 1 still gives 0.5 in the next two
    // frames. The sums are 0.5 + 0.5 = 1, then 0.5 - 0.5 = 0, then 1 - 0.5 = 0.5.
    Frame([](InputCollector& in) { in.PadStick(1, 0.6f); });
    EXPECT_NEAR(Frame([](InputCollector& in) { in.PadStick(2, 0.6f); }).padSteer, 1, 1e-5f);
    EXPECT_NEAR(Frame([](InputCollector& in) { in.PadStick(2, -0.6f); }).padSteer, 0, 1e-5f);
    EXPECT_NEAR(Frame([](InputCollector& in) { in.PadStick(1, 1); }).padSteer, 0.5f, 1e-5f);
}

TEST_F(InputCollectorTest, PadButtonsPressMenusAndPauseAndTheDpadSteersAsTheArrowKeys) {
    InputState state = Frame([](InputCollector& in) {
        in.PadButtonDown(1, PadButton::A);
        in.PadButtonDown(1, PadButton::Left);
    });
    EXPECT_TRUE(state.submitPressed);
    // One d-pad press does two jobs: it moves the menu focus once and holds the arrow key until it
    // is let go.
    EXPECT_EQ(state.focusMove, FocusMove::Left);
    EXPECT_TRUE(state.leftKey);
    state = Frame();
    EXPECT_FALSE(state.submitPressed) << "a press shows in its frame only";
    EXPECT_EQ(state.focusMove, FocusMove::None);
    EXPECT_TRUE(state.leftKey) << "held, the d-pad keeps steering";
    EXPECT_TRUE(Frame([](InputCollector& in) { in.PadButtonDown(1, PadButton::B); }).escapePressed);
    EXPECT_TRUE(Frame([](InputCollector& in) { in.PadButtonDown(1, PadButton::Start); }).pausePressed);
    // Pressed in an earlier frame, the button lets go at once. The delay for a tap inside one
    // frame does not apply.
    EXPECT_FALSE(Frame([](InputCollector& in) { in.PadButtonUp(1, PadButton::Left); }).leftKey);
}

TEST_F(InputCollectorTest, AnUnpluggedPadLetsGoOfWhatItHeldAndPausesTheRun) {
    Frame([](InputCollector& in) {
        in.PadButtonDown(3, PadButton::Right);
        in.PadStick(3, 1);
    });
    // No button-up or centred stick is sent for this pad, so removing it has to clear both, or the
    // steering to the right would go on. It raises the same flag as a window that loses focus.
    const InputState state = Frame([](InputCollector& in) { in.RemovePad(3); });
    EXPECT_TRUE(state.focusLost);
    EXPECT_FALSE(state.rightKey);
    EXPECT_EQ(state.padSteer, 0);
    EXPECT_FALSE(Frame([](InputCollector& in) { in.RemovePad(3); }).focusLost) << "a pad unknown is no loss";
}

TEST_F(InputCollectorTest, AKeyboardArrowAndAPadsDpadAreHeldApart) {
    Frame([](InputCollector& in) {
        in.KeyDown(ArrowKey::Left);
        in.PadButtonDown(1, PadButton::Left);
    });
    // The left key shows held while either source holds it. With one shared flag, letting go of
    // the keyboard arrow would stop the steering although the d-pad is still down.
    EXPECT_TRUE(Frame([](InputCollector& in) { in.KeyUp(ArrowKey::Left); }).leftKey);
    EXPECT_FALSE(Frame([](InputCollector& in) { in.PadButtonUp(1, PadButton::Left); }).leftKey);
}
