/*
 * Keeps a collider's Box2D fixture in step with its component. Enabling makes the fixture, on the
 * object's Rigidbody2D when that can take it and otherwise on a static body the collider owns;
 * disabling removes it. Size, offset and scale are built into the fixture, so the setters store
 * the new value and then make it anew. Box and circle differ just in the shape they describe.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

Vec2 Scaled(Vec2 v, Vec2 scale) {
    return {v.x * scale.x, v.y * scale.y};
}

[[noreturn]] void RejectSize(const Component& collider, const char* what, const std::string& value) {
    throw std::invalid_argument(collider.gameObject().Path() + ": collider " + what +
                                " must be positive, got " + value);
}

} // namespace

void Collider2D::OnEnable() {
    MakeShape();
}

void Collider2D::OnDisable() {
    RemoveShape();
}

// A fixture alone is not enough: its body may be disabled.
bool Collider2D::IsSimulated() const {
    return fixture_ != nullptr && fixture_->GetBody()->IsEnabled();
}

void Collider2D::MakeShape() {
    Rigidbody2D* rigidbody = GetComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rigidbody != nullptr && (rigidbody->body_ != nullptr || rigidbody->out_))
        body = &rigidbody->BodyForShape();
    if (body == nullptr) {
        ownBody_ = scene().Physics().impl().CreateBody(gameObject(), b2_staticBody, true);
        body = ownBody_;
    }
    MakeShapeOn(*body);
}

void Collider2D::MakeShapeOn(b2Body& body) {
    const Vec3 scale = transform().LossyScale();
    // Absolute values keep the sizes positive when the object is mirrored by a negative scale.
    fixture_ = AddSensor(body, Shape({std::abs(scale.x), std::abs(scale.y)}), *this);
}

void Collider2D::RemoveShape() {
    if (held_) {
        // Its body is out of the world and would make it again on coming back.
        GetComponent<Rigidbody2D>()->heldShape_ = nullptr;
        held_ = false;
    }
    // Destroying a body also destroys its fixtures, so the collider's own body needs no separate
    // DestroyFixture.
    if (ownBody_ != nullptr) {
        scene().Physics().impl().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else if (fixture_ != nullptr) {
        // Box2D recomputes the mass from the remaining shapes; keep the Rigidbody2D's.
        b2Body* body = fixture_->GetBody();
        // Must be read before DestroyFixture, which resets the body's mass data.
        b2MassData mass;
        body->GetMassData(&mass);
        body->DestroyFixture(fixture_);
        body->SetMassData(&mass);
    }
    fixture_ = nullptr;
}

void Collider2D::RemakeShape() {
    // Without a fixture there is nothing to replace; the stored values are used when one is next
    // made.
    if (fixture_ == nullptr) return;
    RemoveShape();
    MakeShape();
}

void Collider2D::MoveOntoRigidbody() {
    // A collider already on the Rigidbody2D's body has no body of its own and stays as it is. For
    // the others, MakeShape chooses the body again.
    if (ownBody_ != nullptr) RemakeShape();
}

void BoxCollider2D::SetSize(Vec2 size) {
    // Written as a negation so that NaN is rejected too. Throwing before the assignment leaves the
    // old size and shape in place.
    if (!(size.x > 0 && size.y > 0)) {
        std::ostringstream value;
        value << "(" << size.x << ", " << size.y << ")";
        RejectSize(*this, "size", value.str());
    }
    size_ = size;
    RemakeShape();
}

void BoxCollider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    RemakeShape();
}

// Box2D boxes are given by half their extent: a size of (2, 1) at scale (1.5, 2) gives (1.5, 1).
ColliderShape BoxCollider2D::Shape(Vec2 scale) const {
    return {.kind = ColliderShape::Kind::Box,
            .halfSize = Scaled(size_, scale) / 2,
            .offset = Scaled(offset_, scale)};
}

void CircleCollider2D::SetRadius(float radius) {
    if (!(radius > 0)) {
        std::ostringstream value;
        value << radius;
        RejectSize(*this, "radius", value.str());
    }
    radius_ = radius;
    RemakeShape();
}

void CircleCollider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    RemakeShape();
}

// A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
// gives 1.5. The offset still scales per axis.
ColliderShape CircleCollider2D::Shape(Vec2 scale) const {
    return {.kind = ColliderShape::Kind::Circle,
            .halfSize = {},
            .radius = radius_ * std::max(scale.x, scale.y),
            .offset = Scaled(offset_, scale)};
}

} // namespace engine
