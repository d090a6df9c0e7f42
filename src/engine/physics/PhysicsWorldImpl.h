#pragma once

// Internal to the physics folder: the only header that includes Box2D.

#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Handle.h"

#include <box2d/box2d.h>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

struct ColliderShape;

// The collider that made a fixture.
Collider2D& ColliderOf(b2Fixture& fixture);
// Adds a trigger shape for collider to body; the body's mass stays the Rigidbody2D's.
b2Fixture* AddSensor(b2Body& body, const ColliderShape& shape, Collider2D& collider);

// Collects the overlaps that begin inside b2World::Step, so their hooks can run once it has returned.
class BegunContacts : public b2ContactListener {
public:
    struct Pair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };

    void BeginContact(b2Contact* contact) override;
    // Hands over the pairs that began; the two buffers trade places, so no step allocates once warmed up.
    const std::vector<Pair>& Take() {
        delivering_.clear();
        std::swap(delivering_, pairs_);
        return delivering_;
    }
    // Room in both buffers for this many pairs begun in one step.
    void Reserve(std::size_t count) {
        pairs_.reserve(count);
        delivering_.reserve(count);
    }

private:
    std::vector<Pair> pairs_;
    std::vector<Pair> delivering_;
};

struct PhysicsWorld::Impl {
    // A body with the pose its object had when the two last agreed.
    struct TrackedBody {
        b2Body* body; // null while the body is out of the world
        GameObject* object;
        Vec2 position;
        float rotation;
        // Box2D's time at rest towards sleep is 0 (it cannot be read): so for a new body, and worked out
        // again after each step that moved this one.
        bool sleepClockZero = true;
        // Box2D's pose of a body out of the world, where it comes back.
        b2Vec2 heldPosition{0, 0};
        float heldAngle = 0;
    };

    Impl();

    // A fixed-rotation body at the object's pose, awake and not allowed to sleep.
    b2Body* CreateBody(GameObject& object, b2BodyType type, bool enabled);
    void DestroyBody(b2Body* body);
    // Whether the body can leave the world and be made again exactly as it is: one shape at most and a known
    // time at rest.
    bool CanTakeOut(const b2Body& body) const;
    // Destroys the body but keeps its place among the tracked ones and its pose.
    void TakeOut(b2Body* body);
    // Makes the object's body again, disabled, at its held pose, with the rest of its state from def.
    b2Body* PutBack(const GameObject& object, b2BodyDef def);
    // The object's body is destroyed while out of the world.
    void ForgetTakenOut(const GameObject& object);

    // Hands Box2D the poses of moved objects, but only of those that can meet something now: a body that
    // is itself awake and moving, or one whose shapes, where Box2D has them or where the object now is,
    // touch the shapes of such a body (or the extra box, for a query). The others stay where Box2D has
    // them until they come within reach, which no meeting can tell apart: Box2D only reports a pair with
    // an awake moving body in it, and only where their shapes overlap.
    void PushMovedTransforms(const b2AABB* extra = nullptr);
    void WriteBackMovingBodies();
    void DeliverTriggers();

    b2World world;
    BegunContacts contacts;
    std::vector<TrackedBody> bodies;
    // The boxes of this push's awake moving bodies, where their objects now are.
    std::vector<b2AABB> reach;
    // Of this push, by place in `bodies`: those whose objects moved (a disabled one only when turned), and
    // the awake moving ones, which are the only ones a step moves (every shape is a trigger, so a step wakes
    // none).
    std::vector<std::size_t> moved;
    std::vector<std::size_t> awake;

private:
    std::vector<TrackedBody>::iterator Tracked(const b2Body* body);
    void FindReachAndMoves(const b2AABB* extra);
    // Out of the way of the walk over the bodies: a body out of the world is seldom turned.
    [[gnu::noinline]] static void HoldTurn(TrackedBody& tracked, const Transform& transform);
    bool WithinReach(const TrackedBody& tracked, Vec2 position, float rotation) const;
    bool Touches(const b2AABB& box) const;
};

} // namespace engine
