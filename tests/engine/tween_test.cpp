/*
 * Drives tweens through a real scene in fixed time steps and checks what they leave in transforms,
 * setters, callbacks and handles. A test starts tweens from the scene's tween system, advances
 * time by stepping the scene, then compares the result with values worked out by hand. The
 * quarter-second default step puts a one-second tween half way after two steps and at its end
 * after four. The order of starts matters where tweens share a target or stop each other. The ease
 * curves and SmoothDamp are checked as plain functions, with no scene.
 */
#include "engine/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/SmoothDamp.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::GameObject;
using engine::ObjectHandle;
using engine::Scene;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;

namespace {

// A quarter has an exact binary form, so four steps add up to exactly 1 and a one-second tween
// ends on the fourth. With a step such as 0.1 the sum could miss the end by a rounding error.
constexpr float kFrame = 0.25f;

// The stream keeps six significant digits by default, so a failure of Same can print two vectors
// that look equal though they differ in a later digit.
std::string Show(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Measures the straight distance between the points, so the tolerance covers the three axes
// together. A NaN in either vector makes the comparison false and so fails the check.
testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    if ((actual - expected).Length() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

// For values that are written as given, such as an end value or an untouched start. Interpolated
// values go through Near because they carry rounding.
testing::AssertionResult Same(Vec3 actual, Vec3 expected) {
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Show(actual) << " is not exactly " << Show(expected);
}

// Stands in for an interface value that code reaches through a getter and a setter.
class Label : public engine::Component {
public:
    float number = 0;
    Vec2 anchored;
};

class TweenTest : public ::testing::Test {
protected:
    // The delta goes to the scene before the time scale acts on it, which is why an unscaled tween
    // still moves here when timeScale is 0.
    void Run(int frames, float delta = kFrame) {
        for (int i = 0; i < frames; ++i)
            scene.Step(delta);
    }
    engine::TweenSystem& tweens() { return scene.Tweens(); }
    // Local, not world: the two differ once the object has a parent, as in the test of Move.
    Vec3 PositionOf(const GameObject& o) const { return o.transform().LocalPosition(); }

    // Declared before the two references because members are initialised in this order and both
    // are made from it. The objects live in the scene, so a reference is not to be used after its
    // object has been destroyed.
    Scene scene;
    GameObject& object = scene.CreateObject("Target");
    GameObject& other = scene.CreateObject("Other");
};

TEST_F(TweenTest, FromWritesTheStartAtOnceAndTheTweenRunsFromIt) {
    Label& label = object.AddComponent<Label>();
    // The tweens below are still running when this body ends, and their callbacks refer to this
    // local, so the scene must not be stepped afterwards, for example from a TearDown.
    float reported = 0;

    tweens().LocalMove(object, {4, 0, 0}, 1).From(Vec3{2, 0, 0}).SetEase(Ease::Linear);
    tweens().Scale(object, {1, 1, 1}, 1).From(Vec3{0, 0, 0});
    tweens().Rotate(object, 0, 1).From(120);
    tweens()
        .To(
            object.Handle(), [&] { return label.anchored; }, [&](Vec2 v) { label.anchored = v; }, Vec2{0, 0},
            1)
        .From(Vec2{-1080, 0});
    // Number takes an empty handle as owner, while To refuses one. From(7) replaces the 0 given as
    // the start and reports it through the callback at once.
    tweens().Number(ObjectHandle{}, 0, 10, 1, [&](float v) { reported = v; }).From(7);

    // No step has run yet, so these values were written while the tweens were being set up.
    EXPECT_TRUE(Same(PositionOf(object), {2, 0, 0}));
    EXPECT_TRUE(Same(object.transform().LocalScale(), {0, 0, 0}));
    EXPECT_EQ(object.transform().Rotation(), 120);
    EXPECT_EQ(label.anchored, (Vec2{-1080, 0}));
    EXPECT_EQ(reported, 7);

    // Half of a linear move from 2 to 4 gives 2 + 0.5 * 2 = 3. Had the tween kept the object's own
    // start at 0, it would be at 2.
    Run(2);
    EXPECT_TRUE(Near(PositionOf(object), {3, 0, 0})) << "half way from the given start";
}

TEST_F(TweenTest, WithoutFromStartsWhereTheTargetIsAndEasesOutQuadByDefault) {
    object.transform().SetLocalPosition({2, 0, 0});
    // With neither From nor SetEase the start is read from the object and the default curve
    // applies: 2 + 0.75 * 4 = 5, where a linear move would be at 4.
    tweens().LocalMove(object, {6, 0, 0}, 1);
    Run(2);
    EXPECT_TRUE(Near(PositionOf(object), {5, 0, 0})) << "ease-out-quad is 0.75 of the way at half time";
}

TEST_F(TweenTest, WorldMoveWorksThroughTheParent) {
    GameObject& parent = scene.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    // With false the local position stays at zero, so the object's world start is the parent's
    // (10, 0, 0).
    object.SetParent(&parent, false);

    // Half way in world space is (10 + 14) / 2 = 12 and (0 + 2) / 2 = 1. At the end the parent's
    // 10 comes off again, which leaves 4 as the local x.
    tweens().Move(object, {14, 2, 0}, 1).SetEase(Ease::Linear);
    Run(2);
    EXPECT_TRUE(Near(object.transform().Position(), {12, 1, 0}));
    Run(2);
    EXPECT_TRUE(Same(object.transform().Position(), {14, 2, 0}));
    EXPECT_TRUE(Same(PositionOf(object), {4, 2, 0}));
}

TEST_F(TweenTest, EndsOnTheExactEndValueThenCallsBackOnce) {
    int completions = 0;
    Vec3 seenByCallback;
    TweenHandle tween = tweens().LocalMove(object, {1, 2, 3}, 1).SetEase(Ease::OutBack).OnComplete([&] {
        ++completions;
        seenByCallback = PositionOf(object);
    });

    // Three steps of 0.3 reach 0.9 of the second; the fourth makes 1.2. The tween is thus carried
    // past its duration, on a curve that overshoots, and must still end on exactly (1, 2, 3).
    Run(3, 0.3f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());
    Run(1, 0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Same(seenByCallback, {1, 2, 3})) << "the end value is written before the callback";
    EXPECT_FALSE(tween.IsActive());
    Run(3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Same(PositionOf(object), {1, 2, 3}));
}

TEST_F(TweenTest, AHandleOfAnEndedTweenLeavesTheTweensStartedAfterItAlone) {
    // More than are made ahead, so later starts take the places of ended ones.
    std::vector<TweenHandle> ended;
    for (int i = 0; i < 40; ++i)
        ended.push_back(tweens().LocalMove(object, {1, 0, 0}, kFrame));
    // One step ends them, since their duration is one frame. Their handles are kept so that they
    // are stale when the next tweens start.
    Run(2);
    int completions = 0;
    std::vector<TweenHandle> running;
    for (int i = 0; i < 40; ++i)
        running.push_back(tweens().LocalMove(other, {8, 0, 0}, 1).OnComplete([&] { ++completions; }));
    // If a handle named just a place and not the tween that held it, these stops would end tweens
    // started later in the same places. The old handles are all stopped before the running tweens
    // are checked, so a single wrong hit shows up.
    for (TweenHandle& old : ended) {
        EXPECT_FALSE(old.IsActive());
        old.Stop();
    }
    for (const TweenHandle& tween : running)
        EXPECT_TRUE(tween.IsActive());
    Run(4);
    EXPECT_EQ(completions, 40);
    EXPECT_TRUE(Same(PositionOf(other), {8, 0, 0}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateNotBefore) {
    bool completed = false;
    // Starting writes nothing and calls nothing, even with no time to wait. That leaves the caller
    // room to attach OnComplete to the returned handle before the tween can end.
    tweens().LocalMove(object, {5, 0, 0}, 0).OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));
    Run(1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Same(PositionOf(object), {5, 0, 0}));
}

TEST_F(TweenTest, StopLeavesTheTargetWhereItIsAndNeverCallsBack) {
    bool completed = false;
    TweenHandle tween = tweens().LocalMove(object, {4, 0, 0}, 1).OnComplete([&] { completed = true; });
    Run(2);
    const Vec3 stoppedAt = PositionOf(object);
    tween.Stop();
    EXPECT_FALSE(tween.IsActive());
    // The tween had half a second left; six steps are 1.5 seconds, so an end that was still
    // pending would have shown.
    Run(6);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Same(PositionOf(object), stoppedAt));
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweensWithoutAnyCall) {
    Label& label = object.AddComponent<Label>();
    // A child goes with its parent, so destroying the object must also drop the tween that moves
    // this one.
    GameObject& child = scene.CreateObject("Child", &object);
    int setterCalls = 0;
    int completions = 0;
    auto complete = [&] { ++completions; };
    // The lambdas copy this pointer. A getter or setter run after the object is gone would reach a
    // destroyed component, so the owner's state has to be checked ahead of such a call.
    Label* target = &label;
    TweenHandle value = tweens()
                            .To(
                                object.Handle(), [target] { return target->number; },
                                [target, &setterCalls](float v) {
                                    ++setterCalls;
                                    target->number = v;
                                },
                                10.0f, 0.5f)
                            .OnComplete(complete);
    TweenHandle move = tweens().LocalMove(child, {1, 0, 0}, 0.5f).OnComplete(complete);
    // One of the two frames, so both tweens are under way. The count of 1 also shows that starting
    // To without From does not call the setter.
    Run(1);
    ASSERT_EQ(setterCalls, 1);

    // Taken while the object still exists, to have a handle that outlives it for the last check.
    const ObjectHandle gone = object.Handle();
    scene.Destroy(object);
    EXPECT_FALSE(value.IsActive()) << "a target marked for destruction counts as absent at once";
    EXPECT_FALSE(move.IsActive());
    Run(3);
    EXPECT_EQ(setterCalls, 1);
    EXPECT_EQ(completions, 0);

    // An owner that has gone gives an inactive handle and no error. An empty handle, which never
    // named an object, makes To throw instead.
    EXPECT_FALSE(tweens()
                     .To(
                         gone, [] { return Vec3{}; }, [](Vec3) {}, Vec3{}, 1)
                     .IsActive())
        << "a tween on an owner already gone is never started";
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    scene.time.timeScale = 0;
    bool unscaledDone = false;
    tweens().LocalMove(object, {4, 0, 0}, 1).SetEase(Ease::Linear);
    tweens().LocalMove(other, {4, 0, 0}, 1).SetEase(Ease::Linear).SetUnscaled().OnComplete([&] {
        unscaledDone = true;
    });

    Run(2);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));
    EXPECT_TRUE(Near(PositionOf(other), {2, 0, 0}));
    Run(2);
    EXPECT_TRUE(unscaledDone);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));

    // The frozen tween gathered no time while the scale was 0, so it goes on from its start: half
    // a second later it is at 2, not at its end.
    scene.time.timeScale = 1;
    Run(2);
    EXPECT_TRUE(Near(PositionOf(object), {2, 0, 0}));
}

