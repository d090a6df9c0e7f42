/*
 * Plays clips through a backend voice that is created only when a source first plays. The source
 * stores loop, pitch and volume itself and passes changes on only while it has a voice.
 */
#include "engine/audio/AudioSource.h"

#include <utility>

namespace engine {

AudioClip AudioClip::Load(std::string name) {
    // The id is dropped, as Play asks for it again by name.
    AudioBackend::Current().LoadClip(name);
    return {std::move(name)};
}

// Emptying other keeps its destructor from destroying the voice that has moved here.
AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : backend_(std::exchange(other.backend_, nullptr)), id_(std::exchange(other.id_, 0)) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    // Moving onto itself would otherwise destroy the voice first.
    if (this != &other) {
        Release();
        backend_ = std::exchange(other.backend_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AudioVoice::Release() {
    if (backend_ != nullptr) backend_->DestroyVoice(id_);
    backend_ = nullptr;
    id_ = 0;
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), playOnAwake(other.playOnAwake), loop_(other.loop_),
      pitch_(other.pitch_), volume_(other.volume_) {}

AudioVoice& AudioSource::EnsureVoice() {
    if (!voice_) {
        voice_ = AudioVoice(AudioBackend::Current());
        AudioBackend& backend = voice_.Backend();
        // A new voice needs the settings made before it existed.
        backend.SetLoop(voice_.Id(), loop_);
        backend.SetPitch(voice_.Id(), pitch_);
        backend.SetVolume(voice_.Id(), volume_);
    }
    return voice_;
}

void AudioSource::Play() {
    if (clip.name.empty()) {
        Stop();
        return;
    }
    AudioVoice& voice = EnsureVoice();
    // The id comes from the voice's own backend, which may no longer be the current one.
    voice.Backend().Play(voice.Id(), voice.Backend().LoadClip(clip.name));
}

void AudioSource::Stop() {
    if (voice_) voice_.Backend().Stop(voice_.Id());
}

bool AudioSource::IsPlaying() const {
    return voice_ && voice_.Backend().IsPlaying(voice_.Id());
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) voice_.Backend().SetLoop(voice_.Id(), loop);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (voice_) voice_.Backend().SetPitch(voice_.Id(), pitch);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (voice_) voice_.Backend().SetVolume(voice_.Id(), volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // The voice is kept, so the next Play reuses it.
    Stop();
}

} // namespace engine
