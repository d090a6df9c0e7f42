#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

class b2Body;
struct b2BodyDef;

namespace engine {

class Collider2D;

enum class BodyType { Dynamic, Kinematic };

// A body that moves its object: dynamic (gravity, impulses) or kinematic (moves only at its velocity).
// It never turns, and sleeps only when allowed. Its object's colliders become its shapes.
class Rigidbody2D : public Component {
public:
    static constexpr float kDefaultMass = 1;

    Rigidbody2D() = default;
    // Copies the settings; the copy makes its own body.
    Rigidbody2D(const Rigidbody2D& other);

    BodyType Type() const { return type_; }
    // Switching keeps the velocity; a kinematic body ignores gravity and impulses.
    void SetType(BodyType type);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // The body's mass whatever the size of its shapes; must be positive.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Changes the velocity at once by impulse / mass; ignored by a kinematic body.
    void AddImpulse(Vec2 impulse);

    // A sleeping body is left out of the simulation until a velocity, an impulse, a new gravity scale or a
    // type is set. It still meets awake bodies, and it moves when its object is moved, but two sleeping
    // bodies do not meet each other. Off by default.
    bool SleepAllowed() const { return sleepAllowed_; }
    void SetSleepAllowed(bool allowed);

    // While this component is off, its body leaves the physics world instead of staying in it disabled, and
    // comes back as it was (pose, velocity, awake or asleep, shape), so Box2D has a body fewer to walk each
    // step. Box2D puts a body made again first in its list, which changes the order in which its own moves
    // reach the broad phase: only for bodies that rest where their objects put them while they have a shape.
    // A body with more than one shape, or whose time at rest is not known, stays in the world. Off by
    // default.
    bool LeavesWorldWhileOff() const { return leavesWorldWhileOff_; }
    void SetLeavesWorldWhileOff(bool leaves) { leavesWorldWhileOff_ = leaves; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;

    void ApplyMass();
    // Takes the body out of the world when it can come back as it is.
    bool LeaveWorld();
    // Makes the body again, disabled, with its shape.
    void ComeBack();
    // The body a shape of this object rides on; one out of the world comes back for it.
    b2Body& BodyForShape();
    b2BodyDef HeldState() const;

    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = kDefaultMass;
    bool sleepAllowed_ = false;
    bool leavesWorldWhileOff_ = false;
    Vec2 velocity_;     // held here until the body exists, and while it is out of the world
    bool awake_ = true; // while out of the world
    bool out_ = false;
    Collider2D* heldShape_ = nullptr; // made again when the body comes back
    b2Body* body_ = nullptr;
};

} // namespace engine
