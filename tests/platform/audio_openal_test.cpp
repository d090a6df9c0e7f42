/*
 * Checks that sound files load, that voices play them, and what happens when sources or the audio
 * device run out. The fixture points SKYHOP_ASSETS at a temporary directory, so bytes written
 * there come back through LoadClip as clips, which are then played on voices and observed with
 * IsPlaying. Log lines land in a vector that tests compare in full. Environment variables and the
 * log sink belong to the whole process, so the teardown puts the assets path back and detaches the
 * sink. The last test runs in a child process, because it needs a different driver choice.
 */
#include "engine/Log.h"
#include "engine/audio/NullAudioBackend.h"
#include "platform/OpenAlAudio.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct WavFormat {
    const char* name;
    std::uint16_t tag; // 1 integer samples, 3 floating point
    std::uint16_t channels;
    std::uint16_t bits;
};

// Appends the low bytes of value, lowest first, as RIFF files store numbers: 4446 (0x115E) in 4
// bytes becomes 5E 11 00 00. Higher bytes are dropped, and bytes must not exceed 4, since a shift
// by 32 is undefined.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A tenth of a second of quiet noise in the given format.
std::string MakeWav(const WavFormat& format) {
    constexpr std::uint32_t kRate = 22050;
    const std::uint32_t frames = kRate / 10;
    // One sample for each channel: quad16 gives 4 * 2 = 8 bytes, so its 2205 frames take 17640.
    // The formats used here have even data sizes; mono 8-bit would give an odd 2205, for which
    // RIFF wants a pad byte.
    const std::uint32_t blockAlign = format.channels * (format.bits / 8u);
    const std::uint32_t dataSize = frames * blockAlign;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte start: 36 header bytes follow it before the samples,
    // so mono16 writes 36 + 4410 = 4446.
    PutLe(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, format.tag, 2);
    PutLe(wav, format.channels, 2);
    PutLe(wav, kRate, 4);
    PutLe(wav, kRate * blockAlign, 4);
    PutLe(wav, blockAlign, 2);
    PutLe(wav, format.bits, 2);
    wav += "data";
    PutLe(wav, dataSize, 4);
    for (std::uint32_t i = 0; i < dataSize; ++i)
        wav.push_back(static_cast<char>(i % 7));
    return wav;
}

class OpenAlAudioTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, ahead of any device being opened. The final 0
    // keeps a driver already chosen in the environment.
    static void SetUpTestSuite() {
        setenv("ALSOFT_DRIVERS", "null", 0); // a device that needs no sound card
    }
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's
        // directories.
        root = fs::temp_directory_path() / ("skyhop_audio_test_" + std::to_string(::getpid()));
        fs::create_directories(root / "sounds");
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // empty optional means the variable was unset, and TearDown then unsets it again.
        if (const char* assets = std::getenv("SKYHOP_ASSETS")) savedAssets = assets;
        setenv("SKYHOP_ASSETS", root.c_str(), 1);
        engine::SetLogSink([](std::string_view line,
                              void* out) { static_cast<std::vector<std::string>*>(out)->emplace_back(line); },
                           &lines);
    }
    void TearDown() override {
        // Detached before the fixture dies, as the sink holds a pointer to lines.
        engine::SetLogSink(nullptr, nullptr);
        if (savedAssets) {
            setenv("SKYHOP_ASSETS", savedAssets->c_str(), 1);
        } else {
            unsetenv("SKYHOP_ASSETS");
        }
        fs::remove_all(root);
    }
    void WriteSound(const std::string& name, const std::string& bytes, const char* extension = ".wav") const {
        std::ofstream(root / "sounds" / (name + extension), std::ios::binary) << bytes;
    }

    fs::path root;
    std::optional<std::string> savedAssets;
    std::vector<std::string> lines;
};

TEST_F(OpenAlAudioTest, LoadsEveryCommonWavFormatOnce) {
    const std::vector<WavFormat> formats = {
        {"mono16", 1, 1, 16}, {"stereo8", 1, 2, 8}, {"quad16", 1, 4, 16}, {"float32", 3, 1, 32}};
    platform::OpenAlAudio audio;
    const auto voice = audio.CreateVoice();
    for (const WavFormat& format : formats) {
        WriteSound(format.name, MakeWav(format));
        const auto clip = audio.LoadClip(format.name);
        EXPECT_EQ(audio.LoadClip(format.name), clip) << "a clip is loaded once";
        audio.Play(voice, clip);
        // The clip lasts a tenth of a second and does not loop, so the check has to follow Play
        // directly.
        EXPECT_TRUE(audio.IsPlaying(voice)) << format.name;
    }
}

