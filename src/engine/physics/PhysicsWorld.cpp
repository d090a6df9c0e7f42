#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Half the side of the box searched around a query point; the shapes themselves decide containment.
constexpr float kPointQueryMargin = 0.001f;
// Room kept from the start, so that bodies made and meetings begun in play do not allocate up to these many.
constexpr std::size_t kKeptBodies = 256;
constexpr std::size_t kKeptPairs = 64;

// A collider that a hook may still be handed: its object lives and its shape is in the simulation.
bool StillTouching(const Ref<Collider2D>& ref) {
    const Collider2D* collider = ref.Get();
    return collider != nullptr && !collider->gameObject().IsDestroyed() && collider->IsSimulated();
}

class PointQuery : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, bool firstOnly) : point_(point), firstOnly_(firstOnly) {}

    // Box2D calls this for fixtures whose bounding box meets the search box; returning true
    // continues the search and false ends it. Bounding boxes are larger than their shapes, hence
    // the exact TestPoint.
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D& collider = ColliderOf(*fixture);
        if (!fixture->TestPoint(point_) || collider.gameObject().IsDestroyed()) return true;
        if (firstOnly_) {
            first = &collider;
            return false;
        }
        found.push_back(&collider);
        return true;
    }

    std::vector<Collider2D*> found;
    Collider2D* first = nullptr;

private:
    b2Vec2 point_;
    bool firstOnly_;
};

} // namespace

// Relies on the pointer that AddSensor stores, so a fixture made any other way must not get here.
Collider2D& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

b2Fixture* AddSensor(b2Body& body, const ColliderShape& shape, Collider2D& collider) {
    b2FixtureDef def;
    // A sensor reports overlaps but pushes nothing apart.
    def.isSensor = true;
    // No density: the Rigidbody2D sets the body's mass itself.
    def.density = 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    if (shape.kind == ColliderShape::Kind::Circle) {
        // CreateFixture clones the shape, so a local one is enough.
        b2CircleShape circle;
        circle.m_radius = shape.radius;
        circle.m_p = ToB2(shape.offset);
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    b2PolygonShape box;
    box.SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.offset), 0);
    def.shape = &box;
    return body.CreateFixture(&def);
}

// Keeps handles along with the pointers, since a hook delivered for an earlier pair may destroy
// either object before this pair's turn.
void BegunContacts::BeginContact(b2Contact* contact) {
    Collider2D& a = ColliderOf(*contact->GetFixtureA());
    Collider2D& b = ColliderOf(*contact->GetFixtureB());
    pairs_.push_back(
        {Ref<Collider2D>(a.gameObject().Handle(), &a), Ref<Collider2D>(b.gameObject().Handle(), &b)});
}

PhysicsWorld::Impl::Impl() : world(ToB2(kDefaultGravity)) {
    world.SetContactListener(&contacts);
    // Every shape is a trigger (see AddSensor), and Box2D finds no time of impact for a trigger: the search
    // for one after each step would only walk every contact. Nothing applies a force either (moves set
    // velocities), so there are no forces for a step to clear.
    world.SetContinuousPhysics(false);
    world.SetAutoClearForces(false);
    contacts.Reserve(kKeptPairs);
    bodies.reserve(kKeptBodies);
    reach.reserve(kKeptBodies);
    moved.reserve(kKeptBodies);
    awake.reserve(kKeptBodies);
}

b2Body* PhysicsWorld::Impl::CreateBody(GameObject& object, b2BodyType type, bool enabled) {
    const Vec2 position = object.transform().Position().xy();
    const float rotation = object.transform().Rotation();
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(position);
    def.angle = rotation * kDegToRad;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.enabled = enabled;
    b2Body* body = world.CreateBody(&def);
    // Stored with the pose the body was just given, so the next push does not take it for a move.
    bodies.push_back({body, &object, position, rotation});
    return body;
}

void PhysicsWorld::Impl::DestroyBody(b2Body* body) {
    // The entry goes with the body; otherwise the next push or write-back would use a freed body.
    std::erase_if(bodies, [body](const TrackedBody& tracked) { return tracked.body == body; });
    world.DestroyBody(body);
}

