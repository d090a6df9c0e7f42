/*
 * Init starts the looping music at pitch 1 or 0, and once isOverMusic is set, Update lowers the
 * pitch each frame and then stops it.
 */
#include "audio/MusicManager.h"

#include "engine/Time.h"
#include "engine/scene/GameObject.h"

namespace skyhop {
namespace {

constexpr float kSlowestPitch = 0.3f;
// From pitch 1 down to 0.3 takes 0.7 / 0.8, about 0.88 seconds.
constexpr float kSlowDownPerSecond = 0.8f;

} // namespace

void MusicManager::Awake() {
    Singleton::Awake();
    bgAudio = GetComponent<engine::AudioSource>();
}

void MusicManager::Init() {
    bgAudio->SetPitch(MusicIsOpen != 0 ? 1.0f : 0.0f); // any stored non-zero means on
    bgAudio->Play();
    bgAudio->SetLoop(true);
    isOverMusic = false;
}

void MusicManager::Update() {
    if (!isOverMusic) return;
    if (bgAudio->Pitch() > kSlowestPitch) {
        bgAudio->SetPitch(bgAudio->Pitch() - kSlowDownPerSecond * time().deltaTime);
        return;
    }
    bgAudio->Stop();
    isOverMusic = false;
}

} // namespace skyhop
