// What the recorder writes reads back as the very input calls and frame steps it heard, header included.

#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/input/InputCollector.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using Kind = InputEvent::Kind;

// An input call as heard, with its text kept.
struct Call {
    Kind kind;
    engine::Vec2 point;
    int finger;
    engine::ArrowKey key;
    float value;
    // A string of its own, so the calls can still be compared once the events that brought them
    // are gone.
    std::string text;
    // Floats are compared exactly, so a number that lost precision on its way through the
    // recording's text fails the test.
    friend bool operator==(const Call&, const Call&) = default;
};

// Keeps the calls in the order they arrive; comparing two such lists therefore checks order and
// number as well as content.
class Ears final : public engine::InputListener {
public:
    void Heard(const InputEvent& e) override {
        calls.push_back({e.kind, e.point, e.finger, e.key, e.value, std::string(e.text)});
    }
    std::vector<Call> calls;
};

// Three frames of every kind of call, with awkward numbers and texts.
void PlayFrame(int frame, engine::InputCollector& in) {
    using engine::ArrowKey;
    if (frame == 0) {
        in.SetScreenSize({270, 480});
        in.SetTouchScreen(true);
        in.PointerDown({135.25f, 0.1f});
        // Later calls name fingers by the order they came: 0 is this one, 1 the one added in the
        // next frame.
        in.NewFinger({135.25f, 0.1f});
        in.KeyDown(ArrowKey::Left);
        // A float can need nine significant digits to read back as the same value.
        in.Tilt(-0.123456789f);
    } else if (frame == 1) {
        in.PointerMove({-3.5f, 500.75f}); // dragged out of the window
        in.FingerMove(0, {-3.5f, 500.75f});
        in.NewFinger({1e-3f, 479.999f});
        // Hard to keep on one line of text: # starts a comment in a script, the newline would end
        // the line, and the backslash with x41 is four plain characters that must not come back as
        // the letter A.
        in.TypeText("a#b \"c\" \\x41\n中文");
        in.Backspace();
        in.KeyUp(ArrowKey::Left);
        in.KeyDown(ArrowKey::Right);
    } else {
        in.PointerUp();
        in.FingerUp(0);
        in.FingerCancel(1);
        in.Escape();
        in.LoseFocus();
        in.SetScreenSize({480, 270});
        in.SetTouchScreen(false);
    }
}

TEST(Recording, EveryInputCallAndStepReadsBackAsItWas) {
    const std::vector<app::FrameStep> steps{
        {.fixed = false, .micros = 16712}, {.fixed = true}, {.fixed = false, .micros = 2'500'001}};
    // The seed is above 2147483647, so it would not fit a signed 32-bit int, and the config path
    // holds both a space and a #.
    const app::RecordingHeader header{.version = "9.8.7",
                                      .seed = 4'000'000'000u,
                                      .width = 270,
                                      .height = 480,
                                      .mode = "tilt",
                                      .clock = {2026, 2, 28, 23, 59, 58},
                                      .config = "/tmp/my set-up #2",
                                      .store = app::StoreDigest({{"CoinNumber", 5}}),
                                      .autoplay = true,
                                      .window = true};
    app::Recorder recorder(header);
    engine::InputCollector played;
    played.SetListener(&recorder);
    engine::InputCollector mirror; // the same calls, heard as the game got them
    Ears heard;
    mirror.SetListener(&heard);
    // A collector is given one listener here, and the recorder has the one of played, so each
    // frame is performed twice to learn what the recorder must have heard.
    for (int frame = 0; frame < 3; ++frame) {
        played.BeginFrame();
        mirror.BeginFrame();
        PlayFrame(frame, played);
        PlayFrame(frame, mirror);
        // Given before EndFrame so that the quit belongs to frame 2, where the replay below
        // expects it.
        if (frame == 2) recorder.Command("quit");
        recorder.EndFrame(steps[static_cast<std::size_t>(frame)]);
    }

    const std::string text = recorder.Contents();
    const app::ScriptFile read = app::ReadScript(text, "session.recording");
    ASSERT_TRUE(read.recording.has_value()) << text;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.notes.empty()) << read.notes.front() << "\n" << text;
    EXPECT_EQ(read.recording->header, header) << text;
    EXPECT_EQ(read.recording->steps, steps);
    // 16712 microseconds divided by a million.
    EXPECT_EQ(steps[0].Seconds(), 0.016712f);

    app::ScriptRunner runner(read.commands, "session.recording");
    engine::InputCollector replayed;
    Ears replayHeard;
    replayed.SetListener(&replayHeard);
    // Frames count from 0 as in the recording, and BeginFrame comes before the frame's commands,
    // just as when they were recorded.
    for (long frame = 0; frame < 3; ++frame) {
        replayed.BeginFrame();
        EXPECT_EQ(runner.ApplyFrame(frame, replayed).quit, frame == 2);
    }
    EXPECT_EQ(replayHeard.calls, heard.calls) << text;
}

TEST(Recording, TheStoreDigestTellsEveryKeyValueAndType) {
    using Entries = engine::KeyValueStore::Entries;
    const std::string digest = app::StoreDigest({{"CoinNumber", 500}, {"SignDataPrefs", "2026-05-01"}});
    EXPECT_EQ(app::StoreDigest({{"CoinNumber", 500}, {"SignDataPrefs", "2026-05-01"}}), digest);
    // These differ in turn by a value, by a type (the text 500 against the number 500), by a
    // missing key and by having no entries.
    for (const Entries& other : {Entries{{"CoinNumber", 501}, {"SignDataPrefs", "2026-05-01"}},
                                 Entries{{"CoinNumber", "500"}, {"SignDataPrefs", "2026-05-01"}},
                                 Entries{{"CoinNumber", 500}}, Entries{}})
        EXPECT_NE(app::StoreDigest(other), digest);
}

} // namespace
