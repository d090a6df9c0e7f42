#include "audio/AudioManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <initializer_list>
#include <vector>

namespace skyhop {

void AudioManager::Awake() {
    Singleton::Awake();
    clickAudio = GetComponent<engine::AudioSource>();
    // Every clip plays on this one source: room for the longest name, so a play does not allocate.
    for (const std::vector<engine::AudioClip>* clips : {&gameClips, &uiClips}) {
        for (const engine::AudioClip& clip : *clips)
            clickAudio->clip.name.reserve(clip.name.size());
    }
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

void AudioManager::Rumble(float strength, int milliseconds) {
    if (AudioIsOpen != 0) scene().rumble = {strength, milliseconds};
}

} // namespace skyhop
