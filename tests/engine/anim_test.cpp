/*
 * Checks clip playback, clip parsing from JSON and particle effects by stepping a small Scene and
 * reading back the transforms, sprites, colours and counts. Nothing depends on real time: each
 * test advances the scene in steps of kStep, and the expected numbers follow from how many steps
 * were taken. The animation tests share a "Hero" object built in SetUp, while the particle tests
 * configure an inactive effect and start it by activating its object. One particle test also
 * renders a frame into a recording backend to check what is drawn.
 */
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ClipJson.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.25f; // exact in binary, so sums of steps hit key times exactly

// A clip moving x from 0 to 10 between 0.5 s and 1.5 s of a 2 s clip.
AnimationClip Slide(std::string name, bool loop = false, float length = 2) {
    // The empty path aims the track at the object that plays the clip. With the default length, x
    // holds at 10 for the last half second.
    return {std::move(name),
            length,
            loop,
            {AnimationTrack::LocalPosition("", {{0.5f, {0, 0, 0}}, {1.5f, {10, 0, 0}}})}};
}

// Each test gets a new scene whose Hero has an Animation without clips; a test assigns the clips
// it needs before calling Play.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = &scene.CreateObject("Hero");
        anim = &object->AddComponent<Animation>();
        scene.Step(0); // runs Start, so later steps advance the clip
    }
    // Reads the local position, which is what a LocalPosition track writes on an object without a
    // RectTransform.
    float X() const { return object->transform().LocalPosition().x; }

    Scene scene;
    GameObject* object = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, KeysInterpolateAndHoldAtTheEnds) {
    anim->clips = {Slide("slide")};
    // A value the clip never produces, so reading 0 below proves that Play itself wrote the first
    // frame.
    object->transform().SetLocalPosition({99, 0, 0});
    anim->Play("slide");
    EXPECT_FLOAT_EQ(X(), 0) << "Play applies the first frame at once, held before the first key";

    // The slide covers 10 units in the second after 0.5 s: at 0.75 s that is (0.75 - 0.5) * 10 =
    // 2.5. The third and later values therefore climb by 2.5 until the last key at 1.5 s.
    const std::vector<float> expected = {0, 0, 2.5f, 5, 7.5f, 10, 10, 10}; // at 0.25, 0.5, ... 2.0 s
    for (std::size_t i = 0; i < expected.size(); ++i) {
        scene.Step(kStep);
        EXPECT_FLOAT_EQ(X(), expected[i]) << "at " << (i + 1) * kStep << " s";
    }
    // Eight steps of 0.25 s reach exactly 2 s, so the clip ends on the step that arrives at its
    // length, not on the one after.
    EXPECT_FALSE(anim->IsPlaying()) << "a clip that does not loop ends at its length";
}

TEST_F(AnimationTest, LoopingClipWrapsAndKeepsPlaying) {
    anim->clips = {AnimationClip{"bob", 1, true, {AnimationTrack::LocalRotation("", {{0, 0}, {1, 40}})}}};
    anim->Play();
    for (int i = 0; i < 5; ++i)
        scene.Step(kStep);
    // A quarter of the way from 0 to 40 degrees gives 10. A clip that held its end would read 40.
    EXPECT_FLOAT_EQ(object->transform().LocalRotation(), 10) << "1.25 s into a 1 s loop is 0.25 s";
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimationTest, SpriteKeysHoldUntilTheNextKey) {
    auto& renderer = object->AddComponent<SpriteRenderer>();
    anim->clips = {AnimationClip{
        "blink", 1, false, {AnimationTrack::Sprite("", {{0, "open"}, {0.5f, "shut"}, {1, "open"}})}}};
    anim->Play();
    // A key counts from its own time on, so 0.5 s already shows "shut". The key at 1 s is applied
    // too, although the clip ends on that same step.
    const std::vector<std::string> expected = {"open", "shut", "shut", "open"}; // at 0.25 ... 1.0 s
    for (const std::string& sprite : expected) {
        scene.Step(kStep);
        EXPECT_EQ(renderer.sprite, sprite) << "at " << scene.time.time << " s";
    }
}