TEST_F(TweenTest, RotationTurnsTheShorterWayAndEndsOnTheGivenAngle) {
    struct Case {
        float from;
        float to;
        float halfWay;
    };
    // The turn follows the smaller difference: from 350 to 10 it is +20 through 360, from 170 to
    // -170 it is +20 through 180. An exact half turn, 0 to 180, goes up through 90. Whole turns in
    // the start drop out, so 720 to 90 passes the direction of 45.
    const Case cases[] = {
        {350, 10, 0}, {10, 350, 0}, {-135, 0, -67.5f}, {0, 180, 90}, {170, -170, 180}, {720, 90, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        tweens().Rotate(object, c.to, 1).From(c.from).SetEase(Ease::Linear);
        Run(2);
        // Compared as directions, so a half way point read as 360 matches the 0 in the table.
        EXPECT_NEAR(engine::DeltaAngle(c.halfWay, object.transform().Rotation()), 0, 1e-3f);
        Run(2);
        // The end is the number that was asked for and not an equal direction: -170 must not come
        // back as 190.
        EXPECT_EQ(object.transform().Rotation(), c.to);
    }
}

TEST_F(TweenTest, CallbacksMayStopOtherTweensAndStartNewOnesThatBeginNextUpdate) {
    GameObject& third = scene.CreateObject("Third");
    bool stoppedOneCompleted = false;
    // Both handles are captured by reference and must exist before the first tween, whose callback
    // stops `later` although it is assigned after that tween has started.
    TweenHandle later;
    TweenHandle started;
    // Started first, so its callback runs before `later` is advanced in the same update.
    tweens().LocalMove(object, {4, 0, 0}, 0.5f).OnComplete([&] {
        later.Stop();
        started = tweens().LocalMove(third, {8, 0, 0}, 1).From(Vec3{4, 0, 0}).SetEase(Ease::Linear);
    });
    later = tweens().LocalMove(other, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        stoppedOneCompleted = true;
    });

    // The first step takes the second object to 2. In the next, the first tween ends and stops
    // `later` before its turn, so the object stays at 2 and the third object stands at the 4
    // written by From.
    Run(1);
    Run(1);
    EXPECT_FALSE(stoppedOneCompleted);
    EXPECT_TRUE(Near(PositionOf(other), {2, 0, 0})) << "stopped before its last step";
    EXPECT_TRUE(Same(PositionOf(third), {4, 0, 0}))
        << "a tween started in a callback waits for the next update";
    // One step of the new tween: 4 + 0.25 * 4 = 5.
    Run(1);
    EXPECT_TRUE(Near(PositionOf(third), {5, 0, 0}));
    EXPECT_TRUE(started.IsActive());
}