// The shipped sounds are Ogg Vorbis; an Ogg file is taken before a WAV of the same name.
TEST_F(OpenAlAudioTest, LoadsTheShippedOggMusicBeforeAWavOfTheSameName) {
    // Stops the test here when unset, since the next line dereferences the optional.
    ASSERT_TRUE(savedAssets) << "SKYHOP_ASSETS names the build's assets";
    fs::copy_file(fs::path(*savedAssets) / "sounds" / "music_loop.ogg", root / "sounds" / "music_loop.ogg");
    // This WAV cannot be loaded, so a clip that plays must have come from the Ogg file.
    WriteSound("music_loop", "RIFF\x10\0\0\0WAVEjunk");
    platform::OpenAlAudio audio;
    const auto voice = audio.CreateVoice();
    audio.Play(voice, audio.LoadClip("music_loop"));
    EXPECT_TRUE(audio.IsPlaying(voice));
}

TEST_F(OpenAlAudioTest, MissingOrBrokenClipIsAnErrorNamingTheFile) {
    WriteSound("broken", "RIFF\x10\0\0\0WAVEjunk");
    WriteSound("broken_ogg", "OggS junk", ".ogg");
    platform::OpenAlAudio audio;
    for (const auto& [name, file] : {std::pair{"missing", "missing.wav"}, std::pair{"broken", "broken.wav"},
                                     std::pair{"broken_ogg", "broken_ogg.ogg"}}) {
        try {
            audio.LoadClip(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string path = (root / "sounds" / file).string();
            // rfind with position 0 matches at the start alone, so the message has to begin with
            // the full path, a colon and a space. With neither file present, the WAV path is the
            // one named.
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        }
    }
}

TEST_F(OpenAlAudioTest, VoicePlaysLoopsStopsAndStaysPlayingAtPitchZero) {
    WriteSound("music", MakeWav({"music", 1, 1, 16}));
    platform::OpenAlAudio audio;
    const auto voice = audio.CreateVoice();
    const auto clip = audio.LoadClip("music");
    EXPECT_FALSE(audio.IsPlaying(voice));
    // Looping keeps the short clip from running out between Play and the checks, so a later stop
    // can be put down to Stop.
    audio.SetLoop(voice, true);
    audio.SetPitch(voice, 0);
    audio.Play(voice, clip);
    EXPECT_TRUE(audio.IsPlaying(voice)) << "pitch 0 plays on, silently";
    audio.SetPitch(voice, 0.5f);
    audio.SetVolume(voice, 0.25f);
    audio.Play(voice, clip);
    EXPECT_TRUE(audio.IsPlaying(voice)) << "playing again starts over";
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(OpenAlAudioTest, VoicesBeyondTheSourcesStaySilentAfterOneLogLine) {
    WriteSound("coin", MakeWav({"coin", 1, 1, 16}));
    platform::OpenAlAudio audio;
    const auto clip = audio.LoadClip("coin");
    std::vector<engine::AudioBackend::VoiceId> voices;
    // More voices than there are sources; CreateVoice still hands out an id when none is left.
    for (int i = 0; i < 600; ++i)
        voices.push_back(audio.CreateVoice());
    // With looping on, a voice that did get a source would still be playing at the check, so false
    // really means silent.
    audio.SetLoop(voices.back(), true);
    audio.Play(voices.back(), clip);
    EXPECT_FALSE(audio.IsPlaying(voices.back()));
    EXPECT_EQ(lines, (std::vector<std::string>{"audio: no OpenAL source left, new sounds stay silent"}));

    // The first voice was made while sources were free, so destroying it gives one back; the last
    // voice has none to give.
    audio.DestroyVoice(voices.front());
    const auto reused = audio.CreateVoice();
    audio.SetLoop(reused, true);
    audio.Play(reused, clip);
    EXPECT_TRUE(audio.IsPlaying(reused)) << "a given-back source serves the next voice";
}

TEST_F(OpenAlAudioTest, OpenAudioRunsSilentWithoutADevice) {
    EXPECT_NE(dynamic_cast<platform::OpenAlAudio*>(platform::OpenAudio(false).get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(platform::OpenAudio(true).get()), nullptr);
    EXPECT_TRUE(lines.empty()) << "headless is silent by choice";

    // A device name that cannot be opened forces the fallback. It comes after the empty-log check
    // because lines keeps growing through the test.
    const auto fallback = platform::OpenAudio(false, "no such device");
    EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(fallback.get()), nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"audio: no audio device, running silent"}));
}

} // namespace

namespace {

// Without a sound card ALSA and OpenAL Soft print a dozen lines of their own; only the game's line shows.
TEST(OpenAudioOutput, NoDeviceSaysOnlyTheGamesLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: OpenAL reads its driver list once
    // The child's stderr is matched against the whole pattern. The line is optional, so a child
    // that does open a device and prints nothing passes too. The explicit exit is needed, as a
    // statement that merely finishes fails a death test.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1); // no card, as on a server
            platform::OpenAudio(false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^(audio: no audio device, running silent\n)?$");
}

} // namespace
