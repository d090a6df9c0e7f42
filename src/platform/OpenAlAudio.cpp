/*
 * Plays the game's sounds through OpenAL. LoadClip decodes a file to 16-bit samples, puts them in
 * a buffer and returns an id; a voice stands for one source, to which Play attaches a clip's
 * buffer. Sources of destroyed voices are kept for later ones, and a voice that got no source
 * stays valid but silent. The device is opened before anything else and closes only after the
 * destructor has released sources and buffers. OpenAudio chooses between this backend and a silent
 * one.
 */
#include "platform/OpenAlAudio.h"

#include "engine/Log.h"
#include "engine/audio/NullAudioBackend.h"
#include "platform/AssetPaths.h"
#include "platform/QuietStandardError.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {
namespace {

// Signed 16-bit samples in the machine's own byte order, which OpenAL's 16-bit formats expect.
constexpr SDL_AudioFormat kSampleFormat = AUDIO_S16SYS;
constexpr int kMaxChannels = 2;

struct Pcm {
    std::vector<Uint8> bytes; // 16-bit samples, mono or stereo
    int channels = 1;
    int frequency = 0;
};

struct WavDeleter {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};

[[noreturn]] void FailToRead(const std::string& path, const std::string& problem) {
    throw std::runtime_error(path + ": " + problem);
}

// Reads a WAV file as 16-bit mono or stereo, converting other sample formats and channel counts.
Pcm ReadWav(const std::string& path) {
    SDL_AudioSpec wavFormat;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wavFormat, &raw, &length) == nullptr) FailToRead(path, SDL_GetError());
    // Owns SDL's memory from here on, so the throws below release it too.
    const std::unique_ptr<Uint8, WavDeleter> owned(raw);

    Pcm wav;
    wav.channels = std::min<int>(wavFormat.channels, kMaxChannels);
    wav.frequency = wavFormat.freq;
    SDL_AudioCVT cvt;
    // The rate is the same on both sides: only sample format and channel count change, and OpenAL
    // is told the file's own rate.
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                        kSampleFormat, static_cast<Uint8>(wav.channels), wavFormat.freq);
    if (built < 0) FailToRead(path, std::string("cannot convert its samples: ") + SDL_GetError());
    // SDL converts in place and may need len_mult times the input on the way: 1000 bytes with a
    // len_mult of 2 take 2000. The lower bound of 1 keeps room for the copy below.
    wav.bytes.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(wav.bytes.data(), raw, length);
    if (cvt.needed) {
        cvt.buf = wav.bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
            FailToRead(path, std::string("cannot convert its samples: ") + SDL_GetError());
        // Cuts the spare room off, which would otherwise be played as sound after the clip.
        wav.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        wav.bytes.resize(length);
    }
    return wav;
}

struct SamplesDeleter {
    // stb_vorbis allocates its output with malloc, so it must go back through free.
    void operator()(short* samples) const { std::free(samples); }
};

// Reads an Ogg Vorbis file as 16-bit mono or stereo (stereo keeps the first two channels).
Pcm ReadOgg(const std::string& path) {
    int channels = 0;
    int frequency = 0;
    short* raw = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &frequency, &raw);
    // Takes ownership before the check, so a failure after decoding leaks nothing.
    const std::unique_ptr<short, SamplesDeleter> owned(raw);
    if (frames < 0 || raw == nullptr || channels < 1 || frequency <= 0)
        FailToRead(path, "not a readable Ogg Vorbis file");
    Pcm wav;
    wav.channels = std::min(channels, kMaxChannels);
    wav.frequency = frequency;
    // A frame holds one sample per channel: 100 stereo frames take 100 * 2 * 2 = 400 bytes.
    wav.bytes.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(wav.channels) *
                     sizeof(short));
    auto* out = reinterpret_cast<short*>(wav.bytes.data());
    for (int frame = 0; frame < frames; ++frame) {
        // Reading steps by the file's channels, writing by those kept: in a six-channel file,
        // frame 2 is read from index 12 and written to index 4.
        for (int c = 0; c < wav.channels; ++c)
            out[frame * wav.channels + c] = raw[frame * channels + c];
    }
    return wav;
}

// A clip is NAME.ogg, or NAME.wav where there is no Ogg file.
Pcm ReadClip(const std::string& name, std::string& path) {
    const std::filesystem::path ogg = AssetFile("sounds", name + ".ogg");
    if (std::filesystem::exists(ogg)) {
        // Also handed back to the caller, which names the file in its own errors.
        path = ogg.string();
        return ReadOgg(path);
    }
    path = AssetFile("sounds", name + ".wav").string();
    return ReadWav(path);
}

} // namespace

struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    explicit Device(const std::string& name) {
        const QuietStandardError quiet; // the audio libraries' own lines when there is no device
        // A null name asks OpenAL for the default device.
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (device == nullptr) throw std::runtime_error("audio: cannot open device \"" + name + "\"");
        context = alcCreateContext(device, nullptr);
        if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
            // The destructor does not run when a constructor throws, so whatever has been opened
            // is closed here.
            Close();
            throw std::runtime_error("audio: cannot start the device \"" + name + "\"");
        }
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() { Close(); }

    // The order matters: a context must not be current when it is destroyed, and a device closes
    // only once its contexts are gone. The pointers are reset so that a second call finds nothing
    // to release.
    void Close() {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }
};

