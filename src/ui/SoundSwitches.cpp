/*
 * Flips a manager's live flag, copies it to the store and has the manager apply it through Init.
 * The two readers look at the live flags, not the store, so a caller can redraw its switches right
 * after a press.
 */
#include "ui/SoundSwitches.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "audio/MusicManager.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/StoredKeys.h"

namespace skyhop {
namespace {

// Any non-zero value counts as on, as in the readers below: 1 or 2 becomes 0, and 0 becomes 1.
int Toggled(int isOpen) {
    return isOpen == 0 ? 1 : 0;
}

} // namespace

void SwitchMusic(const engine::Component& asker) {
    AudioManager::Required(asker).PlayAudio(clips::kUiSwitch, true);
    MusicManager& music = MusicManager::Required(asker);
    music.MusicIsOpen = Toggled(music.MusicIsOpen);
    asker.scene().Store().SetInt(keys::kMusicIsOpen, music.MusicIsOpen);
    // Comes last, when the flag and its stored copy both hold the new value.
    music.Init();
}

void SwitchAudio(const engine::Component& asker) {
    AudioManager& audio = AudioManager::Required(asker);
    audio.PlayAudio(clips::kUiSwitch, true);
    audio.AudioIsOpen = Toggled(audio.AudioIsOpen);
    asker.scene().Store().SetInt(keys::kAudioIsOpen, audio.AudioIsOpen);
    audio.Init();
}

bool MusicIsOn(const engine::Component& asker) {
    return MusicManager::Required(asker).MusicIsOpen != 0;
}

bool AudioIsOn(const engine::Component& asker) {
    return AudioManager::Required(asker).AudioIsOpen != 0;
}

} // namespace skyhop
