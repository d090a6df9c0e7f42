#pragma once

#include <string>

namespace engine {

// The sound device behind every AudioSource; the platform layer implements it with OpenAL.
// Clips are named after their file in assets/sounds without the extension ("coin").
// A voice plays one clip at a time, like an OpenAL source.
class AudioBackend {
public:
    using ClipId = int;
    using VoiceId = int;

    virtual ~AudioBackend() = default;

    // Loads the clip once and returns the same id ever after; throws std::runtime_error naming the file
    // when it is missing or cannot be read.
    virtual ClipId LoadClip(const std::string& name) = 0;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Plays the clip from its start, cutting off whatever the voice was playing.
    virtual void Play(VoiceId voice, ClipId clip) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // A pitch of 0 or less plays on silently: the voice still counts as playing.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // The backend every AudioSource uses; a silent NullAudioBackend until the app sets one.
    static AudioBackend& Current();
    // The app keeps ownership, and must keep it alive until every scene is gone; nullptr goes back to the
    // silent one.
    static void SetCurrent(AudioBackend* backend);
};

} // namespace engine
