#pragma once

#include "audio/AudioManager.h"
#include "audio/Clips.h"

namespace skyhop {

// The interface click; silent while the scene is torn down and the sound manager is already gone.
inline void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(clips::kUiClick, true);
}

} // namespace skyhop
