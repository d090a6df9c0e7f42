#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <string>

namespace engine {
class Image;
}

namespace skyhop {

// The start screen's pictures of the chosen hero: the one bouncing above PLAY and the one leaping in the
// title.
class UIstartGameAni : public engine::Component {
public:
    engine::Image* _image = nullptr;
    engine::Image* leapingHero = nullptr;
    std::array<std::string, 6> players; // hero sprites by hero index

    void SwitchPlayerAni();
    // The bounce sound, for the hero's idle animation or a control.
    void SoundPlay();
};

} // namespace skyhop
