#include "audio/AudioManager.h"

#include "engine/scene/GameObject.h"

namespace skyhop {

void AudioManager::Awake() {
    Singleton::Awake();
    clickAudio = GetComponent<engine::AudioSource>();
}

void AudioManager::Init() {
    clickAudio->SetPitch(AudioIsOpen != 0 ? 1.0f : 0.0f); // any stored non-zero means on
}

void AudioManager::PlayAudio(int index, bool IsUI) {
    if (clickAudio == nullptr) return;
    const std::vector<engine::AudioClip>& clips = IsUI ? uiClips : gameClips;
    if (index < 0 || index >= static_cast<int>(clips.size())) return;
    clickAudio->clip = clips[static_cast<std::size_t>(index)];
    clickAudio->Play();
}

} // namespace skyhop
