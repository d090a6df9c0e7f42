#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Sound through an OpenAL device. Clips are read from assets/sounds/<name>.ogg (or .wav) once and kept;
// voices take their OpenAL source from a pool and give it back when they go.
class OpenAlAudio : public engine::AudioBackend {
public:
    // Opens the named device, or the default one when the name is empty; throws std::runtime_error when
    // it cannot.
    explicit OpenAlAudio(const std::string& deviceName = {});
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    ClipId LoadClip(const std::string& name) override;
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, ClipId clip) override;
    void Stop(VoiceId voice) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct Device;
    struct Voice {
        unsigned source = 0; // 0: none could be had, so the voice stays silent
        float pitch = 1;
        float volume = 1;
    };

    unsigned TakeSource();
    Voice* Find(VoiceId voice);
    void ApplyPitchAndVolume(const Voice& voice) const;

    std::unique_ptr<Device> device_;
    std::map<std::string, ClipId> clipIds_;
    std::vector<unsigned> buffers_; // clip id - 1 indexes this
    std::vector<unsigned> freeSources_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    bool loggedNoSource_ = false;
};

// The game's sound: the silent null backend when headless or, after one log line, when no device can be
// opened; otherwise OpenAL on the named device (the default one when empty).
std::unique_ptr<engine::AudioBackend> OpenAudio(bool headless, const std::string& deviceName = {});

} // namespace platform
