#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace skyhop {

// Words for the pointer the player has, chosen each time the label shows: a finger slides and taps on a touch
// screen, a mouse drags and clicks. Sits on the label's object.
class PointerWords : public engine::Component {
public:
    std::string touchText;
    std::string mouseText;

    void OnEnable() override;
};

} // namespace skyhop
