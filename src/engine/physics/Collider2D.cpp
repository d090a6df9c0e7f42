#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

bool Collider2D::IsSimulated() const {
    return fixture_ != nullptr && fixture_->GetBody()->IsEnabled();
}

b2Fixture* Collider2D::AddSensor(b2Body& body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    // No density: the Rigidbody2D sets the body's mass itself.
    def.density = 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    return body.CreateFixture(&def);
}

void Collider2D::MakeShape() {
    const Rigidbody2D* rigidbody = GetComponent<Rigidbody2D>();
    b2Body* body = rigidbody != nullptr ? rigidbody->body_ : nullptr;
    if (body == nullptr) {
        ownBody_ = scene().Physics().impl().CreateBody(gameObject(), b2_staticBody, true);
        body = ownBody_;
    }
    const Vec3 scale = transform().LossyScale();
    fixture_ = AddShape(*body, {std::abs(scale.x), std::abs(scale.y)});
}

void Collider2D::RemoveShape() {
    if (ownBody_ != nullptr) {
        scene().Physics().impl().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else if (fixture_ != nullptr) {
        // Box2D recomputes the mass from the remaining shapes; keep the Rigidbody2D's.
        b2Body* body = fixture_->GetBody();
        b2MassData mass;
        body->GetMassData(&mass);
        body->DestroyFixture(fixture_);
        body->SetMassData(&mass);
    }
    fixture_ = nullptr;
}

void Collider2D::RemakeShape() {
    if (fixture_ == nullptr) return;
    RemoveShape();
    MakeShape();
}

void Collider2D::MoveOntoRigidbody() {
    if (ownBody_ != nullptr) RemakeShape();
}

void BoxCollider2D::SetSize(Vec2 size) {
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

b2Fixture* BoxCollider2D::AddShape(b2Body& body, Vec2 scale) {
    const Vec2 half = Scaled(size_, scale) / 2;
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, ToB2(Scaled(offset_, scale)), 0);
    return AddSensor(body, box);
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

b2Fixture* CircleCollider2D::AddShape(b2Body& body, Vec2 scale) {
    b2CircleShape circle;
    circle.m_radius = radius_ * std::max(scale.x, scale.y);
    circle.m_p = ToB2(Scaled(offset_, scale));
    return AddSensor(body, circle);
}

} // namespace engine
