#include "engine/tween/TweenSystem.h"

namespace engine {

void TweenSystem::Update(float, float) {}

} // namespace engine