OpenAlAudio::OpenAlAudio(const std::string& deviceName) : device_(std::make_unique<Device>(deviceName)) {}

OpenAlAudio::~OpenAlAudio() {
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (const auto& [id, voice] : voices_) {
        if (voice.source != 0) alDeleteSources(1, &voice.source);
    }
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

engine::AudioBackend::ClipId OpenAlAudio::LoadClip(const std::string& name) {
    // A clip is decoded once; later requests for the name get the same id.
    if (const auto it = clipIds_.find(name); it != clipIds_.end()) return it->second;
    std::string path;
    const Pcm wav = ReadClip(name, path);

    // OpenAL keeps an error until it is read, so an older one is cleared first and not blamed on
    // this clip.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) FailToRead(path, "no OpenAL buffer left for it");
    alBufferData(buffer, wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, wav.bytes.data(),
                 static_cast<ALsizei>(wav.bytes.size()), wav.frequency);
    if (alGetError() != AL_NO_ERROR) {
        // The buffer is not in buffers_ yet, so the destructor would not find it.
        alDeleteBuffers(1, &buffer);
        FailToRead(path, "OpenAL refused its samples");
    }
    buffers_.push_back(buffer);
    // Ids start at 1: the first clip gets 1 and lies at index 0. Play subtracts the one again and
    // ignores ids outside the range.
    const ClipId id = static_cast<ClipId>(buffers_.size());
    clipIds_.emplace(name, id);
    return id;
}

// Reuses a returned source before asking OpenAL for a new one. The result 0 means that there is
// none; the warning about it is logged once per backend.
unsigned OpenAlAudio::TakeSource() {
    if (!freeSources_.empty()) {
        const ALuint source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return source;
    if (!loggedNoSource_) {
        engine::Warn("audio: no OpenAL source left, new sounds stay silent");
        loggedNoSource_ = true;
    }
    return 0;
}

engine::AudioBackend::VoiceId OpenAlAudio::CreateVoice() {
    const VoiceId id = nextVoice_++;
    // Recorded even when the source is 0, so the caller gets a usable id and its later calls
    // simply have no effect.
    voices_[id] = Voice{TakeSource()};
    return id;
}

void OpenAlAudio::DestroyVoice(VoiceId voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (const ALuint source = it->second.source; source != 0) {
        // Back to the pool as a fresh source.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alSourcei(source, AL_LOOPING, AL_FALSE);
        alSourcef(source, AL_PITCH, 1);
        alSourcef(source, AL_GAIN, 1);
        freeSources_.push_back(source);
    }
    voices_.erase(it);
}

// Null stands for an unknown voice as well as for one without a source, so the callers treat both
// as nothing to do.
OpenAlAudio::Voice* OpenAlAudio::Find(VoiceId voice) {
    const auto it = voices_.find(voice);
    return it != voices_.end() && it->second.source != 0 ? &it->second : nullptr;
}

void OpenAlAudio::Play(VoiceId voice, ClipId clip) {
    Voice* v = Find(voice);
    if (v == nullptr || clip < 1 || clip > static_cast<ClipId>(buffers_.size())) return;
    // A source takes a new buffer only when stopped.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(clip - 1)]));
    alSourcePlay(v->source);
}

void OpenAlAudio::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) alSourceStop(v->source);
}

void OpenAlAudio::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudio::ApplyPitchAndVolume(const Voice& voice) const {
    // OpenAL's pitch must be above 0, so silence keeps the last pitch and turns the gain down instead.
    if (voice.pitch > 0) alSourcef(voice.source, AL_PITCH, voice.pitch);
    // The voice keeps its volume meanwhile: at volume 0.8, pitch 0 gives gain 0, and a later pitch
    // of 1 brings back 0.8.
    alSourcef(voice.source, AL_GAIN, voice.pitch > 0 ? voice.volume : 0);
}

void OpenAlAudio::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->pitch = pitch;
        ApplyPitchAndVolume(*v);
    }
}

void OpenAlAudio::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        // OpenAL rejects a negative gain, so anything below 0 becomes silence.
        v->volume = std::max(volume, 0.0f);
        ApplyPitchAndVolume(*v);
    }
}

bool OpenAlAudio::IsPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.source == 0) return false;
    // Stays at this value if the query fails, so the voice then counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Sound is optional: headless, or when the device cannot be started, the caller gets the silent
// backend instead of an error or a null pointer.
std::unique_ptr<engine::AudioBackend> OpenAudio(bool headless, const std::string& deviceName) {
    if (!headless) {
        try {
            return std::make_unique<OpenAlAudio>(deviceName);
        } catch (const std::runtime_error&) {
            engine::Warn("audio: no audio device, running silent");
        }
    }
    return std::make_unique<engine::NullAudioBackend>();
}

} // namespace platform
