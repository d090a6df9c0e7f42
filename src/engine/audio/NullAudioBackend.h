#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// No device: keeps each voice's state so that game logic and tests can read it. It never reads a file,
// and a clip, looping or not, plays until it is stopped or replaced.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip; // the name of the clip last played
        bool playing = false;
        bool loop = false;
        float pitch = 1;
        float volume = 1;
        int plays = 0; // how often Play was called
    };

    ClipId LoadClip(const std::string& name) override;
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, ClipId clip) override;
    void Stop(VoiceId voice) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    // The state of a live voice; nullptr once it is destroyed or for an unknown id.
    const Voice* Find(VoiceId voice) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    // Heard: playing at a pitch and volume above 0.
    bool IsAudible(VoiceId voice) const;

private:
    Voice* Get(VoiceId voice);

    std::vector<std::string> clips_; // id - 1 indexes this
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
};

} // namespace engine
