/*
 * Carries a body's settings and velocity through three states: not made yet, in the physics world,
 * and out of it while the component is off. Setters store a value and pass it on when a body
 * exists; otherwise the fields hold the state that Awake or ComeBack gives the new body. Awake has
 * to run before the enable and disable hooks, which use the body unchecked. While the body is out,
 * the setters also mimic when Box2D would wake it.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

b2BodyType ToBox2DType(BodyType type) {
    return type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}

} // namespace

// Velocity, body and held shape are not copied, so a copy takes no motion from the original.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), type_(other.type_), gravityScale_(other.gravityScale_), mass_(other.mass_),
      sleepAllowed_(other.sleepAllowed_), leavesWorldWhileOff_(other.leavesWorldWhileOff_) {}

void Rigidbody2D::SetType(BodyType type) {
    // Compared before type_ is overwritten: Box2D wakes a body only when its type really changes.
    if (out_ && type != type_) awake_ = true;
    type_ = type;
    if (body_ == nullptr) return;
    body_->SetType(ToBox2DType(type));
    // Box2D recomputes the mass from the shapes when the type changes.
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    // The same scale again (a platform put back at rest) leaves a sleeping body asleep.
    if (scale == gravityScale_) return;
    gravityScale_ = scale;
    awake_ = true;
    if (body_ == nullptr) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
}

void Rigidbody2D::SetSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    if (!allowed) awake_ = true;
    if (body_ != nullptr) body_->SetSleepingAllowed(allowed);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0)) {
        throw std::invalid_argument("Rigidbody2D on " + gameObject().Path() +
                                    ": mass must be positive, got " + std::to_string(mass));
    }
    mass_ = mass;
    ApplyMass();
}

Vec2 Rigidbody2D::Velocity() const {
    return body_ != nullptr ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (body_ != nullptr) {
        body_->SetLinearVelocity(ToB2(velocity));
    } else {
        velocity_ = velocity;
        // Box2D likewise leaves a sleeping body asleep when handed a zero velocity.
        if (velocity != Vec2{}) awake_ = true;
    }
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (type_ != BodyType::Dynamic) return;
    if (body_ != nullptr) {
        body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
    } else if (out_) {
        // As Box2D sums it, so the body comes back as it would have been.
        velocity_ += impulse * (1.0f / mass_);
        awake_ = true;
    } else {
        // No body was made yet: mass 2 and impulse (4, 0) add (2, 0), which Awake hands over.
        velocity_ += impulse / mass_;
    }
}

void Rigidbody2D::Awake() {
    body_ = scene().Physics().impl().CreateBody(gameObject(), ToBox2DType(type_), false);
    body_->SetGravityScale(gravityScale_);
    body_->SetSleepingAllowed(sleepAllowed_);
    body_->SetLinearVelocity(ToB2(velocity_));
    ApplyMass();
    // Colliders enabled before this body existed made bodies of their own.
    for (Collider2D* collider : gameObject().Components<Collider2D>())
        collider->MoveOntoRigidbody();
}

void Rigidbody2D::OnEnable() {
    // Comes first because body_ is null while out; BodyForShape may already have brought it back.
    if (out_) ComeBack();
    body_->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (leavesWorldWhileOff_ && LeaveWorld()) return;
    body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (out_) {
        scene().Physics().impl().ForgetTakenOut(gameObject());
    } else {
        scene().Physics().impl().DestroyBody(body_);
    }
    body_ = nullptr;
    out_ = false;
}

bool Rigidbody2D::LeaveWorld() {
    PhysicsWorld::Impl& physics = scene().Physics().impl();
    if (!physics.CanTakeOut(*body_)) return false;
    // Read before TakeOut destroys the body; the pose is kept by TakeOut itself.
    velocity_ = FromB2(body_->GetLinearVelocity());
    awake_ = body_->IsAwake();
    // CanTakeOut allowed one shape at most, so the first is the only one. Its fixture dies with
    // the body, hence the cleared pointer.
    if (b2Fixture* shape = body_->GetFixtureList(); shape != nullptr) {
        heldShape_ = &ColliderOf(*shape);
        heldShape_->fixture_ = nullptr;
        heldShape_->held_ = true;
    }
    physics.TakeOut(body_);
    body_ = nullptr;
    out_ = true;
    return true;
}

// Pose and enabled flag are left to PutBack.
b2BodyDef Rigidbody2D::HeldState() const {
    b2BodyDef def;
    def.type = ToBox2DType(type_);
    def.linearVelocity = ToB2(velocity_);
    def.allowSleep = sleepAllowed_;
    def.awake = awake_;
    def.fixedRotation = true;
    def.gravityScale = gravityScale_;
    return def;
}

void Rigidbody2D::ComeBack() {
    body_ = scene().Physics().impl().PutBack(gameObject(), HeldState());
    out_ = false;
    // The mass survives adding the shape below, since a fixture of zero density does not make
    // Box2D recompute it.
    ApplyMass();
    if (heldShape_ != nullptr) {
        Collider2D& shape = *std::exchange(heldShape_, nullptr);
        shape.held_ = false;
        shape.MakeShapeOn(*body_);
    }
}

b2Body& Rigidbody2D::BodyForShape() {
    if (out_) ComeBack();
    return *body_;
}

void Rigidbody2D::ApplyMass() {
    // A kinematic body keeps mass_ only as a setting, applied once SetType makes it dynamic.
    if (body_ == nullptr || type_ != BodyType::Dynamic) return;
    b2MassData data;
    data.mass = mass_;
    data.center = b2Vec2_zero;
    data.I = 0;
    body_->SetMassData(&data);
}

} // namespace engine
