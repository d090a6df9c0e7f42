/*
 * Checks the engine's scene layer by driving real Scene objects and comparing what their
 * components report with a fixed expectation. A test usually builds objects in the function given
 * to Load, moves time on with Step, and then reads a hook log, a counter or a handle. Hook order,
 * deferred destruction, copying and reloading come first, followed by frame time, delayed calls,
 * coroutine waits, singletons, wiring errors, transforms and lookups. Pointers taken during Load
 * are used after it, so objects must keep their address while they live; handles stand in once an
 * object may be gone.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Wiring.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Scene;

namespace {

// Writes "name:Hook" for every hook it receives, so a test can read the order.
class Probe : public engine::Component {
public:
    explicit Probe(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    // The name is read from the owning object when the hook arrives, so this works only on a
    // component that is already attached to one.
    void Write(const char* hook) { log_->push_back(gameObject().Name() + ":" + hook); }
    // Borrowed from the test and must outlive the component. A copied probe writes to the same
    // vector, which is how the copy tests see the hooks of the new objects.
    std::vector<std::string>* log_;
};

class SceneTest : public ::testing::Test {
protected:
    // Empties the log while returning it, so the next expectation sees just the hooks that ran
    // since this call.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    GameObject& MakeProbe(std::string name, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(std::move(name), parent);
        o.AddComponent<Probe>(&log);
        return o;
    }

    // Declared before the scene on purpose: members are destroyed in reverse order, so the vector
    // is still alive if probes write to it while the scene is torn down.
    std::vector<std::string> log;
    Scene scene;
};

using Log = std::vector<std::string>;

// Hidden is switched off itself, while Child is on but sits below it; neither may get a hook,
// because an object counts as active only when its parents are active too.
TEST_F(SceneTest, LoadRunsCreatedThenEnabledAfterTheBuilderAndSkipsInactiveObjects) {
    scene.Load([&](Scene&) {
        MakeProbe("A");
        GameObject& hidden = MakeProbe("Hidden");
        hidden.SetActive(false);
        MakeProbe("Child", &hidden);
        EXPECT_TRUE(log.empty()) << "no hook may run while the builder wires fields";
    });
    EXPECT_EQ(TakeLog(), (Log{"A:Awake", "A:OnEnable"}));
}

TEST_F(SceneTest, FrameOrderIsStartFixedUpdateUpdateLateUpdate) {
    scene.Load([&](Scene&) { MakeProbe("A"); });
    TakeLog();
    // A frame of exactly one fixed step, so FixedUpdate is expected once in each of the two
    // frames.
    scene.Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(TakeLog(), (Log{"A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
    scene.Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(TakeLog(), (Log{"A:FixedUpdate", "A:Update", "A:LateUpdate"})) << "Start runs once";
}

TEST_F(SceneTest, ActivationRunsHooksForNewlyActiveDescendantsOnly) {
    GameObject* parent = nullptr;
    scene.Load([&](Scene&) {
        parent = &MakeProbe("P");
        parent->SetActive(false);
        MakeProbe("C", parent);
        // Off has its own switch turned off, so it stays silent even when P is activated. C has
        // its switch on and follows P in both directions, with the parent's hooks ahead of the
        // child's.
        MakeProbe("Off", parent).SetActive(false);
    });
    EXPECT_TRUE(TakeLog().empty());

    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(TakeLog(), (Log{"P:OnDisable", "C:OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P:OnEnable", "C:OnEnable"})) << "created runs the first time only";
}

TEST_F(SceneTest, StartWaitsUntilTheComponentIsFirstActive) {
    GameObject* o = nullptr;
    scene.Load([&](Scene&) {
        o = &MakeProbe("A");
        o->SetActive(false);
    });
    scene.Step(0.02f);
    EXPECT_TRUE(TakeLog().empty());
    // The first Step left no Start behind to be caught up. Activation brings Awake and OnEnable,
    // and Start then comes in the next frame, ahead of that frame's other hooks.
    o->SetActive(true);
    scene.Step(0.02f);
    EXPECT_EQ(TakeLog(),
              (Log{"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoFrameHooks) {
    GameObject* o = nullptr;
    scene.Load([&](Scene&) { o = &MakeProbe("A"); });
    scene.Step(0.02f);
    TakeLog();
    // Switches off the component and not its object. OnDisable is then the sole entry, although a
    // whole frame follows.
    o->GetComponent<Probe>()->SetEnabled(false);
    scene.Step(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"A:OnDisable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
    GameObject* parent = nullptr;
    scene.Load([&](Scene&) {
        parent = &MakeProbe("P");
        MakeProbe("C", parent);
    });
    scene.Step(0.02f);
    TakeLog();
    // Both handles are taken before the destruction, since the raw pointer to the parent can't be
    // used once the frame has ended, while a handle can still be asked and answers null.
    const engine::ObjectHandle handle = parent->Handle();
    const engine::ObjectHandle child = parent->Child(0)->Handle();

    scene.Destroy(*parent);
    EXPECT_NE(handle.Get(), nullptr) << "still there until the frame ends";
    EXPECT_TRUE(parent->IsDestroyed());
    scene.Step(0.02f);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(child.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0);
    // Teardown goes over the subtree twice: OnDisable for parent and child, then OnDestroy for
    // parent and child. No Update appears, although the destruction was requested before this Step
    // began.
    EXPECT_EQ(TakeLog(), (Log{"P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"}))
        << "a destroyed object gets no more frame hooks";
}

TEST_F(SceneTest, HandleOfAReusedSlotStaysAbsent) {
    GameObject& first = scene.CreateObject("first");
    const engine::ObjectHandle old = first.Handle();
    scene.Destroy(first);
    scene.Step(0.02f);
    GameObject& second = scene.CreateObject("second");
    // The new object may take the place the old one had. A handle that remembered nothing but the
    // place would now find "second", so it must also tell one occupant from the next.
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(second.Handle().Get(), &second);
}

TEST_F(SceneTest, CopyFromActiveTemplateRunsHooksAtOnceAndCopiesTheTree) {
    GameObject* prefab = nullptr;
    scene.Load([&](Scene&) {
        prefab = &MakeProbe("T");
        prefab->SetTag("Tile");
        prefab->transform().SetLocalPosition({1, 2, 3});
        MakeProbe("TC", prefab);
    });
    TakeLog();
    // The position given here replaces the template's {1, 2, 3}, while the tag and the child come
    // over unchanged. Copies keep the plain names, hence T and TC in the log again.
    GameObject& copy = scene.Instantiate(*prefab, engine::Vec3{5, 6, 0});
    EXPECT_EQ(TakeLog(), (Log{"T:Awake", "T:OnEnable", "TC:Awake", "TC:OnEnable"}));
    EXPECT_EQ(copy.Tag(), "Tile");
    EXPECT_EQ(copy.transform().Position(), (engine::Vec3{5, 6, 0}));
    ASSERT_EQ(copy.ChildCount(), 1);
    // The child must be a new object, and the component on it must point back to that new object
    // rather than to the template's child.
    EXPECT_NE(copy.Child(0), prefab->Child(0));
    EXPECT_EQ(&copy.Child(0)->GetComponent<Probe>()->gameObject(), copy.Child(0));
}

TEST_F(SceneTest, CopyFromInactiveTemplateWaits) {
    GameObject* prefab = nullptr;
    scene.Load([&](Scene&) {
        prefab = &MakeProbe("T");
        prefab->SetActive(false);
    });
    // The copy takes over the inactive state of its template, so its Awake and OnEnable are held
    // back until it is activated itself.
    GameObject& copy = scene.Instantiate(*prefab);
    EXPECT_TRUE(TakeLog().empty());
    copy.SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"T:Awake", "T:OnEnable"}));
}

TEST_F(SceneTest, ReloadDestroysEverythingAndBuildsAgain) {
    int builds = 0;
    // The scene keeps this function and runs it again from inside Step after a Reload, so what it
    // captures by reference must still be alive then.
    scene.Load([&](Scene&) {
        ++builds;
        MakeProbe("A");
    });
    const engine::ObjectHandle first = scene.Roots().front()->Handle();
    scene.Step(0.02f);
    TakeLog();
    scene.Reload();
    EXPECT_EQ(builds, 1) << "a reload waits for the end of the frame";
    scene.Step(0.02f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1);
    // The old object gets its full frame first and is then torn down; the new one is built and
    // enabled in the same Step. Its Start is absent, as that waits for the following frame.
    const Log expected{"A:FixedUpdate", "A:Update", "A:LateUpdate", "A:OnDisable",
                       "A:OnDestroy",   "A:Awake",  "A:OnEnable"};
    EXPECT_EQ(TakeLog(), expected);
}

// One frame fed to Step: the real time passed in and the scale, then the game time and the number
// of FixedUpdate calls that must come out.
struct TimeCase {
    const char* name;
    float realDelta;
    float timeScale;
    float expectedDelta;
    int expectedFixedSteps;
};

class FixedStepCounter : public engine::Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

class TimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTest, DeltaIsCappedAndScaledAndDrivesFixedSteps) {
    const TimeCase c = GetParam();
    Scene scene;
    FixedStepCounter* counter = nullptr;
    scene.Load([&](Scene& s) { counter = &s.CreateObject("counter").AddComponent<FixedStepCounter>(); });
    // Set after loading and before the single Step, so that one frame is measured wholly at the
    // scale of the case.
    scene.time.timeScale = c.timeScale;
    scene.Step(c.realDelta);
    EXPECT_FLOAT_EQ(scene.time.deltaTime, c.expectedDelta);
    EXPECT_EQ(counter->steps, c.expectedFixedSteps);
}

// The counts fit a fixed step of about 0.02 s: 0.05 s holds 2 whole steps, and 2 s is cut to a
// third of a second, which holds 16. At half speed 0.1 s becomes 0.05 s, again 2 steps. The last
// argument names the test after its case, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Frames, TimeTest,
                         ::testing::Values(TimeCase{"TwoStepsIn50ms", 0.05f, 1, 0.05f, 2},
                                           TimeCase{"StallCappedAtAThird", 2.0f, 1, 1.0f / 3.0f, 16},
                                           TimeCase{"HalfSpeed", 0.1f, 0.5f, 0.05f, 2},
                                           TimeCase{"PausedHasNoPhysics", 0.1f, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lets a test schedule a call or start a routine on a component from outside. Begin takes the
// routine by value and moves it on, so the caller gives it up.
class Caller : public engine::Component {
public:
    void Ping() { ++pings; }
    void Schedule(float delay) { Invoke(&Caller::Ping, delay); }
    void Begin(engine::Routine r) { StartRoutine(std::move(r)); }
    int pings = 0;
};

// Notes in `order` which of its methods ran.
class Recorder : public engine::Component {
public:
    void A() { order += 'a'; }
    void B() { order += 'b'; }
    void C() { order += 'c'; }
    void D() { order += 'd'; }
    // Due times are mixed on purpose: A and C share 0.5 s, B and D share 0.25 s. Sorting by due
    // time and keeping the scheduling order among equals both show in the resulting string.
    void Schedule() {
        Invoke(&Recorder::A, 0.5f);
        Invoke(&Recorder::B, 0.25f);
        Invoke(&Recorder::C, 0.5f);
        Invoke(&Recorder::D, 0.25f);
    }
    std::string order;
};

class DelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Load([&](Scene& s) { caller = &s.CreateObject("caller").AddComponent<Caller>(); });
    }
    // With the default frame of 0.1 s, delays such as 0.25 or 0.15 fall between two frames, so
    // rounding in the summed time can't shift the frame in which they come due.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            scene.Step(dt);
    }
    Scene scene;
    Caller* caller = nullptr;
};

// Two frames reach 0.2 s, short of 0.25 s. Ten paused frames add nothing, and the next running
// frame reaches 0.3 s and makes the call. Five more frames show that it does not repeat.
TEST_F(DelayTest, DelayedCallRunsInGameTimeAndStandsStillWhilePaused) {
    caller->Schedule(0.25f);
    Run(2);
    EXPECT_EQ(caller->pings, 0);
    scene.time.timeScale = 0;
    Run(10);
    EXPECT_EQ(caller->pings, 0);
    scene.time.timeScale = 1;
    Run(1);
    EXPECT_EQ(caller->pings, 1);
    Run(5);
    EXPECT_EQ(caller->pings, 1);
}

TEST(DelayOrder, CallsDueInOneFrameRunByDueTimeAndTiesInTheOrderScheduled) {
    Scene scene;
    Recorder* recorder = nullptr;
    scene.Load([&](Scene& s) { recorder = &s.CreateObject("recorder").AddComponent<Recorder>(); });
    recorder->Schedule();
    scene.Step(0.25f);
    EXPECT_EQ(recorder->order, "bd");
    // Now at 0.25 s of game time, so the new B and D come due at 0.5 s and the new A and C at 0.75
    // s. The first A and C are still waiting, also for 0.5 s.
    recorder->Schedule();
    scene.time.timeScale = 2; // half a second of game time in one frame
    // Game time goes from 0.25 s to 0.75 s in one frame, which is more than a third of a second,
    // so the cap seen in TimeTest must apply to real time before scaling. Quarters are exact in
    // binary, so equal due times really compare equal. The frame adds "ac", "bd" and then "ac".
    scene.Step(0.25f);
    EXPECT_EQ(recorder->order, "bdacbdac")
        << "those due at 0.5 s in the order scheduled, then those at 0.75 s";
}

TEST_F(DelayTest, DelayedCallOfZeroRunsInTheNextCallPhase) {
    caller->Schedule(0);
    // A single frame has to be enough: a zero delay is neither dropped nor put off to a second
    // frame.
    Run(1);
    EXPECT_EQ(caller->pings, 1);
}

TEST_F(DelayTest, DelayedCallSurvivesDisablingButNotDestroying) {
    caller->Schedule(0.15f);
    caller->gameObject().SetActive(false);
    Run(2);
    EXPECT_EQ(caller->pings, 1) << "an inactive owner still gets its call";

    caller->gameObject().SetActive(true);
    caller->Schedule(0.15f);
    const engine::ObjectHandle handle = caller->gameObject().Handle();
    scene.Destroy(caller->gameObject());
    // Runs past the due time of 0.15 s with the owner gone. The component no longer exists after
    // the first of these frames, so pings can't be read and the handle is asked instead.
    Run(3);
    EXPECT_EQ(handle.Get(), nullptr);
}

// Leaves 1 in the counter while it waits or if it was stopped, and 2 once it has finished. The
// parameters live in the coroutine frame, but the counter they point to must outlive the routine.
engine::Routine CountAfter(int* counter, double seconds) {
    ++*counter;
    co_await engine::WaitForSeconds{seconds};
    ++*counter;
}

TEST_F(DelayTest, RoutineRunsAtOnceThenWaitsInGameTime) {
    int counter = 0;
    caller->Begin(CountAfter(&counter, 0.25));
    EXPECT_EQ(counter, 1) << "a routine runs up to its first wait when started";
    scene.time.timeScale = 0;
    Run(10);
    EXPECT_EQ(counter, 1);
    scene.time.timeScale = 1;
    // Paused frames count for nothing, so these two bring the wait to 0.2 s of its 0.25 s and the
    // third one ends it.
    Run(2);
    EXPECT_EQ(counter, 1);
    Run(1);
    EXPECT_EQ(counter, 2);
}

// A frame larger than the blocks kept for routines.
engine::Routine CountAfterWithLargeFrame(int* counter, double seconds) {
    // Written before the wait and read after it, so the array has to live in the coroutine frame
    // and makes it larger than 2 KB. The counter gets its 1 only if the content survived the
    // suspension.
    std::array<volatile char, 2048> scratch{};
    scratch[0] = 1;
    co_await engine::WaitForSeconds{seconds};
    *counter += scratch[0];
}

TEST_F(DelayTest, ManyRoutinesAtOnceOfAnyFrameSizeAllRunToTheirEnd) {
    // More than a chunk of kept frames, started and ended twice, so frames given back are taken again.
    for (int round = 0; round < 2; ++round) {
        // Local to the round, while the routines hold its address, so they must have finished
        // before the round ends.
        int counter = 0;
        for (int i = 0; i < 40; ++i) {
            // Waits of 0.1, 0.2 and 0.3 s take turns, so frames are given back at different times
            // and not in the order they were taken.
            caller->Begin(CountAfter(&counter, 0.1 * (i % 3 + 1)));
            caller->Begin(CountAfterWithLargeFrame(&counter, 0.1));
        }
        EXPECT_EQ(counter, 40);
        // Four frames make 0.4 s, which covers the longest wait of 0.3 s with room for rounding.
        // The 40 small routines add 2 each and the 40 large ones add 1, giving 120.
        Run(4);
        EXPECT_EQ(counter, 40 * 2 + 40);
    }
}

TEST_F(DelayTest, RoutineEndsWithItsObjectsDeactivation) {
    int counter = 0;
    caller->Begin(CountAfter(&counter, 0.1));
    // Switching the object off ends the routine for good, and switching it on again does not
    // resume it: the counter stays at 1 long after 0.1 s. A call made through Invoke behaves
    // differently and survives this.
    caller->gameObject().SetActive(false);
    caller->gameObject().SetActive(true);
    Run(5);
    EXPECT_EQ(counter, 1);
}

engine::Routine PollUntil(const bool* flag, int* checks, bool* done) {
    // Captures the pointers by value, so the condition reads the test's own variables each time it
    // is asked and sees a flag that changes later.
    co_await engine::WaitUntil{[flag, checks] {
        ++*checks;
        return *flag;
    }};
    *done = true;
}

TEST_F(DelayTest, WaitUntilChecksAtOnceThenOncePerFrame) {
    bool flag = false;
    bool done = false;
    int checks = 0;
    caller->Begin(PollUntil(&flag, &checks, &done));
    EXPECT_EQ(checks, 1);
    // One check was made inside Begin and one in each of these two frames, which makes three.
    // After the flag is set, the next frame's check finds it true and the routine finishes in that
    // same frame.
    Run(2);
    EXPECT_EQ(checks, 3);
    flag = true;
    Run(1);
    EXPECT_TRUE(done);

    bool doneAtOnce = false;
    caller->Begin(PollUntil(&flag, &checks, &doneAtOnce));
    EXPECT_TRUE(doneAtOnce) << "a condition that already holds does not wait";
}

// Counts before it waits: 1 on starting, 2 after one frame, 3 after two. The third wait has no
// count after it, so further frames leave the value at 3.
engine::Routine FrameSteps(int* counter) {
    for (int i = 0; i < 3; ++i) {
        ++*counter;
        co_await engine::WaitForFrame{};
    }
}

TEST_F(DelayTest, WaitForFrameResumesOncePerFrame) {
    int counter = 0;
    caller->Begin(FrameSteps(&counter));
    EXPECT_EQ(counter, 1);
    Run(1);
    EXPECT_EQ(counter, 2);
    Run(5);
    EXPECT_EQ(counter, 3);
}

class Manager : public engine::Singleton<Manager> {
public:
    void Awake() override {
        // The base class does the registering and deals with a duplicate, so an override has to
        // call it. It returns normally in both cases, and the steps below run either way.
        Singleton::Awake();
        ++ownSteps; // a deriving class's own creation steps run even for a duplicate
    }
    // Shared by all managers and kept between tests in one process, so a test that compares it
    // must set it to zero first.
    static inline int ownSteps = 0;
};

TEST(SingletonTest, FirstRegistersLaterOneDestroysItselfAndReloadRegistersAnew) {
    Manager::ownSteps = 0;
    Scene scene;
    Manager* first = nullptr;
    scene.Load([&](Scene& s) {
        first = &s.CreateObject("first").AddComponent<Manager>();
        s.CreateObject("second").AddComponent<Manager>();
    });
    // Checked straight after Load with no Step between: the second manager has already been
    // removed, while its Awake still ran to the end and brought ownSteps to 2.
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::ownSteps, 2);
    EXPECT_EQ(scene.ObjectCount(), 1) << "the duplicate's object is gone";

    scene.Reload();
    scene.Step(0.02f);
    // Stops the test here if nothing registered, since Instance is dereferenced below. The pointer
    // called first belongs to the object from before the reload, so the new instance is compared
    // through the scene's root instead.
    ASSERT_TRUE(Manager::IsInitinalized());
    EXPECT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(&Manager::Instance()->gameObject(), scene.Roots().front());
}

TEST(SingletonTest, DestroyedInstanceCountsAsAbsent) {
    Scene scene;
    scene.Load([&](Scene& s) { s.CreateObject("m").AddComponent<Manager>(); });
    scene.Destroy(Manager::Instance()->gameObject());
    // The object itself stays until the frame ends, yet the singleton must count as absent as soon
    // as its destruction is requested.
    EXPECT_FALSE(Manager::IsInitinalized());
    scene.Step(0.02f);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

// A reference the set-up forgot names who asked and what to add, instead of crashing.
TEST(WiringTest, MissingReferenceNamesTheAskerAndWhatToAdd) {
    std::vector<std::string> log;
    Scene scene;
    GameObject& parent = scene.CreateObject("Canvas");
    GameObject& asker = scene.CreateObject("Window", &parent);
    // Runs the call and turns its outcome into text, so a call that does not throw shows up as a
    // readable mismatch. Exceptions not derived from std::logic_error pass through and fail the
    // test.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { engine::WiredChild(asker, 2); }),
              "Canvas/Window needs child 2: did the scene set-up add child 2?");
    EXPECT_EQ(message([&] { engine::WiredComponent<Manager>(asker); }),
              "Canvas/Window needs Manager: did the scene set-up add Manager?");
    // The last case asks through a component instead of an object, and the message must still give
    // the path of the object it sits on. It relies on no Manager being registered at this point.
    const Probe& probe = asker.AddComponent<Probe>(&log);
    EXPECT_EQ(message([&] { Manager::Required(probe); }),
              "Canvas/Window needs Manager: did the scene set-up add Manager?");
}

TEST(TransformTest, WorldValuesFollowTheHierarchy) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 1});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});

    // The parent's scale turns the child's {1, 0, 0} into {2, 0, 0}, its quarter turn into {0, 2,
    // 0}, and its position moves that to {10, 2, 1}. The tolerance is there because a turn by 90
    // degrees is not exact in floating point.
    const engine::Vec3 world = child.transform().Position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(world.z, 1, 1e-5);
    EXPECT_FLOAT_EQ(child.transform().Rotation(), 90);
    EXPECT_EQ(child.transform().LossyScale(), (engine::Vec3{2, 2, 1}));

    // The same path backwards: {10, -4} less the parent's position is {0, -4}, turned back by 90
    // degrees it is {-4, 0}, and divided by the scale of 2 it is {-2, 0}.
    child.transform().SetPosition({10, -4, 1});
    EXPECT_NEAR(child.transform().LocalPosition().x, -2, 1e-5);
    EXPECT_NEAR(child.transform().LocalPosition().y, 0, 1e-5);

    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().Position().y, -4, 1e-5) << "re-parenting keeps the world position";
}

// A change somewhere in a tree whose world values were all read (and so kept), against the same change in a
// twin tree never read before: every object reads the same world values in both.
struct KeptChange {
    const char* name;
    // A plain function pointer, so the cases must be lambdas without captures. Taking the objects
    // as arguments lets one change be applied to both trees.
    void (*change)(GameObject& top, GameObject& middle, GameObject& leaf, GameObject& other);
};

class KeptWorldValuesTest : public ::testing::TestWithParam<KeptChange> {
protected:
    struct Tree {
        GameObject* top;
        GameObject* middle;
        GameObject* leaf;
        GameObject* other;
    };
    // A chain of three plus a separate root. Turns, an uneven scale and a mirrored leaf make
    // position, rotation and scale depend on one another, so an outdated part is likely to show in
    // the result.
    Tree MakeTree() {
        GameObject& top = scene.CreateObject("top");
        top.transform().SetLocalPosition({10, 1, 0});
        top.transform().SetLocalRotation(30);
        top.transform().SetLocalScale({2, 3, 1});
        GameObject& middle = scene.CreateObject("middle", &top);
        middle.transform().SetLocalPosition({1, 2, 0});
        middle.transform().SetLocalRotation(-45);
        GameObject& leaf = scene.CreateObject("leaf", &middle);
        leaf.transform().SetLocalPosition({0.5f, -1, 0});
        leaf.transform().SetLocalScale({-1, 2, 1});
        GameObject& other = scene.CreateObject("other");
        other.transform().SetLocalPosition({-3, 4, 0});
        other.transform().SetLocalRotation(90);
        return {&top, &middle, &leaf, &other};
    }
    // The results are dropped on purpose; the calls are made so that the transforms have worked
    // out their world values before the change.
    static void ReadAll(const Tree& tree) {
        for (const GameObject* o : {tree.top, tree.middle, tree.leaf, tree.other}) {
            o->transform().Position();
            o->transform().Rotation();
            o->transform().LossyScale();
        }
    }
    Scene scene;
};

TEST_P(KeptWorldValuesTest, AChangeAnywhereShowsInEveryWorldValueBelowIt) {
    const Tree kept = MakeTree();
    const Tree fresh = MakeTree();
    // Must come before the change and must leave the fresh tree out, or the two trees would no
    // longer differ in what was read beforehand.
    ReadAll(kept);
    GetParam().change(*kept.top, *kept.middle, *kept.leaf, *kept.other);
    GetParam().change(*fresh.top, *fresh.middle, *fresh.leaf, *fresh.other);
    const std::array<std::pair<GameObject*, GameObject*>, 4> pairs{{{kept.top, fresh.top},
                                                                    {kept.middle, fresh.middle},
                                                                    {kept.leaf, fresh.leaf},
                                                                    {kept.other, fresh.other}}};
    for (const auto& [a, b] : pairs) {
        // Compared exactly and not within a tolerance, because both trees start from the same
        // numbers and go through the same change.
        EXPECT_EQ(a->transform().Position(), b->transform().Position()) << a->Name();
        EXPECT_EQ(a->transform().Rotation(), b->transform().Rotation()) << a->Name();
        EXPECT_EQ(a->transform().LossyScale(), b->transform().LossyScale()) << a->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorldValuesTest,
    ::testing::Values(
        KeptChange{"TopMoves",
                   [](GameObject& t, GameObject&, GameObject&, GameObject&) {
                       t.transform().SetLocalPosition({-2, 5, 1});
                   }},
        KeptChange{"TopTurns", [](GameObject& t, GameObject&, GameObject&,
                                  GameObject&) { t.transform().SetLocalRotation(120); }},
        KeptChange{"TopScales",
                   [](GameObject& t, GameObject&, GameObject&, GameObject&) {
                       t.transform().SetLocalScale({0.5f, 4, 1});
                   }},
        KeptChange{"MiddleMovesInTheWorld",
                   [](GameObject&, GameObject& m, GameObject&, GameObject&) {
                       // Given in world terms, so the local position has to be worked out back
                       // through top, which is turned by 30 degrees and scaled by 2 and 3.
                       m.transform().SetPosition({7, 7, 0});
                   }},
        KeptChange{"MiddleTurnsInTheWorld", [](GameObject&, GameObject& m, GameObject&,
                                               GameObject&) { m.transform().SetRotation(10); }},
        KeptChange{"LeafMovesThenTopMoves",
                   [](GameObject& t, GameObject&, GameObject& l, GameObject&) {
                       l.transform().SetLocalPosition({3, 3, 0});
                       // This read between the two changes lets leaf keep a world value again just
                       // before top moves, two levels above it.
                       l.transform().Position();
                       t.transform().SetLocalPosition({0, -6, 0});
                   }},
        KeptChange{"MiddleGoesUnderAnother",
                   [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o, false); }},
        KeptChange{"MiddleGoesUnderAnotherKeepingItsPlace",
                   [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o); }},
        KeptChange{"LeafBecomesARoot",
                   [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.SetParent(nullptr, false); }},
        KeptChange{"MiddleCopiesAnother", [](GameObject&, GameObject& m, GameObject&,
                                             GameObject& o) { m.transform().CopyLocal(o.transform()); }}),
    [](const ::testing::TestParamInfo<KeptChange>& info) { return std::string(info.param.name); });

TEST(FindTest, LookupsByTagTypeAndChildIndex) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root);
    GameObject& b = scene.CreateObject("b", &root);
    a.SetTag("Coin");
    b.SetTag("Coin");
    b.AddComponent<FixedStepCounter>();
    EXPECT_EQ(root.Child(1), &b);
    // An index past the last child gives null instead of an error, unlike WiredChild, which
    // throws.
    EXPECT_EQ(root.Child(2), nullptr);
    // With two matches the one created first is returned, until it is deactivated below.
    EXPECT_EQ(scene.FindWithTag("Coin"), &a);
    EXPECT_EQ(scene.FindAllWithTag("Coin").size(), 2u);
    EXPECT_EQ(scene.FindObjectOfType<FixedStepCounter>(), b.GetComponent<FixedStepCounter>());
    a.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Coin"), &b) << "inactive objects are not found by tag";
    EXPECT_EQ(b.Path(), "root/b");
}

class Shape : public engine::Component {};
class Round : public Shape {};
class Square : public Shape {};

// Lookups by a base class find the derived components, asked again and on a copy (the answers are kept
// per class, so a second look must not borrow another class's answer).
TEST(FindTest, ComponentLookupsFollowTheClassTree) {
    // The counter is added first and is no Shape, so a lookup for Shape has to pass over it.
    // Square comes before Round, so it is the first Shape found, while a lookup for Round must not
    // stop at it.
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    object.AddComponent<FixedStepCounter>();
    Square& square = object.AddComponent<Square>();
    Round& round = object.AddComponent<Round>();
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(object.GetComponent<Shape>(), &square);
        EXPECT_EQ(object.GetComponent<Round>(), &round);
        EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{&square, &round}));
        std::vector<Shape*> walked;
        for (Shape* shape : object.Components<Shape>())
            walked.push_back(shape);
        EXPECT_EQ(walked, object.GetComponents<Shape>()) << "the allocation-free loop finds the same";
        EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    }
    GameObject& copy = scene.Instantiate(object);
    EXPECT_NE(copy.GetComponent<Round>(), nullptr);
    EXPECT_EQ(copy.GetComponents<Shape>().size(), 2u);
    // A lookup for the common base class matches any component and so returns the first one, which
    // shows that the copy keeps the order in which they were added.
    EXPECT_EQ(copy.GetComponent<engine::Component>(), copy.GetComponent<FixedStepCounter>());
}

} // namespace
