// A Rigidbody2D that leaves the physics world while it is off must come back exactly as a body kept in the
// world disabled would: same pose, velocity, awake or asleep, shape and meetings. Each case plays the same
// script on a body that leaves and on one that stays, frame by frame, and compares what they did.
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRestFrames = 120; // well past the half second of rest Box2D waits before a body sleeps

class EntryCounter : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(other.gameObject().Name()); }
    std::vector<std::string> entered;
};

// One scene with a body under test, a static trigger and an awake sweeper that rises through the column.
struct World {
    explicit World(bool leaves) {
        body.transform().SetPosition({0, 0, 0});
        auto& rigidbody = body.AddComponent<Rigidbody2D>();
        rigidbody.SetSleepAllowed(true);
        rigidbody.SetLeavesWorldWhileOff(leaves);
        body.AddComponent<BoxCollider2D>();
        body.AddComponent<EntryCounter>();
        trigger.transform().SetPosition({3, 0, 0});
        trigger.AddComponent<BoxCollider2D>();
        sweeper.transform().SetPosition({0, -20, 0});
        sweeper.AddComponent<Rigidbody2D>().SetGravityScale(0);
        sweeper.AddComponent<BoxCollider2D>().SetSize({1, 0.5f});
    }

    Rigidbody2D& Body() { return *body.GetComponent<Rigidbody2D>(); }
    Collider2D& Shape() { return *body.GetComponent<BoxCollider2D>(); }

    // Steps frames and notes what the body did in each.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step(kFrame);
            const Vec3 p = body.transform().Position();
            const Vec2 v = Body().Velocity();
            const std::vector<std::string>& entered = body.GetComponent<EntryCounter>()->entered;
            trace << p.x << ' ' << p.y << ' ' << body.transform().Rotation() << ' ' << v.x << ' ' << v.y
                  << ' ' << Shape().IsSimulated() << ' ' << entered.size() << ' '
                  << (entered.empty() ? "" : entered.back()) << '\n';
        }
    }

    Scene scene;
    GameObject& body = scene.CreateObject("Body");
    GameObject& trigger = scene.CreateObject("Trigger");
    GameObject& sweeper = scene.CreateObject("Sweeper");
    std::ostringstream trace;
    std::vector<int> bodyCounts; // taken by the scripts while the body is off
};

struct Script {
    const char* name;
    std::function<void(World&)> play;
    bool fewerBodies; // whether the world holds a body fewer for the leaving one while the script counts
};

void SweepUp(World& w, int frames) {
    for (int i = 0; i < frames; ++i) {
        const Vec3 p = w.sweeper.transform().Position();
        w.sweeper.transform().SetPosition({p.x, p.y + 0.5f, p.z});
        w.Frames(1);
    }
}

void OffMovedAndOn(World& w, const std::function<void(bool)>& setOn) {
    setOn(false);
    w.bodyCounts.push_back(w.scene.Physics().BodyCount());
    w.body.transform().SetPosition({3, 0.2f, 0}); // onto the trigger while off: no entry
    w.Frames(20);
    setOn(true);
    w.Frames(20);
    w.body.transform().SetPosition({0, 0, 0});
    SweepUp(w, 60);
}

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts{
        {"AsleepComponentOff",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             OffMovedAndOn(w, [&w](bool on) { w.Body().SetEnabled(on); });
         },
         true},
        {"AsleepObjectHidden",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             OffMovedAndOn(w, [&w](bool on) { w.body.SetActive(on); });
         },
         true},
        {"FallingComponentOff",
         [](World& w) {
             w.Frames(20);
             OffMovedAndOn(w, [&w](bool on) { w.Body().SetEnabled(on); });
         },
         true},
        {"TurnedWhileOff",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             w.Body().SetEnabled(false);
             w.body.transform().SetRotation(45);
             w.Frames(1);
             w.body.transform().SetPosition({0, 5, 0});
             w.Frames(1);
             w.Body().SetEnabled(true);
             SweepUp(w, 60);
         },
         true},
        {"ImpulseAndGravityWhileOff",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             w.Body().SetEnabled(false);
             w.Body().AddImpulse({0, 3});
             w.Body().SetGravityScale(2);
             w.Frames(10);
             w.Body().SetEnabled(true);
             w.Frames(60);
         },
         true},
        {"ShapeOffWhileOutThenOn",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             w.Body().SetEnabled(false);
             w.Shape().SetEnabled(false);
             w.Body().SetEnabled(true);
             SweepUp(w, 30);
             w.Shape().SetEnabled(true);
             w.Frames(1);
             w.body.transform().SetPosition({0, 0, 0});
             SweepUp(w, 60);
         },
         true},
        {"ShapeOnWhileOutBringsTheBodyBack",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Shape().SetEnabled(false);
             w.Frames(kRestFrames);
             w.Body().SetEnabled(false);
             w.Shape().SetEnabled(true);
             w.bodyCounts.push_back(w.scene.Physics().BodyCount());
             w.Frames(5);
             w.Body().SetEnabled(true);
             SweepUp(w, 60);
         },
         false},
        {"RestingButAwakeStaysInTheWorld",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(10); // at rest, not yet asleep: Box2D's time at rest cannot be carried over
             OffMovedAndOn(w, [&w](bool on) { w.Body().SetEnabled(on); });
         },
         false},
        {"DestroyedWhileOut",
         [](World& w) {
             w.Body().SetGravityScale(0);
             w.Frames(kRestFrames);
             w.Body().SetEnabled(false);
             w.scene.Destroy(w.body);
             w.scene.Step(kFrame);
             w.bodyCounts.push_back(w.scene.Physics().BodyCount());
         },
         false},
    };
    return scripts;
}

class LeaveWorldTest : public ::testing::TestWithParam<Script> {};

TEST_P(LeaveWorldTest, ABodyThatLeavesTheWorldWhileOffDoesAsOneKeptInItDisabled) {
    World staying(false);
    World leaving(true);
    GetParam().play(staying);
    GetParam().play(leaving);
    EXPECT_EQ(leaving.trace.str(), staying.trace.str());
    ASSERT_EQ(leaving.bodyCounts.size(), staying.bodyCounts.size());
    for (std::size_t i = 0; i < leaving.bodyCounts.size(); ++i) {
        const int out = GetParam().fewerBodies ? 1 : 0;
        EXPECT_EQ(leaving.bodyCounts[i], staying.bodyCounts[i] - out) << "count " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LeaveWorldTest, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