std::vector<PhysicsWorld::Impl::TrackedBody>::iterator PhysicsWorld::Impl::Tracked(const b2Body* body) {
    return std::find_if(bodies.begin(), bodies.end(),
                        [body](const TrackedBody& tracked) { return tracked.body == body; });
}

bool PhysicsWorld::Impl::CanTakeOut(const b2Body& body) const {
    const b2Fixture* first = body.GetFixtureList();
    if (body.GetType() == b2_staticBody || body.GetJointList() != nullptr) return false;
    if (first != nullptr && first->GetNext() != nullptr) return false;
    if (!body.IsAwake()) return true; // falling asleep zeroes the time at rest
    const auto tracked =
        std::find_if(bodies.begin(), bodies.end(), [&body](const TrackedBody& t) { return t.body == &body; });
    return tracked != bodies.end() && tracked->sleepClockZero;
}

void PhysicsWorld::Impl::TakeOut(b2Body* body) {
    TrackedBody& tracked = *Tracked(body);
    tracked.heldPosition = body->GetPosition();
    tracked.heldAngle = body->GetAngle();
    tracked.body = nullptr;
    world.DestroyBody(body);
}

b2Body* PhysicsWorld::Impl::PutBack(const GameObject& object, b2BodyDef def) {
    const auto tracked = std::find_if(bodies.begin(), bodies.end(), [&object](const TrackedBody& t) {
        return t.body == nullptr && t.object == &object;
    });
    def.position = tracked->heldPosition;
    def.angle = tracked->heldAngle;
    def.enabled = false;
    tracked->body = world.CreateBody(&def);
    tracked->sleepClockZero = true;
    return tracked->body;
}

void PhysicsWorld::Impl::ForgetTakenOut(const GameObject& object) {
    std::erase_if(bodies, [&object](const TrackedBody& tracked) {
        return tracked.body == nullptr && tracked.object == &object;
    });
}

namespace {

// A body that moves in the simulation: only pairs with one of these in them are reported.
bool AwakeAndMoving(const b2Body& body) {
    return body.GetType() != b2_staticBody && body.IsAwake() && body.IsEnabled();
}

b2AABB Shifted(const b2AABB& box, b2Vec2 by) {
    return {box.lowerBound + by, box.upperBound + by};
}

} // namespace

// A body out of the world is handed what a disabled one would be: only a turn, with the position then.
void PhysicsWorld::Impl::HoldTurn(TrackedBody& tracked, const Transform& transform) {
    const float rotation = transform.Rotation();
    const Vec2 position = transform.Position().xy();
    tracked.heldPosition = ToB2(position);
    tracked.heldAngle = rotation * kDegToRad;
    tracked.position = position;
    tracked.rotation = rotation;
}

void PhysicsWorld::Impl::PushMovedTransforms(const b2AABB* extra) {
    FindReachAndMoves(extra);
    for (const std::size_t index : moved) {
        TrackedBody& tracked = bodies[index];
        const Transform& transform = tracked.object->transform();
        const Vec2 position = transform.Position().xy();
        const float rotation = transform.Rotation();
        if (!WithinReach(tracked, position, rotation)) continue;
        tracked.body->SetTransform(ToB2(position), rotation * kDegToRad);
        tracked.position = position;
        tracked.rotation = rotation;
    }
}

// One walk over the bodies, so the push and the write-back after the step visit only those concerned.
void PhysicsWorld::Impl::FindReachAndMoves(const b2AABB* extra) {
    reach.clear();
    moved.clear();
    awake.clear();
    if (extra != nullptr) reach.push_back(*extra);
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        TrackedBody& tracked = bodies[index];
        const Transform& transform = tracked.object->transform();
        if (tracked.body == nullptr) {
            if (transform.Rotation() != tracked.rotation) HoldTurn(tracked, transform);
            continue;
        }
        const Vec2 position = transform.Position().xy();
        const b2Body& body = *tracked.body;
        // A disabled body is handed only a turn (see WithinReach), so the push need not visit one that moved,
        // such as a resting enemy.
        const bool turned = transform.Rotation() != tracked.rotation;
        if ((position != tracked.position && body.IsEnabled()) || turned) moved.push_back(index);
        if (!AwakeAndMoving(body)) continue;
        awake.push_back(index);
        // Where the object now is; a turned one may reach further, so it is always handed over.
        const b2Vec2 shift = ToB2(position - tracked.position);
        for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
            reach.push_back(Shifted(f->GetAABB(0), shift));
    }
}

