/*
 * Plays small scenes and checks how bodies and shapes move, meet, answer point queries and
 * disappear. A shared fixture owns the scene and puts a probe on the objects it makes; the probe
 * records trigger entries and counts fixed steps. A test places objects, steps the scene by
 * frames, then compares the probe's record, velocities, positions or the world's body count.
 * Tables repeat one script over several settings, with lambdas doing the part that differs.
 */
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A frame is not a fixed step: physics time is counted in Time::kFixedDeltaTime, so tests needing
// the exact time simulated multiply that by the probe's step count.
constexpr float kFrame = 1.0f / 60.0f;

using Names = std::vector<std::string>;

// Records the name of every object whose shape enters one of its object's shapes, and can react to it.
class TriggerProbe : public Component {
public:
    // The name is copied before the reaction runs, so the record stays readable even if the
    // reaction destroys the other object.
    void OnTriggerEnter2D(Collider2D& other) override {
        entered.push_back(other.gameObject().Name());
        // Most tests leave this empty, and calling an empty std::function would throw.
        if (react) react(other);
    }
    void FixedUpdate() override { ++fixedSteps; }

    // In order of arrival and with repeats kept, so a second meeting with the same object shows as
    // a second name.
    Names entered;
    std::function<void(Collider2D&)> react;
    int fixedSteps = 0;
};

Names& Entered(GameObject& object) {
    return object.GetComponent<TriggerProbe>()->entered;
}
Rigidbody2D& Body(GameObject& object) {
    return *object.GetComponent<Rigidbody2D>();
}

// GoogleTest builds a new fixture for each test, so no body or setting carries over from one to
// the next.
class PhysicsTest : public ::testing::Test {
protected:
    // The position is set before the callers add a shape, so the shape starts in its place. The
    // scene owns the object; the reference must not be used once the object is destroyed.
    GameObject& MakeObject(std::string name, Vec2 at) {
        GameObject& object = scene.CreateObject(std::move(name));
        object.transform().SetPosition(Vec3(at));
        object.AddComponent<TriggerProbe>();
        return object;
    }
    // A collider without a body: a static trigger.
    GameObject& MakeTrigger(std::string name, Vec2 at, Vec2 size = {1, 1}) {
        // Having no Rigidbody2D does not keep it out of PhysicsWorld::BodyCount: a trigger made
        // here counts as one there.
        GameObject& object = MakeObject(std::move(name), at);
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }
    // The box keeps its default size of 1 by 1, so it reaches 0.5 from its centre. Pass a gravity
    // scale of 0 for a body that should stay put or be moved by hand.
    GameObject& MakeBody(std::string name, Vec2 at, float gravityScale = 1) {
        GameObject& object = MakeObject(std::move(name), at);
        object.AddComponent<Rigidbody2D>().SetGravityScale(gravityScale);
        object.AddComponent<BoxCollider2D>();
        return object;
    }
    // Rounded, not cut: 0.1 / kFrame should be 6 frames, but float error could leave it just below
    // 6 and lose one.
    void RunFor(float seconds) {
        for (int frame = 0; frame < std::lround(seconds / kFrame); ++frame)
            scene.Step(kFrame);
    }
    // Raises the object by 0.1 each frame, as the recycler is moved; returns the height it ends at.
    float RaiseEachFrame(GameObject& object, float y, int frames) {
        // The height is summed here and not read back from the transform, so the caller can
        // compare the returned value with what physics wrote.
        for (int frame = 0; frame < frames; ++frame) {
            y += 0.1f;
            object.transform().SetPosition({0, y, 0});
            scene.Step(kFrame);
        }
        return y;
    }
    // Null becomes an empty name, so a query that finds nothing fails a comparison instead of
    // crashing the test.
    static std::string NameOf(const Collider2D* collider) {
        return collider != nullptr ? collider->gameObject().Name() : "";
    }
    Names NamesAt(Vec2 point) {
        Names names;
        for (const Collider2D* collider : scene.Physics().OverlapPoint(point))
            names.push_back(NameOf(collider));
        // Sorted so that tests do not depend on the order the world returns shapes in; expected
        // lists must therefore be alphabetical.
        std::sort(names.begin(), names.end());
        return names;
    }