TEST_F(TweenTest, SeveralTweensOnOneTargetAllRunAndTheLaterStartedWritesLast) {
    int completions = 0;
    tweens().LocalMove(object, {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    // At half time the first tween writes 7.5 and this one then writes -5. That is half way from
    // 0, so its start was taken before the first tween had moved the object.
    tweens().LocalMove(object, {-10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(2);
    EXPECT_TRUE(Near(PositionOf(object), {-5, 0, 0}));
    Run(2);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(Same(PositionOf(object), {-10, 0, 0}));
}

TEST_F(TweenTest, NumberReportsRisingValuesAndEndsOnItsTarget) {
    std::vector<int> shown;
    // Rounding down makes the last check strict: an end of 502.9999 would show as 502, so the
    // final report must be 503 itself. Forty frames are about 0.67 seconds, enough for the half
    // second of the tween.
    tweens().Number(ObjectHandle{}, 500, 503, 0.5f,
                    [&](float v) { shown.push_back(static_cast<int>(std::floor(v))); });
    Run(40, 1.0f / 60);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.front(), 500);
    EXPECT_EQ(shown.back(), 503);
}

TEST_F(TweenTest, ClearDropsEveryTweenWithoutCompletingIt) {
    int completions = 0;
    auto complete = [&] { ++completions; };
    TweenHandle a = tweens().LocalMove(object, {4, 0, 0}, 1).OnComplete(complete);
    tweens().Clear();
    EXPECT_FALSE(a.IsActive());
    Run(5);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));

    // Clears the system from inside its own update, while the callback's tween is still being
    // handled. This tween was started first, so the other one, due to end in the same step, has
    // not yet been advanced and stays at 0.
    tweens().LocalMove(object, {4, 0, 0}, 0.25f).OnComplete([&] { tweens().Clear(); });
    tweens().LocalMove(other, {4, 0, 0}, 0.25f).OnComplete(complete);
    Run(2);
    EXPECT_EQ(completions, 0) << "cleared from a callback during the update";
    EXPECT_TRUE(Same(PositionOf(other), {0, 0, 0}));
}

TEST_F(TweenTest, BadStartsAreRefusedWithAClearErrorAndStartNothing) {
    // Each call is wrapped in a function so that it runs inside EXPECT_THROW and not while the
    // table is built.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"negative duration",
         [&] {
             tweens().LocalMove(object, {1, 0, 0}, -1);
         }},
        {"endless duration",
         [&] {
             tweens().Scale(object, {2, 2, 2}, INFINITY);
         }},
        {"no duration at all", [&] { tweens().Rotate(object, 90, NAN); }},
        {"value tween without owner",
         [&] {
             tweens().To(
                 ObjectHandle{}, [] { return 0.0f; }, [](float) {}, 1.0f, 1);
         }},
        {"negative shake strength",
         [&] { tweens().ShakePosition(object, 1, -1, 10, 90, true, scene.random); }},
        {"negative vibrato", [&] { tweens().ShakePosition(object, 1, 1, -1, 90, true, scene.random); }},
    };
    for (const auto& [what, call] : calls)
        EXPECT_THROW(call(), std::invalid_argument) << what;

    // Two seconds, longer than the finite positive durations above, so a tween left behind by a
    // refused call would have moved, scaled or turned the object by now.
    Run(8);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));
    EXPECT_TRUE(Same(object.transform().LocalScale(), {1, 1, 1}));
    EXPECT_EQ(object.transform().Rotation(), 0);
}

