/*
 * Checks AudioSource against a NullAudioBackend, which plays nothing but records each voice's
 * clip, settings and number of plays. The fixture makes its backend the current one before a test
 * and takes it away afterwards. The tests drive a source, then look up its voice in the backend to
 * see what arrived there. The last test uses no fixture and covers the backend in use when none
 * has been set.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioBackend::SetCurrent(&backend); }
    // The backend dies with the fixture, so it must not stay the current one.
    void TearDown() override { AudioBackend::SetCurrent(nullptr); }
    AudioSource& MakeSource(const char* clip) {
        AudioSource& source = scene.CreateObject("Audio").AddComponent<AudioSource>();
        source.clip = {clip};
        return source;
    }
    const NullAudioBackend::Voice& VoiceOf(const AudioSource& source) const {
        const NullAudioBackend::Voice* voice = backend.Find(source.Voice());
        EXPECT_NE(voice, nullptr) << "the source has no voice";
        static const NullAudioBackend::Voice none;
        return voice != nullptr ? *voice : none;
    }

    NullAudioBackend backend; // declared first, so it outlives the scene's voices
    Scene scene;
};

TEST_F(AudioSourceTest, PlayStartsTheClipOverAndStopStopsIt) {
    AudioSource& source = MakeSource("coin");
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(VoiceOf(source).clip, "coin");

    source.clip = {"stomp"};
    source.Play();
    EXPECT_EQ(VoiceOf(source).clip, "stomp") << "one clip at a time: the new one replaces the old";
    // Both plays are counted on one voice: the second clip took over the voice of the first.
    EXPECT_EQ(VoiceOf(source).plays, 2);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.clip = {};
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "playing no clip stops the source";
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceBeforeAndAfterItExists) {
    AudioSource& source = MakeSource("music");
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(VoiceOf(source).loop);
    EXPECT_FLOAT_EQ(VoiceOf(source).volume, 0.5f);

    source.SetPitch(0.6f);
    source.SetLoop(false);
    EXPECT_FLOAT_EQ(VoiceOf(source).pitch, 0.6f);
    EXPECT_FALSE(VoiceOf(source).loop);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.6f);
}

TEST_F(AudioSourceTest, PitchZeroPlaysOnSilently) {
    // The music switch: pitch 0 before Play, then Play from the start and loop.
    AudioSource& music = MakeSource("music");
    music.SetPitch(0);
    music.Play();
    music.SetLoop(true);
    EXPECT_TRUE(music.IsPlaying());
    // Playing and audible are separate: at pitch 0 the source still counts as playing.
    EXPECT_FALSE(backend.IsAudible(music.Voice()));

    music.SetPitch(1);
    // Raising the pitch is enough to be heard; no second Play is needed.
    EXPECT_TRUE(backend.IsAudible(music.Voice()));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject& object = scene.CreateObject("Music");
    // Kept inactive until clip and playOnAwake are set, since enabling is what reads them.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = {"music"};
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, CopyTakesTheSettingsAndHasAVoiceOfItsOwn) {
    AudioSource& original = MakeSource("coin");
    original.SetLoop(true);
    original.SetPitch(0.5f);
    original.Play();

    GameObject& copyObject = scene.Instantiate(original.gameObject());
    AudioSource& copy = *copyObject.GetComponent<AudioSource>();
    EXPECT_EQ(copy.clip, original.clip);
    EXPECT_TRUE(copy.Loop());
    EXPECT_FLOAT_EQ(copy.Pitch(), 0.5f);
    EXPECT_FALSE(copy.IsPlaying()) << "the copy does not share the original's voice";

    copy.Play();
    EXPECT_NE(copy.Voice(), original.Voice());
    copy.Stop();
    // Stopping the copy must leave the original running, which a shared voice would not allow.
    EXPECT_TRUE(original.IsPlaying());
    EXPECT_EQ(backend.VoiceCount(), 2);

    scene.Destroy(copyObject);
    // A zero-length step lets the scene finish the removal before the voices are counted.
    scene.Step(0);
    EXPECT_EQ(backend.VoiceCount(), 1) << "a destroyed source gives its voice back";
}

TEST(AudioBackendTest, IsSilentUntilTheAppSetsOne) {
    // Holds in whatever order the tests run, because the fixture's TearDown resets the current
    // backend.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioBackend::Current()), nullptr);
    NullAudioBackend mine;
    AudioBackend::SetCurrent(&mine);
    EXPECT_EQ(&AudioBackend::Current(), &mine);
    // Reset before mine goes out of scope; Current then hands out another backend, not a null.
    AudioBackend::SetCurrent(nullptr);
    EXPECT_NE(&AudioBackend::Current(), &mine);
}

} // namespace
