#pragma once

#include "engine/Math.h"

#include <memory>
#include <vector>

namespace engine {

class Collider2D;

// The scene's 2D physics: Box2D bodies kept in step with the objects' transforms, and trigger hooks.
// Box2D reports a pair of shapes only when at least one of their bodies is dynamic.
class PhysicsWorld {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // Moves bodies whose objects were moved, simulates dt seconds, writes dynamic and kinematic bodies back
    // into their transforms, then delivers the trigger-entered hooks of the contacts that began.
    void Step(float dt);

    // The enabled shapes of active objects that contain the point, where the objects stand now.
    std::vector<Collider2D*> OverlapPoint(Vec2 worldPoint);
    // The first shape OverlapPoint finds, or null.
    Collider2D* OverlapPointFirst(Vec2 worldPoint);

    // Bodies in the world, enabled or not.
    int BodyCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    Impl& impl() { return *impl_; }

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