    Scene scene;
};

TEST_F(PhysicsTest, FallingBodyEntersAStaticTriggerOnceAndBothSidesHearOfIt) {
    GameObject& trigger = MakeTrigger("Trigger", {0, 0}, {4, 0.5f});
    GameObject& falling = MakeBody("Falling", {0, 3});
    // Physics is two-dimensional, so a z of 2 shows whether the write-back leaves the third
    // coordinate alone.
    falling.transform().SetPosition({0, 3, 2});

    RunFor(2);

    EXPECT_EQ(Entered(falling), Names{"Trigger"});
    EXPECT_EQ(Entered(trigger), Names{"Falling"});
    // Two seconds of free fall cover about 0.5 * 9.81 * 4 = 19.6, which puts the body near -16.6,
    // far below the trigger.
    EXPECT_LT(falling.transform().Position().y, -10) << "it passes through: triggers do not block";
    EXPECT_EQ(falling.transform().Position().z, 2) << "the write-back keeps z";
}

// One row is a body's settings and the velocity it should gain per second.
struct MotionCase {
    const char* name;
    BodyType type;
    float gravityScale;
    Vec2 worldGravity;
    Vec2 startVelocity;
    Vec2 gravityPerSecond; // the velocity gained each second
};

class MotionTest : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, VelocityFollowsTypeGravityScaleAndWorldGravity) {
    const MotionCase& c = GetParam();
    scene.Physics().SetGravity(c.worldGravity);
    GameObject& object = MakeBody("Body", {0, 0}, c.gravityScale);
    Body(object).SetType(c.type);
    Body(object).SetVelocity(c.startVelocity);

    RunFor(1);