TEST_F(TweenTest, FromOfAnotherKindOfValueIsRefusedAndWritesNothing) {
    TweenHandle move = tweens().LocalMove(object, {1, 0, 0}, 1);
    // Caught by hand because EXPECT_THROW alone would not give access to the message. Without an
    // exception the next line records the failure.
    try {
        move.From(5.0f);
        ADD_FAILURE() << "From(float) on a position tween was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "From(float) on a tween of a Vec3");
    }
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));
    // A refused From leaves the tween itself running with the start it had.
    EXPECT_TRUE(move.IsActive());
}

// The parameter is whether the shake fades out.
class ShakeTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShakeTest, StaysWithinStrengthAndReturnsExactlyToTheStart) {
    const bool fadeOut = GetParam();
    const Vec3 start{1, 2, 3};
    constexpr float kStrength = 0.5f;
    constexpr float kDuration = 1;
    object.transform().SetLocalPosition(start);
    bool completed = false;
    tweens().ShakePosition(object, kDuration, kStrength, 10, 90, fadeOut, scene.random).OnComplete([&] {
        completed = true;
    });

    float farthest = 0;
    float farthestLate = 0;
    for (int frame = 1; !completed; ++frame) {
        // One second at 100 steps a second ends near frame 100. The limit keeps a shake that never
        // completes from hanging the run.
        ASSERT_LT(frame, 200);
        scene.Step(1.0f / 100);
        const Vec3 offset = PositionOf(object) - start;
        EXPECT_EQ(offset.z, 0);
        farthest = std::max(farthest, offset.Length());
        // After frame 80 less than a fifth of the time is left, so a fading shake may reach no
        // more than 0.2 * 0.5 = 0.1 from the start.
        if (frame > 80) farthestLate = std::max(farthestLate, offset.Length());
    }
    EXPECT_LE(farthest, kStrength + 1e-5f);
    EXPECT_GT(farthest, 0.5f * kStrength) << "it does shake";
    if (fadeOut) {
        EXPECT_LE(farthestLate, 0.2f * kStrength + 1e-5f) << "the last fifth is within a fifth";
    }
    EXPECT_TRUE(Same(PositionOf(object), start));
}

