#pragma once

namespace engine {

// Placeholder until the tween facility lands: Scene calls Update once per frame.
class TweenSystem {
public:
    void Update(float scaledDelta, float unscaledDelta);
};

} // namespace engine