    // Uses the steps that really ran, since one second of frames need not hold exactly one second
    // of fixed steps.
    const float elapsed = object.GetComponent<TriggerProbe>()->fixedSteps * Time::kFixedDeltaTime;
    const Vec2 expected = c.startVelocity + c.gravityPerSecond * elapsed;
    EXPECT_NEAR(Body(object).Velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(Body(object).Velocity().y, expected.y, 1e-3f);
    // Only x is compared: no row has sideways gravity, so x is plain speed times time, while the y
    // of a falling body depends on how the steps are integrated.
    EXPECT_NEAR(object.transform().Position().x, c.startVelocity.x * elapsed, 1e-3f);
}

// The expected gain is gravity scale times world gravity for dynamic bodies, as in 2 * -5 = -10,
// and zero for kinematic ones.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MotionTest,
    ::testing::Values(
        MotionCase{"DynamicFalls", BodyType::Dynamic, 1, PhysicsWorld::kDefaultGravity, {0, 0}, {0, -9.81f}},
        MotionCase{"GravityScaleMultiplies", BodyType::Dynamic, 2, {0, -5}, {1, 0}, {0, -10}},
        MotionCase{"GravityScaleZeroKeepsVelocity",
                   BodyType::Dynamic,
                   0,
                   PhysicsWorld::kDefaultGravity,
                   {1, 2},
                   {0, 0}},
        MotionCase{"KinematicIgnoresGravity",
                   BodyType::Kinematic,
                   1,
                   PhysicsWorld::kDefaultGravity,
                   {2, 1},
                   {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Falls, rises at a set speed as kinematic, then falls again. Changing the type must neither reset
// the velocity nor lose the gravity scale.
TEST_F(PhysicsTest, SwitchingToKinematicAndBackKeepsTheVelocityAndGravityResumes) {
    GameObject& object = MakeBody("Hero", {0, 0});
    RunFor(0.5f);
    Body(object).SetType(BodyType::Kinematic);
    Body(object).SetVelocity({0, 3});
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Body(object).Velocity().y, 3);

    Body(object).SetType(BodyType::Dynamic);
    EXPECT_FLOAT_EQ(Body(object).Velocity().y, 3);
    RunFor(0.5f);
    // Half a second of gravity takes about 4.9 from the upward 3, leaving roughly -1.9.
    EXPECT_LT(Body(object).Velocity().y, 0);
}

// A row's expected change is impulse divided by mass, except for the kinematic row, where it is
// zero.
struct ImpulseCase {
    const char* name;
    float mass;
    // Runs after mass and velocity are set and before the impulse; may be null.
    std::function<void(GameObject&)> arrange;
    Vec2 impulse;
    Vec2 velocityChange;
};

class ImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, ChangesVelocityAtOnceByImpulseOverMass) {
    const ImpulseCase& c = GetParam();
    // Gravity scale 0 leaves the impulse as the one thing that can change the velocity.
    GameObject& object = MakeBody("Body", {0, 0}, 0);
    Body(object).SetMass(c.mass);
    Body(object).SetVelocity({1, 1});
    if (c.arrange) c.arrange(object);

    Body(object).AddImpulse(c.impulse);
    // Read before any step, so the impulse has to show at once and not at the next update.
    EXPECT_FLOAT_EQ(Body(object).Velocity().x, 1 + c.velocityChange.x);
    EXPECT_FLOAT_EQ(Body(object).Velocity().y, 1 + c.velocityChange.y);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(Body(object).Velocity().y, 1 + c.velocityChange.y) << "nothing else acts on it";
}

// Box2D by default works a body's mass out again from its shapes when they change, so resizing,
// removing or adding a shape would shift these results if the set mass were not put back. With
// mass 2, the impulse (3, 8) gives (1.5, 4) whatever the box's size.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ImpulseTest,
    ::testing::Values(ImpulseCase{"UnitMass", 1, nullptr, {0, 5}, {0, 5}},
                      ImpulseCase{"MassNotShapeSize",
                                  2,
                                  [](GameObject& o) {
                                      o.GetComponent<BoxCollider2D>()->SetSize({10, 10});
                                  },
                                  {3, 8},
                                  {1.5f, 4}},
                      ImpulseCase{"MassKeptThroughKinematic",
                                  0.5f,
                                  [](GameObject& o) {
                                      // Box2D gives kinematic bodies no mass, so the 0.5 has to be
                                      // restored on the way back: 1 / 0.5 = 2.
                                      Body(o).SetType(BodyType::Kinematic);
                                      Body(o).SetType(BodyType::Dynamic);
                                  },
                                  {0, 1},
                                  {0, 2}},
                      ImpulseCase{"MassKeptWhenTheShapeIsRemoved",
                                  4,
                                  [](GameObject& o) { o.GetComponent<BoxCollider2D>()->SetEnabled(false); },
                                  {4, 0},
                                  {1, 0}},
                      ImpulseCase{"MassKeptWithASecondShape",
                                  4,
                                  [](GameObject& o) { o.AddComponent<CircleCollider2D>(); },
                                  {4, 0},
                                  {1, 0}},
                      ImpulseCase{"KinematicIgnoresImpulses",
                                  1,
                                  [](GameObject& o) { Body(o).SetType(BodyType::Kinematic); },
                                  {0, 5},
                                  {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SettingsGivenBeforeTheBodyExistsReachIt) {
    GameObject& object = scene.CreateObject("Later");
    // Must come before the components are added: on an active object they would create the body at
    // once, and the calls below would no longer test stored settings.
    object.SetActive(false);
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
    object.AddComponent<BoxCollider2D>();
    body.SetGravityScale(0);
    body.SetMass(2);
    body.SetVelocity({1, 0});
    body.AddImpulse({2, 0});
    body.SetType(BodyType::Kinematic);
    // Ignored because the type is kinematic at this moment; it must not be saved up and applied
    // when the body turns dynamic again.
    body.AddImpulse({5, 0});
    body.SetType(BodyType::Dynamic);
    EXPECT_EQ(scene.Physics().BodyCount(), 0);

    object.SetActive(true);
    // The start velocity 1 plus the one impulse that counts, 2 / 2 = 1. Had the kinematic impulse
    // been kept, this would read 4.5.
    EXPECT_FLOAT_EQ(body.Velocity().x, 2);
    RunFor(0.5f);
    EXPECT_GT(object.transform().Position().x, 0.9f);
    EXPECT_FLOAT_EQ(object.transform().Position().y, 0) << "gravity scale 0 was applied";
}

TEST_F(PhysicsTest, BadMassesAndSizesAreRejectedAndChangeNothing) {
    GameObject& object = MakeBody("Hero", {0, 0});
    Rigidbody2D& body = Body(object);
    BoxCollider2D& box = *object.GetComponent<BoxCollider2D>();
    CircleCollider2D& circle = object.AddComponent<CircleCollider2D>();
    const std::vector<std::function<void()>> badCalls = {
        [&] { body.SetMass(0); },     [&] { body.SetMass(-1); },     [&] { body.SetMass(std::nanf("")); },
        [&] { box.SetSize({0, 1}); }, [&] { box.SetSize({1, -2}); }, [&] { circle.SetRadius(0); },
    };
    // Caught by hand and not with EXPECT_THROW because the message is checked too: it has to name
    // the object.
    for (const auto& call : badCalls) {
        try {
            call();
            ADD_FAILURE() << "accepted a bad value";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("Hero"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(body.Mass(), Rigidbody2D::kDefaultMass);
    EXPECT_EQ(box.Size(), Vec2(1, 1));
    EXPECT_EQ(circle.Radius(), 0.5f);
    // This point lies inside the box, which reaches 0.5 each way, but about 0.64 from the centre
    // and so outside the circle of radius 0.5. Only the box can answer.
    EXPECT_EQ(scene.Physics().OverlapPointFirst({0.45f, 0.45f}), &box) << "the shape is still there";
}

// The body is never given a velocity, so the meeting must come from the positions alone. It climbs
// from -5 to about 5 and passes right through the trigger.
TEST_F(PhysicsTest, BodyWithoutGravityMovedOnlyByPositionMeetsAStaticTrigger) {
    GameObject& trigger = MakeTrigger("Trigger", {0, 0});
    GameObject& recycler = MakeBody("Recycler", {0, -5}, 0);

    const float y = RaiseEachFrame(recycler, -5, 100);

    EXPECT_EQ(Entered(recycler), Names{"Trigger"});
    EXPECT_EQ(Entered(trigger), Names{"Recycler"});
    EXPECT_FLOAT_EQ(recycler.transform().Position().y, y) << "the write-back keeps the position it was given";
}

// A resting platform may sleep: moved by position it still meets an awake body that is never let sleep (the
// recycler), and a gravity scale set later wakes it so it falls.
TEST_F(PhysicsTest, SleepingBodyMovedByPositionMeetsAnAwakeOneAndWakesToFall) {
    GameObject& platform = MakeBody("Platform", {0, 0}, 0);
    // Only the platform may sleep. If the recycler slept as well, the two would not meet.
    Body(platform).SetSleepAllowed(true);
    GameObject& recycler = MakeBody("Recycler", {0, -5}, 0);
    RunFor(2); // well past the half second of rest Box2D waits before a body sleeps

    platform.transform().SetPosition({0, -4, 0});
    // Thirty frames take the recycler from -5 to about -2, through the platform at -4 and clear of
    // it again.
    RaiseEachFrame(recycler, -5, 30);
    EXPECT_EQ(Entered(platform), Names{"Recycler"});
    EXPECT_EQ(Entered(recycler), Names{"Platform"});
    EXPECT_FLOAT_EQ(platform.transform().Position().y, -4) << "a sleeping body stays where it was put";

    Body(platform).SetGravityScale(1);
    RunFor(0.5f);
    // Half a second of falling covers about 1.2, so a woken platform is near -5.2.
    EXPECT_LT(platform.transform().Position().y, -4.5f);
}

// Setting the gravity scale a resting body already has (a platform put back into play) leaves it asleep:
// two sleeping bodies do not meet, so one moved onto the other reports nothing.
TEST_F(PhysicsTest, TheGravityScaleItAlreadyHasLeavesASleepingBodyAsleep) {
    GameObject& platform = MakeBody("Platform", {0, 0}, 0);
    GameObject& other = MakeBody("Other", {0, -5}, 0);
    Body(platform).SetSleepAllowed(true);
    Body(other).SetSleepAllowed(true);
    RunFor(2); // well past the half second of rest Box2D waits before a body sleeps

    Body(platform).SetGravityScale(0);
    // Moved after the gravity scale is set: had that call woken the platform, this overlap would
    // be reported as an entry.
    other.transform().SetPosition({0, 0, 0});
    RunFor(0.5f);
    EXPECT_EQ(Entered(platform), Names{});
    EXPECT_EQ(Entered(other), Names{});
    EXPECT_EQ(platform.transform().Position().y, 0) << "it did not wake to fall either";
}

// The target is given by name because the objects do not exist yet when the table is built.
struct SwitchCase {
    const char* name;
    const char* target;
    std::function<void(GameObject&, bool)> setOn;
};

class SwitchTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, SwitchedOffReportsNothingAndSwitchedOnWhileOverlappingReportsAnEntryAgain) {
    GameObject& body = MakeBody("Body", {0, 0}, 0);
    GameObject& trigger = MakeTrigger("Trigger", {0, 0.2f});
    // Anything other than "Body" picks the trigger.
    GameObject& target = std::string(GetParam().target) == "Body" ? body : trigger;
    RunFor(0.5f);
    // The counts below build on exactly one first entry, so the test stops here without it.
    ASSERT_EQ(Entered(body).size(), 1u);

    GetParam().setOn(target, false);
    // Moving out and back in while off is no entry either.
    body.transform().SetPosition({0, 5, 0});
    RunFor(0.2f);
    // Back over the trigger before the switch, so the entry reported later comes from switching on
    // and not from a move.
    body.transform().SetPosition({0, 0, 0});
    RunFor(0.2f);
    EXPECT_EQ(Entered(body).size(), 1u);
    EXPECT_EQ(Entered(trigger).size(), 1u);

    GetParam().setOn(target, true);
    RunFor(0.2f);
    // Exactly two names: one from the start and one from the switch, none from the moves made in
    // between.
    EXPECT_EQ(Entered(body), (Names{"Trigger", "Trigger"}));
    EXPECT_EQ(Entered(trigger), (Names{"Body", "Body"}));
}

// The rows switch a shape, a whole object or the Rigidbody2D alone; in the last, the body's
// collider itself stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SwitchTest,
    ::testing::Values(
        SwitchCase{"BodyShape", "Body",
                   [](GameObject& o, bool on) { o.GetComponent<BoxCollider2D>()->SetEnabled(on); }},
        SwitchCase{"TriggerShape", "Trigger",
                   [](GameObject& o, bool on) { o.GetComponent<BoxCollider2D>()->SetEnabled(on); }},
        SwitchCase{"BodyObject", "Body", [](GameObject& o, bool on) { o.SetActive(on); }},
        SwitchCase{"TriggerObject", "Trigger", [](GameObject& o, bool on) { o.SetActive(on); }},
        SwitchCase{"Rigidbody", "Body", [](GameObject& o, bool on) { Body(o).SetEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DeactivatedBodyStaysWhereItWasUntilShownAgain) {
    GameObject& falling = MakeBody("Falling", {0, 0});
    RunFor(0.5f);
    falling.SetActive(false);
    // A copy, so it keeps the old position while the object goes on living.
    const Vec3 stoppedAt = falling.transform().Position();
    RunFor(0.5f);
    // Compared exactly: a hidden body must get no write-back at all, not even a small one.
    EXPECT_EQ(falling.transform().Position(), stoppedAt);

    falling.SetActive(true);
    RunFor(0.1f);
    EXPECT_LT(falling.transform().Position().y, stoppedAt.y);
}

// No frame is stepped in this test, so the query has to see shapes as soon as they are added,
// resized, switched off or hidden.
TEST_F(PhysicsTest, OverlapPointFindsTheEnabledShapesOfActiveObjectsUnderThePoint) {
    GameObject& box = MakeObject("Box", {5, 5});
    box.transform().SetLocalScale({2, 2, 1});
    BoxCollider2D& boxShape = box.AddComponent<BoxCollider2D>();
    // Scale applies to size and offset alike: the centre is 5 + 1 * 2 = 7 and the half width 2 * 2
    // / 2 = 2, hence x 5..9.
    boxShape.SetSize({2, 1});
    boxShape.SetOffset({1, 0}); // spans x 5..9, y 4..6

    GameObject& circle = MakeObject("Circle", {-3, 0});
    circle.transform().SetLocalScale({1, -3, 1});
    circle.AddComponent<CircleCollider2D>().SetRadius(1); // radius 3: the larger absolute scale

    GameObject& turned = MakeObject("Turned", {0, -10});
    // A quarter turn swaps the sides, so the box is 1 wide and 4 high.
    turned.transform().SetRotation(90);
    turned.AddComponent<BoxCollider2D>().SetSize({4, 1}); // spans x -0.5..0.5, y -12..-8
    MakeTrigger("Overlapping", {8.5f, 5.5f});
    MakeTrigger("Off", {0, 10}).GetComponent<BoxCollider2D>()->SetEnabled(false);
    MakeTrigger("Hidden", {0, 20}).SetActive(false);
    MakeBody("Body", {20, 0}, 0);

    // Most points sit just inside or outside an edge. (-0.5, 2) is within the circle's bounding
    // square but about 3.2 from its centre, and (1.5, -10) would hit the turned box if its
    // rotation were ignored.
    const std::vector<std::pair<Vec2, Names>> cases = {
        {{5.1f, 4.1f}, {"Box"}},   {{4.9f, 5}, {}},  {{8.9f, 5.9f}, {"Box", "Overlapping"}},
        {{-3, 2.9f}, {"Circle"}},  {{-0.5f, 2}, {}}, {{0, -11.5f}, {"Turned"}},
        {{1.5f, -10}, {}},         {{0, 10}, {}},    {{0, 20}, {}},
        {{20.4f, 0.4f}, {"Body"}},
    };
    for (const auto& [point, expected] : cases)
        EXPECT_EQ(NamesAt(point), expected) << "at " << point.x << ", " << point.y;

    EXPECT_EQ(NameOf(scene.Physics().OverlapPointFirst({-3, 0})), "Circle");
    EXPECT_EQ(scene.Physics().OverlapPointFirst({100, 100}), nullptr);
}

TEST_F(PhysicsTest, OverlapPointSeesObjectsWhereTheyStandNowAndNotDestroyedOnes) {
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = MakeTrigger("Child", {1, 0}, {2, 0.5f});
    // The parent still stands at the origin unturned, so the child's place is the same in local
    // and world terms: (1, 0).
    child.SetParent(&parent);
    GameObject& doomed = MakeTrigger("Doomed", {-5, 0});

    parent.transform().SetPosition({50, 50, 0});
    parent.transform().SetRotation(90); // the child now spans x 49.75..50.25, y 50..52
    scene.Destroy(doomed);

    EXPECT_EQ(NamesAt({50, 51.9f}), Names{"Child"}) << "a static shape follows its object without a step";
    // Inside the child's shape if it had been moved but not turned, so this checks the rotation as
    // well.
    EXPECT_EQ(NamesAt({50.9f, 51}), Names{});
    // Where the child stood before its parent moved; nothing may be left there.
    EXPECT_EQ(NamesAt({1, 0}), Names{});
    EXPECT_EQ(NamesAt({-5, 0}), Names{}) << "a destroyed object counts as absent";
}

TEST_F(PhysicsTest, DestroyedObjectsBodyIsGoneAndHearsNothing) {
    GameObject& trigger = MakeTrigger("Trigger", {0, 0});
    GameObject& doomed = MakeBody("Doomed", {0, 0.2f});
    // A second shape on the same body: destroying the object has to take both away, yet lower the
    // count by one.
    doomed.AddComponent<CircleCollider2D>();
    const int bodies = scene.Physics().BodyCount();

    scene.Destroy(doomed);
    // One and a half fixed steps long, so this frame has room for a physics step while the
    // destroyed object would still overlap the trigger.
    scene.Step(Time::kFixedDeltaTime * 1.5f);
    RunFor(0.5f);

    EXPECT_TRUE(Entered(trigger).empty());
    EXPECT_EQ(scene.Physics().BodyCount(), bodies - 1);
    scene.Destroy(trigger);
    scene.Step(kFrame);
    EXPECT_EQ(scene.Physics().BodyCount(), 0);
}

struct HookCase {
    const char* name;
    std::function<void(Collider2D& other)> takeOutOfPlay;
};

class HookTest : public PhysicsTest, public ::testing::WithParamInterface<HookCase> {
protected:
    // Makes the object's hook log what it hears and, if asked, take the other shape out of play.
    void Listen(GameObject& object, bool takesOut) {
        // The lambda holds references to the fixture and the object, so it must not be called
        // after either is gone.
        object.GetComponent<TriggerProbe>()->react = [this, &object, takesOut](Collider2D& other) {
            // Written before the shape is taken out, as listener<-other, so the hook that ends the
            // meeting is itself on record.
            heard.push_back(object.Name() + "<-" + other.gameObject().Name());
            if (takesOut) GetParam().takeOutOfPlay(other);
        };
    }
    Names heard; // outlives the objects
};

// The hero overlaps both triggers at once. Whichever trigger hears first removes it, and the other
// must then stay silent; the triggers do not meet each other because both are static.
TEST_P(HookTest, NoHookReachesOrConcernsAShapeOnceItIsOutOfPlay) {
    Listen(MakeBody("Hero", {0, 0}, 0), false);
    Listen(MakeTrigger("Left", {-0.3f, 0}), true);
    Listen(MakeTrigger("Right", {0.3f, 0}), true);

    RunFor(0.5f);

    // The first trigger to hear of the hero takes it out; the hero may have heard of that trigger first.
    ASSERT_FALSE(heard.empty());
    // The last line has to be a trigger's, since nothing may be heard after the hero is taken out.
    EXPECT_TRUE(heard.back() == "Left<-Hero" || heard.back() == "Right<-Hero") << heard.back();
    EXPECT_LE(heard.size(), 2u);
}

// Both sides would remove the other, so whichever hook runs first must prevent its partner's from
// running: one line in total, in either order.
TEST_P(HookTest, OtherSideOfAPairIsSkippedOnceItsPartnerIsOutOfPlay) {
    Listen(MakeBody("Hero", {0, 0}, 0), true);
    Listen(MakeTrigger("Coin", {0, 0.3f}), true);

    RunFor(0.5f);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0] == "Hero<-Coin" || heard[0] == "Coin<-Hero") << heard[0];
}

// Three ways to leave play while the step's entries are still being reported; all must silence the
// remaining hooks alike.
INSTANTIATE_TEST_SUITE_P(
    Hooks, HookTest,
    ::testing::Values(
        HookCase{"DestroysTheObject", [](Collider2D& other) { other.scene().Destroy(other.gameObject()); }},
        HookCase{"DisablesTheShape", [](Collider2D& other) { other.SetEnabled(false); }},
        HookCase{"HidesTheObject", [](Collider2D& other) { other.gameObject().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HooksMayCreateObjectsWithShapesThatReportAtTheNextStep) {
    GameObject& hero = MakeBody("Hero", {0, 0}, 0);
    GameObject& coin = MakeTrigger("Coin", {0, 0.3f});
    // The new trigger overlaps the hero but, being static like the coin, never meets the coin. The
    // coin's hook therefore runs once and does not go on spawning.
    coin.GetComponent<TriggerProbe>()->react = [&](Collider2D&) { MakeTrigger("Spawned", {0, -0.3f}); };

    RunFor(0.5f);

    EXPECT_EQ(Entered(hero), (Names{"Coin", "Spawned"}));
}

TEST_F(PhysicsTest, CopiesHaveBodiesOfTheirOwn) {
    GameObject& trigger = MakeTrigger("Trigger", {0, 5});
    GameObject& original = MakeBody("Copyable", {0, 0}, 0);
    Body(original).SetMass(2);
    RunFor(0.1f);

    GameObject& copy = scene.Instantiate(original, {0, 5, 0});
    // The trigger, the original and the copy, counted before any step: the copy gets its body at
    // once.
    EXPECT_EQ(scene.Physics().BodyCount(), 3);
    EXPECT_EQ(Body(copy).Mass(), 2);
    EXPECT_EQ(Body(copy).GravityScale(), 0);
    // With the original gone, the copy can pass the checks below only with a body and shape of its
    // own.
    scene.Destroy(original);
    RunFor(0.1f);
    EXPECT_EQ(Entered(copy), Names{"Trigger"});
    // The copy keeps the original's name, so this entry is the copy's; the original never came
    // near the trigger.
    EXPECT_EQ(Entered(trigger), Names{"Copyable"});

    Body(copy).AddImpulse({2, 0});
    RunFor(0.5f);
    // The copied mass of 2 turns the impulse into a speed of 1, so half a second moves it about
    // 0.5.
    EXPECT_GT(copy.transform().Position().x, 0.4f);
    EXPECT_EQ(scene.Physics().BodyCount(), 2);
}

// Each row adds the same two components in a different order or state.
struct OrderCase {
    const char* name;
    std::function<void(GameObject&, Scene&)> build;
};

class ComponentOrderTest : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ComponentOrderTest, ShapeRidesOnItsObjectsRigidbody) {
    GameObject& object = MakeObject("Falling", {0, 0});
    GetParam().build(object, scene);
    // One body whatever the order: a shape that began without a Rigidbody2D must not leave a
    // static body of its own behind.
    EXPECT_EQ(scene.Physics().BodyCount(), 1);

    RunFor(1);

    const Vec2 at = object.transform().Position().xy();
    // One second of falling covers about 4.9.
    EXPECT_LT(at.y, -3);
    EXPECT_EQ(NamesAt(at), Names{"Falling"});
    // A shape still attached to a static body would be found here, at the start.
    EXPECT_EQ(NamesAt({0, 0}), Names{});
}

INSTANTIATE_TEST_SUITE_P(Bodies, ComponentOrderTest,
                         ::testing::Values(OrderCase{"BodyFirst",
                                                     [](GameObject& o, Scene&) {
                                                         o.AddComponent<Rigidbody2D>();
                                                         o.AddComponent<BoxCollider2D>();
                                                     }},
                                           OrderCase{"ShapeFirstThenActivated",
                                                     [](GameObject& o, Scene& scene) {
                                                         o.SetActive(false);
                                                         o.AddComponent<BoxCollider2D>();
                                                         o.AddComponent<Rigidbody2D>();
                                                         scene.Step(kFrame);
                                                         o.SetActive(true);
                                                     }},
                                           OrderCase{"BodyAddedToAShapeInPlay",
                                                     [](GameObject& o, Scene& scene) {
                                                         o.AddComponent<BoxCollider2D>();
                                                         // Stepping first puts the lone shape in play as a
                                                         // static trigger, so adding the Rigidbody2D has to
                                                         // move an existing shape over.
                                                         scene.Step(kFrame);
                                                         o.AddComponent<Rigidbody2D>();
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BodyUnderATurnedScaledParentWritesBackItsWorldPosition) {
    GameObject& parent = scene.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = MakeBody("Child", {0, 0}, 0);
    child.SetParent(&parent, false);
    // Scaled by 2 and turned by 90 degrees, the local (1, 0) becomes (0, 2), and the parent's (10,
    // 0) is added.
    child.transform().SetLocalPosition({1, 0, 3}); // world (10, 2)
    Body(child).SetVelocity({1, 0});

    RunFor(1);

    const float elapsed = child.GetComponent<TriggerProbe>()->fixedSteps * Time::kFixedDeltaTime;
    // Velocity is in world space: the child moves along world x although its parent is turned, so
    // the write-back has to convert the position into the parent's space.
    EXPECT_NEAR(child.transform().Position().x, 10 + elapsed, 1e-4f);
    EXPECT_NEAR(child.transform().Position().y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(child.transform().LocalPosition().z, 3);
}

TEST_F(PhysicsTest, LoadedSceneReportsAndReloadLeavesNoBodiesBehind) {
    // Set inside the load function, which captures it by reference, so it has to outlive the
    // reload as well.
    GameObject* falling = nullptr;
    scene.Load([&](Scene&) {
        falling = &MakeBody("Falling", {0, 1});
        MakeTrigger("Ground", {0, -1}, {10, 1});
    });
    RunFor(1);
    EXPECT_EQ(Entered(*falling), Names{"Ground"});

    scene.Reload();
    scene.Step(kFrame);
    // One body each for the falling object and the ground; four would mean the first load's bodies
    // had survived.
    EXPECT_EQ(scene.Physics().BodyCount(), 2);
}

} // namespace