bool PhysicsWorld::Impl::WithinReach(const TrackedBody& tracked, Vec2 position, float rotation) const {
    const b2Body& body = *tracked.body;
    if (AwakeAndMoving(body) || rotation != tracked.rotation) return true;
    // A disabled body has no shapes in the world; enabling it puts them where Box2D has it, and they are
    // looked at from then on.
    if (!body.IsEnabled()) return false;
    const b2Vec2 moved = ToB2(position - tracked.position);
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2AABB& held = f->GetAABB(0);
        if (Touches(held) || Touches(Shifted(held, moved))) return true;
    }
    return false;
}

bool PhysicsWorld::Impl::Touches(const b2AABB& box) const {
    for (const b2AABB& other : reach) {
        if (b2TestOverlap(box, other)) return true;
    }
    return false;
}

void PhysicsWorld::Impl::WriteBackMovingBodies() {
    constexpr float kRestingSpeedSquared = b2_linearSleepTolerance * b2_linearSleepTolerance;
    for (const std::size_t index : awake) {
        TrackedBody& tracked = bodies[index];
        // Static and sleeping bodies did not move in the step.
        const b2Body& body = *tracked.body;
        // As Box2D counts a body's time at rest (it never turns).
        const b2Vec2 velocity = body.GetLinearVelocity();
        tracked.sleepClockZero =
            !body.IsAwake() || !body.IsSleepingAllowed() || b2Dot(velocity, velocity) > kRestingSpeedSquared;
        if (body.GetType() == b2_staticBody || !body.IsAwake() || !body.IsEnabled()) continue;
        Transform& transform = tracked.object->transform();
        const b2Vec2 position = tracked.body->GetPosition();
        transform.SetPosition({position.x, position.y, transform.Position().z});
        // Remember what the transform holds, so rounding through a parent is not taken for a move.
        tracked.position = transform.Position().xy();
    }
}

void PhysicsWorld::Impl::DeliverTriggers() {
    // The list belongs to contacts and is cleared by the next Take, so a hook must not call Step.
    for (const BegunContacts::Pair& pair : contacts.Take()) {
        if (!StillTouching(pair.a) || !StillTouching(pair.b)) continue;
        pair.a->gameObject().SendTriggerEnter(*pair.b);
        // Checked again because the first hook may have destroyed or disabled either side.
        if (!StillTouching(pair.a) || !StillTouching(pair.b)) continue;
        pair.b->gameObject().SendTriggerEnter(*pair.a);
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::Step(float dt) {
    // Without this first, the write-back would overwrite moves made since the last step. Hooks
    // come last, so they see the new positions.
    impl_->PushMovedTransforms();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->WriteBackMovingBodies();
    impl_->DeliverTriggers();
}

namespace {

b2AABB QueryBox(b2Vec2 point) {
    const b2Vec2 margin(kPointQueryMargin, kPointQueryMargin);
    b2AABB box;
    box.lowerBound = point - margin;
    box.upperBound = point + margin;
    return box;
}

} // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 worldPoint) {
    const b2AABB box = QueryBox(ToB2(worldPoint));
    impl_->PushMovedTransforms(&box);
    PointQuery query(ToB2(worldPoint), false);
    impl_->world.QueryAABB(&query, box);
    return std::move(query.found);
}

Collider2D* PhysicsWorld::OverlapPointFirst(Vec2 worldPoint) {
    const b2AABB box = QueryBox(ToB2(worldPoint));
    impl_->PushMovedTransforms(&box);
    PointQuery query(ToB2(worldPoint), true);
    impl_->world.QueryAABB(&query, box);
    return query.first;
}

int PhysicsWorld::BodyCount() const {
    return impl_->world.GetBodyCount();
}

} // namespace engine

// Box2D times each step and each island for a profile this game never reads, two clock reads apiece, which
// cost a headless frame several per cent. These definitions stand in for the library's own: it calls its
// timer through its procedure linkage table, so the program's definitions are the ones that run.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0;
}