// The tree is Hero with children First (0) and Label (1), and First has children Skipped (0) and
// Panel (1). So "0/1" means Panel, and "First/Panel" names the same object. Skipped is there only
// to give Panel an index other than 0.
TEST_F(AnimationTest, TracksReachDescendantsByChildIndexOrNameAndInterfaceElementsByAnchoredPosition) {
    GameObject& first = scene.CreateObject("First", object);
    scene.CreateObject("Skipped", &first);
    GameObject& panel = scene.CreateObject("Panel", &first);
    auto& rect = panel.AddComponent<RectTransform>();
    auto& image = panel.AddComponent<Image>();
    GameObject& label = scene.CreateObject("Label", object);
    auto& text = label.AddComponent<Text>();
    auto& sprite = first.AddComponent<SpriteRenderer>();

    const Color clear{1, 1, 1, 0};
    const Color red{1, 0, 0, 1};
    anim->clips = {AnimationClip{"show",
                                 1,
                                 false,
                                 {AnimationTrack::LocalScale("", {{0, {0, 0, 0}}, {1, {2, 2, 2}}}),
                                  AnimationTrack::Colour("0", {{0, clear}, {1, red}}),
                                  AnimationTrack::LocalPosition("0/1", {{0, {0, 0, 0}}, {1, {100, -40, 0}}}),
                                  AnimationTrack::Sprite("0/1", {{0, "panel_small"}}),
                                  AnimationTrack::Colour("1", {{0, red}, {1, clear}}),
                                  AnimationTrack::LocalRotation("Label", {{0, 0}, {1, 60}}),
                                  AnimationTrack::LocalRotation("7/3", {{0, 90}}),
                                  AnimationTrack::LocalRotation("First/Nobody", {{0, 90}})}}};
    anim->Play();
    // Two steps bring the one-second clip to 0.5 s, so the values below are midpoints between two
    // keys.
    scene.Step(kStep);
    scene.Step(kStep);

    EXPECT_EQ(object->transform().LocalScale(), (Vec3{1, 1, 1}));
    // Every channel is blended, alpha included: halfway from (1, 1, 1, 0) to (1, 0, 0, 1) is (1,
    // 0.5, 0.5, 0.5). The label's track runs the opposite way and meets the same midpoint.
    EXPECT_EQ(sprite.color, (Color{1, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(rect.anchoredPosition, (Vec2{50, -20})) << "layout would overwrite a plain local position";
    EXPECT_EQ(image.sprite, "panel_small");
    EXPECT_EQ(text.color, (Color{1, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(label.transform().LocalRotation(), 30) << "a child found by its name";
    // Neither "7/3" nor "First/Nobody" leads to an object. Had one of them fallen back to an
    // object on the way, its 90 degrees would have landed there.
    EXPECT_EQ(panel.transform().LocalRotation(), 0) << "a track whose target is missing does nothing";
    EXPECT_EQ(AnimationTrack::Colour("First/Panel", {{0, red}}).FindTarget(*object), &panel);
    // The last track is "First/Nobody": the first part of its path exists, yet the whole lookup
    // gives null instead of stopping at First.
    EXPECT_EQ(anim->clips[0].tracks.back().FindTarget(*object), nullptr);
}

TEST_F(AnimationTest, PlayRestartsAndStopFreezes) {
    anim->clips = {Slide("slide")};
    anim->Play();
    for (int i = 0; i < 4; ++i)
        scene.Step(kStep);
    // Four steps make 1 s, the middle of the slide.
    EXPECT_FLOAT_EQ(X(), 5);

    anim->Play();
    scene.Step(kStep);
    // Had Play carried on from 1 s, this step would have read 7.5. From the start it is at 0.25 s,
    // still before the first key.
    EXPECT_FLOAT_EQ(X(), 0) << "Play starts over from the beginning";
    for (int i = 0; i < 3; ++i)
        scene.Step(kStep);
    // One step and three more make 1 s again, counted from the second Play.
    EXPECT_FLOAT_EQ(X(), 5);

    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    scene.Step(kStep);
    EXPECT_FLOAT_EQ(X(), 5) << "Stop leaves the value where it was";
}

TEST_F(AnimationTest, PlaysClipsByNameAndReportsTheirLength) {
    std::vector<std::string> lines;
    // The lambda captures nothing, so it can serve as a plain function pointer; the vector reaches
    // it through the second argument of SetLogSink. The line is copied into a string because a
    // string_view doesn't own its text.
    SetLogSink([](std::string_view line,
                  void* out) { static_cast<std::vector<std::string>*>(out)->emplace_back(line); },
               &lines);
    anim->clips = {Slide("open", false, 2), Slide("close", false, 0.75f)};
    EXPECT_FLOAT_EQ(anim->ClipLength("close"), 0.75f);
    EXPECT_FLOAT_EQ(anim->ClipLength("open"), 2);

    anim->Play("close");
    // Three steps are 0.75 s, the whole of "close" but less than half of "open", so a clip that
    // has ended must be "close".
    for (int i = 0; i < 3; ++i)
        scene.Step(kStep);
    EXPECT_FALSE(anim->IsPlaying()) << "the named clip ran, not the first one";

    anim->Play("missing");
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->ClipLength("missing"), 0);
    // Taken out before the vector goes out of scope, since the sink holds its address.
    SetLogSink(nullptr, nullptr);
    // Two lines, because the missing name was used twice: once in Play and once in ClipLength.
    EXPECT_EQ(lines, (std::vector<std::string>(2, "animation: Hero has no clip \"missing\"")));
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabledAndCanRunWhilePaused) {
    GameObject& hint = scene.CreateObject("Hint");
    // Inactive while it is set up, so that the clips and flags are in place when activation looks
    // at playAutomatically.
    hint.SetActive(false);
    auto& auto_ = hint.AddComponent<Animation>();
    auto_.clips = {Slide("slide")};
    auto_.playAutomatically = true;
    auto_.unscaledTime = true;
    EXPECT_FALSE(auto_.IsPlaying());

    hint.SetActive(true);
    // No step has run since the activation: enabling the object starts the clip at once.
    EXPECT_TRUE(auto_.IsPlaying());
    anim->clips = {Slide("slide")};
    anim->Play();
    // Both clips have started by now, so the only difference left between them is the clock they
    // follow. After four steps the hint has had 1 s and the hero none.
    scene.time.timeScale = 0;
    for (int i = 0; i < 4; ++i)
        scene.Step(kStep);
    EXPECT_FLOAT_EQ(hint.transform().LocalPosition().x, 5) << "unscaled time runs while paused";
    EXPECT_FLOAT_EQ(X(), 0) << "game time stands still while paused";
}

TEST_F(AnimationTest, CopyTakesTheClipsButNotThePlayback) {
    anim->clips = {Slide("slide")};
    anim->Play();
    GameObject& copy = scene.Instantiate(*object);
    Animation& copied = *copy.GetComponent<Animation>();
    // The original is playing at this moment, so the copy would show it if the playback state were
    // copied as well.
    EXPECT_FALSE(copied.IsPlaying());
    EXPECT_FLOAT_EQ(copied.ClipLength("slide"), 2);
}

// One malformed clip and the exact message it must give. The name becomes part of the test's name,
// where GoogleTest accepts only letters, digits and underscores.
struct BadClip {
    const char* name;
    const char* json;
    const char* error;
};

class ClipJsonErrors : public ::testing::TestWithParam<BadClip> {};

TEST_P(ClipJsonErrors, NameTheField) {
    const nlohmann::json json = nlohmann::json::parse(GetParam().json);
    try {
        // An array of two or more is read as a list of clips. The one-element array "[1]" goes to
        // ClipFromJson on purpose, to show that an array is refused where a single clip is
        // expected.
        if (json.is_array() && json.size() > 1) {
            ClipsFromJson(json);
        } else {
            ClipFromJson(json);
        }
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::runtime_error& e) {
        // The whole text is compared, so rewording a message or changing how it writes a path
        // means updating the table.
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// Wraps a track in an otherwise valid clip of length 1, so the track is the only thing wrong. It
// works by joining adjacent string literals, so the body has to be a literal, not a variable.
#define TRACK(body) R"({"name":"a","length":1,"tracks":[)" body "]}"
// Messages begin with the path to the value at fault, counted from 0: "tracks[0].keys[0][1][3]" is
// the fourth number, alpha, in the value of the first key. In a list of clips the path starts with
// the clip's index, as in "[1].length".
INSTANTIATE_TEST_SUITE_P(
    Table, ClipJsonErrors,
    ::testing::Values(
        BadClip{"TopLevelNotAnObject", "[1]", "top level: expected a clip object"},
        BadClip{"NameMissing", R"({"length":1,"tracks":[]})", "name: missing"},
        BadClip{"NameEmpty", R"({"name":"","length":1,"tracks":[]})",
                "name: expected a non-empty text, got \"\""},
        BadClip{"LengthNotANumber", R"({"name":"a","length":"1","tracks":[]})",
                "length: expected a number, got \"1\""},
        BadClip{"LengthZero", R"({"name":"a","length":0,"tracks":[]})", "length: 0 is not above 0"},
        BadClip{"LoopNotTrueOrFalse", R"({"name":"a","length":1,"loop":1,"tracks":[]})",
                "loop: expected true or false, got 1"},
        BadClip{"UnknownField", R"({"name":"a","lenght":1,"tracks":[]})", "lenght: unknown field"},
        BadClip{"TracksMissing", R"({"name":"a","length":1})", "tracks: missing"},
        BadClip{
            "UnknownProperty", TRACK(R"({"property":"alpha","keys":[[0,1]]})"),
            "tracks[0].property: \"alpha\" is not one of \"position\", \"scale\", \"rotation\", \"color\", "
            "\"sprite\""},
        BadClip{"KeysMissing", TRACK(R"({"property":"rotation"})"), "tracks[0].keys: missing"},
        BadClip{"BadPath", TRACK(R"({"path":"0//x","property":"rotation","keys":[[0,1]]})"),
                "tracks[0].path: \"0//x\" is not a child path like \"Hand\" or \"0/1\""},
        BadClip{"UnknownTrackField", TRACK(R"({"path":"","property":"rotation","keys":[],"curve":1})"),
                "tracks[0].curve: unknown field"},
        BadClip{"KeysEmpty", TRACK(R"({"property":"rotation","keys":[]})"),
                "tracks[0].keys: expected a non-empty array of [time, value]"},
        BadClip{"KeyWithoutValue", TRACK(R"({"property":"rotation","keys":[[0]]})"),
                "tracks[0].keys[0]: expected [time, value], got [0]"},
        BadClip{"ScaleWithTwoAxes", TRACK(R"({"property":"scale","keys":[[0,[1,1]]]})"),
                "tracks[0].keys[0][1]: expected [x, y, z], got [1,1]"},
        BadClip{"KeysOutOfOrder", TRACK(R"({"property":"rotation","keys":[[0.6,0],[0.4,1]]})"),
                "tracks[0].keys[1]: time 0.4 comes before 0.6"},
        BadClip{"KeyAfterTheEnd", TRACK(R"({"property":"rotation","keys":[[1.5,0]]})"),
                "tracks[0].keys[0]: time 1.5 is outside the clip (0 to 1)"},
        BadClip{"ColourOutOfRange", TRACK(R"({"property":"color","keys":[[0,[1,0,0,2]]]})"),
                "tracks[0].keys[0][1][3]: 2 is outside 0 to 1"},
        BadClip{"SpriteNotAName", TRACK(R"({"property":"sprite","keys":[[0,5]]})"),
                "tracks[0].keys[0][1]: expected a sprite name, got 5"},
        BadClip{"SecondClipWithoutLength",
                R"([{"name":"a","length":1,"tracks":[]},{"name":"b","tracks":[]}])", "[1].length: missing"},
        BadClip{"DuplicateName",
                R"([{"name":"a","length":1,"tracks":[]},{"name":"a","length":2,"tracks":[]}])",
                "[1].name: \"a\" is already the name of [0]"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef TRACK

TEST(ClipJson, ReadsAClipThatPlays) {
    const AnimationClip clip = ClipFromJson(nlohmann::json::parse(R"({"name":"idle","length":1.2,"loop":true,
        "tracks":[{"path":"","property":"scale","keys":[[0,[1,1,1]],[0.6,[1.1,0.9,1]],[1.2,[1,1,1]]]},
                  {"path":"0","property":"color","keys":[[0,[1,0,0]]]}]})"));
    EXPECT_EQ(clip.name, "idle");
    EXPECT_FLOAT_EQ(clip.length, 1.2f);
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.tracks.size(), 2u);

    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    auto& child = scene.CreateObject("Child", &root).AddComponent<SpriteRenderer>();
    // Applied straight to an object without an Animation component, so this checks the parsed
    // tracks apart from playback.
    clip.Apply(root, 0.3f);
    const Vec3 scale = root.transform().LocalScale();
    // 0.3 s is halfway to the key at 0.6 s: x goes from 1 to 1.1 and y from 1 to 0.9, giving 1.05
    // and 0.95.
    EXPECT_FLOAT_EQ(scale.x, 1.05f);
    EXPECT_FLOAT_EQ(scale.y, 0.95f);
    // The key lists three numbers only. It is also the track's only key, so its colour holds at
    // 0.3 s.
    EXPECT_EQ(child.color, (Color{1, 0, 0, 1})) << "alpha defaults to 1";
}

// Counts in stops how often onStopped is raised by effects made with MakeEffect.
class ParticleTest : public ::testing::Test {
protected:
    // The tests pass false, so that burst, rate and lifetime are set before SetActive(true) starts
    // the effect.
    ParticleEffect& MakeEffect(bool active = true) {
        GameObject& o = scene.CreateObject("Effect");
        o.SetActive(active);
        ParticleEffect& effect = o.AddComponent<ParticleEffect>();
        effect.onStopped.Subscribe([this] { ++stops; });
        return effect;
    }
    // Takes whole steps until the time is reached, so a value that isn't a multiple of kStep is
    // rounded up: 0.5 gives two steps, 0.6 would give three.
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            scene.Step(kStep);
    }

    Scene scene;
    int stops = 0;
};

TEST_F(ParticleTest, BurstStopsByItselfAndReportsItOnce) {
    ParticleEffect& effect = MakeEffect(false);
    effect.burst = 5;
    // With no duration the burst is all there is, and emission is over long before the particles
    // are.
    effect.duration = 0;
    // Each particle lives somewhere between 0.5 and 0.75 s, so by 0.75 s all of them must be gone.
    effect.lifetime = {0.5f, 0.75f};
    effect.gameObject().SetActive(true);
    EXPECT_EQ(effect.ParticleCount(), 5) << "plays when enabled";
    EXPECT_TRUE(effect.IsAlive());

    StepSeconds(0.5f);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_FALSE(effect.IsStopped()) << "the longest-lived particles are still flying";
    EXPECT_EQ(stops, 0);
    StepSeconds(0.25f);
    EXPECT_TRUE(effect.IsStopped());
    EXPECT_EQ(stops, 1);
    StepSeconds(1);
    EXPECT_EQ(stops, 1) << "raised once";

    effect.Play();
    StepSeconds(1);
    EXPECT_EQ(stops, 2) << "once per Play";
}

TEST_F(ParticleTest, RateEmitsOverTheDurationOnly) {
    ParticleEffect& effect = MakeEffect(false);
    effect.rate = 8;
    effect.duration = 1;
    // Longer than the test runs, so no particle dies and the count equals the number emitted.
    effect.lifetime = {10, 10};
    effect.gameObject().SetActive(true);
    EXPECT_EQ(effect.ParticleCount(), 0);
    StepSeconds(0.5f);
    // 8 a second for 0.5 s makes 4. After 2.5 s it is 8 and not 20, since emission ended at 1 s.
    EXPECT_EQ(effect.ParticleCount(), 4);
    StepSeconds(2);
    EXPECT_EQ(effect.ParticleCount(), 8);
    EXPECT_FALSE(effect.IsEmitting());
}

TEST_F(ParticleTest, StopEndsALoopAndItIsStoppedOnceTheLastParticleDies) {
    ParticleEffect& effect = MakeEffect(false);
    // At 0.25 s a step this is one particle per step, so the newest is fresh when Stop is called.
    // It is still there after 0.75 s and gone after its full second.
    effect.rate = 4;
    effect.loop = true;
    effect.lifetime = {1, 1};
    effect.gameObject().SetActive(true);
    StepSeconds(5);
    EXPECT_TRUE(effect.IsEmitting()) << "a loop emits past its duration";
    EXPECT_EQ(stops, 0);

    effect.Stop();
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_FALSE(effect.IsStopped()) << "particles in flight live on";
    StepSeconds(0.75f);
    EXPECT_FALSE(effect.IsStopped());
    StepSeconds(0.25f);
    EXPECT_TRUE(effect.IsStopped());
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleTest, CountIsCappedAndTimeScaleZeroFreezesIt) {
    ParticleEffect& effect = MakeEffect(false);
    effect.burst = 1000;
    // The cap wins over the burst: 50 of the 1000 asked for appear.
    effect.maxParticles = 50;
    effect.duration = 0;
    effect.gameObject().SetActive(true);
    EXPECT_EQ(effect.ParticleCount(), 50);
    scene.time.timeScale = 0;
    StepSeconds(5);
    // Twenty steps at time scale 0 age nothing, so no particle dies and the effect doesn't report
    // a stop.
    EXPECT_EQ(effect.ParticleCount(), 50);
    EXPECT_EQ(stops, 0);
}

TEST_F(ParticleTest, DrawsMovingParticlesThatShrinkAndFade) {
    scene.input.screenSize = {1080, 1920};
    scene.CreateObject("Main Camera").AddComponent<Camera>();
    ParticleEffect& effect = MakeEffect(false);
    effect.sprite = "particle_star";
    effect.burst = 1;
    effect.speed = {4, 4};
    effect.direction = 0; // along +x
    effect.spread = 0;
    effect.gravity = {0, -8};
    effect.lifetime = {1, 1};
    effect.startSize = 1;
    effect.endSize = 0;
    effect.startColor = {1, 1, 1, 1};
    effect.endColor = {1, 1, 1, 0};
    effect.gameObject().transform().SetPosition({1, 2, 0});
    effect.gameObject().SetActive(true);
    // The particle was born at (1, 2) when the object was activated. If it followed the emitter,
    // the centre checked below would be far from there.
    effect.gameObject().transform().SetPosition({-5, -5, 0}); // particles do not follow their emitter
    StepSeconds(0.5f);

    NullRenderBackend backend{{1080, 1920}};
    RenderFrame(scene, backend);
    // One particle is one draw call. ASSERT ends the test here if there is none, before calls[0]
    // is read.
    ASSERT_EQ(backend.calls.size(), 1u);
    const NullRenderBackend::Call& call = backend.calls[0];
    EXPECT_EQ(call.what, "particle_star");
    // Halfway through its one-second life the particle is halfway between its start and end
    // settings: alpha 0.5 and size 0.5.
    EXPECT_FLOAT_EQ(call.color.a, 0.5f);
    // That is 80 pixels per unit, so the half-size particle is 40 pixels wide.
    const float ppu = 1920.0f / 24; // the view is 24 world units tall
    EXPECT_FLOAT_EQ(call.dst.w, 0.5f * ppu);
    // Two steps of 0.25 s: velocity (4, -2) then (4, -4), so the particle moved (2, -1.5).
    const Vec2 centre{call.dst.x + call.dst.w / 2, 1920 - (call.dst.y + call.dst.h / 2)};
    // Born at (1, 2) and moved by (2, -1.5), it is at (3, 0.5). From the screen's centre (540,
    // 960) that is pixel (780, 1000), counting y upwards; the backend's y runs down, hence the
    // 1920 minus above.
    EXPECT_FLOAT_EQ(centre.x, 540 + 3 * ppu);
    EXPECT_FLOAT_EQ(centre.y, 960 + 0.5f * ppu);
}

TEST_F(ParticleTest, CopyOfATemplatePlaysOnItsOwn) {
    ParticleEffect& effect = MakeEffect(false);
    effect.burst = 3;
    effect.duration = 0;
    effect.lifetime = {0.5f, 0.5f};
    effect.gameObject().SetActive(true);

    GameObject& copy = scene.Instantiate(effect.gameObject(), Vec3{1.5f, 4.5f, 0});
    ParticleEffect& copied = *copy.GetComponent<ParticleEffect>();
    EXPECT_EQ(copied.burst, 3);
    // No step has run since Instantiate, so these particles come from the activation of the copy
    // itself.
    EXPECT_EQ(copied.ParticleCount(), 3) << "its own burst, played when the copy was enabled";
    int copyStops = 0;
    copied.onStopped.Subscribe([&] { ++copyStops; });
    // Template and copy started with no step between them, so both run out in this half second.
    StepSeconds(0.5f);
    EXPECT_TRUE(copied.IsStopped());
    EXPECT_EQ(copyStops, 1);
    // Had the copy taken over the subscriber, the fixture's counter would have been raised twice.
    EXPECT_EQ(stops, 1) << "the template's subscriber heard only the template";
}

} // namespace
