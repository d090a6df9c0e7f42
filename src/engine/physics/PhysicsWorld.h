#pragma once

namespace engine {

// Placeholder until the Box2D wrapper lands: Scene calls Step once per fixed step.
class PhysicsWorld {
public:
    // Synchronises bodies from transforms, simulates dt seconds, writes bodies back and delivers the
    // trigger-entered hooks of contacts that began.
    void Step(float dt);
};

} // namespace engine
