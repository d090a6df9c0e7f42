#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"

#include <vector>

namespace skyhop {

// Plays every sound effect on one source, so each new effect replaces the one before it.
class AudioManager : public engine::Singleton<AudioManager> {
public:
    engine::AudioSource* clickAudio = nullptr;
    std::vector<engine::AudioClip> gameClips; // play events, indices 0 to 16
    std::vector<engine::AudioClip> uiClips;   // interface events, indices 0 to 5
    int AudioIsOpen = 1;

    void Awake() override;
    void Init();
    void PlayAudio(int index, bool IsUI);
    // A short rumble of the gamepads that have one; off with the sound effects.
    void Rumble(float strength, int milliseconds);
};

} // namespace skyhop
