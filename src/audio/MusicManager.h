#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"

namespace skyhop {

// Loops the background music and, after a lost run, slows it down until it stops.
class MusicManager : public engine::Singleton<MusicManager> {
public:
    engine::AudioSource* bgAudio = nullptr;
    bool isOverMusic = false;
    int MusicIsOpen = 1;

    void Awake() override;
    void Init();
    void Update() override;
};

} // namespace skyhop