INSTANTIATE_TEST_SUITE_P(FadeOutOrNot, ShakeTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "FadesOut" : "Steady"); });

TEST_F(TweenTest, ShakeWithoutRandomnessSwingsBackAndForthVibratoTimesASecond) {
    struct Case {
        float duration;
        int vibrato;
        int reversals;
    };
    // Without randomness the object turns back duration * vibrato - 1 times: 1 * 10 - 1 = 9, 0.5 *
    // 10 - 1 = 4 and 2 * 3 - 1 = 5. Each shake ends where it began, at zero, so in the next case
    // positions are again offsets.
    for (const Case c : {Case{1, 10, 9}, Case{0.5f, 10, 4}, Case{2, 3, 5}}) {
        SCOPED_TRACE(testing::Message() << c.vibrato << " for " << c.duration << " s");
        bool completed = false;
        tweens().ShakePosition(object, c.duration, 1, c.vibrato, 0, false, scene.random).OnComplete([&] {
            completed = true;
        });
        std::vector<Vec3> offsets;
        while (!completed) {
            scene.Step(1.0f / 200);
            offsets.push_back(PositionOf(object));
        }
        // The first offset sets the line of the swing, so it must not be zero: the division makes
        // it a unit vector.
        const Vec3 axis = offsets.front() / offsets.front().Length();
        int reversals = 0;
        float lastStep = 0;
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            const Vec3 d = offsets[i] - offsets[i - 1];
            // The cross product is the part of the step that leaves the line. Near 0 means the
            // swing keeps to one axis.
            EXPECT_NEAR(d.x * axis.y - d.y * axis.x, 0, 1e-4f) << "each direction is opposite the last";
            const float along = d.x * axis.x + d.y * axis.y;
            if (along * lastStep < 0) ++reversals;
            // A step of zero keeps the last direction. Steps of 0.1, 0 and -0.1 so count as one
            // reversal and not as none.
            if (along != 0) lastStep = along;
        }
        EXPECT_EQ(reversals, c.reversals);
    }
}

