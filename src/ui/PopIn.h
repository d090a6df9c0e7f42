#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace skyhop {

// Shows the object grown from nothing to its full size over the given time.
inline void PopIn(engine::GameObject& object, float seconds) {
    object.SetActive(true);
    object.scene().Tweens().Scale(object, {1, 1, 1}, seconds).From(engine::Vec3{0, 0, 0}).Decorative();
}

} // namespace skyhop
