/*
 * Forwards a component's requests to its owner's scene, which holds the clock, input, random
 * source, routines and delayed calls. Apart from IsActiveAndEnabled and SetEnabled these need an
 * owner, so a component's constructor cannot use them.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
const Time& Component::time() const {
    return scene().time;
}
const InputState& Component::input() const {
    return scene().input;
}
Random& Component::random() const {
    return scene().random;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored; without an owner, during loading or under an inactive object,
    // nothing more happens and the scene is not told.
    if (owner_ == nullptr || scene().IsLoading() || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        scene().EnableComponent(*this);
    } else {
        scene().DisableComponent(*this);
    }
}

void Component::StartRoutine(Routine routine) {
    scene().AddRoutine(*this, std::move(routine));
}

void Component::Destroy(GameObject& object) const {
    scene().Destroy(object);
}

void Component::ScheduleCall(Method method, float delay) {
    scene().ScheduleCall(*this, method, delay);
}

} // namespace engine