TEST_F(TweenTest, AnchoredShakeOutlivesTheLayoutPassAndEndsExactlyInPlace) {
    scene.input.screenSize = {1080, 1920};
    GameObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    auto& rect = scene.CreateObject("Badge", &canvasObject).AddComponent<engine::RectTransform>();
    const Vec2 rest{100, -50};
    rect.AnchorAt({0.5f, 0.5f}, rest, {80, 80});
    canvas.UpdateLayout();
    const Vec3 restPlace = rect.transform().Position();
    constexpr float kStrength = 10;

    bool completed = false;
    tweens().ShakeAnchorPos(rect, 1, kStrength, 10, 90, true, scene.random).OnComplete([&] {
        completed = true;
    });
    float farthest = 0;
    for (int frame = 1; !completed; ++frame) {
        ASSERT_LT(frame, 200);
        scene.Step(1.0f / 100);
        canvas.UpdateLayout(); // as every drawn frame does
        // Read from the transform after the layout and not from anchoredPosition, so a shake that
        // the layout wipes out would show as no movement.
        farthest = std::max(farthest, (rect.transform().Position() - restPlace).Length());
    }
    EXPECT_GT(farthest, 0.5f * kStrength) << "the laid-out element shakes";
    EXPECT_LE(farthest, kStrength + 1e-4f);
    EXPECT_EQ(rect.anchoredPosition, rest);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndPassTheirKnownMidpoints) {
    struct Case {
        Ease ease;
        float half;
    };
    // The middle values follow from the curves: ease-out-quad gives 1 - 0.5 * 0.5 = 0.75 and
    // ease-out-cubic 1 - 0.125 = 0.875. OutBack lies above 1 here because it has already passed
    // its target.
    const Case cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f}, {Ease::OutCubic, 0.875f}, {Ease::OutBack, 1.0876975f},
        {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::ApplyEase(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(engine::ApplyEase(c.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(engine::ApplyEase(c.ease, 0.5f), c.half, 1e-6f);
    }
    // At the middle InOutQuad cannot be told from a straight line, so the quarters check that it
    // starts slowly and ends slowly.
    EXPECT_LT(engine::ApplyEase(Ease::InOutQuad, 0.25f), 0.25f);
    EXPECT_GT(engine::ApplyEase(Ease::InOutQuad, 0.75f), 0.75f);
}

TEST(SmoothDamp, ConvergesMonotonicallyWithoutOvershoot) {
    struct Case {
        const char* what;
        float from;
        float to;
        float smoothTime;
        float maxSpeed;
        float delta;
        float settleTime;
        float startVelocity = 0;
    };
    const Case cases[] = {
        {"upward", 0, 10, 0.3f, engine::kNoSpeedLimit, 1.0f / 60, 1.5f},
        {"downward", 10, -5, 0.3f, engine::kNoSpeedLimit, 1.0f / 60, 1.5f},
        {"frames longer than the smoothing", 0, 10, 0.05f, engine::kNoSpeedLimit, 1.0f / 3, 1},
        {"no smoothing time", 0, 10, 0, engine::kNoSpeedLimit, 1.0f / 60, 0.1f},
        {"speed limited", 0, 100, 0.3f, 20, 1.0f / 60, 7},
        {"arriving fast", 0, 1, 0.3f, engine::kNoSpeedLimit, 1.0f / 60, 1.5f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float value = c.from;
        float velocity = c.startVelocity;
        for (float t = 0; t < c.settleTime; t += c.delta) {
            const float next = engine::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.delta);
            // Both differences have the same sign until the target is passed, whichever way the
            // value runs. Going from 10 to -5, a step to -6 gives 1 * -15, which is below 0.
            ASSERT_GE((c.to - next) * (c.to - c.from), 0) << "passed the target at " << t << " s";
            ASSERT_LE(std::abs(c.to - next), std::abs(c.to - value)) << "turned back at " << t << " s";
            if (std::isfinite(c.maxSpeed)) {
                // At 20 units a second and 60 frames a second a step may cover a third of a unit;
                // the factor leaves room for rounding.
                ASSERT_LE(std::abs(next - value), c.maxSpeed * c.delta * 1.001f)
                    << "too fast at " << t << " s";
            }
            value = next;
        }
        // Within a hundredth of the distance. The speed-limited case needs at least 100 / 20 = 5
        // seconds, hence its 7.
        EXPECT_NEAR(value, c.to, 1e-2f * std::abs(c.to - c.from));
    }
}

TEST(SmoothDamp, CarriesVelocityBetweenCalls) {
    constexpr float kDelta = 1.0f / 60;
    float velocity = 0;
    const float first = engine::SmoothDamp(0, 10, velocity, 0.3f, engine::kNoSpeedLimit, kDelta);
    ASSERT_GT(velocity, 0);

    const float carriedVelocity = velocity;
    float restingVelocity = 0;
    const float carried = engine::SmoothDamp(first, 10, velocity, 0.3f, engine::kNoSpeedLimit, kDelta);
    const float fromRest =
        engine::SmoothDamp(first, 10, restingVelocity, 0.3f, engine::kNoSpeedLimit, kDelta);
    EXPECT_GT(carried, fromRest) << "a moving follower keeps its momentum";

    // A frame of no length must return the value as it was and leave the velocity alone, so a
    // paused follower resumes at the same speed.
    float paused = carriedVelocity;
    EXPECT_EQ(engine::SmoothDamp(first, 10, paused, 0.3f, engine::kNoSpeedLimit, 0), first);
    EXPECT_EQ(paused, carriedVelocity) << "no time, no change";

    Vec3 velocity3;
    Vec3 position{0, 10, 4};
    float vx = 0, vy = 0;
    // The vector form must match one scalar call per axis, each with its own velocity. The scalar
    // calls also advance vx and vy, and position changes last so that the three calls start from
    // the same point.
    for (int i = 0; i < 5; ++i) {
        const Vec3 next =
            engine::SmoothDamp(position, {10, 0, 4}, velocity3, 0.3f, engine::kNoSpeedLimit, kDelta);
        EXPECT_EQ(next.x, engine::SmoothDamp(position.x, 10, vx, 0.3f, engine::kNoSpeedLimit, kDelta));
        EXPECT_EQ(next.y, engine::SmoothDamp(position.y, 0, vy, 0.3f, engine::kNoSpeedLimit, kDelta));
        // This axis starts at its target with no velocity, so it must not drift at all.
        EXPECT_EQ(next.z, 4);
        position = next;
    }
}

} // namespace

namespace {

TEST_F(TweenTest, WithReducedMotionADecorativeTweenStandsAtItsEndYetKeepsItsTime) {
    tweens().reduceMotion = true;
    bool done = false;
    tweens().Scale(object, {1, 1, 1}, 1).From(Vec3{0, 0, 0}).Decorative().OnComplete([&] { done = true; });
    tweens().LocalMove(other, {4, 0, 0}, 1); // not decorative: moves as ever
    // From wrote a scale of 0 a moment earlier; Decorative has replaced it with the end before any
    // step.
    EXPECT_TRUE(Same(object.transform().LocalScale(), {1, 1, 1})) << "at its end from the start";
    Run(2);
    EXPECT_TRUE(Same(object.transform().LocalScale(), {1, 1, 1}));
    EXPECT_FALSE(done) << "it still takes its time";
    EXPECT_TRUE(Near(PositionOf(other), {3, 0, 0}));
    Run(2);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, WithReducedMotionAShakeStaysStillAndDrawsTheSameRandomNumbers) {
    // Two generators with the same seed give the same sequence, so they stay alike just as long as
    // both shakes take the same amount of numbers.
    engine::Random calm(42);
    engine::Random lively(42);
    tweens().reduceMotion = true;
    tweens().ShakePosition(object, 1, 2, 10, 90, true, calm);
    Run(2);
    EXPECT_TRUE(Same(PositionOf(object), {0, 0, 0}));
    tweens().reduceMotion = false;
    tweens().ShakePosition(other, 1, 2, 10, 90, true, lively);
    // The second shake has not been stepped, so its numbers must have been drawn when it was
    // started, as those of the still one were.
    EXPECT_EQ(calm.Range(0, 1000000), lively.Range(0, 1000000)) << "the rest of the game draws alike";
}

} // namespace
