#include "ui/UIstartGameAni.h"

#include "audio/AudioManager.h"
#include "audio/Clips.h"
#include "engine/ui/Image.h"
#include "player/DataManger.h"

namespace skyhop {

void UIstartGameAni::SwitchPlayerAni() {
    const int index = DataManger::Required(*this).playerIndex;
    // A stored index from outside 0-5 shows the first hero rather than reading past the pictures.
    const bool known = index >= 0 && index < static_cast<int>(players.size());
    _image->sprite = players[known ? static_cast<std::size_t>(index) : 0];
    if (leapingHero != nullptr) leapingHero->sprite = _image->sprite;
}

void UIstartGameAni::SoundPlay() {
    AudioManager::Required(*this).PlayAudio(clips::kBounce, false);
}

} // namespace skyhop
