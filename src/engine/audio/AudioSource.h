#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

// A sound, named after its file in assets/sounds without the extension ("coin"); empty is no sound.
struct AudioClip {
    std::string name;

    // Loads it into the current backend now, so that a missing file is reported while the scene is set up.
    static AudioClip Load(std::string name);
    bool operator==(const AudioClip&) const = default;
};

// A backend voice, given back to its backend when this goes.
class AudioVoice {
public:
    AudioVoice() = default;
    explicit AudioVoice(AudioBackend& backend) : backend_(&backend), id_(backend.CreateVoice()) {}
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;
    ~AudioVoice() { Release(); }

    explicit operator bool() const { return backend_ != nullptr; }
    AudioBackend& Backend() const { return *backend_; }
    AudioBackend::VoiceId Id() const { return id_; }

private:
    void Release();

    AudioBackend* backend_ = nullptr; // not owned: the app keeps the backend alive
    AudioBackend::VoiceId id_ = 0;
};

// Plays one clip at a time through the current backend. Loop, pitch and volume reach a playing sound at
// once; a pitch of 0 keeps it playing, silently.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool playOnAwake = false; // play whenever the component is enabled

    AudioSource() = default;
    // A copy takes the settings and gets a voice of its own.
    AudioSource(const AudioSource& other);

    // Plays clip from its start, cutting off what was playing; with no clip it only stops. Throws
    // std::runtime_error when the clip cannot be loaded (see AudioClip::Load).
    void Play();
    void Stop();
    bool IsPlaying() const;

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // The backend's id of this source's voice; 0 until it first plays.
    AudioBackend::VoiceId Voice() const { return voice_.Id(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioVoice& EnsureVoice();

    bool loop_ = false;
    float pitch_ = 1;
    float volume_ = 1;
    AudioVoice voice_;
};

} // namespace engine
